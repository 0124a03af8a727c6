// Backups through Firebird's services, read back by gbak and by our restore.
#include "fixture.h"

#include "data/backup.h"
#include "db/dataset.h"
#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {

using Rows = std::map<int, QString>;

// Every row of a table by key, all its columns as one text but the change
// stamp: the number of the transaction that last wrote the row, which a
// backup taken among a clerk's updates holds from one of them in between.
Rows rowsOf(const QString& file, const QString& table) {
    db::Database database;
    connectAsAdmin(database, file);
    db::Transaction tra(database);
    Rows rows;
    {
        db::DataSet ds(tra);
        ds.setSelectSql({QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table)});
        ds.open();
        ds.fetchAll();
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList values;
            for (int c = 0; c < int(ds.columns().size()); ++c)
                if (ds.columns()[static_cast<size_t>(c)].name != QLatin1String("DEGISIM"))
                    values << ds.valueAt(r, c).toString();
            rows[ds.valueAt(r, 0).toInt()] = values.join(u'|');
        }
    }
    tra.commit();
    return rows;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

int gbak(const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/usr/bin/gbak"), QStringList{QStringLiteral("-user"), kAdmin.user,
                                                               QStringLiteral("-password"), kAdmin.password} +
                                                       args);
    if (!process.waitForFinished(120000))
        return -1;
    if (process.exitCode() != 0)
        ADD_FAILURE() << process.readAll().toStdString();
    return process.exitCode();
}

// Over the company's file directly and through the test's Firebird server.
class BackupTest : public CompanyTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam())
            server = &FirebirdServer::shared();
        CompanyTest::SetUp();
        file = folder->companyDatabase(QStringLiteral("A"));
        // Run as it is: the statement's ":I" are the block's variables, not parameters.
        company.Database.executeImmediate(
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN"
                           " I = I + 1; INSERT INTO BELVOR (ID, KODU, ADI_UNVANI, TUTAR, VADE, NOTLAR)"
                           " VALUES (GEN_ID(GEN_BELVOR_ID, 1), 'M' || :I, 'Müşteri Şükrü ' || :I, :I * 1.25,"
                           " DATEADD(:I DAY TO DATE '2024-01-01'), 'Not ' || :I); END END"));
        for (int id : {1, 2, 3}) {
            addNote(id, QDateTime(QDate(2024, 3, id), QTime(10, 0)), QStringLiteral("Görüşüldü"));
            addPromise(id, QDate(2024, 4, id), 10.5 * id);
        }
    }
    QString backup(const data::BackupProgress& progress = {}) {
        return data::backupDatabase(address(file), kAdmin, backupDir, QStringLiteral("A"),
                                    QDateTime(QDate(2024, 9, 5), QTime(18, 30)), data::BackupKind::Manual,
                                    progress);
    }

    QString file;
    QString backupDir = dir.filePath(QStringLiteral("Yedek"));
};

TEST_P(BackupTest, ABackupMadeWhileAnotherClerkWritesHoldsEveryCommittedRowUnchanged) {
    const Rows before = rowsOf(file, QStringLiteral("BELVOR"));
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::thread clerk([&] {
        db::Database other;
        connectAsAdmin(other, address(file));
        while (!stop) {
            execute(other,
                    QStringLiteral("INSERT INTO BELVOR (ID, KODU) VALUES (GEN_ID(GEN_BELVOR_ID, 1), 'Y')"));
            execute(other, QStringLiteral("UPDATE BELVOR SET GRUP = 'yeni' WHERE ID = 1"));
            ++written;
        }
    });
    // The clerk's writes fall inside the backup, however the machine is loaded:
    // the first report of progress waits for one more.
    int duringBackup = 0;
    const QString made = backup([&](qint64) {
        const int seen = written;
        for (int waited = 0; duringBackup == 0 && written == seen && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        duringBackup += written - seen;
        return true;
    });
    stop = true;
    clerk.join();
    EXPECT_GT(duringBackup, 0);
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(QFileInfo(made).fileName(), QStringLiteral("A_2024-09-05_18-30-00.fbk"));
    EXPECT_EQ(entries(backupDir), QStringList{QFileInfo(made).fileName()});

    const QString restored = dir.filePath(QStringLiteral("GERI.FDB"));
    ASSERT_EQ(gbak({QStringLiteral("-c"), made, restored}), 0);
    const Rows back = rowsOf(restored, QStringLiteral("BELVOR"));
    const Rows after = rowsOf(file, QStringLiteral("BELVOR"));
    // The backup is one moment of the database: every row of before, none
    // changed but the clerk's, each as the source held it before or after.
    for (const auto& [id, row] : before) {
        ASSERT_EQ(back.count(id), 1u) << id;
        if (id != 1) {
            EXPECT_EQ(back.at(id), row) << id;
        }
    }
    for (const auto& [id, row] : back) {
        ASSERT_EQ(after.count(id), 1u) << id;
        EXPECT_TRUE(row == after.at(id) || (before.count(id) && row == before.at(id))) << id;
    }
    for (const QString& table : {QStringLiteral("HATIRLATMA"), QStringLiteral("ODEME_SOZU")})
        EXPECT_EQ(rowsOf(restored, table), rowsOf(file, table)) << table.toStdString();
}

TEST_P(BackupTest, OurRestoreMakesAValidatedCopyBesideTheOthersAndNeverOverwrites) {
    const QString made = backup();
    const QString target = QDir(folderPath()).filePath(QStringLiteral("GERI.FDB"));
    ASSERT_TRUE(data::restoreBackup(made, address(target), kAdmin));
    for (const QString& table :
         {QStringLiteral("BELVOR"), QStringLiteral("HATIRLATMA"), QStringLiteral("ODEME_SOZU")})
        EXPECT_EQ(rowsOf(target, table), rowsOf(file, table)) << table.toStdString();
    // A second restore to the same name is refused and leaves the first one as it was.
    executeCommitted(address(target), QStringLiteral("DELETE FROM BELVOR WHERE ID > 10"));
    const Rows restored = rowsOf(target, QStringLiteral("BELVOR"));
    EXPECT_ANY_THROW(data::restoreBackup(made, address(target), kAdmin));
    EXPECT_EQ(rowsOf(target, QStringLiteral("BELVOR")), restored);
}

TEST_P(BackupTest, ACancelledBackupOrRestoreLeavesNoFile) {
    int calls = 0;
    EXPECT_TRUE(backup([&](qint64) { return ++calls < 2; }).isEmpty());
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(entries(backupDir).isEmpty()) << entries(backupDir).join(u' ').toStdString();

    const QString made = backup();
    const QString target = QDir(folderPath()).filePath(QStringLiteral("GERI.FDB"));
    EXPECT_FALSE(data::restoreBackup(made, address(target), kAdmin, [](qint64 bytes) { return bytes < 1; }));
    EXPECT_FALSE(QFileInfo::exists(target));
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "Server" : "Embedded"; });

