#pragma once

#include "db/error.h"

#include <functional>

namespace db {
class Transaction;
}

namespace data {

// A commit that still met another clerk's work after its retries. The work is
// still in its transaction, so saving again can succeed.
class CommitConflict : public db::Error {
public:
    explicit CommitConflict(const db::Error& cause) : db::Error(cause) {}
    QString explanation() const override;
};

// Commits the transaction's work, ending it for good where no data set still
// reads from it (db::Transaction::commitKeepingRows). A commit that meets
// another clerk's commit on the same rows (update conflict, deadlock, lock
// conflict) is tried again a few times after a short random pause; one that
// still fails throws CommitConflict, with everything kept as it was.
void commitWork(db::Transaction& transaction);

// Replaces the pause before each new try (1, 2, ...); tests step another
// connection in it. An empty function restores the random pause.
void setCommitPause(std::function<void(int attempt)> pause);

} // namespace data
