/*
 * Reads and raises a database's schema version, which is kept in row ID 1 of SEMA_SURUMU.
 * upgradeSchema first reads the version in a short transaction, refuses a newer database, runs
 * beforeUpgrade and makes the version table if it is missing. It then loops: it locks the version
 * row and, in that one transaction, runs every step above the locked version together with the
 * version update. Lock conflicts are retried for up to ten minutes. upgradeAtSignIn adds the
 * backup and turns a failed step's database error into a message naming that backup.
 */
#include "data/upgrade.h"

#include "data/backup.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/transaction.h"

#include <QDeadlineTimer>
#include <QThread>

#include <optional>

namespace data {

namespace {

// Another program upgrading holds the version row for as long as its steps take.
constexpr int kWaitForOtherMs = 10 * 60 * 1000;

// Looks in the system table of relations, so a database without SEMA_SURUMU is read without error.
bool hasVersionTable(db::Transaction& tra) {
    db::DataSet ds(tra);
    ds.setSelectSql({QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SEMA_SURUMU'")});
    ds.open();
    return !ds.isEmpty();
}

int readVersion(db::Transaction& tra) {
    if (!hasVersionTable(tra))
        return 1;
    db::DataSet ds(tra);
    ds.setSelectSql({QStringLiteral("SELECT SURUM FROM SEMA_SURUMU WHERE ID = 1")});
    ds.open();
    // A table with no row ID 1 also counts as the first schema.
    return ds.isEmpty() ? 1 : ds.valueAt(0, 0).toInt();
}

// The recorded version, its row locked: a second program waits here for the first one's steps.
std::optional<int> lockVersion(db::Transaction& tra) {
    db::DataSet ds(tra);
    // WITH LOCK holds the row until commit or rollback, so a second program's same select
    // conflicts or waits instead of running the steps twice.
    ds.setSelectSql({QStringLiteral("SELECT SURUM FROM SEMA_SURUMU WHERE ID = 1 WITH LOCK")});
    ds.open();
    // No row yet: the loop rolls back, pauses and tries again until the deadline.
    if (ds.isEmpty())
        return std::nullopt;
    return ds.valueAt(0, 0).toInt();
}

void refuseNewer(db::Database& database, int found, int latest) {
    if (found > latest)
        throw SchemaTooNew(QStringLiteral("%1 veri tabanı bu programdan daha yeni bir sürümle hazırlanmış "
                                          "(veri tabanı şema sürümü %2, programın bildiği %3). Programın "
                                          "yeni sürümünü kurunuz; veri tabanına hiçbir şey yazılmadı.")
                               .arg(database.databaseName())
                               .arg(found)
                               .arg(latest));
}

// Makes the version table with the first version when missing. Two programs
// may race here; the one that loses finds the table or the row made.
void ensureVersionTable(db::Database& database) {
    const QStringList make = versionTable(1);
    for (const QString& statement : make) {
        try {
            database.executeImmediate(statement);
        } catch (const db::Error&) {
            db::Transaction tra(database);
            const bool made = hasVersionTable(tra) && readVersion(tra) >= 1;
            tra.commit();
            // A failed earlier statement is passed over; only when the last statement fails and no
            // version row is found is the error rethrown.
            if (!made && statement == make.back())
                throw;
        }
    }
}

void run(db::Transaction& tra, const QString& statement) {
    tra.executeImmediate(statement);
}

} // namespace

SchemaTooNew::SchemaTooNew(const QString& message) : std::runtime_error(message.toStdString()) {}

int schemaVersion(db::Database& database) {
    db::Transaction tra(database);
    const int version = readVersion(tra);
    tra.commit();
    return version;
}

int upgradeSchema(db::Database& database, const std::vector<SchemaStep>& steps,
                  const std::function<void(int from)>& beforeUpgrade) {
    const int latest = latestVersion(steps);
    // Read before any lock, as a quick check; it is what the function returns.
    const int found = schemaVersion(database);
    refuseNewer(database, found, latest);
    if (found == latest)
        return found;
    if (beforeUpgrade)
        beforeUpgrade(found);
    ensureVersionTable(database);

    const QDeadlineTimer deadline(kWaitForOtherMs);
    for (;;) {
        db::Transaction tra(database);
        try {
            if (const std::optional<int> now = lockVersion(tra)) {
                // Checked again under the lock, since another program may have upgraded past this
                // one meanwhile.
                refuseNewer(database, *now, latest);
                // Only steps above the locked version run: with 3 locked and 7 latest, steps 4 to
                // 7 run. If another program already finished, none run and only the version is
                // rewritten.
                for (const SchemaStep& step : steps)
                    if (step.version > *now)
                        for (const QString& statement : step.statements)
                            run(tra, statement);
                run(tra, QStringLiteral("UPDATE SEMA_SURUMU SET SURUM = %1 WHERE ID = 1").arg(latest));
                tra.commit();
                return found;
            }
            tra.rollback();
        } catch (const db::Error& e) {
            tra.rollback();
            // Only lock conflicts are retried; any other error, or the deadline passing, ends the
            // attempt with the rollback done.
            if (!e.isConflict() || deadline.hasExpired())
                throw;
        }
        if (deadline.hasExpired())
            throw std::runtime_error(QStringLiteral("%1 veri tabanının şema sürümü okunamadı.")
                                         .arg(database.databaseName())
                                         .toStdString());
        // A short pause between attempts keeps the loop from flooding the server while the other
        // program holds the row.
        QThread::msleep(100);
    }
}

void upgradeAtSignIn(db::Database& database, const std::vector<SchemaStep>& steps,
                     const core::AdminCredentials& admin, const QString& backupFolder, const QString& code) {
    QString backup;
    int from = 0;
    try {
        // Runs only when an upgrade is needed, recording the version found and the backup's path
        // for the message below.
        upgradeSchema(database, steps, [&](int found) {
            from = found;
            backup = backupDatabase(database.databaseName(), admin, backupFolder, code,
                                    QDateTime::currentDateTime(), BackupKind::BeforeUpgrade);
        });
    } catch (const db::Error& e) {
        // Only db::Error is caught, so SchemaTooNew passes through unchanged; with no backup made
        // yet, the error is rethrown as it is.
        if (backup.isEmpty())
            throw;
        throw std::runtime_error(
            QStringLiteral(
                "%1 veri tabanı şema sürümü %2 iken %3 "
                "sürümüne yükseltilemedi; veri tabanı eski sürümünde kaldı. Yükseltme öncesi yedek: %4\n%5")
                .arg(database.databaseName())
                .arg(from)
                .arg(latestVersion(steps))
                .arg(backup, e.text())
                .toStdString());
    }
}

} // namespace data
