/*
 * Prints the aging report. AgingPrinter works out how many pages the lines need, then lets
 * PagePrinter::printPages paint each page with the header, its share of customer lines and, on the
 * last page, the totals line from agingTotals; PagePrinter adds the footer. All positions are
 * millimetres on the 277 x 190 mm area that setA4's 10 mm margins leave on A4 landscape, and
 * PageScale turns them into device dots.
 */
#include "report/agingprint.h"

#include "core/formats.h"
#include "report/pagepaint.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace report {

namespace {

// Sizes in millimetres on the printable area (277 x 190 mm).
constexpr double kPageWidth = 277;
constexpr double kPageHeight = 190;
constexpr double kBodyTop = 41;
constexpr double kTotalHeight = 8;
constexpr double kCodeWidth = 27;
constexpr double kNameWidth = 68;
constexpr double kAmountWidth = 26;
// 190 - 7 - 41 = 142 mm of lines between header and footer: 28 lines a full page, or 26 on the
// last page once the 8 mm totals band is kept free.
constexpr double kBodyHeight = kPageHeight - kFooterHeight - kBodyTop;
constexpr int kLinesPerPage = static_cast<int>(kBodyHeight / kLineHeight);
constexpr int kLastPageLines = static_cast<int>((kBodyHeight - kTotalHeight) / kLineHeight);

class AgingPrinter : private PagePrinter {
public:
    AgingPrinter(const AgingReport& aging, QPagedPaintDevice& device)
        : PagePrinter(device, kPageWidth, kPageHeight), aging_(aging) {}

    void print() {
        const int count = static_cast<int>(aging_.lines.size());
        // Full pages first; the last keeps room for the totals.
        const int overflow = std::max(0, count - kLastPageLines);
        // Pages hold 28 lines, and only the last must keep room for the totals. Example: 60 lines
        // leave 34 beyond the 26 a last page takes, so 1 + ceil(34 / 28) = 3 pages of 28, 28 and 4
        // lines. With 27 lines the first page holds all 27 and the second shows only the totals.
        const int pageCount = 1 + (overflow + kLinesPerPage - 1) / kLinesPerPage;
        // The footer's date and page number get 60 mm each, leaving 157 mm in the middle for the
        // maker's line.
        printPages(pageCount, {aging_.printedAt, aging_.makerLine, 60}, [&](int page) {
            paintHeader();
            double y = kBodyTop;
            const int end = std::min(count, (page + 1) * kLinesPerPage);
            for (int i = page * kLinesPerPage; i < end; ++i, y += kLineHeight)
                paintLine(aging_.lines[static_cast<size_t>(i)], y, false);
            if (page + 1 == pageCount)
                paintTotals(y);
        });
    }

private:
    // A cell's text box, inset by kPadding on both sides so neighbouring columns keep a gap.
    QRectF cell(double left, double width, double y) const {
        return rect(left + kPadding, y, width - 2 * kPadding, kLineHeight);
    }
    // Columns 0 to 5 are the buckets and 6 is the total: column 6 starts at 27 + 68 + 6 x 26 = 251
    // mm and ends at 277, the page's right edge.
    static double amountLeft(int column) { return kCodeWidth + kNameWidth + column * kAmountWidth; }

