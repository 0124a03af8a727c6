/*
 * Lays a statement out on paged output in two passes before any painting: each movement's row
 * height is measured from its wrapped description, then the rows are split into pages that leave
 * room for a carried-forward line on every later page and for the totals summary on the last.
 * Painting walks the pages, drawing the header, the carried line, each row with its running
 * balance, and finally the summary. A Totals value shared across the pages gathers what each next
 * page carries.
 */
#include "report/statementprint.h"

#include "core/formats.h"
#include "report/pagepaint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace report {

namespace {

// Sizes in millimetres on the printable area (190 x 277 mm).
constexpr double kPageWidth = 190;
constexpr double kPageHeight = 277;
constexpr double kHeaderHeight = 60;
constexpr double kSummaryHeight = 10;
// This is the room for rows, the carried line and the summary; paginate never fills a page beyond
// it.
constexpr double kBodyHeight = kPageHeight - kHeaderHeight - kFooterHeight;

struct Column {
    const char* heading;
    double left;
    double width;
    bool right;
};

// "Bakiye" is the balance (23 mm) and its mark (3 mm) in a 27 mm column.
const Column kColumns[] = {
    {"Tarih", 0, 16, false},        {"İşlem", 16, 19, false},    {"Evrak No", 35, 17, false},
    {"Vade Tarihi", 52, 17, false}, {"Açıklama", 69, 53, false}, {"Borç", 122, 17, true},
    {"Belvor", 139, 17, true},      {"Bakiye", 156, 27, true},
};
// These are indices into kColumns in the same order; reordering one without the other puts values
// under the wrong heading.
enum { Tarih, Islem, EvrakNo, Vade, Aciklama, Borc, Belvor, Bakiye };
// The balance fills 156 to 179 mm and the mark 180 to 183 mm, so together they end where the
// Bakiye column does (156 + 27).
constexpr double kMarkLeft = 180;
constexpr double kMarkWidth = 3;
constexpr double kBalanceWidth = 23;

// Lines from first to end, with the summary after them on the last page. A
// page after the first starts with the line carried over.
struct Page {
    // A half-open range of line indices. first == end is a page with no rows, which only the
    // summary uses when it no longer fits after the last row.
    std::size_t first = 0;
    std::size_t end = 0;
};

class StatementPrinter : private PagePrinter {
public:
    // textTop_ is half of what a line leaves beyond one text line, measured on this device: a 3.5
    // mm text height in a 5 mm line gives 0.75 mm.
    StatementPrinter(const Statement& statement, QPagedPaintDevice& device)
        : PagePrinter(device, kPageWidth, kPageHeight), statement_(statement), detailFont_(arial(8)),
          aciklamaWidth_(kColumns[Aciklama].width - 2 * kPadding),
          // A line of text centred in a 5 mm line; wrapped text starts at the same top.
          textTop_((kLineHeight - QFontMetricsF(detailFont_, &device).height() / dotsPerMm()) / 2) {}

    void print() {
        measure();
        paginate();
        const std::vector<Kurus> balances = runningBalances(statement_.lines);
        // Holds the sums of the rows painted so far. The lambda adds to it page by page, so a
        // carried line is right only when the pages are painted in ascending order.
        Totals carried;
        const int pageCount = static_cast<int>(pages_.size());
        printPages(pageCount, {statement_.printedAt, statement_.makerLine, 50}, [&](int n) {
            double y = kHeaderHeight;
            if (n > 0) {
                paintCarried(carried, y);
                y += kLineHeight;
            }
            paintHeader();
            const Page& page = pages_[static_cast<std::size_t>(n)];
            for (std::size_t i = page.first; i < page.end; ++i) {
                const Movement& line = statement_.lines[i];
                paintLine(line, balances[i], y, heights_[i]);
                y += heights_[i];
                // carried.bakiye takes the last row's running balance, which equals carried.borc -
                // carried.belvor because both count every earlier line.
                carried.borc += line.borc;
                carried.belvor += line.belvor;
                carried.bakiye = balances[i];
            }
            if (n + 1 == pageCount)
                paintSummary(y);
        });
    }

private:
    // The description is wrapped at its column width in device dots with an unbounded height, then
    // converted back to millimetres. textTop_ above and below keeps wrapped text level with
    // single-line cells, and an empty description keeps one line height.
    void measure() {
        const QFontMetricsF metrics(detailFont_, &device());
        heights_.reserve(statement_.lines.size());
        for (const Movement& line : statement_.lines) {
            double height = kLineHeight;
            if (!line.aciklama.isEmpty()) {
                const QRectF box = metrics.boundingRect(QRectF(0, 0, dots(aciklamaWidth_), 1e9),
                                                        Qt::TextWordWrap, line.aciklama);
                height = std::max(height, box.height() / dotsPerMm() + 2 * textTop_);
            }
            // A line taller than a page is cut at the page's end.
            heights_.push_back(std::min(height, kBodyHeight - kLineHeight));
        }
    }

