/*
 * Tests the user window: the list with passwords masked, adding and changing users through the
 * detail rows, refusing empty or taken names, deletion with confirmation, and what a window ended
 * mid-edit leaves committed. UserWindowTest opens the window before each test and types as a clerk
 * would, with Enter moving from name to password to full name. Results are checked against
 * KULLANICI through committed reads, against the message boxes recorded in boxes, and by signing
 * in again. The last test uses the card fixture to see a saved full name reach a new note.
 */
#include "adminfixture.h"
#include "cardfixture.h"
#include "openwindow.h"

#include "data/datamodul_firma.h"
#include "forms/card/receivablecommands.h"
#include "forms/common/windowparts.h"
#include "forms/mainwindow/anaform.h"
#include "widgets/dbedits.h"
#include "widgets/grid/datasetmodel.h"
#include "widgets/grid/gridview.h"
#include "widgets/propertygrid.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Object names of the detail rows for name, password and full name, and of the list's user and
// password columns.
const char* const kName = "cxDBVerticalGrid1DBEditorRow1";
const char* const kPassword = "cxDBVerticalGrid1DBEditorRow2";
const char* const kFullName = "cxDBVerticalGrid1DBEditorRow17";
const char* const kUserColumn = "cxGrid1DBTableView1Column1";
const char* const kPasswordColumn = "cxGrid1DBTableView1Column2";

// The plain information box with a single OK button that the window shows for refusals.
platform::MessageBoxRequest info(const char* text) {
    return {QString::fromUtf8(text), QStringLiteral("Bilgi"), QMessageBox::Information, QMessageBox::Ok};
}

class UserWindowTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        openUsers();
    }
    // Fills the details row by row as a clerk would, Enter between them.
    void fillDetails(const QString& name, const QString& password, const QString& fullName) {
        // Callers must leave the focus on the name row, as both Ekle and Değiştir do in these
        // tests.
        EXPECT_EQ(QApplication::focusWidget(), row(kName));
        for (auto [editor, text] : {std::pair{kName, name}, {kPassword, password}, {kFullName, fullName}}) {
            ASSERT_EQ(QApplication::focusWidget(), row(editor));
            // selectAll lets the typed text replace the row's old value. With an empty text
            // nothing is typed and the row keeps what it held. The password row starts empty, so
            // an empty password means none was given.
            row(editor)->selectAll();
            keys(row(editor), text);
            // Enter moves the focus on, and the next pass checks it with ASSERT, which stops
            // typing into a wrong row.
            press(Qt::Key_Return);
        }
    }
    QString storedPassword(const QString& user) const {
        return committedCatalogue(
                   QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE KULLANICI_ADI = '%1'").arg(user))
            .toString();
    }
    // Runs a statement on the catalogue, then opens the window again.
    void reopenAfter(const QString& sql) {
        // The window is rebuilt after the statement, so its list reads the changed table.
        exec(catalogue(), sql);
        users.reset();
        openUsers();
    }
    int committedUsers() const { return committedCatalogue("SELECT COUNT(*) FROM KULLANICI").toInt(); }
};

