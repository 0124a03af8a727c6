/*
 * Manages one Firebird transaction that starts on first use with the kTpb parameters and registers
 * itself with its Database. A hard end (commit, rollback, commitKeepingRows) first lets the data
 * sets on it post or drop their edits, then ends the engine transaction and forgets the handle. A
 * retaining end keeps the handle running. worked_ marks writes. A transaction that only read is
 * committed by endIfIdle once no data set on it is open. While it is younger than kIdleLife it is
 * kept instead, and the single-shot idleEnd_ timer ends it later.
 */
#include "db/transaction.h"

#include "core/cp1254.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/fb.h"

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <exception>

namespace db {

namespace {
const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_nowait, isc_tpb_read_committed,
                              isc_tpb_rec_version};
}

// Counting the exceptions already in flight at construction lets the destructor tell an unwinding
// exit from an orderly one, even for a transaction made during unwinding.
Transaction::Transaction(Database& db) : db_(db), unwinding_(std::uncaught_exceptions()) {
    db_.transactions_.push_back(this);
    idleEnd_.setSingleShot(true);
    QObject::connect(&idleEnd_, &QTimer::timeout, [this] { endKept(); });
}

Transaction::~Transaction() {
    auto& list = db_.transactions_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (!active())
        return;
    try {
        if (std::uncaught_exceptions() > unwinding_)
            rollback();
        else
            commit(); // as closing the connection would end it
    } catch (const std::exception&) {
        // A failed end drops the handle, so the destructor lets no exception out.
        handle_.reset();
    }
}

void Transaction::start() {
    if (active())
        return;
    Firebird::IAttachment* att = db_.handle();
    handle_ = Ref<Firebird::ITransaction>(
        call([&](auto* st) { return att->startTransaction(st, sizeof kTpb, kTpb); }));
    age_.start();
}

Firebird::ITransaction* Transaction::handle() {
    start();
    return handle_.get();
}

void Transaction::closeDataSets(bool keepEdits) {
    // Pending edits are posted first only on commit; then every data set on this transaction is
    // discarded either way.
    if (keepEdits)
        for (DataSet* ds : db_.dataSets_)
            if (&ds->transaction() == this)
                ds->postIfEditing();
    for (DataSet* ds : db_.dataSets_)
        if (&ds->transaction() == this)
            ds->discard();
}

void Transaction::ended() {
    handle_.release();
    worked_ = false;
    idleEnd_.stop();
}

void Transaction::commit() {
    if (!active())
        return;
    closeDataSets(true);
    call([&](auto* st) { handle_->commit(st); });
    ended();
}

void Transaction::rollback() {
    if (!active())
        return;
    closeDataSets(false);
    call([&](auto* st) { handle_->rollback(st); });
    ended();
}

void Transaction::executeImmediate(const QString& sql) {
    const QByteArray text = core::encodeCp1254(sql);
    Firebird::ITransaction* tra = handle();
    call([&](auto* st) {
        db_.handle()->execute(st, tra, 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    });
    noteWork();
}

void Transaction::commitRetaining() {
    if (!active())
        return;
    call([&](auto* st) { handle_->commitRetaining(st); });
    worked_ = false;
}

void Transaction::commitKeepingRows(IfYoung ifYoung) {
    if (!active())
        return;
    for (DataSet* ds : db_.dataSets_)
        if (&ds->transaction() == this)
            ds->postIfEditing();
    // A young transaction that only read is kept: keptWhileYoung has armed the timer, and nothing
    // is committed.
    if (ifYoung == IfYoung::Keep && keptWhileYoung())
        return;
    if (beforeEnd_)
        beforeEnd_();
    // A data set still reading its cursor needs it to stay valid, so only a retaining commit is
    // done and the handle stays active.
    if (anyDataSet([](const DataSet& ds) { return !ds.allFetched(); })) {
        commitRetaining();
        return;
    }
    call([&](auto* st) { handle_->commit(st); });
    ended();
}

bool Transaction::anyDataSet(const std::function<bool(const DataSet&)>& state) const {
    for (const DataSet* ds : db_.dataSets_)
        if (&ds->transaction() == this && state(*ds))
            return true;
    return false;
}

void Transaction::endIfIdle() {
    // Nothing ends while work is pending or a data set on it is open, since a commit would end
    // cursors in use.
    if (!active() || worked_ || anyDataSet(&DataSet::isOpen))
        return;
    if (!keptWhileYoung())
        commit();
}

// A kept transaction ends as it would have, unless typing into one of its
// data sets began meanwhile: that edit is the clerk's to post or cancel.
void Transaction::endKept() {
    if (active() && !worked_ && !anyDataSet(&DataSet::isEditing))
        commitKeepingRows();
}

bool Transaction::keptWhileYoung() {
    // E.g. 300 ms after the start, left is 700 ms and the timer is armed for 700 ms. At 1000 ms or
    // more it returns false, and the caller ends the transaction.
    const auto left = kIdleLife - std::chrono::milliseconds(age_.elapsed());
    if (worked_ || left <= std::chrono::milliseconds::zero())
        return false;
    // Without an event dispatcher the timer could not fire. The transaction is still reported
    // kept, and a later call past the second ends it.
    if (QAbstractEventDispatcher::instance())
        idleEnd_.start(left);
    return true;
}

void Transaction::rollbackRetaining() {
    if (!active())
        return;
    call([&](auto* st) { handle_->rollbackRetaining(st); });
    worked_ = false;
    // The data sets' current rows may show what was just undone: they are read
    // again, so that the next edit is checked against what the database holds.
    for (DataSet* ds : db_.dataSets_)
        if (&ds->transaction() == this && ds->isOpen() && !ds->isEditing() && ds->currentRow() >= 0)
            ds->refreshRow();
}

Firebird::ITransaction* transactionOf(Transaction& transaction) {
    return transaction.handle();
}

} // namespace db
