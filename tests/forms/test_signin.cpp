/*
 * Checks the sign-in dialog end to end: how it is built, how its boxes are labelled and reached by
 * keys, how it matches company codes, user names and passwords against the catalogue database, and
 * what it writes to the remembered sign-in file. Each test drives the dialog with the SignInTest
 * fixture's show, fill, type and press helpers. It then reads the message boxes recorded in boxes,
 * the main window found by openWindow, the database the company module connected to, and the bytes
 * of the file at acilisPath. Tests that show the dialog again first reset the dialog and both data
 * modules, so the next show builds them anew and reads the settings again.
 */
#include "openwindow.h"
#include "signin.h"

#include "companyfolder.h"
#include "core/cp1254.h"
#include "core/passwordhash.h"
#include "core/settings.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/mainwindow/anaform.h"
#include "platform/componenttexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace {

// Expected boxes are compared whole: text, caption, icon and buttons must all match.
const platform::MessageBoxRequest kWrongUser{QStringLiteral("Yanlış Kullanıcı Adı"), QStringLiteral("Uyarı"),
                                             QMessageBox::Critical, QMessageBox::Ok};
const platform::MessageBoxRequest kWrongPassword{QStringLiteral("Yanlış Şifre"), QStringLiteral("Uyarı"),
                                                 QMessageBox::Critical, QMessageBox::Ok};

// Counts every top-level main window, so a test can check that a sign-in did not make a second
// one.
int mainWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<forms::TFRMANAFORM*>(w) != nullptr;
    return count;
}

TEST_F(SignInTest, CreatingTheDialogMakesTheDataModulesAndSwitchesTextsToTurkish) {
    // Built directly rather than through show, so the dialog exists but has not been shown.
    dialog = std::make_unique<forms::TFrm_Giris>(appDir(), modules);
    ASSERT_TRUE(modules.firma && modules.company);
    // Nothing is connected before the dialog is shown.
    EXPECT_FALSE(modules.firma->IBDatabase.connected());
    EXPECT_FALSE(modules.company->Database.connected());
    // The grid's no-data text is read back to show that constructing the dialog switched the
    // component texts.
    EXPECT_EQ(platform::componentText("QuantumGrid.GridNoDataInfoText"),
              QStringLiteral("<Gösterilecek Bilgi Yok>"));
}

TEST_F(SignInTest, ShowsCaptionsAndNamesEveryControl) {
    show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("NOLT Yazılım - Belvor Takip 2.0.0"));
    // Neither a close button nor a system menu is offered, and minimum equal to maximum keeps the
    // size fixed.
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());

    // The password caption's padding spaces are part of the expected text, so captions are matched
    // exactly.
    const std::pair<const char*, QWidget*> labelled[] = {
        {"Firma Kodu :", companyBox()}, {"Kullanıcı Adı:", userBox()}, {"Şifre           :", passwordBox()}};
    for (const auto& [caption, box] : labelled) {
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&](QLabel* l) { return l->text() == QString::fromUtf8(caption); });
        ASSERT_NE(label, labels.end()) << caption;
        // Each caption is the buddy of its box, and each box is exactly 145 pixels wide.
        EXPECT_EQ((*label)->buddy(), box);
        EXPECT_EQ(box->width(), 145);
    }
    const std::pair<QWidget*, const char*> names[] = {
        {companyBox(), "Firma Kodu"}, {userBox(), "Kullanıcı Adı"},
        {passwordBox(), "Şifre"},     {rememberBox(), "Kullanıcı Bilgilerini Anımsa"},
        {okButton(), "Tamam"},        {cancelButton(), "İptal"}};
    for (const auto& [widget, name] : names)
        EXPECT_EQ(widget->accessibleName(), QString::fromUtf8(name));
    // The check box text ends in a space, and the ampersands mark the mnemonic letters of the
    // buttons.
    EXPECT_EQ(rememberBox()->text(), QStringLiteral("Kullanıcı Bilgilerini Anımsa "));
    EXPECT_FALSE(rememberBox()->isChecked());
    EXPECT_EQ(okButton()->text(), QStringLiteral("&Tamam"));
    EXPECT_EQ(cancelButton()->text(), QStringLiteral("İ&ptal"));
    EXPECT_EQ(passwordBox()->echoMode(), QLineEdit::Password);
    // Every label, including those with no buddy, must carry an accessible name.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        EXPECT_FALSE(label->accessibleName().isEmpty()) << label->text().toStdString();
}

