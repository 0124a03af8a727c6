/*
 * Tests the worklist page's call sections and the aging page's grid, Excel export and PDF report
 * on company A. WorklistPageTest takes CardTest's two receivables, adds a third, and gives each a
 * note marked ARANACAK whose next call date has passed, so all three start in the to-call section.
 * AgingPageTest then gives the receivables codes, due dates and amounts, and opens the aging page
 * on the company module. Both pages live in unique_ptrs, and TearDown releases them before the
 * base fixture's teardown. The last test builds a report by hand to check how pages break.
 */
#include "cardfixture.h"
#include "listfixture.h"
#include "openwindow.h"

#include "data/aging.h"
#include "data/datamodul_firma.h"
#include "forms/mainwindow/agingpage.h"
#include "forms/mainwindow/worklistpage.h"
#include "pdftext.h"
#include "platform/filedialog.h"
#include "report/agingprint.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"
#include "workbookreader.h"

#include <QBuffer>
#include <QPushButton>
#include <QTest>

namespace {

using data::WorkSection;

// Read once when the tests load; every date below is an offset from it, so the tests hold on any
// day.
const QDate kToday = QDate::currentDate();

class WorklistPageTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // CardTest's two receivables, due yesterday, and a third: all three to be called.
        third = addReceivable(QStringLiteral("Kaya Gıda"), kToday.addDays(-3));
        // note(id, written, next) counts days from today. Note dates go back to two days ago for
        // the first receivable and one day ago for the others, so as of today all three are due to
        // be called.
        note(first, -4, -2);
        note(second, -3, -1);
        note(third, -3, -1);
    }
    void TearDown() override {
        // The pages are released before the base teardown, since they were built on its modules.
        worklist.reset();
        aging.reset();
        CardTest::TearDown();
    }

    void note(int id, int writtenOn, int next) {
        exec(companyA,
             QStringLiteral(
                 "INSERT INTO HATIRLATMA (ID, BELVOR_ID, KAYIT_TARIH, GORUSME_SONUCU, HATIRLATMA_TARIHI)"
                 " VALUES (GEN_ID(GEN_HATIRLATMA_ID, 1), ?, ?, 'ARANACAK', ?)"),
             {id, QDateTime(kToday.addDays(writtenOn), QTime(10, 0)), kToday.addDays(next)});
    }
    void amount(int id, const char* kodu, const QDate& vade, double tutar) {
        exec(companyA, QStringLiteral("UPDATE BELVOR SET KODU = ?, VADE = ?, TUTAR = ? WHERE ID = ?"),
             {QLatin1String(kodu), vade, tutar, id});
    }
    void showPage(QWidget* page) {
        page->resize(1200, 700);
        page->show();
        page->activateWindow();
        // The page is waited on until it is active, so that keyboard and focus checks reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    }
    QStringList names(widgets::GridView& view) {
        QStringList out;
        for (int row = 0; row < view.rowCount(); ++row)
            out << view.cellText(row, view.columnIndex(QStringLiteral("ADI_UNVANI")));
        return out;
    }

    int third = 0;
    std::unique_ptr<forms::WorklistPage> worklist;
    std::unique_ptr<forms::AgingPage> aging;
};

TEST_F(WorklistPageTest, EnterOpensTheCardAndANoteForLaterTakesTheRowOffTheSection) {
    worklist = std::make_unique<forms::WorklistPage>(appDir(), modules);
    showPage(worklist.get());
    widgets::GridView& toCall = worklist->sectionView(WorkSection::ToCall);
    ASSERT_EQ(names(toCall), texts({"Yılmaz Ticaret", "Demir Ltd", "Kaya Gıda"}));
    // A heading shows the section name, its row count in parentheses and a sum with a comma as the
    // decimal mark.
    EXPECT_EQ(worklist->heading(WorkSection::ToCall), QStringLiteral("Aranacaklar (3) — 0,00"));
    EXPECT_EQ(worklist->heading(WorkSection::PromisedToday),
              QStringLiteral("Bugün Ödenmesi Gereken Sözler (0) — 0,00"));
    EXPECT_EQ(worklist->heading(WorkSection::NeverCalled),
              QStringLiteral("Hiç Görüşülmemiş, Vadesi Geçmiş (0) — 0,00"));

    toCall.setCurrentRow(0);
    toCall.mainTable().setFocus();
    // Three days ahead, in the ddMMyyyy form the note's date field takes.
    const QString later = kToday.addDays(3).toString(QStringLiteral("ddMMyyyy"));
    // Return on the grid opens the current row's card modally; the second function runs inside
    // that modal loop.
    modal([] { press(Qt::Key_Return); },
          [&] {
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2")->text(),
                        QStringLiteral("Yılmaz Ticaret"));
              // A new ARANACAK note with a later date moves the next call out of today, so the row
              // must leave the section.
              addNote(QStringLiteral("yarın değil, üç gün sonra"), QStringLiteral("ARANACAK"), later);
              click(saveButton());
          });
    // After the row leaves, the cursor stays on index 0, now Demir Ltd, and focus goes back to the
    // table.
    EXPECT_EQ(names(toCall), texts({"Demir Ltd", "Kaya Gıda"}));
    EXPECT_EQ(worklist->heading(WorkSection::ToCall), QStringLiteral("Aranacaklar (2) — 0,00"));
    EXPECT_EQ(toCall.currentRow(), 0);
    EXPECT_EQ(toCall.cellText(toCall.currentRow(), toCall.columnIndex(QStringLiteral("ADI_UNVANI"))),
              QStringLiteral("Demir Ltd"));
    EXPECT_TRUE(toCall.mainTable().hasFocus()) << "the clerk goes on with the keyboard";

    // A card closed without a change keeps the row and the cursor on it.
    toCall.setCurrentRow(1);
    // The keypad Enter key also opens the card. Cancelling saves nothing, so the rows and the
    // cursor stay as they were.
    modal([] { press(Qt::Key_Enter); }, [&] { click(cancelButton()); });
    EXPECT_EQ(names(toCall), texts({"Demir Ltd", "Kaya Gıda"}));
    EXPECT_EQ(toCall.currentRow(), 1);
}