TEST_F(UserWindowTest, TheWindowAsItOpens) {
    EXPECT_EQ(users->windowTitle(), QStringLiteral("Kullanıcı Bilgisi"));
    EXPECT_EQ(users->pages()->tabText(0), QStringLiteral("Kullanıcı Listesi"));
    EXPECT_EQ(users->pages()->tabText(1), QStringLiteral("Kullanıcı Tanımları"));
    expectBrowsing();
    // The seeded catalogue holds three users, listed in this order.
    EXPECT_EQ(column(kUserColumn), (QStringList{"ali", "şükrü", "veli"}));
    for (const char* name : {"cxButton1", "cxButton2", "cxButton3", "cxButton4"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    // caption takes a row's object name and returns the label shown beside it.
    EXPECT_EQ(users->detailsGrid()->caption(kFullName)->text(), QStringLiteral("Adı Soyadı"));
    EXPECT_EQ(row(kFullName)->accessibleName(), QStringLiteral("Adı Soyadı"));
}

TEST_F(UserWindowTest, ThePasswordIsNeverShown) {
    // Hashes of two lengths and a plain-text password of an older catalogue: all look alike.
    const QStringList shown = column(kPasswordColumn);
    ASSERT_EQ(shown.size(), 3);
    // The three masked strings are equal, so neither the length nor the content of what is stored
    // can be read from the list.
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_FALSE(shown[0].contains(kVeliPassword));
    const int passwordColumn = list().columnIndex(kPasswordColumn);
    for (int r = 0; r < list().rowCount(); ++r) {
        const QModelIndex cell = list().model().index(r, passwordColumn);
        EXPECT_FALSE(cell.data(Qt::EditRole).isValid()) << "a copy or a sort must not reach the value";
        // Assistive technology gets the same mask, never the value.
        EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(), shown[0]);
    }

    select(kUserColumn, QStringLiteral("veli"));
    button("cxButton2")->click();
    expectEditing();
    EXPECT_TRUE(row(kPassword)->text().isEmpty()) << "the stored value stays out of the editor";
    // The editor echoes a mask, so displayText never equals what was typed.
    EXPECT_EQ(row(kPassword)->echoMode(), QLineEdit::Password);
    keys(row(kPassword), QStringLiteral("Yeni1"));
    EXPECT_NE(row(kPassword)->displayText(), QStringLiteral("Yeni1"));
}

TEST_F(UserWindowTest, AnAddedUserSignsInAndHisPasswordIsStoredAsAHash) {
    // cxButton1 adds a user, and cxButton5 saves it.
    button("cxButton1")->click();
    expectEditing();
    fillDetails(QStringLiteral("ayşe"), QStringLiteral("Parola9"), QStringLiteral("Ayşe Kaya"));
    button("cxButton5")->click();
    EXPECT_TRUE(boxes.asked().empty());
    expectBrowsing();
    // After saving, the password editor is empty again.
    EXPECT_TRUE(row(kPassword)->text().isEmpty());

    const QString stored = storedPassword(QStringLiteral("ayşe"));
    // The stored value carries the Argon2id prefix and holds no trace of the plain text.
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QLatin1String("Parola9")));
    // A new user is not an administrator; YONETICI is stored as the text False.
    EXPECT_EQ(committedCatalogue("SELECT YONETICI FROM KULLANICI WHERE KULLANICI_ADI = 'ayşe'").toString(),
              QStringLiteral("False"));
    EXPECT_EQ(column(kUserColumn).size(), 4);

    // Signing in to company A with the new name and password shows the stored hash verifies.
    ASSERT_TRUE(signInAgain(QStringLiteral("A"), QStringLiteral("ayşe"), QStringLiteral("Parola9")));
    // The full name typed in the third row becomes the signed-in user's.
    EXPECT_EQ(modules.firma->currentUser.fullName(), QStringLiteral("Ayşe Kaya"));
}

TEST_F(UserWindowTest, AChangedPasswordReplacesTheOldOneAndAnEmptyOneKeepsIt) {
    const QString aliBefore = storedPassword(QStringLiteral("ali"));
    select(kUserColumn, QStringLiteral("ali"));
    button("cxButton2")->click();
    fillDetails(QStringLiteral("ali"), QString(), QStringLiteral("Ali Veli"));
    button("cxButton5")->click();
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(storedPassword(QStringLiteral("ali")), aliBefore) << "no password typed: the hash stays";

    select(kUserColumn, QStringLiteral("veli"));
    // This time a new password is typed, so a fresh hash replaces the stored one.
    button("cxButton2")->click();
    fillDetails(QStringLiteral("veli"), QStringLiteral("Taze4"), QStringLiteral("Veli Can"));
    button("cxButton5")->click();
    EXPECT_TRUE(storedPassword(QStringLiteral("veli")).startsWith(QLatin1String("$argon2id$")));

    // The old password fails with "Yanlış Şifre", and the dialog stays open to retry with the new
    // one.
    EXPECT_FALSE(signInAgain(QStringLiteral("A"), QStringLiteral("veli"), kVeliPassword));
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, QStringLiteral("Yanlış Şifre"));
    type(passwordBox(), QStringLiteral("Taze4"));
    okButton()->click();
    // The main form opening means the sign-in with the new password got through.
    EXPECT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
}

