#pragma once

#include "db/ref.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace db {

class Transaction;
class DataSet;

// One attachment to a Firebird database, in dialect 3 and without a
// connection character set, so text travels as the database's own bytes.
// A path written "host:/folder/file" goes through a Firebird server.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setDatabaseName(const QString& path) { path_ = path; }
    const QString& databaseName() const { return path_; }
    void setCredentials(const QString& user, const QString& password);

    void connect();
    // Writes the data sets' pending edits, closes their cursors, commits every
    // active transaction and detaches. An edit that cannot be written stops it
    // with everything still open.
    void disconnect();
    bool connected() const { return static_cast<bool>(attachment_); }
    // Deletes the attached database, work in progress undone; the connection ends with it.
    void drop();

    // The oldest transaction still running when the engine last looked: every
    // lower one has ended. Asked of the attachment, without a transaction.
    qint64 oldestActive() const;

    // Runs a statement without parameters or result, such as DDL, in its own transaction.
    void executeImmediate(const QString& sql);

    // Makes a new empty database with WIN1254 as its default character set.
    // Forced writes stay on for real data; tests and bulk loads may turn them off.
    static void create(const QString& path, const QString& user, const QString& password,
                       bool forcedWrites = true);

    // Runs after every attachment and every database made: the embedded engine,
    // loaded by the first of them, puts signal handlers of its own in place.
    static void setAttachedHook(std::function<void()> hook);

private:
    friend class Transaction;
    friend class DataSet;
    friend class Statement;
    friend Firebird::IAttachment* attachmentOf(const Database& database);
    Firebird::IAttachment* handle() const;
    std::vector<unsigned char> dpb() const;
    // Closes the data sets' cursors and ends every active transaction.
    void endWork(bool commit);

    QString path_;
    QString user_;
    QString password_;
    Ref<Firebird::IAttachment> attachment_;
    std::vector<Transaction*> transactions_;
    std::vector<DataSet*> dataSets_;
};

} // namespace db
