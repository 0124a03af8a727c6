#include "fixture.h"

#include "app/startup.h"
#include "data/backup.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/common/windowparts.h"
#include "forms/mainwindow/anaform.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The whole program from sign-in to its end, driven from inside its own loops.
class StartupTest : public WindowTest {
protected:
    // Runs fn once the sign-in dialog is up and active.
    static void onSignInDialog(std::function<void(forms::TFrm_Giris*)> fn) {
        QTimer::singleShot(0, [fn = std::move(fn)] {
            auto* dialog = qobject_cast<forms::TFrm_Giris*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the sign-in dialog is not the modal window";
                QApplication::activeModalWidget()->close();
                return;
            }
            EXPECT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
            fn(dialog);
        });
    }
    template <typename T> static T* child(QWidget* parent, const char* name) {
        return parent->findChild<T*>(QLatin1String(name));
    }
};

TEST_F(StartupTest, CancelledSignInEndsTheProgramWithoutAMainWindow) {
    bool modulesMade = false;
    onSignInDialog([&](forms::TFrm_Giris* dialog) {
        modulesMade = data::Frm_DataModule_Firma && data::Frm_DataModule &&
                      data::Frm_DataModule_Firma->IBDatabase.connected();
        child<QPushButton>(dialog, "cxButton2")->click();
    });
    EXPECT_EQ(app::run(appDir()), 0);
    EXPECT_TRUE(modulesMade);
    EXPECT_EQ(forms::FRMANAFORM, nullptr);
    // The data modules lived until the end of the run.
    EXPECT_EQ(data::Frm_DataModule_Firma, nullptr);
    EXPECT_EQ(data::Frm_DataModule, nullptr);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(StartupTest, SignedInProgramRunsUntilTheMainWindowCloses) {
    bool mainWindowAlone = false;
    onSignInDialog([&](forms::TFrm_Giris* dialog) {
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
            mainWindowAlone = shown == QWidgetList{forms::FRMANAFORM};
            // Work on the list that nothing has committed yet.
            data::Frm_DataModule->Tbl_Genel.setSql(
                {QStringLiteral("INSERT INTO BELVOR (ID, KODU) VALUES (GEN_ID(GEN_BELVOR_ID, 1), 'K1')")});
            data::Frm_DataModule->Tbl_Genel.execute();
            forms::FRMANAFORM->close();
        });
    });
    EXPECT_EQ(app::run(appDir()), 0);
    EXPECT_TRUE(mainWindowAlone);
    EXPECT_EQ(forms::FRMANAFORM, nullptr);
    EXPECT_TRUE(boxes.asked().empty());
    // Ending the program committed the open work.
    EXPECT_EQ(scalar(companyA, QStringLiteral("SELECT COUNT(*) FROM BELVOR")).toInt(), 1);
}

// The program's end makes the day's backups once, whichever program ends first.
class DailyBackupTest : public StartupTest {
protected:
    void TearDown() override {
        forms::clock() = previousClock;
        StartupTest::TearDown();
    }
    int runSignedIn(const QDateTime& now) {
        forms::clock() = [now] { return now; };
        onSignInDialog([](forms::TFrm_Giris* dialog) {
            QTest::keyClicks(child<QWidget>(dialog, "cxComboBox1"), QStringLiteral("A"));
            QTest::keyClicks(child<QWidget>(dialog, "cxTextEdit1"), QStringLiteral("ali"));
            QTest::keyClicks(child<QWidget>(dialog, "cxTextEdit2"), kAliPassword);
            child<QPushButton>(dialog, "cxButton1")->click();
            QTimer::singleShot(0, [] { forms::FRMANAFORM->close(); });
        });
        return app::run(appDir());
    }
    qsizetype dailies(const QString& code) const {
        qsizetype n = 0;
        for (const data::BackupFile& b : data::backupsOf(folderPath() + QStringLiteral("/Yedek"), code))
            n += b.kind == data::BackupKind::Daily;
        return n;
    }
    std::function<QDateTime()> previousClock = forms::clock();
};

TEST_F(DailyBackupTest, TheFirstProgramToEndEachDayBacksUpTheCompanyAndTheCatalogue) {
    const struct {
        QDateTime now;
        qsizetype made;
    } ends[] = {{QDateTime({2026, 5, 4}, {9, 0}), 1},
                {QDateTime({2026, 5, 4}, {17, 30}), 1},
                {QDateTime({2026, 5, 5}, {8, 45}), 2}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.now.toString().toStdString());
        EXPECT_EQ(runSignedIn(end.now), 0);
        EXPECT_TRUE(boxes.asked().empty()) << boxes.asked().front().text.toStdString();
        EXPECT_EQ(dailies(QStringLiteral("A")), end.made);
        EXPECT_EQ(dailies(data::catalogueBackupCode()), end.made);
    }
}

TEST_F(DailyBackupTest, ACancelledSignInMakesNoBackup) {
    onSignInDialog([](forms::TFrm_Giris* dialog) { child<QPushButton>(dialog, "cxButton2")->click(); });
    EXPECT_EQ(app::run(appDir()), 0);
    EXPECT_FALSE(QDir(folderPath() + QStringLiteral("/Yedek")).exists());
}

} // namespace