    // Splits greedily: a row that would overflow starts a new page unless it is already that
    // page's first row. Later pages start with one line used for the carried line. With a body of
    // 5 line heights, rows of 1, 2 and 2 fill page one, and a fourth row opens page two.
    void paginate() {
        Page page;
        double used = 0;
        for (std::size_t i = 0; i < heights_.size(); ++i) {
            if (used + heights_[i] > kBodyHeight && i > page.first) {
                page.end = i;
                pages_.push_back(page);
                page.first = i;
                used = kLineHeight;
            }
            used += heights_[i];
        }
        page.end = heights_.size();
        // If the summary does not fit under the last rows, those rows close their page and the
        // summary stands alone on a page where first == end. An empty statement gives a single
        // page with only the summary.
        if (used + kSummaryHeight > kBodyHeight && page.end > page.first) {
            pages_.push_back(page);
            page.first = page.end;
        }
        pages_.push_back(page);
    }

    // Company rows are 4.5 mm. A name takes row 0 and pushes the left column down. With a name,
    // two addresses and a tax line on the left and four contacts on the right, both columns reach
    // row 4, so the bank line sits at 18 to 22.5 mm, above the rule at 26.
    void paintHeader() {
        const Company& f = statement_.firma;
        const double lh = 4.5;
        painter().setPen(Qt::black);
        // A line whose fields are all empty is left out and the lines below it move up.
        int row = 0;
        if (!f.unvani.trimmed().isEmpty()) {
            painter().setFont(arial(10, true));
            text(rect(0, 0, 110, lh), Qt::AlignLeft, f.unvani);
            ++row;
        }
        painter().setFont(arial(8));
        // Paints each non-empty line on the next row and returns the row after the last one
        // painted, so later lines can stack beneath it.
        const auto column = [&](double left, double width, int flags, const QStringList& lines, int from) {
            int at = from;
            for (const QString& line : lines)
                if (!line.isEmpty())
                    text(rect(left, at++ * lh, width, lh), flags, line);
            return at;
        };
        const int leftRows = column(0, 110, Qt::AlignLeft,
                                    {headerLine({}, {f.adres1}, {}), headerLine({}, {f.adres2}, {}),
                                     headerLine(QStringLiteral("Vergi Dairesi / No : "),
                                                {f.vergiDairesi, f.vergiNo}, QStringLiteral(" "))},
                                    row);
        const double right = 110;
        const int rightRows = column(
            right, kPageWidth - right, Qt::AlignRight,
            {headerLine(QStringLiteral("Telefon 1-2 : "), {f.telefon1, f.telefon2}, QStringLiteral("  /  ")),
             headerLine(QStringLiteral("Faks No : "), {f.faks}, {}),
             headerLine(QStringLiteral("E-Mail Adresimiz : "), {f.emailAdresi}, {}),
             headerLine(QStringLiteral("Web Sitemiz : "), {f.webAdresi}, {})},
            0);
        column(0, kPageWidth, Qt::AlignLeft,
               {headerLine(QStringLiteral("Banka Hesap Numaramız : "),
                           {f.ozelAlan1, f.ozelAlan2, f.ozelAlan3, f.ozelAlan4}, QStringLiteral(" "))},
               std::max(leftRows, rightRows));

        rule(26);
        painter().setFont(arial(14, true));
        text(rect(0, 27, kPageWidth, 8), Qt::AlignHCenter, QStringLiteral("CARİ HESAP EKSTRESİ"));

        const Customer& c = statement_.cari;
        painter().setFont(arial(9, true));
        text(rect(0, 37, kPageWidth, lh), Qt::AlignLeft, QStringLiteral("Cari Kodu   : %1").arg(c.cariKodu));
        text(rect(0, 37 + lh, kPageWidth, lh), Qt::AlignLeft,
             QStringLiteral("Cari Ünvanı : %1").arg(c.unvani));
        text(rect(0, 37 + 2 * lh, kPageWidth, lh), Qt::AlignLeft,
             QStringLiteral("Tel - Faks   : %1 %2").arg(c.telNo1, c.faksNo));

        rule(52.5);
        painter().setFont(arial(8, true));
        for (const Column& header : kColumns)
            heading(rect(header.left + kPadding, 54, header.width - 2 * kPadding, kLineHeight),
                    header.right ? Qt::AlignRight : Qt::AlignLeft, QString::fromUtf8(header.heading));
    }

