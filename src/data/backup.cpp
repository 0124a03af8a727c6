/*
 * Makes, lists and restores database backup files named after a company code and a time stamp.
 * backupDatabase writes through the database service into a hidden ".yarim" file and renames it to
 * its final name only after the write ended without an error. backupsOf finds backups by their
 * name pattern, newest first. dailyBackup uses it to make one daily backup a day and remove older
 * daily ones. restoreBackup refuses a target that exists and removes what a failed restore left. A
 * folder on a database server is told apart by isRemoteFolder, since its files cannot be seen from
 * here.
 */
#include "data/backup.h"

#include "core/inifile.h"
#include "core/systemerrors.h"
#include "db/database.h"
#include "db/error.h"
#include "db/service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>

namespace data {

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
const QString kDaily = QStringLiteral("_gunluk");
const QString kBeforeUpgrade = QStringLiteral("_guncelleme");

[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

// A company code as part of a file name: what a file name cannot hold becomes "_".
QString fileCode(const QString& code) {
    // Letters are kept, including Turkish ones: "AB/12 Ş" becomes "AB_12_Ş".
    QString safe = code;
    for (QChar& c : safe)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'.')
            c = u'_';
    return safe;
}

QString suffix(BackupKind kind) {
    switch (kind) {
    case BackupKind::Daily:
        return kDaily;
    case BackupKind::BeforeUpgrade:
        return kBeforeUpgrade;
    case BackupKind::Manual:
        break;
    }
    return {};
}

QRegularExpression namePattern(const QString& code) {
    // Group 1 captures the stamp, and group 2 captures the kind's suffix. An optional "_n" counter
    // between them is matched but not captured.
    return QRegularExpression(
        QStringLiteral("^%1_(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)(?:_\\d+)?(%2|%3)?\\.fbk$")
            .arg(QRegularExpression::escape(fileCode(code)), kDaily, kBeforeUpgrade));
}

// A name no file has yet: a second backup in the same second gets a counter.
QString freeName(const QDir& dir, const QString& code, const QDateTime& now, BackupKind kind) {
    const QString base = QStringLiteral("%1_%2").arg(fileCode(code), now.toString(kStampFormat));
    QString name = base + suffix(kind) + QStringLiteral(".fbk");
    // The counter starts at 2 and goes before the kind's suffix: a second daily backup in the same
    // second gets "<code>_<stamp>_2_gunluk.fbk".
    for (int n = 2; dir.exists(name); ++n)
        name = QStringLiteral("%1_%2%3.fbk").arg(base).arg(n).arg(suffix(kind));
    return name;
}

// Opens `target`; false when it cannot be opened.
bool opened(db::Database& database, const QString& target, const core::AdminCredentials& admin) {
    // Changes the given database's name and credentials. Any engine error while connecting counts
    // as "cannot be opened".
    database.setDatabaseName(target);
    database.setCredentials(admin.user, admin.password);
    try {
        database.connect();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// A server's files are not seen from here: a database there exists when it can be opened.
bool databaseExists(const QString& target, const core::AdminCredentials& admin) {
    db::Database database;
    return core::isRemoteFolder(target) ? opened(database, target, admin) : QFileInfo::exists(target);
}

// Removes what a restore made; only ever called once `target` was found free.
// A restore that failed early made nothing to remove.
void removeDatabase(const QString& target, const core::AdminCredentials& admin) {
    if (!core::isRemoteFolder(target)) {
        QFile::remove(target);
        return;
    }
    db::Database database;
    if (!opened(database, target, admin))
        return;
    try {
        database.drop();
    } catch (const db::Error&) {
        // The restore's own error is the one to report.
    }
}

} // namespace

QString backupFolder(const QString& appDir, const QString& databaseFolder) {
    // The tool names its folder itself and may run where no settings exist.
    const core::SettingsPlaces places = core::locateSettings(appDir);
    // Reads the settings only when there is a portable folder or a found Db_Ayar.ini. An installed
    // copy whose found file cannot be read throws.
    const QString set = places.portable || !places.databaseFile.isEmpty()
                            ? core::readProfileString(core::databaseSettingsFile(places),
                                                      QStringLiteral("YEDEK"), QStringLiteral("Yedek Yol"))
                            : QString();
    if (!set.isEmpty())
        return set;
    // A local database folder gets a "Yedek" subfolder. A server folder does not exist here, so
    // the program's local data location is used instead.
    if (!core::isRemoteFolder(databaseFolder))
        return QDir(databaseFolder).filePath(QStringLiteral("Yedek"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("Yedek"));
}

QString catalogueBackupCode() {
    return QStringLiteral("FIRMA.FDB");
}

QString backupDatabase(const QString& database, const core::AdminCredentials& admin, const QString& folder,
                       const QString& code, const QDateTime& now, BackupKind kind,
                       const BackupProgress& progress) {
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(folder));
    const QDir dir(folder);
    const QString name = freeName(dir, code, now, kind);
    // The leading dot hides the partial file. NewOnly makes the open fail rather than overwrite a
    // leftover file of the same name.
    QFile file(dir.filePath(QStringLiteral(".%1.yarim").arg(name)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(QStringLiteral("Yedek dosyası açılamadı: %1 (%2)")
                 .arg(file.fileName(), core::fileErrorReason(file)));
    const QString target = dir.filePath(name);
    // QFile::remove keeps a file whose last write failed: it is removed by name.
    const auto discard = [&] {
        file.close();
        QFile::remove(file.fileName());
    };
    const auto writeFailed = [&](const QString& why) {
        discard();
        fail(QStringLiteral("Yedek alınamadı, %1 yazılamadı: %2").arg(target, why));
    };
    try {
        db::Service service(database, admin.user, admin.password);
        bool done = false;
        // Two paths: a server streams the backup into the open QFile, while the local engine is
        // given the file's name and writes it itself, so the file is closed first.
        if (core::isRemoteFolder(database)) {
            // A server's backup comes through the service, to land on this machine.
            done = service.backup(file, progress);
            if (done && !file.flush())
                writeFailed(core::fileErrorReason(file, errno));
        } else {
            // The embedded engine writes the file itself.
            file.close();
            done = service.backup(file.fileName(), progress);
        }
        // A false result leaves no partial file and returns an empty path.
        if (!done) {
            discard();
            return {};
        }
        file.close();
        // Closing flushes what is left, so the error state is checked only after the close.
        if (file.error() != QFileDevice::NoError)
            writeFailed(core::fileErrorReason(file, errno));
        // QFile::rename does not replace an existing file, so a name taken since freeName chose it
        // fails here rather than being overwritten.
        if (!file.rename(target))
            writeFailed(core::fileErrorReason(file, errno));
    } catch (const db::BackupWriteError& e) {
        // The engine's first system error number picks the sentence. When the table has no
        // sentence for it, the engine's own text is shown.
        const QString reason = core::systemErrorSentence(int(e.systemCodes().front()));
        writeFailed(reason.isEmpty() ? e.text() : reason);
    } catch (const db::Error& e) {
        // A write of ours that failed: the system's reason says more than the engine's text.
        if (file.error() != QFileDevice::NoError)
            writeFailed(
                core::fileErrorReason(file, e.systemCodes().empty() ? 0 : int(e.systemCodes().front())));
        discard();
        // Every other failure removes the partial file and passes the original exception on.
        throw;
    } catch (...) {
        discard();
        throw;
    }
    return target;
}

QList<BackupFile> backupsOf(const QString& folder, const QString& code) {
    const QRegularExpression pattern = namePattern(code);
    QList<BackupFile> found;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.fbk")}, QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(info.fileName());
        if (!match.hasMatch())
            continue;
        const QString tag = match.captured(2);
        found.append({info.absoluteFilePath(), QDateTime::fromString(match.captured(1), kStampFormat),
                      info.size(),
                      tag == kDaily           ? BackupKind::Daily
                      : tag == kBeforeUpgrade ? BackupKind::BeforeUpgrade
                                              : BackupKind::Manual});
    }
    // Newest first; within one second the path decides, so "<base>_2.fbk" comes before
    // "<base>.fbk", because '_' sorts after '.'.
    std::stable_sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
        return a.made != b.made ? a.made > b.made : a.path > b.path;
    });
    return found;
}

QString dailyBackup(const QString& database, const core::AdminCredentials& admin, const QString& folder,
                    const QString& code, const QDateTime& now, int keep) {
    const QList<BackupFile> before = backupsOf(folder, code);
    // Only a daily backup whose stamp has today's date stops a new one; manual and pre-upgrade
    // backups do not count.
    const bool madeToday = std::any_of(before.begin(), before.end(), [&](const BackupFile& b) {
        return b.kind == BackupKind::Daily && b.made.date() == now.date();
    });
    if (madeToday)
        return {};
    const QString made = backupDatabase(database, admin, folder, code, now, BackupKind::Daily);
    int kept = 0;
    // The listing is made again after the new backup. The first keep daily files stay and each
    // older one is removed: with keep 7, the eighth and older go.
    for (const BackupFile& b : backupsOf(folder, code))
        if (b.kind == BackupKind::Daily && ++kept > keep)
            QFile::remove(b.path);
    return made;
}

bool restoreBackup(const QString& backupFile, const QString& target, const core::AdminCredentials& admin,
                   const BackupProgress& progress) {
    QFile file(backupFile);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Yedek dosyası okunamadı: %1 (%2)").arg(backupFile, file.errorString()));
    // The backup file is checked first, so an unreadable backup fails before the target is looked
    // at.
    if (databaseExists(target, admin))
        fail(QStringLiteral("%1 zaten var; mevcut veri tabanının üzerine yazılmaz.").arg(target));
    try {
        bool done = false;
        {
            // The block ends the restore's service before a new one validates the result.
            db::Service service(target, admin.user, admin.password);
            done = service.restore(file, target, progress);
        }
        if (!done) {
            removeDatabase(target, admin);
            return false;
        }
        db::Service(target, admin.user, admin.password).validate();
    } catch (...) {
        // Any exception from the restore or the validation removes the target, which was found
        // free above, and is passed on.
        removeDatabase(target, admin);
        throw;
    }
    return true;
}

} // namespace data