// A catalogue made elsewhere may hold a code twice: the list keeps both, told
// apart by the company's name, and each opens its own database.
TEST_F(SignInTest, EachOfTwoCompaniesWithTheSameCodeCanBeOpened) {
    // Every catalogue row now shares the same code, and the inserted row has a new code but no
    // company name.
    exec(core::catalogueDatabasePath(folderPath()),
         QStringLiteral("UPDATE FIRMA_TANIM SET FIRMA_KODU = 'A'"));
    exec(core::catalogueDatabasePath(folderPath()),
         QStringLiteral(
             "INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), "
             "'C', 'yok')"));
    show();
    QStringList shown;
    for (int i = 0; i < companyBox()->count(); ++i)
        shown << companyBox()->itemText(i);
    // A shared code is shown with the company name in brackets to tell the rows apart; a code used
    // once, and with no name, is shown bare.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("A (Firma A)"), QStringLiteral("A (Firma B)"),
                                  QStringLiteral("C")}));
    // Nothing is preselected and the focus starts in the company box.
    EXPECT_TRUE(companyBox()->currentText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), companyBox());

    // The code alone names neither: the clerk is told which code to fix and where.
    fill(QStringLiteral("A"), QStringLiteral("ali"), kAliPassword);
    okButton()->click();
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    // Exactly one information box names the shared code, and the main window is not made.
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0],
              (platform::MessageBoxRequest{
                  QStringLiteral("\"A\" firma kodu birden fazla firmada kayıtlı. Firmayı listeden seçiniz ve "
                                 "\"Şirketim\" penceresinde bu firmalardan birinin kodunu değiştiriniz."),
                  QStringLiteral("Bilgi"), QMessageBox::Information, QMessageBox::Ok}));
    EXPECT_EQ(QApplication::focusWidget(), companyBox());

    // The second one chosen from the list opens the second company, and is remembered so.
    rememberBox()->setChecked(true);
    // Choosing the second list entry picks the second company even though both share the code.
    companyBox()->setCurrentIndex(1);
    okButton()->click();
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_EQ(modules.company->Database.databaseName(), companyB);
    // The full list entry, with the name in brackets, is what is remembered, not the bare code.
    EXPECT_EQ(core::readRememberedSignIn(appDir()).company, QStringLiteral("A (Firma B)"));

    // A new start with that remembered sign-in opens it again.
    delete openWindow<forms::TFRMANAFORM>();
    dialog.reset();
    modules.company.reset();
    modules.firma.reset();
    show();
    // No fill here: the restored entries alone must sign in to the same company.
    okButton()->click();
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_EQ(modules.company->Database.databaseName(), companyB);
}

