#pragma once

#include "db/error.h"
#include "db/ref.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;

namespace db {

// A backup the engine could not write to its file: the fault of the file's
// disk, not of the database. systemCodes() holds the reason (ENOSPC).
class BackupWriteError : public Error {
public:
    using Error::Error;
};

// Firebird's services manager of the engine that holds a database: the
// embedded one for a local file, the server's for "host:/path". Backups and
// restores can stream through this connection, so their file lies on this
// machine whichever engine reads the database.
class Service {
public:
    // Told the bytes moved so far; returns false to stop the work.
    using Progress = std::function<bool(qint64 bytes)>;

    // `database` names the database as a connection would.
    Service(const QString& database, const QString& user, const QString& password);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Writes a backup of the database (gbak's format) to `out`. Returns false
    // when `progress` stopped it; what was written is then of no use.
    bool backup(QIODevice& out, const Progress& progress);
    // Has the embedded engine write a backup of its database to `file` itself,
    // many times quicker than through the service's output; a server would
    // write it to its own disk. Returns false when `progress`, told the file's
    // size, stopped it: the engine's work is then ended. Throws
    // BackupWriteError when the file could not be written.
    bool backup(const QString& file, const Progress& progress);
    // Makes the new database `target` (named as a connection would, on the
    // same engine) from the backup read from `in`; refuses an existing file.
    bool restore(QIODevice& in, const QString& target, const Progress& progress);
    // Shuts the database down at once for everyone: every connection to it is
    // cut, their next call fails with the engine's shutdown error, and no new
    // one is let in until it is brought online again.
    void shutDown();
    void bringOnline();
    // Checks every page and record of the database; throws db::Error with the
    // engine's report when it found an error.
    void validate();

private:
    // The database name as the engine that holds it sees it.
    QString onEngine(const QString& database) const;
    void start(const std::vector<unsigned char>& spb);
    // The database's shutdown or online mode; a shutdown forced at once cuts every connection.
    void setMode(unsigned char tag, unsigned char mode, bool forceAtOnce);
    // The engine's worker may still be ending after its last output; a
    // program that ended under it would crash.
    void waitUntilDone();
    // True while the started work goes on; throws the error it ended with.
    bool running();
    // Ends the embedded engine's backup before its time by cutting its
    // connection to the database, found by the address it was given.
    void stop();

    QString database_;
    QString user_;
    QString password_;
    // The address this service's connections to a local database show in MON$ATTACHMENTS.
    QString address_;
    Ref<Firebird::IService> service_;
};

} // namespace db
