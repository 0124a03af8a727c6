#pragma once

#include "data/backup.h"
#include "data/dbfolder.h"

#include <QStringList>

#include <utility>

namespace data {

// Backs up the catalogue and the companies `codes` of a database folder into
// `backupDir`; returns the files made, empty when `progress` stopped it.
QStringList backupCompanies(const DatabaseFolder& folder, const QStringList& codes, const QString& backupDir,
                            const QDateTime& now, const BackupProgress& progress = {});

// Restores a backup as a new company database beside the others, never over
// one, validated; returns its name for DATA_YOL, empty when `progress` stopped it.
QString restoreAsNewDatabase(const DatabaseFolder& folder, const QString& backupFile, const QDateTime& now,
                             const BackupProgress& progress = {});

// Points the company `code` at its database `name`. The database it used
// is shut down first, so that no program writes there any more: every
// connection to it is cut, and its next step tells the clerk to sign in
// again. The old file stays, shut down.
void switchCompanyDatabase(DatabaseFolder& folder, const QString& code, const QString& name);

// restoreAsNewDatabase, then the company `code` switched to the new database.
// Returns the old and the new DATA_YOL; the old file stays.
std::pair<QString, QString> restoreCompany(DatabaseFolder& folder, const QString& code,
                                           const QString& backupFile, const QDateTime& now);

// Brings the catalogue, the template and every company of the folder to this
// program's schema, each backed up first; one line of report for each.
QStringList upgradeFolder(DatabaseFolder& folder, const QString& backupDir);

} // namespace data