TEST_F(SignInTest, EnterAndArrowKeysMoveThroughTheBoxes) {
    show();
    struct Move {
        QWidget* from;
        Qt::Key key;
        QWidget* to;
    };
    // Return and Enter both move forward from the company box; Down and Up step between the boxes.
    const Move moves[] = {
        {companyBox(), Qt::Key_Return, userBox()},  {companyBox(), Qt::Key_Enter, userBox()},
        {userBox(), Qt::Key_Return, passwordBox()}, {userBox(), Qt::Key_Down, passwordBox()},
        {userBox(), Qt::Key_Up, companyBox()},      {passwordBox(), Qt::Key_Up, userBox()}};
    for (const Move& move : moves) {
        move.from->setFocus();
        press(move.key);
        EXPECT_EQ(QApplication::focusWidget(), move.to)
            << move.from->objectName().toStdString() << " key " << move.key;
    }
    // Enter neither adds the typed code to the list nor closes the dialog; Escape does nothing either.
    type(companyBox(), QStringLiteral("ZZ"));
    press(Qt::Key_Return);
    // The list keeps its two seeded entries, so Return did not add the typed code.
    EXPECT_EQ(companyBox()->count(), 2);
    press(Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    // Neither key raised a message box.
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(SignInTest, TabVisitsCancelBeforeOk) {
    show();
    companyBox()->setFocus();
    // After the remember box, Tab reaches Cancel before OK and then wraps back to the company box.
    const QWidget* order[] = {userBox(),      passwordBox(), rememberBox(),
                              cancelButton(), okButton(),    companyBox()};
    for (const QWidget* next : order) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(SignInTest, AnEmptyBoxDoesNothingSilently) {
    show();
    const struct {
        const char* company;
        const char* user;
        QString password;
    } cases[] = {{"", "ali", kAliPassword}, {"A", "", kAliPassword}, {"A", "ali", QString()}};
    for (const auto& c : cases) {
        fill(QString::fromUtf8(c.company), QString::fromUtf8(c.user), c.password);
        okButton()->click();
        EXPECT_TRUE(boxes.asked().empty()) << c.company << "/" << c.user;
        EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
        EXPECT_TRUE(dialog->isVisible());
    }
    // No empty sign-in writes the remembered sign-in file.
    EXPECT_FALSE(QFile::exists(acilisPath()));
}

// Codes stored in small letters are found however they are typed (Caps Lock
// on), with the Turkish pairs i/İ and ı/I; an unknown code is said so.
TEST_F(SignInTest, CompanyCodesAreMatchedWithoutLetterCaseAndAnUnknownOneIsNamed) {
    const QString catalogue = core::catalogueDatabasePath(folderPath());
    // Stored codes are made lower-case, one of them with the dotless and dotted Turkish letters.
    exec(catalogue, QStringLiteral("UPDATE FIRMA_TANIM SET FIRMA_KODU = 'merkez' WHERE FIRMA_KODU = 'A'"));
    exec(catalogue, QStringLiteral("UPDATE FIRMA_TANIM SET FIRMA_KODU = 'ışık' WHERE FIRMA_KODU = 'B'"));
    const struct {
        const char* typed;
        const QString* opens; // none: unknown
    } cases[] = {{"MERKEZ", &companyA}, {"Merkez", &companyA}, {"merkez", &companyA},
                 {"IŞIK", &companyB},   {"ışık", &companyB},   {"İŞİK", nullptr},
                 {"ISIK", nullptr},     {"merkez ", nullptr},  {"C", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        // Each pass clears the recorded boxes and shows a fresh dialog, then resets the dialog and
        // modules at the end of the pass.
        boxes.clear();
        show();
        fill(typed, QStringLiteral("ali"), kAliPassword);
        okButton()->click();
        if (c.opens) {
            EXPECT_TRUE(boxes.asked().empty());
            ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
            EXPECT_EQ(modules.company->Database.databaseName(), *c.opens);
            // The main window is deleted so the next pass starts with none open.
            delete openWindow<forms::TFRMANAFORM>();
        } else {
            ASSERT_EQ(boxes.asked().size(), 1u);
            EXPECT_EQ(boxes.asked()[0],
                      (platform::MessageBoxRequest{
                          QStringLiteral("\"%1\" kodlu firma bulunamadı.").arg(typed),
                          QStringLiteral("Uyarı"), QMessageBox::Critical, QMessageBox::Ok}));
            // After an unknown code the focus returns to the company box.
            EXPECT_EQ(QApplication::focusWidget(), companyBox());
            EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
            EXPECT_TRUE(dialog->isVisible());
        }
        dialog.reset();
        modules.company.reset();
        modules.firma.reset();
    }
}

TEST_F(SignInTest, UnknownUserIsRefusedWithTheFocusOnTheUserBox) {
    show();
    // User names are matched exactly: another name, a different letter case and a trailing space
    // are all refused.
    for (const char* user : {"mehmet", "Ali", "ali "}) {
        boxes.clear();
        fill(QStringLiteral("A"), QString::fromUtf8(user), kAliPassword);
        okButton()->click();
        ASSERT_EQ(boxes.asked().size(), 1u) << user;
        EXPECT_EQ(boxes.asked()[0], kWrongUser);
        EXPECT_EQ(QApplication::focusWidget(), userBox());
    }
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
}

TEST_F(SignInTest, WrongPasswordIsRefusedWithTheFocusOnThePasswordBox) {
    show();
    const std::pair<const char*, QString> cases[] = {{"ali", QStringLiteral("gizli1")},
                                                     {"ali", QStringLiteral("Gizli")},
                                                     {"şükrü", QStringLiteral("şifre2")},
                                                     {"veli", QStringLiteral("AÇIK3")},
                                                     {"veli", QStringLiteral("açık3")}};
    for (const auto& [user, password] : cases) {
        boxes.clear();
        fill(QStringLiteral("B"), QString::fromUtf8(user), password);
        // Return in the password box also signs in, as OK does.
        passwordBox()->setFocus();
        press(Qt::Key_Return);
        ASSERT_EQ(boxes.asked().size(), 1u) << user;
        EXPECT_EQ(boxes.asked()[0], kWrongPassword);
        EXPECT_EQ(QApplication::focusWidget(), passwordBox());
        // The refused password stays in the box rather than being cleared.
        EXPECT_EQ(passwordBox()->text(), password);
    }
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    // No failed attempt writes the remembered sign-in file.
    EXPECT_FALSE(QFile::exists(acilisPath()));
}

TEST_F(SignInTest, CompaniesAndUsersAddedWhileTheDialogIsOpenCanSignIn) {
    show();
    // Rows are added after the dialog was shown, so the lookup on OK must read the catalogue again
    // and not rely on the list read at show.
    folder->addCompany(QStringLiteral("C"), QStringLiteral("Firma C"),
                       QDateTime(QDate(2024, 9, 6), QTime(8, 0)));
    folder->addUser(QStringLiteral("ayşe"), QStringLiteral("Ayşe Kaya"), QStringLiteral("Yeni4"));
    fill(QStringLiteral("C"), QStringLiteral("ayşe"), QStringLiteral("Yeni4"));
    okButton()->click();
    EXPECT_TRUE(boxes.asked().empty());
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_EQ(modules.company->Database.databaseName(), folder->companyDatabase(QStringLiteral("C")));
}

// A catalogue made elsewhere may name two users alike: neither is guessed at,
// and the clerk is told which name to change. Other users sign in as before.
TEST_F(SignInTest, TwoUsersWithTheSameNameAreNamedAndNeitherSignsIn) {
    // A second user with the same name and a different password is added straight into the
    // catalogue.
    exec(core::catalogueDatabasePath(folderPath()),
         QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, ADI_SOYADI, YONETICI)"
                        " VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'ali', 'Diger5', 'İkinci Ali', 'False')"));
    show();
    // The second user's password, the first user's password and a wrong one all get the same box,
    // so the duplicate check comes before any password check.
    for (const QString& password : {QStringLiteral("Diger5"), kAliPassword, QStringLiteral("yanlış")}) {
        SCOPED_TRACE(password.toStdString());
        boxes.clear();
        fill(QStringLiteral("A"), QStringLiteral("ali"), password);
        okButton()->click();
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(
            boxes.asked()[0],
            (platform::MessageBoxRequest{
                QStringLiteral("\"ali\" kullanıcı adı birden fazla kullanıcıda kayıtlı. Başka bir "
                               "kullanıcıyla giriş yapıp \"Kullanıcılar\" penceresinde bu kullanıcılardan "
                               "birinin adını değiştiriniz."),
                QStringLiteral("Uyarı"), QMessageBox::Critical, QMessageBox::Ok}));
        EXPECT_EQ(QApplication::focusWidget(), userBox());
        EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    }
    boxes.clear();
    // A user whose name is unique still signs in.
    fill(QStringLiteral("A"), QStringLiteral("veli"), kVeliPassword);
    okButton()->click();
    EXPECT_TRUE(boxes.asked().empty());
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_EQ(modules.firma->Tbl_Kullanicilar.text(QStringLiteral("ADI_SOYADI")), QStringLiteral("Veli Can"));
}

TEST_F(SignInTest, SignInWithoutRememberingWritesEmptyValues) {
    show();
    fill(QStringLiteral("A"), QStringLiteral("veli"), kVeliPassword);
    okButton()->click();

    EXPECT_TRUE(boxes.asked().empty());
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_TRUE(openWindow<forms::TFRMANAFORM>()->isVisible());
    // On success the dialog hides with the accepted result and the main window is shown.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(modules.company->Database.connected());
    EXPECT_EQ(modules.company->Database.databaseName(), companyA);
    // The signed-in user is the current row for the rest of the run.
    EXPECT_EQ(modules.firma->Tbl_Kullanicilar.text(QStringLiteral("ADI_SOYADI")), QStringLiteral("Veli Can"));
    // The file is compared byte for byte, with CRLF line ends and a False flag, even though
    // nothing is remembered.
    EXPECT_EQ(acilisBytes(), QByteArray("[ACILIS]\r\nANIMSA=False\r\nFIRMA=\r\nKULLANICI=\r\nSIFRE=\r\n"));
}

TEST_F(SignInTest, APlainPasswordIsStoredAsItsHashAtTheFirstSignIn) {
    const QString catalogue = core::catalogueDatabasePath(folderPath());
    // Reads the stored password straight from the catalogue; the name goes into the SQL text, so
    // only the fixed test names are passed.
    const auto storedOf = [&](const char* user) {
        return scalar(catalogue, QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE KULLANICI_ADI = '%1'")
                                     .arg(QLatin1String(user)))
            .toString();
    };
    const QString ali = storedOf("ali");
    // Before the first sign-in, this user's password is stored as plain text.
    ASSERT_EQ(storedOf("veli"), kVeliPassword);
    show();
    fill(QStringLiteral("A"), QStringLiteral("veli"), kVeliPassword);
    okButton()->click();
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);

    const QString veli = storedOf("veli");
    // After signing in, the stored value is a hash that verifies against the typed password.
    EXPECT_TRUE(core::isPasswordHash(veli)) << "committed: " << veli.toStdString();
    EXPECT_TRUE(core::verifyPassword(veli, kVeliPassword));
    // The other user's value, already a hash, is not rewritten.
    EXPECT_EQ(storedOf("ali"), ali) << "a hash is left alone";
    EXPECT_EQ(modules.firma->Tbl_Kullanicilar.text(QStringLiteral("ADI_SOYADI")), QStringLiteral("Veli Can"));
}

TEST_F(SignInTest, ADatabaseFolderWithTurkishLettersIsMadeAndOpened) {
    // The folder path holds non-ASCII letters in both of its levels.
    const QString turkish = dir.filePath(QStringLiteral("gökhan/Belvor Şirket"));
    ASSERT_TRUE(QDir().mkpath(turkish));
    data::DatabaseFolder there(turkish, kTestAdmin);
    there.create(false);
    there.addCompany(QStringLiteral("Ç"), QStringLiteral("Firma Ç"),
                     QDateTime(QDate(2024, 9, 5), QTime(9, 0)));
    there.addUser(QStringLiteral("ışık"), QStringLiteral("Işık Ünal"), kAliPassword);
    core::writeDatabaseSettings(appDir(), turkish);
    // The files lie under the folder's own name, not under some other spelling of it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("app"), QStringLiteral("gökhan"), QStringLiteral("veri")}));
    EXPECT_TRUE(QFileInfo::exists(turkish + QStringLiteral("/FIRMA.FDB")));
    EXPECT_TRUE(QFileInfo::exists(there.companyDatabase(QStringLiteral("Ç"))));

    show();
    EXPECT_TRUE(boxes.asked().empty());
    // The company made in that folder is the first list entry.
    EXPECT_EQ(companyBox()->itemText(0), QStringLiteral("Ç"));
    fill(QStringLiteral("Ç"), QStringLiteral("ışık"), kAliPassword);
    okButton()->click();
    EXPECT_TRUE(boxes.asked().empty());
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_EQ(modules.company->Database.databaseName(), there.companyDatabase(QStringLiteral("Ç")));
    EXPECT_TRUE(modules.company->Database.connected());
    EXPECT_EQ(modules.firma->Tbl_Kullanicilar.text(QStringLiteral("ADI_SOYADI")),
              QStringLiteral("Işık Ünal"));
}

TEST_F(SignInTest, RememberedSignInWritesTheEncodedPassword) {
    show();
    fill(QStringLiteral("B"), QStringLiteral("şükrü"), kSukruPassword);
    rememberBox()->setChecked(true);
    okButton()->setFocus();
    // Return with the focus on OK signs in, as a click does.
    press(Qt::Key_Return);

    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_EQ(modules.company->Database.databaseName(), companyB);
    EXPECT_EQ(modules.firma->Tbl_Kullanicilar.text(QStringLiteral("ADI_SOYADI")), QStringLiteral("Şükrü Öz"));
    // Exact bytes: the company code is written as typed, while the user name and password are
    // written in encoded form, so any change in encoding breaks this check.
    EXPECT_EQ(acilisBytes(), QByteArray("[ACILIS]\r\nANIMSA=True\r\nFIRMA=B\r\nKULLANICI=\xFE\xFCkr\xFC\r\n"
                                        "SIFRE=tcbcScKo\r\n"));
}

TEST_F(SignInTest, RememberedSignInIsRestoredAndOneEnterSignsIn) {
    QDir().mkpath(core::settingsFolder(appDir()));
    QFile file(acilisPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is written by hand before show, so the dialog restores these values.
    file.write("[ACILIS]\r\nANIMSA=True\r\nFIRMA=A\r\nKULLANICI=ali\r\nSIFRE=HsbwR6an\r\n");
    file.close();
    show();
    EXPECT_EQ(companyBox()->currentText(), QStringLiteral("A"));
    EXPECT_EQ(userBox()->text(), QStringLiteral("ali"));
    // The stored password value restores to the fixture's password for this user.
    EXPECT_EQ(passwordBox()->text(), kAliPassword);
    EXPECT_TRUE(rememberBox()->isChecked());
    // With the remembered values restored, the focus is on OK, so one Enter signs in.
    EXPECT_EQ(QApplication::focusWidget(), okButton());

    press(Qt::Key_Return);
    EXPECT_TRUE(boxes.asked().empty());
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    // Exactly one main window exists after that single Enter.
    EXPECT_EQ(mainWindows(), 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SignInTest, OnlyExactlyTrueChecksTheBoxButTheTextsAreAlwaysRestored) {
    const std::pair<const char*, bool> cases[] = {
        {"True", true}, {"true", false}, {"False", false}, {"1", false}};
    for (const auto& [animsa, checked] : cases) {
        QDir().mkpath(core::settingsFolder(appDir()));
        QFile file(acilisPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[ACILIS]\r\nANIMSA=") + animsa +
                   "\r\nFIRMA=Z\r\nKULLANICI=ali\r\nSIFRE=OM9Z\r\n");
        file.close();
        show();
        EXPECT_EQ(rememberBox()->isChecked(), checked) << animsa;
        // The focus is on OK only when the box is checked; otherwise it starts in the company box.
        EXPECT_EQ(QApplication::focusWidget(), checked ? static_cast<QWidget*>(okButton()) : companyBox());
        // The texts are restored whatever the flag says.
        EXPECT_EQ(companyBox()->currentText(), QStringLiteral("Z"));
        EXPECT_EQ(userBox()->text(), QStringLiteral("ali"));
        EXPECT_EQ(passwordBox()->text(), QStringLiteral("abc"));
        // A remembered company that is no longer in the catalogue is named.
        boxes.clear();
        okButton()->click();
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, QStringLiteral("\"Z\" kodlu firma bulunamadı."));
        EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
        // The dialog and modules are reset so the next case shows a fresh dialog that reads the
        // rewritten file.
        dialog.reset();
        modules.firma.reset();
        modules.company.reset();
    }
}

TEST_F(SignInTest, CancelEndsTheSignInWithoutWritingAnything) {
    show();
    fill(QStringLiteral("A"), QStringLiteral("ali"), kAliPassword);
    rememberBox()->setChecked(true);
    cancelButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    // Cancel leaves the company database unconnected and, with remember checked, still writes no
    // file.
    EXPECT_FALSE(modules.company->Database.connected());
    EXPECT_FALSE(QFile::exists(acilisPath()));
}

TEST_F(SignInTest, MissingCompanyDatabaseShowsTheErrorAndTheDialogStaysUsable) {
    // The first company's database file is removed, so connecting to it fails.
    ASSERT_TRUE(QFile::remove(companyA));
    show();
    rememberBox()->setChecked(true);
    fill(QStringLiteral("A"), QStringLiteral("ali"), kAliPassword);
    okButton()->click();

    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].caption, kTitle);
    EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
    // The error names the missing file by its base name.
    EXPECT_TRUE(boxes.asked()[0].text.contains(QFileInfo(companyA).completeBaseName()))
        << boxes.asked()[0].text.toStdString();
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    // A failed sign-in writes no remembered file, even with the box checked.
    EXPECT_FALSE(QFile::exists(acilisPath()));
    EXPECT_TRUE(dialog->isVisible());

    // The dialog stays usable: another code then signs in.
    type(companyBox(), QStringLiteral("B"));
    okButton()->click();
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_EQ(modules.company->Database.databaseName(), companyB);
}

