/*
 * Tests the statement command on the receivable card. The fixture rewrites two receivable rows of
 * company A and selects the first in the list. Each case opens the card modally, presses the
 * statement button, checks the one-page print preview and triggers its PDF save through a scripted
 * file dialog. The cases then read the saved PDF's text, the file dialog's requests and the
 * message boxes raised, and check that the committed amount is unchanged. A separate plain test
 * covers how the proposed file name is built from the receivable code and a day.
 */
#include "cardfixture.h"
#include "openwindow.h"

#include "core/settings.h"
#include "data/datamodul_firma.h"
#include "forms/card/ekstre.h"
#include "forms/card/receivablecommands.h"
#include "pdftext.h"
#include "platform/filedialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include <functional>

namespace {

class StatementCommandTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // The first row gets code K/7, no due date, amount 100 and document E1 dated 5 January
        // 2024; its telephone is what the PDF shows on the Tel - Faks line.
        exec(
            companyA,
            QStringLiteral(
                "UPDATE BELVOR SET KODU = 'K/7', VADE = NULL, TUTAR = 100, EVRAK_NO = 'E1', EVRAK_TARIHI = ?,"
                " TELEFON = '0212 1' WHERE ID = ?"),
            {QDate(2024, 1, 5), first});
        // The second row takes the same code, so both rows fall on one statement. DURUMU 2 with
        // KAPANMA_TARIH 1 March adds a third "Kapandı" line that puts 40,50 in the other column,
        // as the expected PDF text shows.
        exec(companyA,
             QStringLiteral("UPDATE BELVOR SET KODU = 'K/7', VADE = NULL, TUTAR = 40.5, EVRAK_NO = 'E2', "
                            "EVRAK_TARIHI = ?,"
                            " DURUMU = 2, KAPANMA_TARIH = ? WHERE ID = ?"),
             {QDate(2024, 2, 1), QDate(2024, 3, 1), second});
        modules.firma->Tbl_Firmalar.open();
        // ASSERT stops the set-up when company A is not found, so no case runs against another
        // company's row.
        ASSERT_TRUE(modules.firma->Tbl_Firmalar.locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("A")));
        selectInList(first);
    }

    // Opens the card, runs `onCard` there, presses "Ekstre", checks the preview
    // and presses its "PDF olarak kaydet", then leaves both with "İptal".
    void saveFromPreview(const std::function<void()>& onCard = [] {}) {
        // The outer modal opens the receivable card and runs the second lambda while the card is
        // shown; onCard runs first, so anything typed there is on screen when the statement is
        // printed.
        modal([this] { forms::openReceivable(appDir(), modules); },
              [&] {
                  onCard();
                  auto* button = control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "statementButton");
                  ASSERT_NE(button, nullptr);
                  // The button is matched by object name and also by its accessible name, so a
                  // changed caption fails here too.
                  EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                            QStringLiteral("Ekstre"));
                  // The preview is itself modal: savePdf runs inside it and closes it, which hands
                  // control back to the card.
                  modal([&] { click(button); }, [] { savePdf(); });
                  // The card's edit state must be exactly what the case left: true after a retype,
                  // false otherwise, so printing neither posts nor starts an edit.
                  EXPECT_EQ(dm().Tbl_Cari_Kart.isEditing(), cardEdited) << "the statement posts nothing";
                  // İptal leaves the card without posting, which is why the committed amount is
                  // still 100 afterwards.
                  click(cancelButton());
              });
    }

    static void savePdf() {
        // A null cast here means the button opened some other window or none.
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        auto* pagesShown = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pagesShown, nullptr);
        // One page is expected, because the fixture holds only three statement lines.
        EXPECT_EQ(pagesShown->pageCount(), 1) << "the preview shows the statement";
        auto* save = preview->findChild<QAction*>(QStringLiteral("savePdfAction"));
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->text(), QStringLiteral("PDF olarak kaydet"));
        // The save runs from the triggered action, so by the time saveFromPreview returns, the
        // file is written or the error box is recorded, before the test reads them.
        save->trigger();
        preview->reject();
    }

    // Answers each file request with the path given to setNextAnswer and records the request. With
    // no answer set, the dialog acts as cancelled, which ACancelledSaveWritesNoFile relies on.
    platform::FileDialogScript files;
    // The edit state the card is expected to keep after the statement; a case that types into the
    // card sets it to true.
    bool cardEdited = false;
};

