/*
 * Tests the company window of the administration fixture by clicking its buttons and typing into
 * its detail rows, then checking what the catalogue committed, which database files exist and
 * which message boxes were asked. CompanyWindowTest opens the window before each test, and add
 * starts a new company through "Firma Ekle". The committed helpers read FIRMA_TANIM through
 * committedCatalogue, so only saved work counts. Message boxes are recorded in boxes: assertions
 * read its asked list, and a test queues answers there before the click that asks.
 */
#include "adminfixture.h"

#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/common/windowparts.h"
#include "widgets/grid/gridview.h"
#include "widgets/propertygrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

// Object names of the detail rows for the code, the title and the database name, passed to row()
// to reach their editors.
const char* const kCodeRow = "cxDBVerticalGrid1DBEditorRow1";
const char* const kTitleRow = "cxDBVerticalGrid1DBEditorRow2";
const char* const kDataYolRow = "cxDBVerticalGrid1DBEditorRow22";
// The exact box expected when a company is saved with an empty code: its text, title, icon and
// single OK button.
const platform::MessageBoxRequest kEmptyCode{
    QStringLiteral("Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz."), QStringLiteral("Bilgi"),
    QMessageBox::Information, QMessageBox::Ok};

// Reads a whole file for byte comparisons; a file that cannot be opened gives an empty array.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CompanyWindowTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        // Every test starts with the company window open and browsing, with companies A and B in
        // the catalogue.
        openCompanies();
    }
    // "Firma Ekle" with the code and title typed into the details.
    // Typed as a clerk would: the code row has the focus, Enter goes on to the title.
    void add(const QString& code, const QString& title) {
        // cxButton1 starts the new row, and the code row must already hold the focus, so keys
        // lands where a clerk's typing would.
        button("cxButton1")->click();
        expectEditing();
        EXPECT_EQ(QApplication::focusWidget(), row(kCodeRow));
        keys(row(kCodeRow), code);
        // Enter moves the focus from the code row to the title row; the check below fails if that
        // move order changes.
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), row(kTitleRow));
        keys(row(kTitleRow), title);
    }
    int committedCompanies() const {
        return committedCatalogue(QStringLiteral("SELECT COUNT(*) FROM FIRMA_TANIM")).toInt();
    }
    QString committedDataYol(const QString& code) const {
        return committedCatalogue(
                   QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = '%1'").arg(code))
            .toString();
    }
};

