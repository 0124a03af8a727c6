#pragma once

#include "db/fb.h"

#include <vector>

namespace db {

class Database;

// A transaction that starts by itself on first use and lives across
// commit retaining and rollback retaining. Its defaults are the ones every
// window relies on: write, nowait, read committed with record versions.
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
    void rollbackRetaining();

    // The running transaction, started when it was not.
    Firebird::ITransaction* handle();

private:
    // A hard end of the transaction invalidates the cursors of its data sets.
    void closeDataSets();

    Database& db_;
    Ref<Firebird::ITransaction> handle_;
};

} // namespace db
