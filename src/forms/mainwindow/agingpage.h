#pragma once

#include "data/aging.h"
#include "forms/mainwindow/pageparts.h"
#include "report/agingprint.h"

namespace data {
class TFrm_DataModule;
class TFrm_DataModule_Firma;
} // namespace data

namespace forms {

// The main window's page "Yaşlandırma": as of a date, what each customer owes
// by days past due, with the totals in the footer; exported with the grid's
// export and printed through a preview.
class AgingPage : public DayPage {
    Q_OBJECT
public:
    AgingPage(data::TFrm_DataModule& company, data::TFrm_DataModule_Firma& catalogue,
              QWidget* parent = nullptr);

    void refresh() override;

    widgets::GridView& view() const { return *grid_; }
    // The rows the grid shows, in its order, as the printed report lists them.
    report::AgingReport shownReport() const;
    // The report in a print preview.
    void preview();

private:
    data::Aging aging_;
    data::TFrm_DataModule_Firma& catalogue_;
    widgets::GridView* grid_ = nullptr;
};

} // namespace forms
