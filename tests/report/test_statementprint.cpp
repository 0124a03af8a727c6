/*
 * Renders statements to PDF in memory with `writeStatementPdf` and reads each page's text back
 * with `pdfPages`. The tests check that text for the header, the rows, the totals, paging, the
 * balance carried over to later pages, header lines left out when their fields are empty, and
 * amounts printed in full. `statement(n)` fixes the company, the customer and the print time, and
 * adds n invoices of 100 TL plus i kuruş so every sum can be worked out by hand.
 */
#include "report/statementprint.h"

#include "pdftext.h"

#include <QBuffer>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Line i is dated 2024-01-01 plus i days, numbered "EV" with four digits (EV0001), due 30 days
// later, and debits 10000 + i kuruş (100,01 TL for i = 1) with no credit.
report::Statement statement(int lines) {
    report::Statement s;
    s.firma = {QStringLiteral("Örnek Ticaret A.Ş."),
               QStringLiteral("Çarşı Cad. No 1"),
               QStringLiteral("Kadıköy"),
               QStringLiteral("Göztepe"),
               QStringLiteral("1234567890"),
               QStringLiteral("Ziraat"),
               QStringLiteral("Merkez"),
               QStringLiteral("042"),
               QStringLiteral("TR12 3456"),
               QStringLiteral("0216 111 11 11"),
               QStringLiteral("0216 222 22 22"),
               QStringLiteral("0216 333 33 33"),
               QStringLiteral("bilgi@ornek.com"),
               QStringLiteral("www.ornek.com")};
    s.cari = {QStringLiteral("M-0042"), QStringLiteral("Şükrü Öztürk"), QStringLiteral("0212 444 44 44"),
              QStringLiteral("0532 555 55 55")};
    // Fixed so the footer reads "02.01.2025 - 03:04:05" whatever day the test runs.
    s.printedAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5));
    s.makerLine = QStringLiteral("Yapımcı - www.example.com");
    for (int i = 1; i <= lines; ++i) {
        report::Movement m;
        m.tarih = QDate(2024, 1, 1).addDays(i);
        m.evrakTipi = QStringLiteral("Fatura");
        m.evrakNo = QStringLiteral("EV%1").arg(i, 4, 10, QChar(u'0'));
        m.vadeTarihi = m.tarih.addDays(30);
        m.borc = 10000 + i;
        s.lines.push_back(m);
    }
    return s;
}

// Writes into a `QBuffer` and returns one text string per PDF page.
QStringList pages(const report::Statement& s) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    report::writeStatementPdf(s, buffer);
    return pdfPages(buffer.data());
}

TEST(StatementPdf, ShowsTheHeaderLinesAndTotals) {
    report::Statement s = statement(2);
    // Fields in order: date, type, number, empty due date, description "Kapandı", debit 0 and
    // credit 10001. Its balance is 10001 + 10002 − 10001 = 10002, shown as "100,02 B"; the totals
    // are 200,03 debit and 100,01 credit.
    s.lines.push_back({QDate(2024, 2, 1), QStringLiteral("Fatura"), QStringLiteral("EV0001"), QDate(),
                       QStringLiteral("Kapandı"), 0, 10001});
    const QStringList got = pages(s);
    ASSERT_EQ(got.size(), 1);
    const QString& page = got[0];
    for (const QString& expected : {
             QStringLiteral("CARİ HESAP EKSTRESİ"),
             QStringLiteral("Örnek Ticaret A.Ş."),
             QStringLiteral("Vergi Dairesi / No : Göztepe 1234567890"),
             QStringLiteral("Banka Hesap Numaramız : Ziraat Merkez 042 TR12 3456"),
             QStringLiteral("Telefon 1-2 : 0216 111 11 11 / 0216 222 22 22"),
             QStringLiteral("Faks No : 0216 333 33 33"),
             QStringLiteral("E-Mail Adresimiz : bilgi@ornek.com"),
             QStringLiteral("Web Sitemiz : www.ornek.com"),
             QStringLiteral("Cari Kodu : M-0042"),
             QStringLiteral("Cari Ünvanı : Şükrü Öztürk"),
             QStringLiteral("Tel - Faks : 0212 444 44 44 0532 555 55 55"),
             QStringLiteral("Tarih İşlem Evrak No Vade Tarihi Açıklama Borç Belvor Bakiye"),
             // Date, type, number, due date, debit, credit, balance and its mark.
             QStringLiteral("02.01.2024 Fatura EV0001 01.02.2024 100,01 0,00 100,01 B"),
             QStringLiteral("03.01.2024 Fatura EV0002 02.02.2024 100,02 0,00 200,03 B"),
             QStringLiteral("01.02.2024 Fatura EV0001 Kapandı 0,00 100,01 100,02 B"),
             QStringLiteral("TOPLAM: 3 KAYIT LİSTELENDİ. TOPLAM : 200,03 100,01 100,02 B"),
             QStringLiteral("02.01.2025 - 03:04:05 Yapımcı - www.example.com Sayfa No : 1 / 1"),
         })
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\nin\n" << page.toStdString();
}

