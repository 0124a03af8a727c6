#pragma once

#include "data/worklist.h"

#include <QDate>
#include <QWidget>

#include <array>

class QLabel;

namespace data {
class TFrm_DataModule;
}

namespace widgets {
class DateEdit;
class GridView;
} // namespace widgets

namespace forms {

// The main window's page "Bugünün İşleri": as of a date, the receivables to
// call, the promises due that day, the broken promises nobody followed up and
// the overdue receivables never called, each section under a heading with its
// count and total. A row opens the receivable card; afterwards the sections
// are read again and the cursor stands where the row was.
class WorklistPage : public QWidget {
    Q_OBJECT
public:
    // appDir holds the settings folder "Ayarlar".
    WorklistPage(QString appDir, data::TFrm_DataModule& company, QWidget* parent = nullptr);

    const QDate& day() const { return day_; }
    // Reads every section again as of `day`.
    void setDay(const QDate& day);
    void refresh();

    widgets::GridView& sectionView(data::WorkSection s) const { return *views_[index(s)]; }
    QString heading(data::WorkSection s) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static size_t index(data::WorkSection s) { return static_cast<size_t>(s); }
    void openRow(data::WorkSection s);
    void showTotals();

    QString appDir_;
    data::Worklist worklist_;
    QDate day_ = QDate::currentDate();
    widgets::DateEdit* tarih_ = nullptr;
    std::array<widgets::GridView*, data::kWorkSections.size()> views_{};
    std::array<QLabel*, data::kWorkSections.size()> headings_{};
};

} // namespace forms
