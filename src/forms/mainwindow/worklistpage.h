#pragma once

#include "data/worklist.h"
#include "forms/common/datamodules.h"
#include "forms/mainwindow/pageparts.h"

#include <array>

class QLabel;

namespace forms {

// The main window's page "Bugünün İşleri": as of a date, the receivables to
// call, the promises due that day, the broken promises nobody followed up and
// the overdue receivables never called, each section under a heading with its
// count and total. A row opens the receivable card; afterwards the sections
// are read again and the cursor stands where the row was.
class WorklistPage : public DayPage {
    Q_OBJECT
public:
    // appDir holds the settings folder "Ayarlar".
    WorklistPage(QString appDir, DataModules& modules, QWidget* parent = nullptr);

    void refresh() override;

    widgets::GridView& sectionView(data::WorkSection s) const { return *views_[index(s)]; }
    QString heading(data::WorkSection s) const;

private:
    static size_t index(data::WorkSection s) { return static_cast<size_t>(s); }
    void openRow(data::WorkSection s);
    void showTotals();

    QString appDir_;
    DataModules& modules_;
    data::Worklist worklist_;
    std::array<widgets::GridView*, data::kWorkSections.size()> views_{};
    std::array<QLabel*, data::kWorkSections.size()> headings_{};
};

} // namespace forms
