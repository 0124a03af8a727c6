/*
 * Runs whole-folder backup, restore, database switch and schema upgrade on top of DatabaseFolder
 * and the single-database backup and upgrade calls. A backup set covers the catalogue first and
 * then each given company, and it is removed again if stopped. A restore always makes a new
 * database, and switchCompanyDatabase then shuts the old one down before the company is pointed at
 * the new one. An upgrade reports one line per database, comparing schema versions read before and
 * after.
 */
#include "data/folderbackup.h"

#include "data/schema.h"
#include "data/upgrade.h"
#include "db/database.h"
#include "db/service.h"

#include <QFile>

namespace data {

namespace {

// Reports one database's upgrade as a line.
QString upgradeOne(const QString& database, const core::AdminCredentials& admin,
                   const std::vector<SchemaStep>& steps, const QString& backupDir, const QString& code) {
    // Each database gets its own connection, closed before the report line is built.
    db::Database connection;
    connection.setDatabaseName(database);
    connection.setCredentials(admin.user, admin.password);
    connection.connect();
    // Equal versions before and after mean no step was applied, which gives the "no upgrade
    // needed" line.
    const int from = schemaVersion(connection);
    upgradeAtSignIn(connection, steps, admin, backupDir, code);
    const int to = schemaVersion(connection);
    connection.disconnect();
    return from == to ? QStringLiteral("%1: sürüm %2, yükseltme gerekmedi").arg(database).arg(to)
                      : QStringLiteral("%1: sürüm %2 -> %3").arg(database).arg(from).arg(to);
}

} // namespace

// The catalogue is backed up first, then the companies in the order of `codes`.
QStringList backupCompanies(const DatabaseFolder& folder, const QStringList& codes, const QString& backupDir,
                            const QDateTime& now, const BackupProgress& progress) {
    QList<std::pair<QString, QString>> work = {
        {core::catalogueDatabasePath(folder.folder()), catalogueBackupCode()}};
    for (const QString& code : codes)
        work.append({folder.companyDatabase(code), code});
    QStringList made;
    for (const auto& [database, code] : work) {
        const QString file = backupDatabase(database, folder.credentials(), backupDir, code, now,
                                            BackupKind::Manual, progress);
        // backupDatabase returns an empty name when progress stopped it; only this run's files are
        // removed.
        if (file.isEmpty()) {
            // A stopped set is no set: the files of this run go with it.
            for (const QString& done : made)
                QFile::remove(done);
            return {};
        }
        made << file;
    }
    return made;
}

QString restoreAsNewDatabase(const DatabaseFolder& folder, const QString& backupFile, const QDateTime& now,
                             const BackupProgress& progress) {
    // A remote folder names the database from the time alone. A local folder goes through
    // newCompanyDatabaseName, which adds a counter when the file exists.
    const QString name = core::isRemoteFolder(folder.folder()) ? now.toString(QStringLiteral("yyyy_HH_mm_ss"))
                                                               : newCompanyDatabaseName(folder.folder(), now);
    const QString target = core::companyDatabasePath(folder.folder(), name);
    // An empty name means restoreBackup reported failure or a stop.
    return restoreBackup(backupFile, target, folder.credentials(), progress) ? name : QString();
}

std::pair<QString, QString> restoreCompany(DatabaseFolder& folder, const QString& code,
                                           const QString& backupFile, const QDateTime& now) {
    // Read before the switch, so the caller gets the DATA_YOL the company had.
    const QString before = folder.companyDataYol(code);
    const QString name = restoreAsNewDatabase(folder, backupFile, now);
    switchCompanyDatabase(folder, code, name);
    return {before, name};
}

void switchCompanyDatabase(DatabaseFolder& folder, const QString& code, const QString& name) {
    // Shut down before the pointer moves: from the moment the company names the
    // new file, nothing can still be written to the old one.
    const core::AdminCredentials& admin = folder.credentials();
    // The service is bound to the file the company names now, before setCompanyDataYol changes it.
    db::Service old(folder.companyDatabase(code), admin.user, admin.password);
    old.shutDown();
    try {
        folder.setCompanyDataYol(code, name);
    } catch (...) {
        // If the pointer could not move, the old database is brought back online so the company
        // still has a working one, and the error passes on.
        old.bringOnline();
        throw;
    }
}

QStringList upgradeFolder(DatabaseFolder& folder, const QString& backupDir) {
    const core::AdminCredentials& admin = folder.credentials();
    QStringList report = {upgradeOne(core::catalogueDatabasePath(folder.folder()), admin, catalogueSteps(),
                                     backupDir, catalogueBackupCode())};
    // The template is upgraded only for a local folder.
    if (!core::isRemoteFolder(folder.folder()))
        report << upgradeOne(core::templateDatabasePath(folder.folder()), admin, companySteps(), backupDir,
                             QStringLiteral("Bos_Data"));
    for (const QString& code : folder.companyCodes())
        report << upgradeOne(folder.companyDatabase(code), admin, companySteps(), backupDir, code);
    return report;
}

} // namespace data