TEST_F(StatementCommandTest, PreviewSavesThePdfWithTheCardsUnsavedValuesAndWritesNothing) {
    const QString path = dir.filePath(QStringLiteral("ekstre.pdf"));
    files.setNextAnswer(path);
    cardEdited = true;
    // Typed and not yet taken into the row: the statement still shows it.
    saveFromPreview([this] {
        // 300,25 uses the Turkish decimal comma and replaces 100 on the first line. The running
        // balance is then 300,25, plus 40,50 gives 340,75, and the 40,50 closing brings it back to
        // 300,25.
        retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBCurrencyEdit1"),
               QStringLiteral("300,25"));
    });

    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].caption, QStringLiteral("PDF olarak kaydet"));
    // Only the ending is compared, since the folder part of the proposal depends on the home
    // folder.
    EXPECT_TRUE(files.asked()[0].proposed.endsWith(
        forms::statementFileName(QStringLiteral("K/7"), QDate::currentDate())));
    EXPECT_TRUE(boxes.asked().empty());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList pages = pdfPages(file.readAll());
    ASSERT_EQ(pages.size(), 1);
    // Each expected line is checked as a substring of the extracted page text; the totals line
    // sums 300,25 + 40,50 = 340,75 on one side and 40,50 on the other, leaving 300,25.
    for (const QString& expected :
         {QStringLiteral("Cari Kodu : K/7"), QStringLiteral("Cari Ünvanı : Yılmaz Ticaret"),
          QStringLiteral("Tel - Faks : 0212 1"), QStringLiteral("05.01.2024 E1 300,25 0,00 300,25 B"),
          QStringLiteral("01.02.2024 E2 40,50 0,00 340,75 B"),
          QStringLiteral("01.03.2024 E2 Kapandı 0,00 40,50 300,25 B"),
          QStringLiteral("TOPLAM: 3 KAYIT LİSTELENDİ. TOPLAM : 340,75 40,50 300,25 B"),
          QStringLiteral("Sayfa No : 1 / 1")})
        EXPECT_TRUE(pages[0].contains(expected)) << expected.toStdString() << "\nin\n"
                                                 << pages[0].toStdString();

    // The committed value is still 100: the typed 300,25 reached only the printed statement.
    EXPECT_EQ(committed(sql("SELECT TUTAR FROM BELVOR WHERE ID = %1", first)).toDouble(), 100.0);
}

// A home without a Documents folder: the proposal is the home folder, and
// saving it as proposed writes the statement there. The company's letterhead
// holds only its name and one telephone: no other header line stands empty.
TEST_F(StatementCommandTest, TheProposedFolderExistsAndEmptyHeaderLinesAreLeftOut) {
    // Only TELEFON_1 is set for company A, so the letterhead shows one phone line and leaves out
    // the fax, e-mail, web, tax office and bank lines.
    exec(core::catalogueDatabasePath(folderPath()),
         QStringLiteral("UPDATE FIRMA_TANIM SET TELEFON_1 = '0216 1' WHERE FIRMA_KODU = 'A'"));
    const QString home = dir.filePath(QStringLiteral("ev"));
    ASSERT_TRUE(QDir().mkpath(home));
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // HOME points to an empty folder with no Documents inside, and XDG_CONFIG_HOME is unset so no
    // user-dirs configuration is read from the real home; both are restored right after the save.
    qputenv("HOME", home.toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    const QString proposed =
        QDir(home).filePath(forms::statementFileName(QStringLiteral("K/7"), QDate::currentDate()));
    files.setNextAnswer(proposed);
    saveFromPreview();
    qputenv("HOME", savedHome);
    // A null saved value means the variable was unset, so it is unset again rather than set to an
    // empty string.
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);

    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].proposed, proposed);
    EXPECT_TRUE(boxes.asked().empty()) << boxes.asked()[0].text.toStdString();
    QFile file(proposed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // value(0) yields an empty string instead of failing when no page was extracted, so the
    // contains checks below report the problem.
    const QString page = pdfPages(file.readAll()).value(0);
    EXPECT_TRUE(page.contains(QStringLiteral("Firma A"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Telefon 1-2 : 0216 1"))) << page.toStdString();
    for (const char* absent : {"Faks No", "E-Mail Adresimiz", "Web Sitemiz", "Vergi Dairesi", "Banka Hesap"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(absent))) << absent;
}

TEST_F(StatementCommandTest, ACancelledSaveWritesNoFile) {
    // No answer is set, so the scripted dialog returns as cancelled; the request is still made
    // exactly once.
    saveFromPreview();
    EXPECT_EQ(files.asked().size(), 1u);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(StatementCommandTest, AFileThatCannotBeWrittenIsReported) {
    // The yok folder does not exist under the test folder, so writing the file there fails.
    files.setNextAnswer(dir.filePath(QStringLiteral("yok/ekstre.pdf")));
    saveFromPreview();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_TRUE(boxes.asked()[0].text.contains(QStringLiteral("yok/ekstre.pdf")))
        << boxes.asked()[0].text.toStdString();
    // The system's reason in Turkish, as the list's export gives it.
    EXPECT_TRUE(boxes.asked()[0].text.contains(QStringLiteral("Dosya ya da bulunduğu klasör yok.")))
        << boxes.asked()[0].text.toStdString();
    EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
}

TEST(StatementFileName, KeepsTheCodeAndDayAndDropsWhatAPathWouldRead) {
    const QDate day(2025, 3, 9);
    // The backslash, slash and the characters : * ? " < > | each become an underscore, with dots
    // kept. Surrounding spaces are trimmed, while inner spaces and Turkish letters stay. An empty
    // code drops its part together with one separator underscore. For example, A\B:C*?"<>| gives
    // A_B_C followed by six underscores, then the separator.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("M-0042"), QStringLiteral("Ekstre_M-0042_2025-03-09.pdf")},
        {QStringLiteral("../etc/x"), QStringLiteral("Ekstre_.._etc_x_2025-03-09.pdf")},
        {QStringLiteral("A\\B:C*?\"<>|"), QStringLiteral("Ekstre_A_B_C_______2025-03-09.pdf")},
        {QStringLiteral("  Çağ Şti "), QStringLiteral("Ekstre_Çağ Şti_2025-03-09.pdf")},
        {QString(), QStringLiteral("Ekstre_2025-03-09.pdf")},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(forms::statementFileName(code, day), name) << code.toStdString();
}

} // namespace
