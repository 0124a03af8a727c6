#pragma once

#include "db/ref.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace db {

class Database;
class DataSet;

// A transaction that starts by itself on first use and lives across
// commit retaining and rollback retaining. Its defaults are the ones every
// window relies on: write, nowait, read committed with record versions.
// Left running, it ends with its owner: committed at an orderly end, rolled
// back when an exception unwinds past it, so half-done work never lands.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database& database() const { return db_; }
    bool active() const { return static_cast<bool>(handle_); }
    void start();
    void commit();
    void rollback();
    void commitRetaining();
    // Ends the work with a hard commit, so that the record versions kept for
    // this transaction can be collected; the next use starts a fresh one and
    // the data sets on it keep their rows. While an open data set still reads
    // from its cursor the commit is retaining, which keeps that cursor. A
    // commit that fails leaves the work and the data sets as they were.
    // A transaction that only read is kept through its first second (see
    // endIfIdle) unless told to end: a reader that must not see itself
    // among the running transactions ends it.
    enum class IfYoung { Keep, End };
    void commitKeepingRows(IfYoung ifYoung = IfYoung::Keep);
    // Runs before commitKeepingRows ends the transaction for good: reads what
    // its data sets must keep showing, or lets go of their cursors, so that
    // no cursor keeps it retained. A young one, kept, needs none of it.
    void setBeforeEnd(std::function<void()> readRest) { beforeEnd_ = std::move(readRest); }
    void rollbackRetaining();

    // Runs a statement text as it stands, without parameters (a definition
    // whose body names its own variables as :NAME), as part of this transaction.
    void executeImmediate(const QString& sql);

    // Marks work done since the last commit or rollback (a statement that
    // writes, or may, was run).
    void noteWork() { worked_ = true; }
    // Commits a transaction that only read, once no data set on it is open:
    // nothing can be lost, and a transaction left running holds back the
    // collection of old record versions for as long as it runs.
    // One younger than kIdleLife is kept until then: a clerk's next step
    // mostly reads again at once, and a transaction ended and started for
    // each step costs every clerk on the server a round trip or two. A timer
    // ends it, keeping rows, when the second is up and it still only read
    // (in a thread with an event loop; elsewhere its next end past the
    // second does), so the oldest snapshot moves on within the second.
    void endIfIdle();

    static constexpr std::chrono::milliseconds kIdleLife{1000};

private:
    friend class Statement;
    friend Firebird::ITransaction* transactionOf(Transaction& transaction);
    // The running transaction, started when it was not.
    Firebird::ITransaction* handle();
    // A hard end of the transaction invalidates the cursors of its data sets;
    // a commit writes their pending edits first, a rollback drops them.
    void closeDataSets(bool keepEdits);
    // Forgets the handle of a transaction that has just ended.
    void ended();
    // Whether a data set on this transaction is in that state.
    bool anyDataSet(const std::function<bool(const DataSet&)>& state) const;
    // Keeps a transaction that only read while it is young; true when kept.
    bool keptWhileYoung();
    void endKept();

    Database& db_;
    Ref<Firebird::ITransaction> handle_;
    const int unwinding_;
    bool worked_ = false;
    QElapsedTimer age_;
    QTimer idleEnd_;
    std::function<void()> beforeEnd_;
};

} // namespace db