    QRectF cell(int column, double y, double height) const {
        const Column& c = kColumns[column];
        return rect(c.left + kPadding, y, c.width - 2 * kPadding, height);
    }

    // Only the description spans the measured height and wraps. Every other cell is one line high
    // at the row's top, level with the description's first line.
    void paintLine(const Movement& line, Kurus balance, double y, double height) {
        painter().setFont(detailFont_);
        painter().setPen(Qt::black);
        text(cell(Tarih, y, kLineHeight), Qt::AlignLeft, core::formatDate(line.tarih));
        text(cell(Islem, y, kLineHeight), Qt::AlignLeft, line.evrakTipi);
        text(cell(EvrakNo, y, kLineHeight), Qt::AlignLeft, line.evrakNo);
        text(cell(Vade, y, kLineHeight), Qt::AlignLeft, core::formatDate(line.vadeTarihi));
        painter().drawText(
            rect(kColumns[Aciklama].left + kPadding, y + textTop_, aciklamaWidth_, height - 2 * textTop_),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line.aciklama);
        amount(cell(Borc, y, kLineHeight), amountText(line.borc));
        amount(cell(Belvor, y, kLineHeight), amountText(line.belvor));
        paintBalance(balance, y);
    }

    void paintBalance(Kurus balance, double y) {
        // The unsigned amount and its B/A mark go in separate boxes, so the marks stay aligned
        // whatever the amount's width.
        amount(rect(kColumns[Bakiye].left, y, kBalanceWidth, kLineHeight), balanceText(balance));
        text(rect(kMarkLeft, y, kMarkWidth, kLineHeight), Qt::AlignLeft, balanceMark(balance));
    }

    // The sums of the pages before, so that a page can be read on its own.
    void paintCarried(const Totals& carried, double y) {
        painter().setFont(arial(8, true));
        painter().setPen(Qt::black);
        text(cell(Aciklama, y, kLineHeight), Qt::AlignLeft, QStringLiteral("Devreden"));
        amount(cell(Borc, y, kLineHeight), amountText(carried.borc));
        amount(cell(Belvor, y, kLineHeight), amountText(carried.belvor));
        paintBalance(carried.bakiye, y);
    }

    // Recomputed over all lines so the count is known; its bakiye equals the last running balance.
    void paintSummary(double y) {
        const Totals sum = totals(statement_.lines);
        rule(y + 0.5);
        painter().setFont(arial(8, true));
        const double top = y + 2.5;
        text(rect(0, top, 100, kLineHeight), Qt::AlignLeft,
             QStringLiteral("TOPLAM:  %1 KAYIT LİSTELENDİ.").arg(sum.count));
        text(rect(100, top, kColumns[Borc].left - 100 - 2, kLineHeight), Qt::AlignRight,
             QStringLiteral("TOPLAM :"));
        amount(cell(Borc, top, kLineHeight), amountText(sum.borc));
        amount(cell(Belvor, top, kLineHeight), amountText(sum.belvor));
        paintBalance(sum.bakiye, top);
        rule(y + kSummaryHeight - 0.5);
    }

    const Statement& statement_;
    const QFont detailFont_;
    const double aciklamaWidth_;
    const double textTop_;
    // Holds one height per line, parallel to statement_.lines, and none is taller than kBodyHeight
    // - kLineHeight.
    std::vector<double> heights_;
    std::vector<Page> pages_;
};

} // namespace

void printStatement(const Statement& statement, QPagedPaintDevice& device) {
    setA4(device, QPageLayout::Portrait);
    StatementPrinter(statement, device).print();
}

void writeStatementPdf(const Statement& statement, QIODevice& out) {
    writePdf(out, QStringLiteral("CARİ HESAP EKSTRESİ"),
             [&statement](QPagedPaintDevice& device) { printStatement(statement, device); });
}

} // namespace report