    void paintHeader() {
        const Company& f = aging_.firma;
        // The previous page's footer leaves the pen grey, so the header sets it to black first.
        painter().setPen(Qt::black);
        painter().setFont(arial(10, true));
        text(rect(0, 0, 160, 5), Qt::AlignLeft, f.unvani);
        painter().setFont(arial(8));
        text(rect(0, 5, 160, 4.5), Qt::AlignLeft, headerLine({}, {f.adres1, f.adres2}, QStringLiteral(" ")));
        text(rect(0, 9.5, 160, 4.5), Qt::AlignLeft,
             headerLine(QStringLiteral("Vergi Dairesi / No : "), {f.vergiDairesi, f.vergiNo},
                        QStringLiteral(" ")));
        text(rect(160, 0, kPageWidth - 160, 4.5), Qt::AlignRight,
             headerLine(QStringLiteral("Telefon 1-2 : "), {f.telefon1, f.telefon2}, QStringLiteral("  /  ")));
        text(rect(160, 4.5, kPageWidth - 160, 4.5), Qt::AlignRight,
             headerLine(QStringLiteral("E-Mail Adresimiz : "), {f.emailAdresi}, {}));
        rule(15);
        painter().setFont(arial(14, true));
        text(rect(0, 16, kPageWidth, 8), Qt::AlignHCenter, QStringLiteral("YAŞLANDIRMA RAPORU"));
        painter().setFont(arial(9, true));
        text(rect(0, 25, kPageWidth, 5), Qt::AlignHCenter,
             QStringLiteral("Tarih : %1").arg(core::formatDate(aging_.asOf)));
        rule(32);

        // Headings sit from 35 to 40 mm, just above the body at 41.
        painter().setFont(arial(8, true));
        const double top = 35;
        heading(cell(0, kCodeWidth, top), Qt::AlignLeft, QStringLiteral("Müşteri Kodu"));
        heading(cell(kCodeWidth, kNameWidth, top), Qt::AlignLeft, QStringLiteral("Adı/Ünvanı"));
        for (size_t b = 0; b < aging_.bucketCaptions.size(); ++b)
            heading(cell(amountLeft(static_cast<int>(b)), kAmountWidth, top), Qt::AlignRight,
                    aging_.bucketCaptions[b]);
        heading(cell(amountLeft(6), kAmountWidth, top), Qt::AlignRight, QStringLiteral("Toplam"));
    }

    void paintLine(const AgingLine& line, double y, bool bold) {
        painter().setFont(arial(8, bold));
        painter().setPen(Qt::black);
        text(cell(0, kCodeWidth, y), Qt::AlignLeft, line.kodu);
        text(cell(kCodeWidth, kNameWidth, y), Qt::AlignLeft, line.unvani);
        for (size_t b = 0; b < line.buckets.size(); ++b)
            amount(cell(amountLeft(static_cast<int>(b)), kAmountWidth, y), amountText(line.buckets[b]));
        amount(cell(amountLeft(6), kAmountWidth, y), amountText(line.toplam));
    }

    void paintTotals(double y) {
        rule(y + 0.5);
        // Sums all lines of the report, not only this page's, as the totals are printed once.
        AgingLine sum = agingTotals(aging_.lines);
        sum.kodu = QStringLiteral("TOPLAM :");
        sum.unvani = QStringLiteral("%1 MÜŞTERİ").arg(aging_.lines.size());
        paintLine(sum, y + 1.5, true);
        // The rules at y + 0.5 and y + 7.5 frame the bold line inside the 8 mm band kept free by
        // kLastPageLines.
        rule(y + kTotalHeight - 0.5);
    }

    const AgingReport& aging_;
};

} // namespace

// Each bucket and the total are summed on their own; an empty list gives zeros throughout.
AgingLine agingTotals(const std::vector<AgingLine>& lines) {
    AgingLine sum;
    for (const AgingLine& line : lines) {
        for (size_t b = 0; b < line.buckets.size(); ++b)
            sum.buckets[b] += line.buckets[b];
        sum.toplam += line.toplam;
    }
    return sum;
}

void printAging(const AgingReport& aging, QPagedPaintDevice& device) {
    // The landscape page with 10 mm margins is what gives the 277 x 190 mm area the constants
    // above assume.
    setA4(device, QPageLayout::Landscape);
    AgingPrinter(aging, device).print();
}

void writeAgingPdf(const AgingReport& aging, QIODevice& out) {
    writePdf(out, QStringLiteral("YAŞLANDIRMA RAPORU"),
             [&aging](QPagedPaintDevice& device) { printAging(aging, device); });
}

} // namespace report