TEST_F(CompanyWindowTest, TheWindowAsItOpens) {
    EXPECT_EQ(companies->windowTitle(), QStringLiteral("Şirket Bilgisi"));
    EXPECT_EQ(companies->pages()->tabText(0), QStringLiteral("Şirket Listesi"));
    EXPECT_EQ(companies->pages()->tabText(1), QStringLiteral("Şirket Tanımları"));
    expectBrowsing();
    // The seeded catalogue holds companies A and B, whose database names are 2024_09_05_07 and
    // 2024_09_05_08.
    EXPECT_EQ(column("cxGrid1DBTableView1Column1"), (QStringList{"A", "B"}));
    EXPECT_EQ(column("cxGrid1DBTableView1Column3"), (QStringList{"2024_09_05_07", "2024_09_05_08"}));
    // The picture column is a 23-pixel icon column that never takes the focus.
    const widgets::GridColumn& picture = list().column(list().columnIndex("cxGrid1DBTableView1Column4"));
    EXPECT_EQ(picture.width, 23);
    EXPECT_FALSE(picture.focusable);
    EXPECT_FALSE(picture.image.isNull());
    EXPECT_EQ(list().column(list().columnIndex("cxGrid1DBTableView1Column2")).caption,
              QStringLiteral("Firma Ünvanı"));
    // The database name is shown only: it takes no focus and no typing.
    EXPECT_TRUE(row(kDataYolRow)->isReadOnly());
    EXPECT_EQ(row(kDataYolRow)->focusPolicy(), Qt::NoFocus);
    // Each of the five buttons must carry a non-empty accessible name.
    for (const char* name : {"cxButton1", "cxButton2", "cxButton4", "cxButton5", "cxButton6"})
        EXPECT_FALSE(button(name)->accessibleName().isEmpty()) << name;
    EXPECT_EQ(companies->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."));
}

TEST_F(CompanyWindowTest, AnAddedCompanyCanBeSignedInToAtOnce) {
    add(QStringLiteral("C"), QStringLiteral("Firma Ç"));
    // cxButton5 saves. An empty asked list means the save passed every check without a message.
    button("cxButton5")->click();
    EXPECT_TRUE(boxes.asked().empty());
    expectBrowsing();

    // Named by the year and the time of day, a copy of the empty template.
    EXPECT_EQ(committedDataYol("C"), QStringLiteral("2025_09_05_07"));
    // The new file is compared byte for byte with the template under Bos_Data.
    EXPECT_EQ(bytesOf(folderPath() + "/2025_09_05_07.Fdb"), bytesOf(folderPath() + "/Bos_Data/DATA.FDB"));
    EXPECT_EQ(column("cxGrid1DBTableView1Column1"), (QStringList{"A", "B", "C"}));
    // After the save the list is opened again, which puts the current row back on the first
    // company.
    EXPECT_EQ(modules.firma->Tbl_Firma_Tanim.currentRow(), 0) << "the list is read anew";

    // cxButton4 closes the window. The new company must then open through a fresh sign-in, with
    // the company module connected to that company's own database file.
    button("cxButton4")->click();
    EXPECT_FALSE(companies->isVisible());
    ASSERT_TRUE(signInAgain(QStringLiteral("C"), QStringLiteral("ali"), kAliPassword));
    EXPECT_TRUE(modules.company->Database.connected());
    EXPECT_EQ(modules.company->Database.databaseName(), folder->companyDatabase(QStringLiteral("C")));
}

TEST_F(CompanyWindowTest, ATakenNameIsPassedOverAndNoFileIsReplaced) {
    // With the clock held at 09:05:07 in 2024, the name would be 2024_09_05_07, which company A
    // already uses. The save therefore takes the next name, 2024_09_05_07_2, and A's file keeps
    // its bytes.
    forms::clock() = [] { return QDateTime(QDate(2024, 1, 31), QTime(9, 5, 7)); };
    const QByteArray companyAFile = bytesOf(companyA);
    add(QStringLiteral("C"), QStringLiteral("Firma C"));
    button("cxButton5")->click();
    EXPECT_EQ(committedDataYol("C"), QStringLiteral("2024_09_05_07_2"));
    EXPECT_EQ(bytesOf(companyA), companyAFile);
    EXPECT_EQ(committedDataYol("A"), QStringLiteral("2024_09_05_07"));
}

TEST_F(CompanyWindowTest, AnEmptyCodeIsRefusedBeforeAnyFileIsMade) {
    // The folder's file list is taken first, so the refused save can be shown to have made no
    // file.
    const QStringList before = databaseFiles();
    add(QString(), QStringLiteral("Kodsuz"));
    button("cxButton5")->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    // The empty code is caught before any copy. The window stays editing, with the focus back on
    // the code row.
    EXPECT_EQ(boxes.asked()[0], kEmptyCode);
    EXPECT_EQ(databaseFiles(), before);
    EXPECT_EQ(committedCompanies(), 2);
    expectEditing();
    EXPECT_EQ(QApplication::focusWidget(), row(kCodeRow));

    // No new add is needed. Typing a code into the same unsaved company and saving again completes
    // it, and exactly one new file joins the folder.
    type(row(kCodeRow), QStringLiteral("D"));
    button("cxButton5")->click();
    // databaseFiles is compared as a sorted list, so the expected list is sorted too.
    QStringList expected = before + QStringList{"2025_09_05_07.Fdb"};
    expected.sort();
    EXPECT_EQ(databaseFiles(), expected);
    EXPECT_EQ(committedDataYol("D"), QStringLiteral("2025_09_05_07"));
}

TEST_F(CompanyWindowTest, AFailedCopySavesNothingAndLeavesNoFile) {
    // Each case spoils the template in its own way and expects the same refusal, with no file and
    // no row left behind.
    struct Case {
        const char* what;
        std::function<void(const QString&)> spoil; // the template's path
        const char* message;
    };
    const Case cases[] = {
        {"missing", [](const QString& t) { ASSERT_TRUE(QFile::remove(t)); },
         "Boş şirket veri tabanı bulunamadı"},
        {"a folder", [](const QString& t) { ASSERT_TRUE(QFile::remove(t) && QDir().mkdir(t)); },
         "Boş şirket veri tabanı bulunamadı"},
    };
    const QString templ = folderPath() + "/Bos_Data/DATA.FDB";
    const QByteArray original = bytesOf(templ);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(templ);
        // The file list is taken after spoiling, so the folder made in place of the template does
        // not count as a new file.
        const QStringList before = databaseFiles();
        boxes.clear();
        add(QStringLiteral("C"), QStringLiteral("Firma C"));
        button("cxButton5")->click();
        ASSERT_EQ(boxes.asked().size(), 1u);
        // Only that the text contains the phrase is checked; the whole text is printed on failure.
        EXPECT_TRUE(boxes.asked()[0].text.contains(QString::fromUtf8(c.message)))
            << boxes.asked()[0].text.toStdString();
        EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
        // A failed copy leaves neither a file in the folder nor a third row in the catalogue.
        EXPECT_EQ(databaseFiles(), before);
        EXPECT_EQ(committedCompanies(), 2);
        expectEditing();
        // "İptal" takes the unsaved company away.
        button("cxButton6")->click();
        expectBrowsing();
        EXPECT_EQ(column("cxGrid1DBTableView1Column1"), (QStringList{"A", "B"}));
        // The template is restored for the next case and later tests. rmdir removes the folder the
        // second case made and does nothing in the first, then the saved bytes are written back.
        QDir().rmdir(templ);
        QFile restore(templ);
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly));
        restore.write(original);
    }
}

