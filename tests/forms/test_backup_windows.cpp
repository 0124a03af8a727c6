// "Tanımlar" → "Yedekle" and "Yedekten Geri Yükle" over the test's company A.
#include "fixture.h"
#include "openwindow.h"

#include "companyfolder.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "data/datamodul.h"
#include "db/error.h"
#include "forms/mainwindow/anaform.h"
#include "platform/errors.h"

#include "data/backup.h"
#include "forms/admin/yedek.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>

namespace {

// Fixture for the backup and restore windows, on company A with one BELVOR row (ID 1) seeded. A
// restore can then be judged by counting rows: the backup holds 1, and the live database holds 0
// once a test deletes them.
class BackupWindowsTest : public WindowTest {
protected:
    // The base setup runs before the connection and the insert. The seeded row is what later
    // counts and the LIST(KODU) check expect to find in a backup.
    void SetUp() override {
        WindowTest::SetUp();
        connectCompanyA();
        exec(companyA,
             QStringLiteral("INSERT INTO BELVOR (ID, KODU, ADI_UNVANI) VALUES (1, 'M1', 'Ayşe Çiçek')"));
    }
    // Builds a fresh SignedInCompany from appDir and the company module on each call, so a test
    // that changes its copy's backupDir leaves the fixture untouched.
    forms::SignedInCompany company() { return forms::signedInCompany(appDir(), *modules.company); }
    QString backupDir() const { return folderPath() + QStringLiteral("/Yedek"); }
    // Hidden files are listed too, sorted by name. A hidden temporary file left by a backup would
    // therefore also break the expected totals of 2 or 0.
    QStringList filesInBackupDir() const {
        return QDir(backupDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Yields an empty QString when no box was asked, so the startsWith and contains checks fail
    // rather than reading past an empty vector.
    QString lastText() const { return boxes.asked().empty() ? QString() : boxes.asked().back().text; }
};

TEST_F(BackupWindowsTest, TheCompanyIsTheOneWhoseDatabaseIsOpen) {
    const forms::SignedInCompany signedIn = company();
    EXPECT_EQ(signedIn.code, QStringLiteral("A"));
    // The backup folder is the company folder's Yedek subfolder unless a settings file names
    // another.
    EXPECT_EQ(signedIn.backupDir, backupDir());
}

TEST_F(BackupWindowsTest, BackupMakesTheCompanysAndTheCataloguesFiles) {
    forms::BackupWindow window(company(), nullptr);
    window.show();
    // The click runs the whole backup before it returns. By then the success box has been asked
    // once, and the dialog has its result.
    window.startButton()->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Yedek alındı:"))) << lastText().toStdString();
    ASSERT_EQ(data::backupsOf(backupDir(), QStringLiteral("A")).size(), 1);
    // A backup writes two files: one under code A and one under the catalogue's backup code. They
    // must be the only files in the folder.
    EXPECT_EQ(data::backupsOf(backupDir(), data::catalogueBackupCode()).size(), 1);
    EXPECT_EQ(filesInBackupDir().size(), 2) << filesInBackupDir().join(u' ').toStdString();
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(BackupWindowsTest, CancelStopsTheBackupAndLeavesNoFile) {
    forms::BackupWindow window(company(), nullptr);
    window.show();
    // Heard at the first report of progress.
    QTimer::singleShot(0, window.cancelButton(), &QPushButton::click);
    // The start click blocks inside the backup. The queued cancel click is delivered from within
    // it, so the cancel message, not the success one, is the single box asked.
    window.startButton()->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(lastText(), QStringLiteral("Yedekleme iptal edildi."));
    // A cancelled backup must remove whatever partial file it had begun.
    EXPECT_TRUE(filesInBackupDir().isEmpty()) << filesInBackupDir().join(u' ').toStdString();
}

TEST_F(BackupWindowsTest, AFailedBackupIsShownAndLeavesNoFile) {
    forms::SignedInCompany signedIn = company();
    // The backup folder's place is taken by a file.
    signedIn.backupDir = dir.filePath(QStringLiteral("dosya"));
    QFile taken(signedIn.backupDir);
    // Opening for writing creates the empty file that occupies the folder's path.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    forms::BackupWindow window(std::move(signedIn), nullptr);
    window.show();
    window.startButton()->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_TRUE(lastText().contains(QStringLiteral("Yedek klasörü oluşturulamadı")))
        << lastText().toStdString();
    // A failed backup ends the dialog as Rejected, unlike the Accepted result of a successful one.
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(BackupWindowsTest, ARestoredBackupIsValidatedAndTakesEffectWhenTheUserSaysSo) {
    const QString made =
        data::backupDatabase(companyA, folder->credentials(), backupDir(), QStringLiteral("A"),
                             QDateTime({2026, 3, 4}, {9, 15, 30}), data::BackupKind::Manual);
    // After the backup, the live database is emptied. Counts of 1 versus 0 then tell which file a
    // query reads.
    exec(companyA, QStringLiteral("DELETE FROM BELVOR"));
    // The data path before any restore. The No case must leave the company on it.
    const QString before = folder->companyDataYol(QStringLiteral("A"));

    const struct {
        QMessageBox::StandardButton point;
        bool pointed;
    } cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointed);
        boxes.clear();
        bool left = false;
        // The leave callback stands for signing out of the company. It disconnects the company
        // database and flags that it ran, which must happen only after a Yes.
        forms::RestoreWindow window(
            company(),
            [&] {
                modules.company->Database.disconnect();
                left = true;
            },
            nullptr);
        window.show();
        ASSERT_EQ(window.list()->rowCount(), 1);
        // The row shows the backup's time as day.month.year hour:minute:second, and its size in
        // MB.
        EXPECT_EQ(window.list()->item(0, 0)->text(), QStringLiteral("04.03.2026 09:15:30"));
        EXPECT_TRUE(window.list()->item(0, 1)->text().endsWith(QStringLiteral(" MB")));
        // The answers are used in order: the first confirms the restore, and the second decides
        // whether the company switches to the restored file.
        boxes.setNextAnswer(QMessageBox::Yes);
        boxes.setNextAnswer(c.point);
        window.restoreButton()->click();
        // Box 0 is the confirmation and box 1 the validation message. The restored file's name is
        // taken as the second space-separated word of box 1.
        ASSERT_GE(boxes.asked().size(), 2u);
        EXPECT_TRUE(boxes.asked()[1].text.contains(QStringLiteral("doğrulandı")))
            << boxes.asked()[1].text.toStdString();
        // The new file holds the backup's rows; the old one is untouched, and
        // shut down once the company uses the new one.
        const QString restored = boxes.asked()[1].text.section(u' ', 1, 1);
        EXPECT_EQ(
            scalar(core::companyDatabasePath(folderPath(), restored), "SELECT COUNT(*) FROM BELVOR").toInt(),
            1);
        // The company's data path moves to the restored file only when the user says Yes.
        EXPECT_EQ(folder->companyDataYol(QStringLiteral("A")), c.pointed ? restored : before);
        EXPECT_EQ(left, c.pointed);
        // The window closes after a switch and stays open when the user declines it.
        EXPECT_EQ(window.isVisible(), !c.pointed);
        if (c.pointed) {
            // A switch adds a third box that names the new file and asks for a fresh sign-in.
            ASSERT_EQ(boxes.asked().size(), 3u);
            EXPECT_EQ(boxes.asked()[2].text,
                      QStringLiteral("A şirketi artık %1 dosyasını kullanıyor. Yeniden giriş yapınız.")
                          .arg(restored));
            // Once the company uses the restored file, the old database refuses the query with a
            // db::Error.
            EXPECT_THROW(scalar(companyA, "SELECT COUNT(*) FROM BELVOR"), db::Error);
        } else {
            // Declining leaves the live database as it was, still holding 0 rows.
            EXPECT_EQ(scalar(companyA, "SELECT COUNT(*) FROM BELVOR").toInt(), 0);
        }
    }
    // Both restores copied from the backup file and left it in place.
    EXPECT_TRUE(QFile::exists(made));
}

// Two clerks on company A through a server; one of them restores a backup and
// switches the company to it.
class ServerRestoreTest : public BackupWindowsTest {
protected:
    // The shared server is set before the base setup, which already connects to company A and
    // seeds its row.
    void SetUp() override {
        server = &FirebirdServer::shared();
        BackupWindowsTest::SetUp();
    }
};

TEST_F(ServerRestoreTest, TheSwitchSignsOutAndNoClerkWritesToTheOldDatabaseAgain) {
    // A server's backups would go to this user's own folder: the test names one.
    core::writeProfileString(core::databaseSettingsFile(core::locateSettings(appDir())),
                             QStringLiteral("YEDEK"), QStringLiteral("Yedek Yol"), backupDir());
    ASSERT_EQ(company().backupDir, backupDir());
    data::backupDatabase(address(companyA), folder->credentials(), backupDir(), QStringLiteral("A"),
                         QDateTime({2026, 3, 4}, {9, 15, 30}), data::BackupKind::Manual);
    // Row 2 is added after the backup, so it exists only in the old database.
    exec(address(companyA), QStringLiteral("INSERT INTO BELVOR (ID, KODU) VALUES (2, 'SONRA')"));
    // A second data module acts as the other clerk, with its own connection that sees both rows.
    data::TFrm_DataModule other;
    connectAsAdmin(other.Database, address(companyA));
    ASSERT_EQ(readScalar(other.Database, QStringLiteral("SELECT COUNT(*) FROM BELVOR")), 2);

    forms::ShowMainWindow(appDir(), modules);
    QPointer<forms::TFRMANAFORM> window = openWindow<forms::TFRMANAFORM>();
    ASSERT_NE(window, nullptr);
    QSignalSpy signedOut(window, &forms::TFRMANAFORM::signedOut);
    boxes.setNextAnswer(QMessageBox::Yes);
    boxes.setNextAnswer(QMessageBox::Yes);
    // Queued before the trigger, this runs once the restore dialog's modal loop is spinning, where
    // the dialog is the active modal widget. If the dialog is still open after the click, the test
    // rejects it so the trigger can return.
    QTimer::singleShot(0, [this] {
        auto* restore = qobject_cast<forms::RestoreWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(restore, nullptr);
        restore->restoreButton()->click();
        if (restore->isVisible()) {
            ADD_FAILURE() << "still open after: " << lastText().toStdString();
            restore->reject();
        }
    });
    // Blocks until the restore dialog closes.
    window->findChild<QAction*>(QStringLiteral("dxBarButtonGeriYukle"))->trigger();
    // Flushes deferred deletes, so the main window that was scheduled for deletion at sign-out is
    // destroyed and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Three boxes are expected: the confirmation, the validation message with the file name, and
    // the switch notice.
    ASSERT_EQ(boxes.asked().size(), 3u);
    const QString restored = boxes.asked()[1].text.section(u' ', 1, 1);
    EXPECT_EQ(folder->companyDataYol(QStringLiteral("A")), restored);
    // The clerk who switched is back at the sign-in, his connection let go.
    EXPECT_EQ(signedOut.count(), 1);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(modules.company->Database.connected());
    // The other clerk's next step is refused with the reason, and nobody gets in again.
    try {
        other.Database.executeImmediate(QStringLiteral("INSERT INTO BELVOR (ID, KODU) VALUES (3, 'KAYIP')"));
        ADD_FAILURE() << "the old database took a write";
    } catch (const db::Error& e) {
        EXPECT_TRUE(platform::errorText(e).contains(QStringLiteral("yeniden giriş")))
            << platform::errorText(e).toStdString();
    }
    // New connections to the old database's address are refused as well.
    EXPECT_THROW(scalar(address(companyA), "SELECT COUNT(*) FROM BELVOR"), db::Error);
    // The company's file now is the backup's: the row added after it is not there.
    EXPECT_EQ(
        scalar(address(core::companyDatabasePath(folderPath(), restored)), "SELECT LIST(KODU) FROM BELVOR"),
        QStringLiteral("M1"));
}

TEST_F(BackupWindowsTest, NoBackupsLeaveNothingToRestore) {
    forms::RestoreWindow window(
        company(), [] {}, nullptr);
    window.show();
    // With no backups in the folder the list is empty, and the restore button is disabled.
    EXPECT_EQ(window.list()->rowCount(), 0);
    EXPECT_FALSE(window.restoreButton()->isEnabled());
}

} // namespace