// A local company's backup is written by the engine in this process itself.
using LocalBackupTest = BackupTest;

TEST_P(LocalBackupTest, ACancelEndsTheEnginesWorkAndLeavesNoFile) {
    const QString attachments =
        QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
    const int before = scalar(attachments).toInt();
    // At once, when the engine may not have connected yet, and once it has written.
    qint64 seen = 0;
    const data::BackupProgress cancels[] = {[](qint64) { return false; },
                                            [&](qint64 bytes) {
                                                seen = bytes;
                                                return bytes == 0;
                                            }};
    for (const data::BackupProgress& progress : cancels) {
        EXPECT_TRUE(backup(progress).isEmpty());
        // No connection of the engine's backup is left reading the database.
        EXPECT_EQ(scalar(attachments).toInt(), before);
        EXPECT_TRUE(entries(backupDir).isEmpty()) << entries(backupDir).join(u' ').toStdString();
    }
    EXPECT_GT(seen, 0);

    // The next backup is whole.
    const QString made = backup();
    const QString restored = dir.filePath(QStringLiteral("GERI.FDB"));
    ASSERT_EQ(gbak({QStringLiteral("-c"), made, restored}), 0);
    EXPECT_EQ(rowsOf(restored, QStringLiteral("BELVOR")), rowsOf(file, QStringLiteral("BELVOR")));
}

INSTANTIATE_TEST_SUITE_P(Embedded, LocalBackupTest, ::testing::Values(false));

class DailyBackupTest : public CompanyTest {
protected:
    void touch(const QString& name) {
        QFile f(QDir(backupDir).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString daily(const QDateTime& now) {
        return data::dailyBackup(folder->companyDatabase(QStringLiteral("A")), kAdmin, backupDir,
                                 QStringLiteral("A"), now);
    }
    QString backupDir = dir.filePath(QStringLiteral("Yedek"));
};

TEST_F(DailyBackupTest, OneADayKeepingTheNewestFourteenAndNoForeignFileTouched) {
    ASSERT_TRUE(QDir().mkpath(backupDir));
    QStringList oldDaily;
    for (int day = 1; day <= 20; ++day)
        oldDaily << QStringLiteral("A_2024-08-%1_17-00-00_gunluk.fbk").arg(day, 2, 10, QChar(u'0'));
    for (const QString& name : oldDaily)
        touch(name);
    const QStringList foreign = {QStringLiteral("A_2024-08-01_09-00-00.fbk"),            // made by hand
                                 QStringLiteral("A_2024-08-02_09-00-00_guncelleme.fbk"), // before an upgrade
                                 QStringLiteral("B_2024-08-01_17-00-00_gunluk.fbk"),     // another company
                                 QStringLiteral("A_eski_gunluk.fbk"), QStringLiteral("notlar.txt")};
    for (const QString& name : foreign)
        touch(name);

    const QDateTime evening(QDate(2024, 9, 5), QTime(17, 45, 10));
    const QString made = daily(evening);
    EXPECT_EQ(QFileInfo(made).fileName(), QStringLiteral("A_2024-09-05_17-45-10_gunluk.fbk"));
    EXPECT_GT(QFileInfo(made).size(), 1);
    // The same day again: nothing new.
    EXPECT_TRUE(daily(evening.addSecs(3600)).isEmpty());

    QStringList expected = foreign + oldDaily.mid(7) + QStringList{QFileInfo(made).fileName()};
    expected.sort();
    EXPECT_EQ(entries(backupDir), expected);

    // The next day makes the next one, and the oldest daily one goes.
    EXPECT_FALSE(daily(evening.addDays(1)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(backupDir).filePath(oldDaily[7])));
    EXPECT_EQ(entries(backupDir).size(), expected.size());
}

} // namespace