TEST_F(CompanyWindowTest, FirmaDegistirChangesCodeAndNameButNeverTheDatabase) {
    // cxButton2 changes the selected company, here B.
    select("cxGrid1DBTableView1Column1", QStringLiteral("B"));
    button("cxButton2")->click();
    expectEditing();
    EXPECT_EQ(QApplication::focusWidget(), row(kCodeRow));
    // The database name row shows B's file name, though it can be neither focused nor typed into.
    EXPECT_EQ(row(kDataYolRow)->text(), QStringLiteral("2024_09_05_08"));
    type(row(kCodeRow), QStringLiteral("B2"));
    type(row(kTitleRow), QStringLiteral("Yeni Ünvan"));
    // Tab from the last row that takes input leaves the grid: the database name is skipped.
    QTest::keyClick(row(kTitleRow), Qt::Key_Tab);
    // The focus may go anywhere but the read-only database name row.
    EXPECT_NE(QApplication::focusWidget(), row(kDataYolRow));
    button("cxButton5")->click();
    EXPECT_TRUE(boxes.asked().empty());
    expectBrowsing();
    // The code and title change, while DATA_YOL stays B's file name.
    EXPECT_EQ(committedDataYol("B2"), QStringLiteral("2024_09_05_08"));
    EXPECT_EQ(committedCatalogue("SELECT UNVANI FROM FIRMA_TANIM WHERE FIRMA_KODU = 'B2'").toString(),
              QStringLiteral("Yeni Ünvan"));
    // Only the two company files and FIRMA.FDB are in the folder, so changing a code makes and
    // renames no file.
    EXPECT_EQ(databaseFiles(), (QStringList{"2024_09_05_07.Fdb", "2024_09_05_08.Fdb", "FIRMA.FDB"}));
}

