/*
 * Drives the first start of an installed copy, with the user configuration and machine settings
 * folders redirected into the test folder. app::run is called while timer callbacks answer the
 * first-start dialog, and then the sign-in dialog, as each comes up. The cases create a new data
 * folder with a company and a user, take an existing folder, use the folder chooser, refuse bad
 * input, and cancel the sign-in. They also confirm that a portable copy or a configured machine
 * skips the dialog. Results are read from the written Db_Ayar.ini, the files on disk and the
 * recorded message boxes.
 */
#include "fixture.h"
#include "openwindow.h"

#include "app/startup.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "forms/mainwindow/anaform.h"
#include "forms/signin/firststart.h"
#include "platform/filedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// An installed copy (no "Ayarlar" beside it) with temporary folders in place of
// /etc/belvortakip and the user's configuration folder.
class FirstStartTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Both variables are saved so TearDown can put them back; the user settings are expected
        // under XDG_CONFIG_HOME and the machine-wide file under BELVORTAKIP_MACHINE_SETTINGS.
        saved = {qgetenv("XDG_CONFIG_HOME"), qgetenv("BELVORTAKIP_MACHINE_SETTINGS")};
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        qputenv("BELVORTAKIP_MACHINE_SETTINGS", QFile::encodeName(machine));
        // Only the program folder is made; the machine folder stays absent unless a case creates
        // it.
        ASSERT_TRUE(QDir().mkpath(installed));
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", saved.first);
        qputenv("BELVORTAKIP_MACHINE_SETTINGS", saved.second);
        WindowTest::TearDown();
    }

    // Runs fn on the modal window of that type once it is up, as the clerk meets it.
    template <typename Window> static void onModal(std::function<void(Window*)> fn) {
        // The timer is parented to the application, so it outlives this call and fires inside the
        // event loop of app::run or of a modal dialog.
        auto* timer = new QTimer(QCoreApplication::instance());
        auto waited = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, waited, fn = std::move(fn)] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!window || !window->isVisible()) {
                // At a 10 ms interval, 1000 misses give about ten seconds; then the test fails and
                // closes any modal window, so the run can return.
                if (++*waited < 1000)
                    return;
                ADD_FAILURE() << "the expected modal window never came";
                if (QApplication::activeModalWidget())
                    QApplication::activeModalWidget()->close();
                timer->deleteLater();
                timer->stop();
                return;
            }
            // The timer is stopped before fn runs, because fn may open a nested modal loop in
            // which the timer would otherwise fire again.
            timer->stop();
            timer->deleteLater();
            fn(window);
        });
        timer->start(10);
    }
    template <typename T> static T* child(QWidget* parent, const char* name) {
        T* found = parent->findChild<T*>(QLatin1String(name));
        // EXPECT rather than ASSERT, since this helper returns a value; a missing child is
        // reported and null is returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void type(QWidget* parent, const char* name, const QString& text) {
        auto* edit = child<QLineEdit>(parent, name);
        edit->clear();
        // Typed text goes through the editor's validator; key clicks know only ASCII.
        edit->insert(text);
    }
    // The new folder's fields as a clerk fills them.
    static void fillNewFolder(QWidget* dialog, const QString& folder, const QString& again) {
        // With again equal to Gizli9 the passwords match; the refusal cases pass a different value
        // or an empty folder.
        type(dialog, "folderEdit", folder);
        type(dialog, "companyCodeEdit", QStringLiteral("K"));
        type(dialog, "companyTitleEdit", QStringLiteral("Kurulu Ticaret"));
        type(dialog, "userNameEdit", QStringLiteral("ayşe"));
        type(dialog, "fullNameEdit", QStringLiteral("Ayşe Işık"));
        type(dialog, "passwordEdit", QStringLiteral("Gizli9"));
        type(dialog, "passwordAgainEdit", again);
    }
    static void signIn(forms::TFrm_Giris* dialog, const QString& company, const QString& user,
                       const QString& password) {
        QTest::keyClicks(child<QWidget>(dialog, "cxComboBox1"), company);
        child<QLineEdit>(dialog, "cxTextEdit1")->insert(user);
        QTest::keyClicks(child<QWidget>(dialog, "cxTextEdit2"), password);
        child<QPushButton>(dialog, "cxButton1")->click();
    }
    // Closes the main window once the message loop runs, noting that it was there.
    void closeMainWindowLater() {
        // singleShot(0) fires once the main window's loop is running. Visibility is recorded
        // before closing, so the test knows the window really appeared, and the close lets
        // app::run return.
        QTimer::singleShot(0, [this] {
            mainWindowShown =
                openWindow<forms::TFRMANAFORM>() && openWindow<forms::TFRMANAFORM>()->isVisible();
            if (openWindow<forms::TFRMANAFORM>())
                openWindow<forms::TFRMANAFORM>()->close();
        });
    }
    // The Db_Ayar.ini path the program writes inside the redirected configuration folder.
    QString userSettings() const { return dir.filePath(QStringLiteral("config/belvortakip/Db_Ayar.ini")); }

    QString installed = dir.filePath(QStringLiteral("kurulu/bin"));
    QString machine = dir.filePath(QStringLiteral("etc/belvortakip"));
    std::pair<QByteArray, QByteArray> saved;
    bool mainWindowShown = false;
};

