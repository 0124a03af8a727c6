#pragma once

#include "data/aging.h"
#include "report/agingprint.h"

#include <QDate>
#include <QWidget>

namespace data {
class TFrm_DataModule;
class TFrm_DataModule_Firma;
} // namespace data

namespace widgets {
class DateEdit;
class GridView;
} // namespace widgets

namespace forms {

// The main window's page "Yaşlandırma": as of a date, what each customer owes
// by days past due, with the totals in the footer; exported with the grid's
// export and printed through a preview.
class AgingPage : public QWidget {
    Q_OBJECT
public:
    AgingPage(data::TFrm_DataModule& company, data::TFrm_DataModule_Firma& catalogue,
              QWidget* parent = nullptr);

    const QDate& day() const { return day_; }
    // Reads the aging again as of `day`.
    void setDay(const QDate& day);
    void refresh();

    widgets::GridView& view() const { return *grid_; }
    // The rows the grid shows, in its order, as the printed report lists them.
    report::AgingReport shownReport() const;
    // The report in a print preview.
    void preview();

protected:
    void showEvent(QShowEvent* event) override;

private:
    data::Aging aging_;
    data::TFrm_DataModule_Firma& catalogue_;
    QDate day_ = QDate::currentDate();
    widgets::DateEdit* tarih_ = nullptr;
    widgets::GridView* grid_ = nullptr;
};

} // namespace forms