TEST_F(CompanyWindowTest, TheNewCompanysDatabaseNameStaysWithItWhenTheListMoves) {
    add(QStringLiteral("C"), QStringLiteral("Firma C"));
    // The list's tab can be clicked while adding; a click there moves the data set.
    companies->pages()->setCurrentIndex(0);
    // Selecting A moves the data set's current row off the new company. The save must still give
    // the new file name to C and leave A's DATA_YOL as it was.
    select("cxGrid1DBTableView1Column1", QStringLiteral("A"));
    button("cxButton5")->click();
    EXPECT_EQ(committedDataYol("A"), QStringLiteral("2024_09_05_07"));
    EXPECT_EQ(committedDataYol("C"), QStringLiteral("2025_09_05_07"));
}

TEST_F(CompanyWindowTest, IptalRemovesAnUnsavedCompanyAndDisablesTheDetails) {
    add(QStringLiteral("C"), QStringLiteral("Firma C"));
    // While adding, the unsaved company already shows as a third row in the list.
    EXPECT_EQ(column("cxGrid1DBTableView1Column1").size(), 3);
    button("cxButton6")->click();
    expectBrowsing();
    EXPECT_EQ(column("cxGrid1DBTableView1Column1"), (QStringList{"A", "B"}));
    EXPECT_EQ(committedCompanies(), 2);
    // Back on the details tab, Kaydet and the detail grid are disabled, because nothing is being
    // edited.
    companies->pages()->setCurrentIndex(1);
    EXPECT_FALSE(button("cxButton5")->isEnabled());
    EXPECT_FALSE(companies->detailsGrid()->isEnabled());
}

// The sign-in finds a company by its code, whole and exact: a second company
// with a taken code could never be opened, one that differs in a letter's case can.
TEST_F(CompanyWindowTest, ATakenCodeIsRefusedAndNothingIsSaved) {
    struct Case {
        const char* what;
        const char* row; // the company changed; none: a new one
        const char* code;
        bool refused;
    };
    // From the cases: a code is refused when it matches another company's code with letter case
    // ignored. Matching the company's own code, in either case, is allowed.
    const Case cases[] = {
        {"new with A", nullptr, "A", true},
        {"B becomes A", "B", "A", true},
        // The sign-in takes "a" for "A".
        {"new with a", nullptr, "a", true},
        {"B becomes b", "B", "b", false},
        {"new with C", nullptr, "C", false},
        {"A keeps its own", "A", "A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // The file list and the whole FIRMA_TANIM contents are snapshotted, so a refused save can
        // be shown to have changed neither.
        const QStringList files = databaseFiles();
        const QVariant before = committedCatalogue(
            QStringLiteral("SELECT LIST(FIRMA_KODU || '=' || UNVANI, ';') FROM FIRMA_TANIM"));
        if (c.row) {
            select("cxGrid1DBTableView1Column1", QString::fromUtf8(c.row));
            button("cxButton2")->click();
            type(row(kCodeRow), QString::fromUtf8(c.code));
            type(row(kTitleRow), QStringLiteral("Yeni Ünvan"));
        } else {
            add(QString::fromUtf8(c.code), QStringLiteral("Yeni Ünvan"));
        }
        button("cxButton5")->click();
        // Cases run in order on one catalogue, and accepted ones stay. After "B becomes b" the
        // codes are A and b, and "new with C" then adds C.
        if (!c.refused) {
            EXPECT_TRUE(boxes.asked().empty());
            expectBrowsing();
            EXPECT_NE(committedCatalogue(QStringLiteral("SELECT COUNT(*) FROM FIRMA_TANIM WHERE FIRMA_KODU = "
                                                        "'%1' AND UNVANI = 'Yeni Ünvan'")
                                             .arg(QString::fromUtf8(c.code)))
                          .toInt(),
                      0);
            continue;
        }
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(
            boxes.asked()[0],
            (platform::MessageBoxRequest{
                QStringLiteral("\"%1\" firma kodu başka bir firmada kullanılıyor. Lütfen başka bir firma "
                               "kodu giriniz.")
                    .arg(QString::fromUtf8(c.code)),
                QStringLiteral("Bilgi"), QMessageBox::Information, QMessageBox::Ok}));
        expectEditing();
        EXPECT_EQ(QApplication::focusWidget(), row(kCodeRow));
        // A refused add must not have copied a database file first.
        EXPECT_EQ(databaseFiles(), files) << "no database is made for a refused company";
        EXPECT_EQ(committedCatalogue(
                      QStringLiteral("SELECT LIST(FIRMA_KODU || '=' || UNVANI, ';') FROM FIRMA_TANIM")),
                  before);
        // İptal drops the refused edit, so the next case starts from browsing.
        button("cxButton6")->click();
    }
}

// Whatever ends the window in the middle of an edit, the program's end commits
// only what was saved: no empty company, no unsaved change.
TEST_F(CompanyWindowTest, AnEditNotSavedIsTakenBackWhenTheWindowEnds) {
    // An unsaved add and an unsaved change are each tried. The window is destroyed in every pass,
    // so each pass opens it again.
    for (const bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "adding" : "changing");
        if (!companies)
            openCompanies();
        if (adding) {
            add(QStringLiteral("C"), QStringLiteral("Firma C"));
        } else {
            select("cxGrid1DBTableView1Column1", QStringLiteral("A"));
            button("cxButton2")->click();
            type(row(kTitleRow), QStringLiteral("Kaydedilmedi"));
        }
        // Destroying the window mid-edit is the abrupt end under test.
        companies.reset();
        // The orderly end of the program commits what the catalogue holds open.
        modules.firma->IBDatabase.disconnect();
        // The catalogue still holds only A and B, and A keeps its saved title.
        EXPECT_EQ(committedCompanies(), 2);
        EXPECT_EQ(committedCatalogue("SELECT UNVANI FROM FIRMA_TANIM WHERE FIRMA_KODU = 'A'").toString(),
                  QStringLiteral("Firma A"));
        // The disconnect ended the fixture's connection, so it is restored before the next pass
        // and the teardown.
        connectCompanyA();
    }
}