// The sign-in that follows opens on the company and user just made; only the
// password is left to type.
TEST_F(FirstStartTest, CreatesAFolderWithACompanyAndAUserThenSignsIn) {
    const QString made = dir.filePath(QStringLiteral("yeni veri"));
    onModal<forms::FirstStartDialog>([&](forms::FirstStartDialog* dialog) {
        fillNewFolder(dialog, made, QStringLiteral("Gizli9"));
        // The sign-in handler is queued inside the first-start handler, before OK is clicked, so
        // it is already waiting when the sign-in dialog opens.
        onModal<forms::TFrm_Giris>([&](forms::TFrm_Giris* signInDialog) {
            EXPECT_EQ(child<QComboBox>(signInDialog, "cxComboBox1")->currentText(), QStringLiteral("K"));
            EXPECT_EQ(child<QLineEdit>(signInDialog, "cxTextEdit1")->text(), QStringLiteral("ayşe"));
            auto* password = child<QLineEdit>(signInDialog, "cxTextEdit2");
            EXPECT_TRUE(password->text().isEmpty());
            // Focus already on the password box is what lets the clerk type it and press Return
            // alone.
            EXPECT_EQ(signInDialog->focusWidget(), password);
            QTest::keyClicks(password, QStringLiteral("Gizli9"));
            QTest::keyClick(password, Qt::Key_Return);
            closeMainWindowLater();
        });
        child<QPushButton>(dialog, "okButton")->click();
    });
    EXPECT_EQ(app::run(installed), 0);
    EXPECT_TRUE(mainWindowShown);
    EXPECT_TRUE(boxes.asked().empty());
    // The catalogue FIRMA.FDB must exist in the new folder.
    EXPECT_TRUE(QFile::exists(made + QStringLiteral("/FIRMA.FDB")));
    EXPECT_EQ(
        core::readProfileString(userSettings(), QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabanı Yol")),
        made);
    // Nothing beside the program, nothing in the current folder.
    EXPECT_FALSE(QFile::exists(installed + QStringLiteral("/Ayarlar")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("FIRMA.FDB"))));
}

TEST_F(FirstStartTest, AnEmptyMachineFolderAsksTooAndAnExistingFolderIsTaken) {
    // The machine settings file exists but its DB_YOL path is empty, which still counts as unset,
    // so the first-start dialog appears.
    ASSERT_TRUE(QDir().mkpath(machine));
    core::writeProfileString(machine + QStringLiteral("/Db_Ayar.ini"), QStringLiteral("DB_YOL"),
                             QStringLiteral("Veri Tabanı Yol"), QString());
    onModal<forms::FirstStartDialog>([&](forms::FirstStartDialog* dialog) {
        child<QRadioButton>(dialog, "existingChoice")->click();
        // Choosing an existing folder disables the company fields, since nothing new is created
        // there.
        EXPECT_FALSE(child<QLineEdit>(dialog, "companyCodeEdit")->isEnabled());
        // The trailing slash has to be dropped: the folder read back must equal folderPath()
        // without it.
        type(dialog, "folderEdit", folderPath() + QStringLiteral("/"));
        onModal<forms::TFrm_Giris>([&](forms::TFrm_Giris* signInDialog) {
            signIn(signInDialog, QStringLiteral("A"), QStringLiteral("ali"), kAliPassword);
            closeMainWindowLater();
        });
        child<QPushButton>(dialog, "okButton")->click();
    });
    EXPECT_EQ(app::run(installed), 0);
    EXPECT_TRUE(mainWindowShown);
    EXPECT_EQ(core::readDatabaseFolder(installed), folderPath());
}

