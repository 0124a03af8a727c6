#pragma once

#include "db/ref.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;

namespace db {

// Firebird's services manager of the engine that holds a database: the
// embedded one for a local file, the server's for "host:/path". Backups and
// restores stream through this connection, so their file lies on this machine
// whichever engine reads the database.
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
    // Makes the new database `target` (named as a connection would, on the
    // same engine) from the backup read from `in`; refuses an existing file.
    bool restore(QIODevice& in, const QString& target, const Progress& progress);
    // Checks every page and record of the database; throws db::Error with the
    // engine's report when it found an error.
    void validate();

private:
    // The database name as the engine that holds it sees it.
    QString onEngine(const QString& database) const;
    void start(const std::vector<unsigned char>& spb);
    // The engine's worker may still be ending after its last output; a
    // program that ended under it would crash.
    void waitUntilDone();

    QString database_;
    Ref<Firebird::IService> service_;
};

} // namespace db