TEST_F(SignInTest, MissingSettingsFileShowsTheErrorAndCancelStillWorks) {
    // Without the database settings file, show itself fails to reach the catalogue.
    ASSERT_TRUE(QFile::remove(core::databaseSettingsPath(appDir())));
    QFile file(acilisPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[ACILIS]\r\nANIMSA=True\r\nFIRMA=A\r\nKULLANICI=ali\r\nSIFRE=HsbwR6an\r\n");
    file.close();
    show();

    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].caption, kTitle);
    EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
    // The error at show names the catalogue file.
    EXPECT_TRUE(boxes.asked()[0].text.contains(QStringLiteral("FIRMA.FDB")))
        << boxes.asked()[0].text.toStdString();
    // The steps after the failing one did not run.
    EXPECT_EQ(companyBox()->count(), 0);
    EXPECT_TRUE(userBox()->text().isEmpty());
    EXPECT_FALSE(rememberBox()->isChecked());

    fill(QStringLiteral("A"), QStringLiteral("ali"), kAliPassword);
    okButton()->click();
    // OK then raises a second error box instead of signing in.
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[1].icon, QMessageBox::Critical);
    EXPECT_FALSE(boxes.asked()[1].text.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    // Cancel still closes the dialog with the rejected result.
    cancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
}