// "…" beside the folder box chooses a folder through the folder dialog; a
// cancelled dialog leaves the box as it was.
TEST_F(FirstStartTest, TheFolderButtonPutsTheChosenFolderIntoTheBox) {
    forms::FirstStartDialog dialog(installed);
    dialog.show();
    auto* button = child<QPushButton>(&dialog, "chooseFolderButton");
    EXPECT_EQ(button->text(), QStringLiteral("…"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Klasör Seç"));
    auto* box = child<QLineEdit>(&dialog, "folderEdit");
    platform::FileDialogScript folders;
    const QString chosen = dir.filePath(QStringLiteral("seçilen"));
    // Only one answer is set, so the second click meets a cancelled dialog and the box keeps the
    // first choice.
    folders.setNextAnswer(chosen);
    button->click();
    EXPECT_EQ(box->text(), chosen);
    button->click();
    EXPECT_EQ(box->text(), chosen);
    ASSERT_EQ(folders.asked().size(), 2u);
    EXPECT_EQ(folders.asked()[0].caption, QStringLiteral("Veri Tabanı Klasörü Seç"));
    EXPECT_EQ(folders.asked()[1].proposed, chosen) << "the dialog starts at the folder in the box";
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(FirstStartTest, RefusesWhatItCannotUseAndWritesNothing) {
    struct Case {
        const char* name;
        bool existing;
        QString folder;
        QString again;
        QString message;
    };
    // Each case must leave the dialog open with a single Bilgi box; the last case picks an
    // existing folder, the test folder, which holds no FIRMA.FDB.
    const Case cases[] = {
        {"no folder", false, QString(), QStringLiteral("Gizli9"),
         QStringLiteral("Veri tabanı klasörünü yazınız.")},
        {"a folder in the current directory", false, QStringLiteral("veri"), QStringLiteral("Gizli9"),
         QStringLiteral(
             "Klasör tam yoluyla yazılmalıdır (\"/\" ile başlayarak) ya da sunucuda \"sunucu:/yol\" "
             "olarak.")},
        {"passwords differ", false, dir.filePath(QStringLiteral("y")), QStringLiteral("Gizli8"),
         QStringLiteral("Yazılan iki şifre aynı değil.")},
        {"no catalogue in an existing folder", true, dir.path(), QString(),
         QStringLiteral("Bu klasörde FIRMA.FDB bulunamadı: ") + dir.path()},
    };
    forms::FirstStartDialog dialog(installed);
    dialog.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // One dialog serves all cases, so every field is refilled before each attempt.
        fillNewFolder(&dialog, c.folder, c.again);
        child<QRadioButton>(&dialog, c.existing ? "existingChoice" : "createChoice")->click();
        child<QPushButton>(&dialog, "okButton")->click();
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, c.message);
        EXPECT_EQ(boxes.asked()[0].caption, QStringLiteral("Bilgi"));
        EXPECT_TRUE(dialog.isVisible());
        // A refusal writes no settings file.
        EXPECT_FALSE(QFile::exists(userSettings()));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("y"))));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("veri"))));
    // Those boxes' button speaks Turkish, though no sign-in has run yet.
    const QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("Tamam"));
}

TEST_F(FirstStartTest, CancelledTheSignInNamesThePlacesLooked) {
    onModal<forms::FirstStartDialog>([&](forms::FirstStartDialog* dialog) {
        onModal<forms::TFrm_Giris>(
            [](forms::TFrm_Giris* signInDialog) { child<QPushButton>(signInDialog, "cxButton2")->click(); });
        // Cancelling both dialogs ends the run with 0 and no main window; the one box then names
        // both settings files that were looked in.
        child<QPushButton>(dialog, "cancelButton")->click();
    });
    EXPECT_EQ(app::run(installed), 0);
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    ASSERT_EQ(boxes.asked().size(), 1u);
    const QString text = boxes.asked()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Veri tabanı klasörü ayarlanmamış"))) << text.toStdString();
    EXPECT_TRUE(text.contains(machine + QStringLiteral("/Db_Ayar.ini"))) << text.toStdString();
    EXPECT_TRUE(text.contains(dir.filePath(QStringLiteral("config/belvortakip/Db_Ayar.ini"))))
        << text.toStdString();
}

TEST_F(FirstStartTest, APortableCopyOrAConfiguredMachineNeverAsks) {
    ASSERT_TRUE(QDir().mkpath(machine));
    // The machine file names a configured folder. The loop runs the installed copy and then the
    // test's program folder, and neither shows the first-start dialog, so the only handler queued
    // is the sign-in's cancel.
    core::writeProfileString(machine + QStringLiteral("/Db_Ayar.ini"), QStringLiteral("DB_YOL"),
                             QStringLiteral("Veri Tabanı Yol"), address(folderPath()));
    for (const QString& program : {installed, appDir()}) {
        SCOPED_TRACE(program.toStdString());
        onModal<forms::TFrm_Giris>(
            [](forms::TFrm_Giris* signInDialog) { child<QPushButton>(signInDialog, "cxButton2")->click(); });
        EXPECT_EQ(app::run(program), 0);
        EXPECT_TRUE(boxes.asked().empty());
    }
}

} // namespace
