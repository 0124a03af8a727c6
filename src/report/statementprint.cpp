#include "report/statementprint.h"

#include "core/formats.h"
#include "report/pagepaint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace report {

namespace {

// Sizes in millimetres on the printable area (190 x 277 mm).
constexpr double kPageWidth = 190;
constexpr double kPageHeight = 277;
constexpr double kHeaderHeight = 60;
constexpr double kFooterHeight = 7;
constexpr double kLineHeight = 5;
constexpr double kSummaryHeight = 10;
constexpr double kBodyHeight = kPageHeight - kHeaderHeight - kFooterHeight;
constexpr double kPadding = 0.5;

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
enum { Tarih, Islem, EvrakNo, Vade, Aciklama, Borc, Belvor, Bakiye };
constexpr double kMarkLeft = 180;
constexpr double kMarkWidth = 3;
constexpr double kBalanceWidth = 23;

// Lines from first to end, with the summary after them on the last page. A
// page after the first starts with the line carried over.
struct Page {
    std::size_t first = 0;
    std::size_t end = 0;
};

class StatementPrinter : private PageScale {
public:
    StatementPrinter(const Statement& statement, QPagedPaintDevice& device)
        : PageScale(device), statement_(statement), device_(device), detailFont_(arial(8)),
          aciklamaWidth_(kColumns[Aciklama].width - 2 * kPadding),
          // A line of text centred in a 5 mm line; wrapped text starts at the same top.
          textTop_((kLineHeight - QFontMetricsF(detailFont_, &device).height() / dotsPerMm()) / 2) {}

    void print() {
        measure();
        paginate();
        QPainter painter;
        if (!painter.begin(&device_))
            throw std::runtime_error("Yazıcıya ya da dosyaya yazılamıyor.");
        painter_ = &painter;
        const std::vector<Kurus> balances = runningBalances(statement_.lines);
        Totals carried;
        for (std::size_t n = 0; n < pages_.size(); ++n) {
            double y = kHeaderHeight;
            if (n > 0) {
                device_.newPage();
                paintCarried(carried, y);
                y += kLineHeight;
            }
            paintHeader();
            for (std::size_t i = pages_[n].first; i < pages_[n].end; ++i) {
                const Movement& line = statement_.lines[i];
                paintLine(line, balances[i], y, heights_[i]);
                y += heights_[i];
                carried.borc += line.borc;
                carried.belvor += line.belvor;
                carried.bakiye = balances[i];
            }
            if (n + 1 == pages_.size())
                paintSummary(y);
            paintFooter(n + 1);
        }
        painter.end();
    }

private:
    void measure() {
        const QFontMetricsF metrics(detailFont_, &device_);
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
        if (used + kSummaryHeight > kBodyHeight && page.end > page.first) {
            pages_.push_back(page);
            page.first = page.end;
        }
        pages_.push_back(page);
    }

    void text(const QRectF& box, int flags, const QString& value) { drawText(*painter_, box, flags, value); }
    void amount(const QRectF& box, const QString& value) { drawAmount(*painter_, box, value); }

    void rule(double y) { drawRule(*painter_, *this, y, kPageWidth); }

    void paintHeader() {
        const Company& f = statement_.firma;
        const double lh = 4.5;
        painter_->setPen(Qt::black);
        // A line whose fields are all empty is left out and the lines below it move up.
        int row = 0;
        if (!f.unvani.trimmed().isEmpty()) {
            painter_->setFont(arial(10, true));
            text(rect(0, 0, 110, lh), Qt::AlignLeft, f.unvani);
            ++row;
        }
        painter_->setFont(arial(8));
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
        painter_->setFont(arial(14, true));
        text(rect(0, 27, kPageWidth, 8), Qt::AlignHCenter, QStringLiteral("CARİ HESAP EKSTRESİ"));

        const Customer& c = statement_.cari;
        painter_->setFont(arial(9, true));
        text(rect(0, 37, kPageWidth, lh), Qt::AlignLeft, QStringLiteral("Cari Kodu   : %1").arg(c.cariKodu));
        text(rect(0, 37 + lh, kPageWidth, lh), Qt::AlignLeft,
             QStringLiteral("Cari Ünvanı : %1").arg(c.unvani));
        text(rect(0, 37 + 2 * lh, kPageWidth, lh), Qt::AlignLeft,
             QStringLiteral("Tel - Faks   : %1 %2").arg(c.telNo1, c.faksNo));

        rule(52.5);
        painter_->setFont(arial(8, true));
        for (const Column& header : kColumns)
            drawHeading(*painter_, rect(header.left + kPadding, 54, header.width - 2 * kPadding, kLineHeight),
                        header.right ? Qt::AlignRight : Qt::AlignLeft, QString::fromUtf8(header.heading));
    }