TEST_F(UserWindowTest, ANewUserNeedsANameAndAPassword) {
    const platform::MessageBoxRequest refused = info("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !");
    struct Case {
        const char* what;
        const char* name;
        const char* password;
    };
    // An empty name or an empty password gives the same refusal.
    for (const Case& c : {Case{"no password", "ayşe", ""}, Case{"no name", "", "Parola9"}}) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        button("cxButton1")->click();
        fillDetails(QString::fromUtf8(c.name), QString::fromUtf8(c.password), QString());
        button("cxButton5")->click();
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0], refused);
        expectEditing();
        // After a refusal the window stays editing, with the focus back on the name row.
        EXPECT_EQ(QApplication::focusWidget(), row(kName));
        EXPECT_EQ(committedUsers(), 3);
        // İptal removes the unsaved row, so the list is back to three for the next case.
        button("cxButton6")->click();
        expectBrowsing();
        EXPECT_EQ(column(kUserColumn).size(), 3);
    }
}

// The sign-in tells users apart by the whole name, letter case included.
TEST_F(UserWindowTest, ATakenNameIsRefusedAndNothingIsSaved) {
    struct Case {
        const char* what;
        const char* row; // the user changed; none: a new one
        const char* name;
        bool refused;
    };
    // User names are compared with letter case kept: "Ali" is accepted beside "ali", while an
    // exact match with another user is refused.
    const Case cases[] = {
        {"new ali", nullptr, "ali", true},
        {"veli becomes şükrü", "veli", "şükrü", true},
        {"new Ali", nullptr, "Ali", false},
        {"ali keeps his own", "ali", "ali", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        const QVariant before = committedCatalogue(
            QStringLiteral("SELECT LIST(KULLANICI_ADI || '=' || ADI_SOYADI, ';') FROM KULLANICI"));
        const QString name = QString::fromUtf8(c.name);
        if (c.row) {
            select(kUserColumn, QString::fromUtf8(c.row));
            button("cxButton2")->click();
        } else {
            button("cxButton1")->click();
        }
        fillDetails(name, QStringLiteral("Parola9"), QStringLiteral("Yeni Ad"));
        button("cxButton5")->click();
        // Cases run in order on one catalogue. After "new Ali" there are four users, and "ali
        // keeps his own" then changes only that row's full name.
        if (!c.refused) {
            EXPECT_TRUE(boxes.asked().empty());
            expectBrowsing();
            EXPECT_EQ(
                committedCatalogue(QStringLiteral("SELECT COUNT(*) FROM KULLANICI WHERE KULLANICI_ADI = "
                                                  "'%1' AND ADI_SOYADI = 'Yeni Ad'")
                                       .arg(name))
                    .toInt(),
                1);
            continue;
        }
        ASSERT_EQ(boxes.asked().size(), 1u);
        // info takes UTF-8 bytes, so the formatted text is encoded back to build the expected box.
        EXPECT_EQ(boxes.asked()[0],
                  info(QStringLiteral("\"%1\" kullanıcı adı başka bir kullanıcıda kullanılıyor. "
                                      "Lütfen başka bir kullanıcı adı giriniz.")
                           .arg(name)
                           .toUtf8()
                           .constData()));
        expectEditing();
        EXPECT_EQ(QApplication::focusWidget(), row(kName));
        EXPECT_EQ(committedCatalogue(
                      QStringLiteral("SELECT LIST(KULLANICI_ADI || '=' || ADI_SOYADI, ';') FROM KULLANICI")),
                  before);
        button("cxButton6")->click();
    }
}

TEST_F(UserWindowTest, DeletingTheLastUserIsRefused) {
    // One user is left, and the window is rebuilt over that list.
    reopenAfter(QStringLiteral("DELETE FROM KULLANICI WHERE KULLANICI_ADI <> 'ali'"));
    button("cxButton3")->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0], info("Tek Kullanıcıda Silme İşlemi Yapılamaz !"));
    // The refused deletion leaves the list as it was.
    EXPECT_EQ(column(kUserColumn), QStringList{"ali"});
}

