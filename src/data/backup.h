#pragma once

#include "core/settings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace data {

// Told the bytes moved so far; returns false to stop ("İptal").
using BackupProgress = std::function<bool(qint64 bytes)>;

// Why a backup was made; the name tells them apart, and only the daily ones are ever removed.
enum class BackupKind { Manual, Daily, BeforeUpgrade };

// The backup folder: "Yedek Yol" of section "YEDEK" in Db_Ayar.ini, else
// "Yedek" in a local database folder; for a server's folder, which is not on
// this machine, "Yedek" in this user's program data.
QString backupFolder(const QString& appDir, const QString& databaseFolder);

// The name under which backups of the catalogue are kept in place of a company code.
QString catalogueBackupCode();

struct BackupFile {
    QString path;
    QDateTime made;
    qint64 size = 0;
    BackupKind kind = BackupKind::Manual;
};

// Backs the database (named as a connection would) up into `folder` as
// "<code>_<yyyy-MM-dd_HH-mm-ss>[_gunluk|_guncelleme].fbk". The file is written
// under a temporary name and takes its own only when complete. Returns its
// path; empty when `progress` stopped it. A failure leaves no file behind.
QString backupDatabase(const QString& database, const core::AdminCredentials& admin, const QString& folder,
                       const QString& code, const QDateTime& now, BackupKind kind,
                       const BackupProgress& progress = {});

// The backups of `code` in `folder`, newest first.
QList<BackupFile> backupsOf(const QString& folder, const QString& code);

// The day's automatic backup of `code`, unless one was made today; then only
// the newest `keep` daily backups of it stay. Returns the new file or empty.
QString dailyBackup(const QString& database, const core::AdminCredentials& admin, const QString& folder,
                    const QString& code, const QDateTime& now, int keep = 14);

// Makes the new database `target` (named as a connection would) from a
// backup and validates it. Returns false when `progress` stopped it; a
// failure or a stop leaves no database behind.
bool restoreBackup(const QString& backupFile, const QString& target, const core::AdminCredentials& admin,
                   const BackupProgress& progress = {});

} // namespace data
