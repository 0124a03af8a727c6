#include "data/commitwork.h"

#include "db/transaction.h"

#include <QRandomGenerator>
#include <QThread>

namespace data {

namespace {

constexpr int kTries = 8;

std::function<void(int)>& pauseHook() {
    static std::function<void(int)> hook;
    return hook;
}

// Two clerks whose commits met on one summary row would meet again after
// equal pauses; a random one, longer each time, lets one of them go first.
void pause(int attempt) {
    if (pauseHook()) {
        pauseHook()(attempt);
        return;
    }
    const int upTo = 40 * attempt;
    QThread::msleep(static_cast<unsigned long>(10 + QRandomGenerator::global()->bounded(upTo)));
}

} // namespace

QString CommitConflict::explanation() const {
    return QStringLiteral("Aynı kayıtta o anda başka bir kullanıcı da kaydettiği için kayıt tamamlanamadı. "
                          "Hiçbir şey kaybolmadı: yaptıklarınız ekranda duruyor. Biraz sonra \"Kaydet\"e "
                          "yeniden basabilirsiniz.");
}

void commitWork(db::Transaction& transaction) {
    for (int attempt = 1;; ++attempt) {
        try {
            transaction.commitKeepingRows();
            return;
        } catch (const db::Error& e) {
            if (!e.isConflict())
                throw;
            if (attempt == kTries)
                throw CommitConflict(e);
        }
        pause(attempt);
    }
}

void setCommitPause(std::function<void(int attempt)> pause) {
    pauseHook() = std::move(pause);
}

} // namespace data