// The letterhead of the statement is filled here, below code and name.
TEST_F(CompanyWindowTest, TheLetterheadFieldsAreOfferedAndSaved) {
    // Each letterhead row gives its object name, the caption beside it, the FIRMA_TANIM column it
    // saves to and a value to type. Rows are listed in the order Enter visits them, which differs
    // from the order of their row numbers.
    const struct {
        const char* row;
        const char* caption;
        const char* column;
        const char* value;
    } rows[] = {
        {"cxDBVerticalGrid1DBEditorRow3", "Adresi", "ADRES_1", "Çarşı Cad. 1"},
        {"cxDBVerticalGrid1DBEditorRow4", "Adres Devamı", "ADRES_2", "Kadıköy"},
        {"cxDBVerticalGrid1DBEditorRow8", "Telefon No", "TELEFON_1", "0216 111 11 11"},
        {"cxDBVerticalGrid1DBEditorRow9", "Telefon No 2", "TELEFON_2", "(216)222-2222"},
        {"cxDBVerticalGrid1DBEditorRow10", "Faks No", "FAKS", "0216 333 33 33"},
        {"cxDBVerticalGrid1DBEditorRow15", "E-Mail Adresi", "EMAIL_ADRESI", "bilgi@ornek.com"},
        {"cxDBVerticalGrid1DBEditorRow14", "Web Adresi", "WEB_ADRESI", "www.ornek.com"},
        {"cxDBVerticalGrid1DBEditorRow12", "Vergi Dairesi", "VERGI_DAIRESI", "Göztepe"},
        {"cxDBVerticalGrid1DBEditorRow13", "Vergi No", "VERGI_NO", "1234567890"},
        {"cxDBVerticalGrid1DBEditorRow16", "Banka Adı", "OZEL_ALAN_1", "Ziraat"},
        {"cxDBVerticalGrid1DBEditorRow17", "Banka Şube", "OZEL_ALAN_2", "Merkez"},
        {"cxDBVerticalGrid1DBEditorRow18", "Şube Kodu", "OZEL_ALAN_3", "042"},
        {"cxDBVerticalGrid1DBEditorRow19", "Hesap No", "OZEL_ALAN_4", "TR12 3456"},
    };
    select("cxGrid1DBTableView1Column1", QStringLiteral("A"));
    button("cxButton2")->click();
    // Typed as a clerk would, Enter from row to row after the name.
    row(kTitleRow)->setFocus();
    press(Qt::Key_Return);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        // caption looks the label up by the row's object name.
        QLabel* caption = companies->detailsGrid()->caption(QLatin1String(r.row));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QString::fromUtf8(r.caption));
        // ASSERT stops the loop when the focus order breaks, so no later value is typed into the
        // wrong row.
        ASSERT_EQ(QApplication::focusWidget(), row(r.row));
        EXPECT_EQ(row(r.row)->accessibleName(), QString::fromUtf8(r.caption));
        keys(row(r.row), QString::fromUtf8(r.value));
        press(Qt::Key_Return);
    }
    // Every row can be seen in the window.
    for (const auto& r : rows)
        EXPECT_FALSE(row(r.row)->visibleRegion().isEmpty()) << r.caption;
    button("cxButton5")->click();
    EXPECT_TRUE(boxes.asked().empty());
    // Each value is read back from its own column of A's committed row.
    for (const auto& r : rows)
        EXPECT_EQ(committedCatalogue(QStringLiteral("SELECT %1 FROM FIRMA_TANIM WHERE FIRMA_KODU = 'A'")
                                         .arg(QLatin1String(r.column)))
                      .toString(),
                  QString::fromUtf8(r.value))
            << r.column;
}

