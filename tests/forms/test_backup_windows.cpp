// "Tanımlar" → "Yedekle" and "Yedekten Geri Yükle" over the test's company A.
#include "fixture.h"

#include "data/backup.h"
#include "forms/admin/yedek.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

class BackupWindowsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        connectCompanyA();
        exec(companyA,
             QStringLiteral("INSERT INTO BELVOR (ID, KODU, ADI_UNVANI) VALUES (1, 'M1', 'Ayşe Çiçek')"));
    }
    forms::SignedInCompany company() { return forms::signedInCompany(appDir(), *modules.company); }
    QString backupDir() const { return folderPath() + QStringLiteral("/Yedek"); }
    QStringList filesInBackupDir() const {
        return QDir(backupDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString lastText() const { return boxes.asked().empty() ? QString() : boxes.asked().back().text; }
};

TEST_F(BackupWindowsTest, TheCompanyIsTheOneWhoseDatabaseIsOpen) {
    const forms::SignedInCompany signedIn = company();
    EXPECT_EQ(signedIn.code, QStringLiteral("A"));
    EXPECT_EQ(signedIn.backupDir, backupDir());
}

TEST_F(BackupWindowsTest, BackupMakesTheCompanysAndTheCataloguesFiles) {
    forms::BackupWindow window(company(), nullptr);
    window.show();
    window.startButton()->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Yedek alındı:"))) << lastText().toStdString();
    ASSERT_EQ(data::backupsOf(backupDir(), QStringLiteral("A")).size(), 1);
    EXPECT_EQ(data::backupsOf(backupDir(), data::catalogueBackupCode()).size(), 1);
    EXPECT_EQ(filesInBackupDir().size(), 2) << filesInBackupDir().join(u' ').toStdString();
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(BackupWindowsTest, CancelStopsTheBackupAndLeavesNoFile) {
    forms::BackupWindow window(company(), nullptr);
    window.show();
    // Heard at the first report of progress.
    QTimer::singleShot(0, window.cancelButton(), &QPushButton::click);
    window.startButton()->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(lastText(), QStringLiteral("Yedekleme iptal edildi."));
    EXPECT_TRUE(filesInBackupDir().isEmpty()) << filesInBackupDir().join(u' ').toStdString();
}

TEST_F(BackupWindowsTest, AFailedBackupIsShownAndLeavesNoFile) {
    forms::SignedInCompany signedIn = company();
    // The backup folder's place is taken by a file.
    signedIn.backupDir = dir.filePath(QStringLiteral("dosya"));
    QFile taken(signedIn.backupDir);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    forms::BackupWindow window(std::move(signedIn), nullptr);
    window.show();
    window.startButton()->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_TRUE(lastText().contains(QStringLiteral("Yedek klasörü oluşturulamadı")))
        << lastText().toStdString();
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(BackupWindowsTest, ARestoredBackupIsValidatedAndTakesEffectWhenTheUserSaysSo) {
    const QString made =
        data::backupDatabase(companyA, folder->credentials(), backupDir(), QStringLiteral("A"),
                             QDateTime({2026, 3, 4}, {9, 15, 30}), data::BackupKind::Manual);
    exec(companyA, QStringLiteral("DELETE FROM BELVOR"));
    const QString before = folder->companyDataYol(QStringLiteral("A"));

    const struct {
        QMessageBox::StandardButton point;
        bool pointed;
    } cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointed);
        boxes.clear();
        forms::RestoreWindow window(company(), nullptr);
        window.show();
        ASSERT_EQ(window.list()->rowCount(), 1);
        EXPECT_EQ(window.list()->item(0, 0)->text(), QStringLiteral("04.03.2026 09:15:30"));
        EXPECT_TRUE(window.list()->item(0, 1)->text().endsWith(QStringLiteral(" MB")));
        boxes.setNextAnswer(QMessageBox::Yes);
        boxes.setNextAnswer(c.point);
        window.restoreButton()->click();
        ASSERT_GE(boxes.asked().size(), 2u);
        EXPECT_TRUE(boxes.asked()[1].text.contains(QStringLiteral("doğrulandı")))
            << boxes.asked()[1].text.toStdString();
        // The new file holds the backup's rows; the open database is untouched.
        const QString restored = boxes.asked()[1].text.section(u' ', 1, 1);
        EXPECT_EQ(
            scalar(core::companyDatabasePath(folderPath(), restored), "SELECT COUNT(*) FROM BELVOR").toInt(),
            1);
        EXPECT_EQ(scalar(companyA, "SELECT COUNT(*) FROM BELVOR").toInt(), 0);
        EXPECT_EQ(folder->companyDataYol(QStringLiteral("A")), c.pointed ? restored : before);
    }
    EXPECT_TRUE(QFile::exists(made));
    // Still the company signed in to, though its DATA_YOL names another file now.
    EXPECT_EQ(company().code, QStringLiteral("A"));
}

TEST_F(BackupWindowsTest, NoBackupsLeaveNothingToRestore) {
    forms::RestoreWindow window(company(), nullptr);
    window.show();
    EXPECT_EQ(window.list()->rowCount(), 0);
    EXPECT_FALSE(window.restoreButton()->isEnabled());
}

} // namespace
