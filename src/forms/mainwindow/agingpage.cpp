/*
 * Builds the aging page on top of the day page's frame: a grid over the aging query's rows with
 * one money column per aging bucket and a total, plus buttons that export the grid or open a print
 * preview. refresh reopens the query for the page's day, and the grid is bound to the same rows.
 * preview turns the rows the grid shows, in the grid's order, into a report whose amounts are
 * whole kuruş, and gives it to the print preview for both printing and PDF writing.
 */
#include "forms/mainwindow/agingpage.h"

#include "core/decimal.h"
#include "data/datamodul.h"
#include "data/ekstre.h"
#include "forms/common/gridexport.h"
#include "forms/common/printpreview.h"
#include "forms/common/windowparts.h"
#include "forms/ui/maker.h"
#include "widgets/grid/gridview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// An amount as whole kuruş; the sums come from NUMERIC columns with two decimals.
report::Kurus kurus(const QVariant& value) {
    // A value that reads as no decimal, or that rescaled(2) gives nothing for, counts as 0 kuruş;
    // otherwise 12.5 is taken as 12.50 and gives 1250.
    const auto amount = core::decimalIn(value);
    const auto exact = amount ? amount->rescaled(2) : std::nullopt;
    return exact ? exact->units() : 0;
}

} // namespace

AgingPage::AgingPage(data::TFrm_DataModule& company, data::TFrm_DataModule_Firma& catalogue, QWidget* parent)
    : DayPage(QStringLiteral("AgingPage"), parent), aging_(company.Database), catalogue_(catalogue) {
    commands().addStretch();

    std::vector<PageColumn> columns = {{QStringLiteral("KODU"), QStringLiteral("Müşteri Kodu"), 90},
                                       {QStringLiteral("ADI_UNVANI"), QStringLiteral("Adı/Ünvanı"), 260}};
    // The footer is the totals row over every customer shown.
    for (const data::AgingBucket& b : data::agingBuckets())
        columns.push_back({b.column, b.caption, 115, true});
    // The total column comes after every bucket column, so the grid reads code, name, buckets in
    // agingBuckets order, then the total.
    columns.push_back({QStringLiteral("TOPLAM"), QStringLiteral("Toplam"), 125, true});
    // The grid is bound to aging_.rows(), so reopening the query in refresh is all it takes to
    // show a new day.
    grid_ = pageGrid(QStringLiteral("grdYaslandirma"), QStringLiteral("Yaşlandırma"), columns, aging_.rows());
    grid_->setNoDataText(QStringLiteral("Açık alacak yok."));

    auto* print = commandButton(QStringLiteral("Önizle / Yazdır"), "btnYazdir", 130);
    onClick(print, [this] { preview(); });
    auto* exportButton = plainButton(QStringLiteral("Excel'e Aktar >>"), "btnExcel", 120);
    onClick(exportButton, [this] { exportGrid(this, *grid_); });
    commands().addWidget(print);
    commands().addWidget(exportButton);
    body().addWidget(grid_, 1);
}

void AgingPage::refresh() {
    aging_.open(day());
}

report::AgingReport AgingPage::shownReport() const {
    report::AgingReport r;
    r.firma = data::signedInCompany(catalogue_);
    r.asOf = day();
    const auto& buckets = data::agingBuckets();
    // Captions are stored by bucket position, the same order the bucket columns were added in the
    // constructor.
    for (size_t b = 0; b < buckets.size(); ++b)
        r.bucketCaptions[b] = buckets[b].caption;
    const db::DataSet& rows = aging_.rows();
    const auto column = [&rows](const QString& name) { return rows.fieldIndex(name); };
    // Walks the grid's shown positions, not the data set's rows: dataRow maps each shown position
    // back to its data set row, so the grid's sorting and filtering carry into the printed report.
    for (int shown = 0; shown < grid_->rowCount(); ++shown) {
        const int row = grid_->dataRow(shown);
        report::AgingLine line;
        line.kodu = rows.valueAt(row, column(QStringLiteral("KODU"))).toString();
        line.unvani = rows.valueAt(row, column(QStringLiteral("ADI_UNVANI"))).toString();
        for (size_t b = 0; b < buckets.size(); ++b)
            line.buckets[b] = kurus(rows.valueAt(row, column(buckets[b].column)));
        line.toplam = kurus(rows.valueAt(row, column(QStringLiteral("TOPLAM"))));
        r.lines.push_back(std::move(line));
    }
    r.printedAt = QDateTime::currentDateTime();
    r.makerLine = maker::name + QStringLiteral(" - ") + maker::web;
    return r;
}

void AgingPage::preview() {
    // Both lambdas capture r by reference, so they are good only while this call to
    // showPrintPreview lasts.
    const report::AgingReport r = shownReport();
    showPrintPreview(this,
                     {QStringLiteral("YAŞLANDIRMA RAPORU"), QStringLiteral("agingPreview"),
                      QStringLiteral("Yaslandirma_%1.pdf").arg(day().toString(QStringLiteral("yyyy-MM-dd"))),
                      [&r](QPagedPaintDevice& target) { report::printAging(r, target); },
                      [&r](QIODevice& out) { report::writeAgingPdf(r, out); }});
}

} // namespace forms
