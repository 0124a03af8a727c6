// Signing in to a company whose database another version of the program made.
#include "openwindow.h"
#include "signin.h"

#include "companyfolder.h"
#include "data/backup.h"
#include "data/datamodul.h"
#include "data/schema.h"
#include "data/upgrade.h"
#include "forms/mainwindow/anaform.h"

#include <QFile>

namespace {

// Signs in to company A as ali after its database file has been given a schema version other than
// the current one, then checks the version, the data and the backups.
class SignInUpgradeTest : public SignInTest {
protected:
    // Company A's file replaced by one of the first schema holding one receivable.
    void makeCompanyAOld() {
        // The first-schema file is created at the same path, so the current file is deleted first
        // and the test stops if it cannot be.
        ASSERT_TRUE(QFile::remove(companyA));
        data::createDatabase(companyA, kTestAdmin.user, kTestAdmin.password, data::firstCompanySchema(),
                             false);
        // This row is read back after sign-in to show that the upgrade keeps existing data.
        exec(companyA, QStringLiteral("INSERT INTO BELVOR (ID, KODU) VALUES (7, 'M7')"));
    }
    void signInToA() {
        show();
        fill(QStringLiteral("A"), QStringLiteral("ali"), kAliPassword);
        okButton()->click();
    }
    // Opens its own admin connection, so the version can be read whether or not the signed-in
    // module is still connected.
    int versionOf(const QString& file) {
        db::Database database;
        connectAsAdmin(database, file);
        return data::schemaVersion(database);
    }
    QString backupFolder() const { return data::backupFolder(appDir(), folderPath()); }
};

TEST_F(SignInUpgradeTest, AnOldCompanyIsBackedUpUpgradedAndOpened) {
    makeCompanyAOld();
    signInToA();
    // gtest streams the message only when the check fails, so indexing the first box happens only
    // when the list is not empty.
    EXPECT_TRUE(boxes.asked().empty()) << boxes.asked()[0].text.toStdString();
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    // The stored schema version must now be the newest one the company upgrade steps reach.
    EXPECT_EQ(versionOf(companyA), data::latestVersion(data::companySteps()));
    // The row inserted before the upgrade must come through it unchanged.
    EXPECT_EQ(scalar(companyA, QStringLiteral("SELECT KODU FROM BELVOR WHERE ID = 7")), QStringLiteral("M7"));
    EXPECT_EQ(backupFolder(), folderPath() + QStringLiteral("/Yedek"));
    const auto backups = data::backupsOf(backupFolder(), QStringLiteral("A"));
    ASSERT_EQ(backups.size(), 1);
    // Exactly one backup of company A exists, and it was taken before the upgrade.
    EXPECT_EQ(backups[0].kind, data::BackupKind::BeforeUpgrade);
}

TEST_F(SignInUpgradeTest, ANewerCompanyIsRefusedAndTheDialogStaysOpen) {
    // Marks the file as made by a newer version of the program than this one.
    exec(companyA, QStringLiteral("UPDATE SEMA_SURUMU SET SURUM = 50"));
    signInToA();
    ASSERT_EQ(boxes.asked().size(), 1u);
    const QString text = boxes.asked()[0].text;
    // The refusal names both the file's version and the newest version the program knows.
    EXPECT_TRUE(text.contains(QStringLiteral("sürümü 50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("bildiği %1").arg(data::latestVersion(data::companySteps()))))
        << text.toStdString();
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    // After the refusal the company connection is closed, the dialog stays up, the file keeps
    // version 50 and no backup is made.
    EXPECT_FALSE(modules.company->Database.connected());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(versionOf(companyA), 50);
    EXPECT_TRUE(data::backupsOf(backupFolder(), QStringLiteral("A")).isEmpty());
}

} // namespace
