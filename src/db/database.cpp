#include "db/database.h"

#include "core/cp1254.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/fb.h"
#include "db/transaction.h"

#include <QFileInfo>
#include <algorithm>

namespace db {

namespace {

// File names go in the file system's encoding, which the parameter block
// declares; the databases' text stays cp1254.
QByteArray pathBytes(const QString& path) {
    return path.toUtf8();
}

const int kPageSize = 8192;

// A list of every receivable visits the receivables and their summaries in
// due-date order, a page apart from row to row: a cache smaller than those
// pages reads most of them again from the file on every pass. It grows with
// a local file up to 128 MB, where the company's list itself needs the memory.
int pageBuffers(const QString& path) {
    const qint64 pages = QFileInfo(path).size() / kPageSize;
    return static_cast<int>(std::clamp<qint64>(pages, 2048, 16384));
}

Ref<Firebird::IXpbBuilder> buildDpb(const QString& user, const QString& password, bool forCreate,
                                    bool forcedWrites = true, int buffers = 2048) {
    return call([&](auto* st) {
        Ref<Firebird::IXpbBuilder> dpb(fbUtil()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(st, isc_dpb_user_name, core::encodeCp1254(user).constData());
        dpb->insertString(st, isc_dpb_password, core::encodeCp1254(password).constData());
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        dpb->insertTag(st, isc_dpb_utf8_filename);
        dpb->insertInt(st, isc_dpb_num_buffers, buffers);
        if (forCreate) {
            dpb->insertString(st, isc_dpb_set_db_charset, "WIN1254");
            dpb->insertInt(st, isc_dpb_page_size, kPageSize);
            dpb->insertInt(st, isc_dpb_force_write, forcedWrites ? 1 : 0);
        }
        return dpb;
    });
}

std::function<void()>& attachedHook() {
    static std::function<void()> hook;
    return hook;
}

// Runs the hook after an attachment or creation, failed ones too: the engine
// may have been loaded all the same.
template <typename Attach> auto attaching(Attach&& attach) {
    struct Done {
        ~Done() {
            if (attachedHook())
                attachedHook()();
        }
    } done;
    return attach();
}

std::vector<unsigned char> bufferOf(Firebird::IXpbBuilder* xpb) {
    return call([&](auto* st) {
        const unsigned char* p = xpb->getBuffer(st);
        return std::vector<unsigned char>(p, p + xpb->getBufferLength(st));
    });
}

} // namespace

Database::~Database() {
    // The owners disconnect explicitly so that errors reach the user; this is
    // only the last resort of a destructor, which must not throw.
    try {
        disconnect();
    } catch (const std::exception&) {
        attachment_.reset();
    }
}

void Database::setCredentials(const QString& user, const QString& password) {
    user_ = user;
    password_ = password;
}

std::vector<unsigned char> Database::dpb() const {
    auto builder = buildDpb(user_, password_, false, true, pageBuffers(path_));
    return bufferOf(builder.get());
}

void Database::connect() {
    if (connected())
        return;
    const auto params = dpb();
    const QByteArray path = pathBytes(path_);
    attachment_ = Ref<Firebird::IAttachment>(attaching([&] {
        return call([&](auto* st) {
            Ref<Firebird::IProvider> provider(fbMaster()->getDispatcher());
            return provider->attachDatabase(st, path.constData(), static_cast<unsigned>(params.size()),
                                            params.data());
        });
    }));
}

void Database::endWork(bool commit) {
    // Pending edits are written before a commit; one that cannot be written stops it with everything open.
    if (commit)
        for (DataSet* ds : dataSets_)
            ds->postIfEditing();
    for (DataSet* ds : dataSets_) {
        ds->discard();
        ds->releaseStatements();
    }
    for (Transaction* t : transactions_)
        if (t->active())
            commit ? t->commit() : t->rollback();
}

void Database::disconnect() {
    if (!connected())
        return;
    try {
        endWork(true);
        call([&](auto* st) { attachment_->detach(st); });
    } catch (const Error& e) {
        // A cut connection has nothing left to end: the error is reported once
        // and the program is no longer connected.
        if (e.isConnectionGone())
            attachment_.reset();
        throw;
    }
    attachment_.release();
}

void Database::drop() {
    endWork(false);
    call([&](auto* st) { handle()->dropDatabase(st); });
    attachment_.release();
}

qint64 Database::oldestActive() const {
    const unsigned char items[] = {isc_info_oldest_active, isc_info_end};
    unsigned char answer[32] = {};
    call([&](auto* st) { handle()->getInfo(st, sizeof items, items, sizeof answer, answer); });
    if (answer[0] != isc_info_oldest_active)
        throw Error(QStringLiteral("Veri tabanı en eski açık işlemi bildirmedi: %1").arg(path_));
    const auto length = static_cast<short>(isc_portable_integer(answer + 1, 2));
    return isc_portable_integer(answer + 3, length);
}

void Database::executeImmediate(const QString& sql) {
    const QByteArray text = core::encodeCp1254(sql);
    call([&](auto* st) {
        Ref<Firebird::ITransaction> tra(handle()->startTransaction(st, 0, nullptr));
        handle()->execute(st, tra.get(), 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
        tra->commit(st);
        tra.release();
    });
}

void Database::create(const QString& path, const QString& user, const QString& password, bool forcedWrites) {
    auto builder = buildDpb(user, password, true, forcedWrites);
    const auto params = bufferOf(builder.get());
    const QByteArray file = pathBytes(path);
    attaching([&] {
        call([&](auto* st) {
            Ref<Firebird::IProvider> provider(fbMaster()->getDispatcher());
            Ref<Firebird::IAttachment> att(provider->createDatabase(
                st, file.constData(), static_cast<unsigned>(params.size()), params.data()));
            att->detach(st);
            att.release();
        });
    });
}

void Database::setAttachedHook(std::function<void()> hook) {
    attachedHook() = std::move(hook);
}

Firebird::IAttachment* Database::handle() const {
    if (!attachment_)
        throw Error(QStringLiteral("Veri tabanı bağlı değil: %1").arg(path_));
    return attachment_.get();
}

Firebird::IAttachment* attachmentOf(const Database& database) {
    return database.handle();
}

} // namespace db