TEST_F(CompanyWindowTest, FirmaDegistirOnAnEmptyListIsRefused) {
    // The catalogue is emptied while the window is closed, so it then opens onto an empty list.
    companies.reset();
    exec(catalogue(), QStringLiteral("DELETE FROM FIRMA_TANIM"));
    openCompanies();
    // Firma Değiştir has no row to change, so it only informs, and the window stays browsing.
    button("cxButton2")->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0], (platform::MessageBoxRequest{
                                    QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"),
                                    QStringLiteral("Bilgi"), QMessageBox::Information, QMessageBox::Ok}));
    expectBrowsing();
}

TEST_F(CompanyWindowTest, KapatAsksAboutPendingChanges) {
    const platform::MessageBoxRequest question{
        QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"), QStringLiteral("Onay"),
        QMessageBox::Information, QMessageBox::Yes | QMessageBox::No};
    struct Case {
        QMessageBox::StandardButton answer;
        const char* committed;
    };
    // No drops the pending change, so A keeps "Firma A"; Yes commits "Değişti". Either way Kapat
    // closes the window.
    for (const Case& c : {Case{QMessageBox::No, "Firma A"}, Case{QMessageBox::Yes, "Değişti"}}) {
        SCOPED_TRACE(c.committed);
        if (!companies)
            openCompanies();
        boxes.clear();
        // Another part of the program left the row in editing.
        select("cxGrid1DBTableView1Column1", QStringLiteral("A"));
        // setValue puts the row into editing without the window's own change button.
        modules.firma->Tbl_Firma_Tanim.setValue(QStringLiteral("UNVANI"), QStringLiteral("Değişti"));
        boxes.setNextAnswer(c.answer);
        button("cxButton4")->click();
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0], question);
        EXPECT_FALSE(companies->isVisible());
        EXPECT_EQ(committedCatalogue("SELECT UNVANI FROM FIRMA_TANIM WHERE FIRMA_KODU = 'A'").toString(),
                  QString::fromUtf8(c.committed));
        // The window is destroyed so the next pass opens it fresh.
        companies.reset();
    }
}

} // namespace
