/*
 * Drives the whole program through app::run, from the sign-in dialog to the end of the run. Before
 * run starts, each test queues timers, so its checks execute inside the program's own event loops
 * and modal dialogs. The tests cover a cancelled sign-in, a sign-in that ends when the main window
 * closes, and a restore that signs out and in again. They also cover the daily backups made when
 * the program ends. Message boxes are recorded in boxes and read after run returns.
 * DailyBackupTest replaces the global clock and puts the old one back in TearDown.
 */
#include "fixture.h"
#include "openwindow.h"

#include "app/startup.h"
#include "core/settings.h"
#include "data/backup.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/admin/yedek.h"
#include "forms/common/windowparts.h"
#include "forms/mainwindow/anaform.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The whole program from sign-in to its end, driven from inside its own loops.
class StartupTest : public WindowTest {
protected:
    // Runs fn once the sign-in dialog is up and active.
    static void onSignInDialog(std::function<void(forms::TFrm_Giris*)> fn) {
        // A zero-delay timer queued before app::run fires only once an event loop runs, which is
        // the sign-in dialog's modal loop.
        QTimer::singleShot(0, [fn = std::move(fn)] {
            auto* dialog = qobject_cast<forms::TFrm_Giris*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the sign-in dialog is not the modal window";
                // Closes whatever modal window is up, so that the run can end instead of waiting
                // on it.
                QApplication::activeModalWidget()->close();
                return;
            }
            // Waits until the dialog is the active window, so that typed keys and clicks reach it.
            EXPECT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
            fn(dialog);
        });
    }
    // Looks a widget up by its object name among all descendants of parent.
    template <typename T> static T* child(QWidget* parent, const char* name) {
        return parent->findChild<T*>(QLatin1String(name));
    }
    // The connections to the catalogue besides the one that asks.
    int catalogueConnections() const {
        // Counts user attachments to the catalogue database, using the Firebird monitoring table.
        // System attachments and the attachment that runs this query are left out, so the module's
        // own connection is what remains.
        return scalar(core::catalogueDatabasePath(folderPath()),
                      QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"
                                     " AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
            .toInt();
    }
};

TEST_F(StartupTest, CancelledSignInEndsTheProgramWithoutAMainWindow) {
    bool modulesMade = false;
    onSignInDialog([&](forms::TFrm_Giris* dialog) {
        // The catalogue module is connected and has listed the companies.
        modulesMade = catalogueConnections() == 1 && child<QComboBox>(dialog, "cxComboBox1")->count() == 2;
        // Clicking this button cancels sign-in, which ends the program.
        child<QPushButton>(dialog, "cxButton2")->click();
    });
    // A cancelled sign-in still ends the run with exit code 0.
    EXPECT_EQ(app::run(appDir()), 0);
    EXPECT_TRUE(modulesMade);
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    // The data modules lived until the end of the run.
    EXPECT_EQ(catalogueConnections(), 0);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(StartupTest, SignedInProgramRunsUntilTheMainWindowCloses) {
    bool mainWindowAlone = false;
    onSignInDialog([&](forms::TFrm_Giris* dialog) {
        // keyClicks types character by character, as a user would, into the company box and the
        // user and password fields.
        QTest::keyClicks(child<QWidget>(dialog, "cxComboBox1"), QStringLiteral("A"));
        QTest::keyClicks(child<QWidget>(dialog, "cxTextEdit1"), QStringLiteral("ali"));
        QTest::keyClicks(child<QWidget>(dialog, "cxTextEdit2"), kAliPassword);
        child<QPushButton>(dialog, "cxButton1")->click();
        // Once the message loop runs, the main window is the only window left; then it is closed.
        QTimer::singleShot(0, [&] {
            QWidgetList shown;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    shown << w;
            // The visible top-level widgets must be exactly one: the main window. The sign-in
            // dialog must therefore already be hidden.
            mainWindowAlone = shown == QWidgetList{openWindow<forms::TFRMANAFORM>()};
            // Work on the list that nothing has committed yet.
            db::Query& work = openWindow<forms::TFRMANAFORM>()->modules().company->Tbl_Genel;
            work.setSql(
                {QStringLiteral("INSERT INTO BELVOR (ID, KODU) VALUES (GEN_ID(GEN_BELVOR_ID, 1), 'K1')")});
            work.execute();
            openWindow<forms::TFRMANAFORM>()->close();
        });
    });
    EXPECT_EQ(app::run(appDir()), 0);
    EXPECT_TRUE(mainWindowAlone);
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_TRUE(boxes.asked().empty());
    // Ending the program committed the open work.
    EXPECT_EQ(scalar(companyA, QStringLiteral("SELECT COUNT(*) FROM BELVOR")).toInt(), 1);
}

// The program's end makes the day's backups once, whichever program ends first.
// "Yedekten Geri Yükle" switching the company to the restored file: the
// program signs out to a new sign-in, which opens the company's new file.
TEST_F(StartupTest, ASwitchToARestoredBackupSignsOutAndTheNextSignInOpensIt) {
    // A manual backup of company A is made first, so that the restore window has a file to offer.
    data::backupDatabase(companyA, folder->credentials(), folderPath() + QStringLiteral("/Yedek"),
                         QStringLiteral("A"), QDateTime({2026, 3, 4}, {9, 0}), data::BackupKind::Manual);
    int signIns = 0;
    QString opened;
    // Each sign-in dialog, however many loops come before it.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<forms::TFrm_Giris*>(QApplication::activeModalWidget());
        // The timer fires every 10 ms while a dialog is active. The "seen" property makes each
        // dialog get filled and submitted only once.
        if (!dialog || QApplication::activeWindow() != dialog || dialog->property("seen").toBool())
            return;
        dialog->setProperty("seen", true);
        ++signIns;
        // The fields are set directly, not typed, since this code can run at any point of the
        // polling.
        child<QComboBox>(dialog, "cxComboBox1")->setEditText(QStringLiteral("A"));
        child<QLineEdit>(dialog, "cxTextEdit1")->setText(QStringLiteral("ali"));
        child<QLineEdit>(dialog, "cxTextEdit2")->setText(kAliPassword);
        child<QPushButton>(dialog, "cxButton1")->click();
        QTimer::singleShot(0, [&] {
            forms::TFRMANAFORM* window = openWindow<forms::TFRMANAFORM>();
            ASSERT_NE(window, nullptr);
            opened = window->modules().company->Database.databaseName();
            // On the second sign-in the restored file is already open, so the main window is
            // closed to end the program.
            if (signIns > 1) {
                window->close();
                return;
            }
            // Two Yes answers are queued, one for each of the two questions on the way to the
            // restore.
            boxes.setNextAnswer(QMessageBox::Yes);
            boxes.setNextAnswer(QMessageBox::Yes);
            // This is queued before the trigger, so that it fires inside the restore window's
            // modal loop and presses its restore button.
            QTimer::singleShot(0, [] {
                auto* restore = qobject_cast<forms::RestoreWindow*>(QApplication::activeModalWidget());
                ASSERT_NE(restore, nullptr);
                restore->restoreButton()->click();
            });
            window->findChild<QAction*>(QStringLiteral("dxBarButtonGeriYukle"))->trigger();
        });
    });
    watch.start();
    EXPECT_EQ(app::run(appDir()), 0);
    watch.stop();
    EXPECT_EQ(signIns, 2);
    // opened holds the file opened by the last sign-in: not the original file, but the one the
    // company folder now gives for A.
    EXPECT_NE(opened, companyA);
    EXPECT_EQ(opened, folder->companyDatabase(QStringLiteral("A")));
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    // The two questions and the notice; no error on the way out of the old file.
    ASSERT_EQ(boxes.asked().size(), 3u);
    // The third box is the notice that ends by asking the user to sign in again.
    EXPECT_TRUE(boxes.asked()[2].text.endsWith(QStringLiteral("Yeniden giriş yapınız.")))
        << boxes.asked()[2].text.toStdString();
}