TEST_F(WorklistPageTest, AnotherDateReadsTheSectionsAsOfThatDay) {
    worklist = std::make_unique<forms::WorklistPage>(appDir(), modules);
    showPage(worklist.get());
    // Two days ago, only the first receivable's note date has been reached. The others fall one
    // day ago, which is after that day, so only Yılmaz Ticaret is listed.
    worklist->setDay(kToday.addDays(-2));
    EXPECT_EQ(names(worklist->sectionView(WorkSection::ToCall)), texts({"Yılmaz Ticaret"}));
    // Every receivable has a note, so none is in the never-called section.
    EXPECT_EQ(worklist->sectionView(WorkSection::NeverCalled).rowCount(), 0);
}

class AgingPageTest : public WorklistPageTest {
protected:
    void SetUp() override {
        WorklistPageTest::SetUp();
        // Worked sums: C1 is 100.10 at 10 days overdue (1-30) plus 0.20 at 45 days (31-60), giving
        // 100.30. C2 is 1234.50 at 200 days (180+). Together they make 1334.80.
        amount(first, "C1", kToday.addDays(-10), 100.10);
        amount(second, "C1", kToday.addDays(-45), 0.20);
        amount(third, "C2", kToday.addDays(-200), 1234.5);
        // The company table is opened and moved to A, since the aging page is built on the company
        // module, and the PDF title shows that company.
        modules.firma->Tbl_Firmalar.open();
        ASSERT_TRUE(modules.firma->Tbl_Firmalar.locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("A")));
        aging = std::make_unique<forms::AgingPage>(dm(), *modules.firma);
        showPage(aging.get());
    }
    int column(const char* name) { return aging->view().columnIndex(QLatin1String(name)); }
};

TEST_F(AgingPageTest, ThePageSumsEachCustomerAndTheFooterSumsThemAll) {
    widgets::GridView& v = aging->view();
    ASSERT_EQ(v.rowCount(), 2);
    EXPECT_EQ(v.cellText(0, column("KODU")), QStringLiteral("C1"));
    EXPECT_EQ(v.cellText(0, column("ADI_UNVANI")), QStringLiteral("Yılmaz Ticaret"));
    // Grid cells carry a trailing space after the amount, and footer totals do not.
    EXPECT_EQ(v.cellText(0, column("GUN_1_30")), QStringLiteral("100,10 "));
    EXPECT_EQ(v.cellText(0, column("GUN_31_60")), QStringLiteral("0,20 "));
    EXPECT_EQ(v.cellText(0, column("TOPLAM")), QStringLiteral("100,30 "));
    EXPECT_EQ(v.footerText(column("TOPLAM")), QStringLiteral("1.334,80"));
    EXPECT_EQ(v.footerText(column("GUN_180_USTU")), QStringLiteral("1.234,50"));
    EXPECT_EQ(v.footerText(column("VADESI_GELMEMIS")), QStringLiteral("0,00"));

    // Every column sorts.
    for (int c = 0; c < v.columnCount(); ++c)
        EXPECT_TRUE(v.column(c).sortable) << v.column(c).caption.toStdString();
    // After two clicks on the caption, the order is descending by total, which puts C2 (1234.50)
    // first.
    v.clickCaption(column("TOPLAM"));
    v.clickCaption(column("TOPLAM"));
    EXPECT_EQ(v.cellText(0, column("KODU")), QStringLiteral("C2"));
}

