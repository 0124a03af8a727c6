/*
 * Builds the page of the day's work sections: a refresh button, then for each section in
 * data::kWorkSections a bold heading over a grid bound to that section's data set in worklist_.
 * refresh reopens worklist_ for the page's day and then calls showTotals, which writes each
 * heading's count and total and caps each grid's height to its rows. A double click or Enter on a
 * row calls openRow, which edits the receivable, refreshes and puts the cursor back. headings_ and
 * views_ are indexed by index(s), the numeric value of the section.
 */
#include "forms/mainwindow/worklistpage.h"

#include "core/formats.h"
#include "data/datamodul.h"
#include "forms/card/receivablecommands.h"
#include "forms/common/windowparts.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace forms {

namespace {

// kTitles and kNames are indexed by index(s), so their order must follow the WorkSection values,
// with one entry for each section.
const char* const kTitles[] = {"Aranacaklar", "Bugün Ödenmesi Gereken Sözler", "Tutulmayan Sözler",
                               "Hiç Görüşülmemiş, Vadesi Geçmiş"};
const char* const kNames[] = {"grdAranacaklar", "grdBugunSozler", "grdTutulmayanSozler", "grdGorusulmemis"};

// Shared by every section's grid; no column is summed, and the footer is hidden anyway.
const std::vector<PageColumn> kColumns = {
    {QStringLiteral("KODU"), QStringLiteral("Müşteri Kodu"), 80},
    {QStringLiteral("ADI_UNVANI"), QStringLiteral("Adı/Ünvanı"), 200},
    {QStringLiteral("CEP_TEL"), QStringLiteral("Cep Telefonu"), 100},
    {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 95},
    {QStringLiteral("VADE"), QStringLiteral("Vade Tarihi"), 75},
    {QStringLiteral("GECIKME"), QStringLiteral("Gecikme (Gün)"), 85},
    {QStringLiteral("OP_TARIH"), QStringLiteral("Son Görüşme"), 80},
    {QStringLiteral("OP_SONUC"), QStringLiteral("Görüşme Durumu"), 120},
    {QStringLiteral("OP_SONRAKI_TARIH"), QStringLiteral("Sonraki Görüşme"), 95},
    {QStringLiteral("OP_ODEME_TARIH"), QStringLiteral("Ödeme Sözü"), 80},
    {QStringLiteral("OP_ODEME_TUTAR"), QStringLiteral("Ödeme Sözü Tutarı"), 110},
};

// The captions with the "no work" line of an empty section, or the frame round a section's rows.
constexpr int kEmptyHeight = 70;
constexpr int kFrameHeight = 30;

} // namespace

WorklistPage::WorklistPage(QString appDir, DataModules& modules, QWidget* parent)
    : DayPage(QStringLiteral("WorklistPage"), parent), appDir_(std::move(appDir)), modules_(modules),
      worklist_(modules.company->Database) {
    auto* refreshButton = commandButton(QStringLiteral("Yenile"), "btnYenile", 90);
    onClick(refreshButton, [this] { refresh(); });
    commands().addWidget(refreshButton);
    commands().addStretch();

    for (data::WorkSection s : data::kWorkSections) {
        const size_t i = index(s);
        auto* heading = new QLabel(QString::fromUtf8(kTitles[i]));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        headings_[i] = heading;
        widgets::GridView* v =
            pageGrid(QLatin1String(kNames[i]), QString::fromUtf8(kTitles[i]), kColumns, worklist_.section(s));
        v->setFooterVisible(false);
        v->setFilterRowVisible(false);
        v->setNoDataText(QStringLiteral("Bu bölümde iş yok."));
        connect(v, &widgets::GridView::rowDoubleClicked, this,
                [this, s] { platform::guarded([&] { openRow(s); }); });
        openOnEnter(*v, [this, s] { platform::guarded([&] { openRow(s); }); });
        views_[i] = v;
        body().addWidget(heading);
        // Stretch 1 lets the grids share the spare height, within the maximums that showTotals
        // sets.
        body().addWidget(v, 1);
    }
}

void WorklistPage::refresh() {
    worklist_.open(day());
    showTotals();
}

void WorklistPage::showTotals() {
    for (data::WorkSection s : data::kWorkSections) {
        const data::SectionTotal total = data::sectionTotal(worklist_.section(s));
        // A section takes no more room than its rows need; the rest goes to the longer ones.
        widgets::GridView* v = views_[index(s)];
        // With 3 rows and pageGrid's row height of 22, the cap is 3 * 22 + 30 = 96; the product is
        // taken in qint64 and clamped to QWIDGETSIZE_MAX so that large counts cannot overflow an
        // int.
        const qint64 rows = qint64(total.count) * v->rowHeight() + kFrameHeight;
        // An empty section gets kEmptyHeight, enough for the captions and the no-data line.
        v->setMaximumHeight(total.count > 0 ? int(std::min<qint64>(rows, QWIDGETSIZE_MAX)) : kEmptyHeight);
        // For example, "Aranacaklar (3) — " followed by the section's amount in the ",0.00"
        // format.
        headings_[index(s)]->setText(QStringLiteral("%1 (%2) — %3")
                                         .arg(QString::fromUtf8(kTitles[index(s)]))
                                         .arg(total.count)
                                         .arg(core::formatFloat(QStringLiteral(",0.00"), total.amount)));
    }
}

QString WorklistPage::heading(data::WorkSection s) const {
    return headings_[index(s)]->text();
}

void WorklistPage::openRow(data::WorkSection s) {
    widgets::GridView& view = sectionView(s);
    db::DataSet& rows = worklist_.section(s);
    const int shown = view.currentRow();
    // Does nothing when the grid has no current row or the data set cursor stands on no row.
    if (shown < 0 || rows.currentRow() < 0)
        return;
    // The ID is taken before editing because refresh reopens the data set and moves its cursor.
    const QVariant id = rows.value(QStringLiteral("ID"));
    editReceivable(appDir_, modules_, id.toInt());
    refresh();
    // The receivable where it still belongs, else the row that took its place.
    if (rows.locate(QStringLiteral("ID"), id)) {
        for (int row = 0; row < view.rowCount(); ++row)
            if (view.dataRow(row) == rows.currentRow())
                view.setCurrentRow(row);
    } else if (view.rowCount() > 0) {
        // The same position, clamped to the last row: a cursor at row 5 with 3 rows left lands on
        // row 2.
        view.setCurrentRow(std::min(shown, view.rowCount() - 1));
    }
    // Focus goes back to the table, so Enter can open the next row at once.
    view.mainTable().setFocus();
}

} // namespace forms