    QRectF cell(int column, double y, double height) const {
        const Column& c = kColumns[column];
        return rect(c.left + kPadding, y, c.width - 2 * kPadding, height);
    }

    void paintLine(const Movement& line, Kurus balance, double y, double height) {
        painter_->setFont(detailFont_);
        painter_->setPen(Qt::black);
        text(cell(Tarih, y, kLineHeight), Qt::AlignLeft, core::formatDate(line.tarih));
        text(cell(Islem, y, kLineHeight), Qt::AlignLeft, line.evrakTipi);
        text(cell(EvrakNo, y, kLineHeight), Qt::AlignLeft, line.evrakNo);
        text(cell(Vade, y, kLineHeight), Qt::AlignLeft, core::formatDate(line.vadeTarihi));
        painter_->drawText(
            rect(kColumns[Aciklama].left + kPadding, y + textTop_, aciklamaWidth_, height - 2 * textTop_),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line.aciklama);
        amount(cell(Borc, y, kLineHeight), amountText(line.borc));
        amount(cell(Belvor, y, kLineHeight), amountText(line.belvor));
        paintBalance(balance, y);
    }

    void paintBalance(Kurus balance, double y) {
        amount(rect(kColumns[Bakiye].left, y, kBalanceWidth, kLineHeight), balanceText(balance));
        text(rect(kMarkLeft, y, kMarkWidth, kLineHeight), Qt::AlignLeft, balanceMark(balance));
    }

    // The sums of the pages before, so that a page can be read on its own.
    void paintCarried(const Totals& carried, double y) {
        painter_->setFont(arial(8, true));
        painter_->setPen(Qt::black);
        text(cell(Aciklama, y, kLineHeight), Qt::AlignLeft, QStringLiteral("Devreden"));
        amount(cell(Borc, y, kLineHeight), amountText(carried.borc));
        amount(cell(Belvor, y, kLineHeight), amountText(carried.belvor));
        paintBalance(carried.bakiye, y);
    }

    void paintSummary(double y) {
        const Totals sum = totals(statement_.lines);
        rule(y + 0.5);
        painter_->setFont(arial(8, true));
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

    void paintFooter(std::size_t page) {
        const double top = kPageHeight - kFooterHeight;
        rule(top);
        painter_->setFont(arial(8));
        const QDateTime& at = statement_.printedAt;
        text(rect(0, top + 1, 50, kLineHeight), Qt::AlignLeft,
             QStringLiteral("%1 -  %2")
                 .arg(core::formatDate(at.date()), at.time().toString(core::formats().longTimeFormat)));
        text(rect(140, top + 1, 50, kLineHeight), Qt::AlignRight,
             QStringLiteral("Sayfa No : %1 / %2").arg(page).arg(pages_.size()));
        painter_->setPen(Qt::gray);
        text(rect(50, top + 1, 90, kLineHeight), Qt::AlignHCenter, statement_.makerLine);
    }

    const Statement& statement_;
    QPagedPaintDevice& device_;
    const QFont detailFont_;
    const double aciklamaWidth_;
    const double textTop_;
    QPainter* painter_ = nullptr;
    std::vector<double> heights_;
    std::vector<Page> pages_;
};

} // namespace

void printStatement(const Statement& statement, QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    StatementPrinter(statement, device).print();
}

void writeStatementPdf(const Statement& statement, QIODevice& out) {
    QPdfWriter writer(&out);
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("CARİ HESAP EKSTRESİ"));
    printStatement(statement, writer);
}

} // namespace report