TEST_F(AgingPageTest, TheExportWritesTheRowsAndTheTotals) {
    QTemporaryDir out;
    platform::FileDialogScript dialogs;
    // The file dialog script answers with a name that has no extension, and the export writes it
    // with .xls added.
    dialogs.setNextAnswer(out.filePath(QStringLiteral("yaslandirma")));
    auto* button = aging->findChild<QPushButton*>(QStringLiteral("btnExcel"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Excel'e Aktar >>"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(boxes.asked().empty());

    const auto sheets = readXls(out.filePath(QStringLiteral("yaslandirma.xls")));
    ASSERT_EQ(sheets.size(), 1u);
    const ReadSheet& s = sheets[0];
    // The columns are code, name, the six buckets and the total, so column 3 is 1-30, column 7 is
    // 180+ and column 8 is the total.
    EXPECT_EQ(s.row(0), texts({"Müşteri Kodu", "Adı/Ünvanı", "Vadesi Gelmemiş", "1-30", "31-60", "61-90",
                               "91-180", "180+", "Toplam"}));
    ASSERT_EQ(s.rows.size(), 4u); // captions, two customers, totals
    EXPECT_EQ(s.at(1, 0).text, QStringLiteral("C1"));
    EXPECT_DOUBLE_EQ(s.at(1, 3).number, 100.1);
    EXPECT_DOUBLE_EQ(s.at(2, 7).number, 1234.5);
    EXPECT_DOUBLE_EQ(s.at(3, 8).number, 1334.8);
}

TEST_F(AgingPageTest, ThePdfHasTheTitleTheDateTheCustomersAndTheTotals) {
    // Filtering on C1 shows that shownReport follows the grid's filter. The filter is then
    // cleared, so the PDF covers both customers.
    aging->view().setFilter(column("KODU"), QStringLiteral("C1"));
    const report::AgingReport shown = aging->shownReport();
    ASSERT_EQ(shown.lines.size(), 1u) << "the report prints what the grid shows";
    aging->view().setFilter(column("KODU"), QString());

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    report::writeAgingPdf(aging->shownReport(), pdf);
    const QStringList pages = pdfPages(pdf.data());
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Firma A"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("YAŞLANDIRMA RAPORU")));
    EXPECT_TRUE(page.contains(QStringLiteral("Tarih : ") + kToday.toString(QStringLiteral("dd.MM.yyyy"))));
    EXPECT_TRUE(
        page.contains(QStringLiteral("Müşteri Kodu Adı/Ünvanı Vadesi Gelmemiş 1-30 31-60 61-90 91-180 180+ "
                                     "Toplam")));
    EXPECT_TRUE(page.contains(QStringLiteral("C2 Kaya Gıda 0,00 0,00 0,00 0,00 0,00 1.234,50 1.234,50")));
    // The totals line gives the number of customers, then the sum of each bucket and the grand
    // total.
    EXPECT_TRUE(
        page.contains(QStringLiteral("TOPLAM : 2 MÜŞTERİ 0,00 100,10 0,20 0,00 0,00 1.234,50 1.334,80")));
    EXPECT_TRUE(page.contains(QStringLiteral("Sayfa No : 1 / 1")));
}

// Sixty lines, each with 10 in one bucket chosen by i % 6 and a total of 10. They must spread over
// three pages, with the totals only on the last.
TEST(AgingPrint, ManyCustomersRunOverPagesWithTheTotalsOnTheLast) {
    report::AgingReport r;
    r.asOf = QDate(2024, 3, 15);
    r.bucketCaptions = {QStringLiteral("Vadesi Gelmemiş"), QStringLiteral("1-30"),   QStringLiteral("31-60"),
                        QStringLiteral("61-90"),           QStringLiteral("91-180"), QStringLiteral("180+")};
    for (int i = 1; i <= 60; ++i) {
        report::AgingLine line;
        // Codes are zero-padded to three digits, from K001 to K060.
        line.kodu = QStringLiteral("K%1").arg(i, 3, 10, QChar(u'0'));
        line.unvani = QStringLiteral("Müşteri %1").arg(i);
        line.buckets[static_cast<size_t>(i % 6)] = 10;
        line.toplam = 10;
        r.lines.push_back(line);
    }
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    report::writeAgingPdf(r, pdf);
    const QStringList pages = pdfPages(pdf.data());
    ASSERT_EQ(pages.size(), 3);
    int listed = 0;
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("YAŞLANDIRMA RAPORU")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Sayfa No : %1 / 3").arg(p + 1)));
        // The totals line appears on the third page only.
        EXPECT_EQ(pages[p].contains(QStringLiteral("TOPLAM :")), p == 2);
        listed += static_cast<int>(pages[p].count(QStringLiteral("Müşteri ")));
    }
    // "Müşteri " matches each customer's name once, plus the "Müşteri Kodu" heading on each of the
    // three pages: 60 + 3.
    EXPECT_EQ(listed, 60 + 3) << "each customer once, and the heading on each page";
    EXPECT_TRUE(pages[2].contains(QStringLiteral("TOPLAM : 60 MÜŞTERİ 1,00 1,00 1,00 1,00 1,00 1,00 6,00")));
}

} // namespace