TEST(StatementPdf, ACreditBalanceIsShownUnsignedWithA) {
    report::Statement s = statement(1);
    // Balance 10001 − 2000001 = −1990000 kuruş, printed without its sign as "19.900,00 A"; the
    // line has no type, number or due date.
    s.lines.push_back({QDate(2024, 3, 1), {}, {}, {}, {}, 0, 2000001});
    const QString page = pages(s).value(0);
    EXPECT_TRUE(page.contains(QStringLiteral("0,00 20.000,01 19.900,00 A"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("TOPLAM : 100,01 20.000,01 19.900,00 A"))) << page.toStdString();
}

// Lines run onto more pages; every page has the header and "Sayfa No : n / N",
// every line is printed once, and the totals close the last page.
TEST(StatementPdf, LongStatementsRunOntoNumberedPages) {
    struct Case {
        int lines;
        int pages;
    };
    // 42 lines of 5 mm fill a page's 210 mm, leaving no room for the totals.
    for (const Case c : {Case{1, 1}, Case{40, 1}, Case{42, 2}, Case{200, 5}}) {
        SCOPED_TRACE(c.lines);
        const QStringList got = pages(statement(c.lines));
        ASSERT_EQ(got.size(), c.pages);
        int printed = 0;
        for (int n = 0; n < got.size(); ++n) {
            const QString& page = got[n];
            EXPECT_TRUE(page.contains(QStringLiteral("CARİ HESAP EKSTRESİ")));
            EXPECT_TRUE(page.contains(QStringLiteral("Cari Kodu : M-0042")));
            EXPECT_TRUE(page.contains(QStringLiteral("Sayfa No : %1 / %2").arg(n + 1).arg(c.pages)))
                << page.toStdString();
            // The "KAYIT LİSTELENDİ" totals line appears on the last page and on no other.
            EXPECT_EQ(page.contains(QStringLiteral("KAYIT LİSTELENDİ")), n + 1 == c.pages);
            // Counts the "EVnnnn" numbers with word boundaries, so each printed row counts once
            // and the sum shows no row is lost or repeated across pages.
            printed += static_cast<int>(page.count(QRegularExpression(QStringLiteral("\\bEV\\d{4}\\b"))));
        }
        EXPECT_EQ(printed, c.lines);
        EXPECT_TRUE(got.last().contains(QStringLiteral("TOPLAM: %1 KAYIT LİSTELENDİ.").arg(c.lines)));
    }
}

// A company that filled only part of its letterhead gets no empty labels, and
// the lines below an empty one move up.
TEST(StatementPdf, AHeaderLineWithAllItsFieldsEmptyIsLeftOut) {
    report::Statement s = statement(1);
    // Clears every letterhead field before setting five of them, so the bank, fax and web fields
    // are empty.
    s.firma = {};
    s.firma.unvani = QStringLiteral("Örnek Ticaret A.Ş.");
    s.firma.adres1 = QStringLiteral("Çarşı Cad. No 1");
    s.firma.vergiNo = QStringLiteral("1234567890");
    s.firma.telefon2 = QStringLiteral("0216 222 22 22");
    s.firma.emailAdresi = QStringLiteral("bilgi@ornek.com");
    const QString page = pages(s).value(0);
    for (const char* absent : {"Faks No", "Web Sitemiz", "Banka Hesap"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(absent))) << absent << "\nin\n" << page.toStdString();
    const QStringList lines = page.split(u'\n');
    // Index of the first extracted text line containing `text`, escaped for the pattern, or −1
    // when no line does.
    const auto row = [&](const QString& text) {
        return lines.indexOf(
            QRegularExpression(QStringLiteral(".*%1.*").arg(QRegularExpression::escape(text))));
    };
    // One telephone stands alone, without the parting slash.
    EXPECT_TRUE(lines.value(row(QStringLiteral("Telefon 1-2 :")))
                    .endsWith(QStringLiteral("Telefon 1-2 : 0216 222 22 22")));
    // These row checks show the letterhead's labelled lines sitting beside the name and address
    // lines, and the tax line coming directly under the address once the empty lines are dropped.
    EXPECT_EQ(row(QStringLiteral("Telefon 1-2 :")), row(QStringLiteral("Örnek Ticaret A.Ş.")));
    EXPECT_EQ(row(QStringLiteral("E-Mail Adresimiz : bilgi@ornek.com")),
              row(QStringLiteral("Çarşı Cad. No 1")));
    EXPECT_EQ(row(QStringLiteral("Vergi Dairesi / No : 1234567890")),
              row(QStringLiteral("Çarşı Cad. No 1")) + 1);

    // Nothing at all: the statement starts with its title.
    s.firma = {};
    // With every letterhead field empty, no letterhead text comes before the title.
    const QString bare = pages(s).value(0);
    EXPECT_TRUE(bare.trimmed().startsWith(QStringLiteral("CARİ HESAP EKSTRESİ"))) << bare.toStdString();
}

// A page after the first starts with what the pages before it carry over:
// the debit and credit sums and the balance with its mark.
TEST(StatementPdf, APageAfterTheFirstStartsWithTheBalanceCarriedOver) {
    // Forty-two invoices fill page one; the 43rd becomes a credit of 5.000,00 with no debit.
    report::Statement s = statement(43);
    s.lines[42].belvor = 500000;
    s.lines[42].borc = 0;
    const QStringList got = pages(s);
    ASSERT_EQ(got.size(), 2);
    EXPECT_FALSE(got[0].contains(QStringLiteral("Devreden")));
    // Page one holds 42 lines: 42 x 100 TL and 1 + ... + 42 kuruş.
    const QStringList second = got[1].split(u'\n');
    const auto carried = std::find_if(second.begin(), second.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Devreden"));
    });
    ASSERT_NE(carried, second.end()) << got[1].toStdString();
    // The carried-over debit is 42 × 10000 + (1 + … + 42 = 903) = 420903 kuruş, i.e. "4.209,03",
    // with no credit yet.
    EXPECT_EQ(*carried, QStringLiteral("Devreden 4.209,03 0,00 4.209,03 B"));
    const auto firstLine = std::find_if(
        second.begin(), second.end(), [](const QString& l) { return l.contains(QStringLiteral("EV0043")); });
    ASSERT_NE(firstLine, second.end());
    EXPECT_LT(carried - second.begin(), firstLine - second.begin()) << "carried over before the lines";
    // 420903 − 500000 = −79097 kuruş, shown as "790,97 A".
    EXPECT_TRUE(firstLine->endsWith(QStringLiteral("0,00 5.000,00 790,97 A"))) << firstLine->toStdString();
}