// Each run's "now" is fixed through forms::clock, so the test decides which day a program ends on.
// previousClock is taken when the fixture is built and restored in TearDown.
class DailyBackupTest : public StartupTest {
protected:
    void TearDown() override {
        forms::clock() = previousClock;
        StartupTest::TearDown();
    }
    int runSignedIn(const QDateTime& now) {
        // The clock returns the same moment for the whole run.
        forms::clock() = [now] { return now; };
        onSignInDialog([](forms::TFrm_Giris* dialog) {
            QTest::keyClicks(child<QWidget>(dialog, "cxComboBox1"), QStringLiteral("A"));
            QTest::keyClicks(child<QWidget>(dialog, "cxTextEdit1"), QStringLiteral("ali"));
            QTest::keyClicks(child<QWidget>(dialog, "cxTextEdit2"), kAliPassword);
            child<QPushButton>(dialog, "cxButton1")->click();
            // The main window is closed as soon as it is up, so each run signs in and then ends at
            // once, which is when backups are made.
            QTimer::singleShot(0, [] { openWindow<forms::TFRMANAFORM>()->close(); });
        });
        return app::run(appDir());
    }
    qsizetype dailies(const QString& code) const {
        qsizetype n = 0;
        // Each daily backup adds 1 to the count, since the comparison is 0 or 1.
        for (const data::BackupFile& b : data::backupsOf(folderPath() + QStringLiteral("/Yedek"), code))
            n += b.kind == data::BackupKind::Daily;
        return n;
    }
    std::function<QDateTime()> previousClock = forms::clock();
};

TEST_F(DailyBackupTest, TheFirstProgramToEndEachDayBacksUpTheCompanyAndTheCatalogue) {
    // made is the running count of daily backups expected, for both company A and the catalogue.
    // The first two ends fall on the same day, so the second adds nothing. The third is on the
    // next day and adds one, giving 1, 1, 2.
    const struct {
        QDateTime now;
        qsizetype made;
    } ends[] = {{QDateTime({2026, 5, 4}, {9, 0}), 1},
                {QDateTime({2026, 5, 4}, {17, 30}), 1},
                {QDateTime({2026, 5, 5}, {8, 45}), 2}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.now.toString().toStdString());
        EXPECT_EQ(runSignedIn(end.now), 0);
        // The message is built only when the check fails, so front() is read only from a non-empty
        // list.
        EXPECT_TRUE(boxes.asked().empty()) << boxes.asked().front().text.toStdString();
        EXPECT_EQ(dailies(QStringLiteral("A")), end.made);
        EXPECT_EQ(dailies(data::catalogueBackupCode()), end.made);
    }
}

TEST_F(DailyBackupTest, ACancelledSignInMakesNoBackup) {
    onSignInDialog([](forms::TFrm_Giris* dialog) { child<QPushButton>(dialog, "cxButton2")->click(); });
    EXPECT_EQ(app::run(appDir()), 0);
    // Without a sign-in, the backup folder is not even created.
    EXPECT_FALSE(QDir(folderPath() + QStringLiteral("/Yedek")).exists());
}

} // namespace
