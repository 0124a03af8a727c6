#pragma once

// The Firebird object API and the small helpers every db file needs; only
// the db sources include it.
#include "db/ref.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <utility>

namespace db {

class Database;
class Transaction;

Firebird::IMaster* fbMaster();
Firebird::IUtil* fbUtil();

// The handles under a database and a running transaction, for code that
// calls the object API itself (the benchmarks' bare cursor).
Firebird::IAttachment* attachmentOf(const Database& database);
Firebird::ITransaction* transactionOf(Transaction& transaction);

// Owns one status object; Firebird calls made through it throw FbException,
// which `translate` turns into db::Error.
class ThrowStatus {
public:
    ThrowStatus();
    ~ThrowStatus();
    ThrowStatus(const ThrowStatus&) = delete;
    ThrowStatus& operator=(const ThrowStatus&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

[[noreturn]] void rethrowAsError(const Firebird::FbException& e);

// Runs f with a fresh throwing status and converts Firebird's exception to db::Error.
template <class F> decltype(auto) call(F&& f) {
    ThrowStatus status;
    try {
        return std::forward<F>(f)(&status);
    } catch (const Firebird::FbException& e) {
        rethrowAsError(e);
    }
}

} // namespace db