TEST(StatementPdf, TheDescriptionGrowsWithItsText) {
    // Forty-one lines still fit on one page, so only the growth of the first line's description
    // can force the second page.
    report::Statement s = statement(41);
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("kelime%1").arg(i);
    s.lines[0].aciklama = words.join(u' ');
    const QStringList got = pages(s);
    // The first line takes several lines' height, so the rest no longer fit on one page.
    ASSERT_EQ(got.size(), 2);
    const QString all = got.join(u'\n');
    // Every word must appear whole on some page, so the description wraps rather than being cut.
    for (const QString& word : words)
        EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word))))
            << word.toStdString();
}

} // namespace

namespace {

// The largest NUMERIC(15,2) value as a debit and then as a credit, so the final balance is 0,00.
TEST(StatementPdf, LargeAmountsArePrintedInFull) {
    report::Statement s = statement(0);
    report::Movement big;
    big.borc = 999999999999999;
    s.lines = {big, big};
    s.lines[1].borc = 0;
    s.lines[1].belvor = 999999999999999;
    const QString page = pages(s).value(0);
    // The debit, the first balance, the credit and the two totals.
    EXPECT_EQ(page.count(QStringLiteral("9.999.999.999.999,99")), 5) << page.toStdString();
    // U+2026 is the horizontal ellipsis; its absence shows no amount was shortened to fit its
    // column.
    EXPECT_FALSE(page.contains(QChar(0x2026))) << "nothing is cut short";
}

} // namespace