// A confirmed deletion is committed at once, and the question names the user.
TEST_F(UserWindowTest, ADeletionIsCommittedWhenConfirmed) {
    struct Case {
        QMessageBox::StandardButton answer;
        QStringList left;
    };
    // No keeps all three users. Yes deletes the row and commits at once, so the committed count
    // matches the list straight away.
    for (const Case& c :
         {Case{QMessageBox::No, {"ali", "şükrü", "veli"}}, Case{QMessageBox::Yes, {"ali", "veli"}}}) {
        boxes.clear();
        select(kUserColumn, QStringLiteral("şükrü"));
        boxes.setNextAnswer(c.answer);
        button("cxButton3")->click();
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0],
                  (platform::MessageBoxRequest{
                      QStringLiteral("\"şükrü\" kullanıcı kaydını silmek istiyor musunuz?"),
                      QStringLiteral("Bilgi"), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No}));
        EXPECT_EQ(column(kUserColumn), c.left);
        EXPECT_EQ(committedUsers(), c.left.size());
    }
    // Nothing is left for "İptal" of a user begun afterwards to take back.
    button("cxButton1")->click();
    // İptal right after Ekle must not bring the deleted row back.
    button("cxButton6")->click();
    EXPECT_EQ(column(kUserColumn), (QStringList{"ali", "veli"}));
    EXPECT_EQ(committedUsers(), 2);
}

// Deleting oneself asks a second time: the name will not sign in again.
TEST_F(UserWindowTest, DeletingOneselfAsksASecondTime) {
    const platform::MessageBoxRequest second{
        QStringLiteral("Kendi kullanıcı kaydınızı siliyorsunuz. Silinirse \"ali\" adıyla bir daha giriş "
                       "yapamayacaksınız. Yine de silinsin mi ?"),
        QStringLiteral("Bilgi"), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No};
    struct Case {
        QMessageBox::StandardButton answer;
        int left;
    };
    // The signed-in user's own row goes only when both questions are answered Yes.
    for (const Case& c : {Case{QMessageBox::No, 3}, Case{QMessageBox::Yes, 2}}) {
        boxes.clear();
        select(kUserColumn, QStringLiteral("ali"));
        // Answers are used in order: Yes to the first question, then the case's answer to the
        // second.
        boxes.setNextAnswer(QMessageBox::Yes);
        boxes.setNextAnswer(c.answer);
        button("cxButton3")->click();
        ASSERT_EQ(boxes.asked().size(), 2u);
        EXPECT_EQ(boxes.asked()[0].text, QStringLiteral("\"ali\" kullanıcı kaydını silmek istiyor musunuz?"));
        EXPECT_EQ(boxes.asked()[1], second);
        EXPECT_EQ(committedUsers(), c.left);
    }
    // Another user is asked about once.
    boxes.clear();
    select(kUserColumn, QStringLiteral("veli"));
    boxes.setNextAnswer(QMessageBox::Yes);
    button("cxButton3")->click();
    EXPECT_EQ(boxes.asked().size(), 1u);
    // With one user already deleted, deleting another after a single Yes leaves one.
    EXPECT_EQ(committedUsers(), 1);
}

// "Kaydet" checks and saves the user being added, whatever the list did meanwhile.
TEST_F(UserWindowTest, ANamelessUserCannotBeSavedFromAnotherRow) {
    button("cxButton1")->click();
    expectEditing();
    // Reached by the program though the tab is closed to the clerk.
    users->pages()->setCurrentIndex(0);
    // Selecting another row moves the data set off the new, nameless one. Kaydet must still check
    // the new row and refuse it.
    select(kUserColumn, QStringLiteral("ali"));
    users->pages()->setCurrentIndex(1);
    button("cxButton5")->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0], info("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !"));
    EXPECT_EQ(committedUsers(), 3);
    // No row without a name reached the catalogue.
    EXPECT_EQ(committedCatalogue("SELECT COUNT(*) FROM KULLANICI WHERE KULLANICI_ADI IS NULL").toInt(), 0);
    expectEditing();
    button("cxButton6")->click();
    EXPECT_EQ(column(kUserColumn), (QStringList{"ali", "şükrü", "veli"}));
}

TEST_F(UserWindowTest, AnAddNotSavedIsTakenBackWhenTheWindowEnds) {
    button("cxButton1")->click();
    keys(row(kName), QStringLiteral("yarım"));
    // Closing the window mid-add and then disconnecting must not commit the half-typed user.
    users.reset();
    // The orderly end of the program commits what the catalogue holds open.
    modules.firma->IBDatabase.disconnect();
    EXPECT_EQ(committedUsers(), 3);
}