TEST_F(SignInTest, FailedWriteOfTheRememberedSignInMakesNoSecondMainWindow) {
    // A folder where the file should be cannot be written, not even by root.
    ASSERT_TRUE(QDir().mkpath(acilisPath()));
    show();
    fill(QStringLiteral("A"), QStringLiteral("ali"), kAliPassword);
    okButton()->click();

    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0],
              (platform::MessageBoxRequest{QStringLiteral("Unable to write to ") + acilisPath(), kTitle,
                                           QMessageBox::Critical, QMessageBox::Ok}));
    // The main window is already made when the write fails, and the dialog stays visible.
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    const forms::TFRMANAFORM* first = openWindow<forms::TFRMANAFORM>();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(dialog->isVisible());

    // A second OK only closes the dialog: it is accepted and the same single main window remains.
    okButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), first);
    EXPECT_EQ(mainWindows(), 1);
}

TEST_F(SignInTest, CharacterOutsideTheTurkishCodePageIsRefused) {
    show();
    for (QWidget* box : {static_cast<QWidget*>(companyBox()), static_cast<QWidget*>(userBox()),
                         static_cast<QWidget*>(passwordBox())}) {
        boxes.clear();
        type(box, QStringLiteral("ağ"));
        // The character is sent as key presses, while the valid text before it was set with type.
        keys(box, QStringLiteral("Ж"));
        // Queued events are handled before the box's text is read.
        QCoreApplication::processEvents();
        const QString text =
            box == companyBox() ? companyBox()->currentText() : static_cast<QLineEdit*>(box)->text();
        // The refused character is dropped and the text typed before it is kept.
        EXPECT_EQ(text, QStringLiteral("ağ"));
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0],
                  (platform::MessageBoxRequest{QString::fromUtf8(core::EncodingError(U'Ж').what()), kTitle,
                                               QMessageBox::Critical, QMessageBox::Ok}));
    }
}

TEST_F(SignInTest, LinksOpenTheWebAddressAndAMailMessage) {
    show();
    QTest::mouseClick(control<QLabel>("Label23"), Qt::LeftButton);
    QTest::mouseClick(control<QLabel>("Label25"), Qt::LeftButton);
    // The fixture records the two opened addresses in openedUrls instead of launching them.
    ASSERT_EQ(openedUrls.size(), 2u);
    EXPECT_EQ(openedUrls[0], QUrl(QStringLiteral("http://www.example.com")));
    EXPECT_EQ(openedUrls[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(openedUrls[1].path(), QStringLiteral("destek@example.com"));
    // The mail link carries a subject and an empty body, compared after full decoding.
    EXPECT_EQ(openedUrls[1].query(QUrl::FullyDecoded), QStringLiteral("subject=NOLT Belvor Takip&body="));
    EXPECT_TRUE(boxes.asked().empty());

    // A desktop without a program for the link says so.
    urlOpens = false;
    QTest::mouseClick(control<QLabel>("Label23"), Qt::LeftButton);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
}

} // namespace