TEST_F(UserWindowTest, KapatWithAnEmptyListStaysOpen) {
    // Every user is deleted, and the window is rebuilt over the empty list.
    reopenAfter(QStringLiteral("DELETE FROM KULLANICI"));
    button("cxButton4")->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0], (platform::MessageBoxRequest{QStringLiteral("Kullanıcı ekleyiniz"), kTitle,
                                                             QMessageBox::NoIcon, QMessageBox::Ok}));
    // Kapat refuses to close while no user exists and only tells the clerk to add one.
    EXPECT_TRUE(users->isVisible());
    // Escape does not close it either.
    QTest::keyClick(users.get(), Qt::Key_Escape);
    EXPECT_TRUE(users->isVisible());
}

TEST_F(UserWindowTest, KullaniciDegistirOnAnEmptyListIsRefused) {
    reopenAfter(QStringLiteral("DELETE FROM KULLANICI"));
    button("cxButton2")->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0], info("Değiştirilecek kullanici kaydı bulunamadı !"));
}

TEST_F(UserWindowTest, TheSignedInUserStaysCurrentThroughEveryEndOfTheTransaction) {
    data::TFrm_DataModule_Firma& firma = *modules.firma;
    // His own row deleted and saved: records still carry the name he signed in with.
    select(kUserColumn, QStringLiteral("ali"));
    // Both questions, the second about deleting oneself, are answered Yes.
    boxes.setNextAnswer(QMessageBox::Yes);
    boxes.setNextAnswer(QMessageBox::Yes);
    button("cxButton3")->click();
    button("cxButton1")->click();
    fillDetails(QStringLiteral("yeni"), QStringLiteral("Parola9"), QStringLiteral("Yeni Kişi"));
    button("cxButton5")->click();
    // One user deleted and one added brings the count back to three, yet the current user's full
    // name is unchanged.
    EXPECT_EQ(committedUsers(), 3);
    EXPECT_EQ(modules.firma->currentUser.fullName(), QStringLiteral("Ali Veli"));

    // A hard end of the catalogue's transaction closes its data sets, the sign-in's among them.
    firma.IBTransaction.commit();
    EXPECT_FALSE(firma.Tbl_Kullanicilar.isOpen());
    EXPECT_EQ(modules.firma->currentUser.fullName(), QStringLiteral("Ali Veli"));
    // Opening the data set again moves its current row, but the current user must not follow it.
    firma.Tbl_Kullanicilar.open();
    EXPECT_EQ(modules.firma->currentUser.fullName(), QStringLiteral("Ali Veli"))
        << "the first row is not the user";
}

// The card's notes carry the name from the user definitions once saved.
TEST_F(CardTest, AChangedFullNameIsStampedOnTheNextNote) {
    {
        // The user window is built directly over the catalogue module and destroyed at the end of
        // this block, after Kapat.
        forms::TFrm_Kullanici users(*modules.firma);
        users.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&users));
        widgets::GridView& list = *users.listGrid();
        const int name = list.columnIndex(QStringLiteral("cxGrid1DBTableView1Column1"));
        // Row 0 is the signed-in user's row, checked before it is changed.
        list.setCurrentRow(0, name);
        ASSERT_EQ(list.cellText(0, name), QStringLiteral("ali"));
        click(control<QPushButton>(&users, "cxButton2"));
        QLineEdit* fullName = users.detailsGrid()->editor(QStringLiteral("cxDBVerticalGrid1DBEditorRow17"));
        retype(fullName, QStringLiteral("Ali Yeniad"));
        EXPECT_EQ(modules.firma->currentUser.fullName(), kUser) << "only after Kaydet";
        click(control<QPushButton>(&users, "cxButton5"));
        click(control<QPushButton>(&users, "cxButton4"));
    }
    // Once saved and closed, the current user's full name carries the new value.
    EXPECT_EQ(modules.firma->currentUser.fullName(), QStringLiteral("Ali Yeniad"));
    selectInList(first);
    // The first function opens the receivable card modally. The second runs while the card is
    // open, adding a note and saving.
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              addNote(QStringLiteral("yeni ad"));
              click(saveButton());
          });
    // The note's KULLANICI column holds the changed full name, not the user name.
    EXPECT_EQ(committed(sql("SELECT KULLANICI FROM HATIRLATMA WHERE BELVOR_ID = %1", first)).toString(),
              QStringLiteral("Ali Yeniad"));
}

} // namespace
