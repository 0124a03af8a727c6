#include "db/service.h"

#include "core/cp1254.h"
#include "core/settings.h"
#include "db/database.h"
#include "db/fb.h"

#include <QFileInfo>
#include <QIODevice>
#include <QThread>
#include <QUuid>

#include <cerrno>

namespace db {

namespace {

// A larger buffer than this comes back empty, marked truncated.
constexpr int kReplyBuffer = 32000;
// Between two looks at an engine writing a backup itself: short enough for "İptal" to be heard at once.
constexpr unsigned long kPollMs = 50;

// A service's name for the engine that holds `database`: a server's
// "host:service_mgr", the embedded engine's "service_mgr".
QByteArray managerName(const QString& database) {
    const qsizetype colon = database.indexOf(u':');
    const QString host = core::isRemoteFolder(database) ? database.left(colon + 1) : QString();
    return (host + QStringLiteral("service_mgr")).toUtf8();
}

// An address path naming one address, `endpoint`: what the engine shows as
// MON$REMOTE_ADDRESS of the connections the service makes.
QByteArray addressPath(const QByteArray& endpoint) {
    QByteArray address;
    address.append(char(isc_dpb_addr_endpoint)).append(char(endpoint.size())).append(endpoint);
    QByteArray path;
    path.append(char(isc_dpb_address)).append(char(address.size())).append(address);
    return path;
}

std::vector<unsigned char> buffer(Firebird::IXpbBuilder* xpb, Firebird::ThrowStatusWrapper* st) {
    const unsigned char* p = xpb->getBuffer(st);
    return std::vector<unsigned char>(p, p + xpb->getBufferLength(st));
}

// The parameters of one action: its tag, then the database and file names.
std::vector<unsigned char>
actionBlock(unsigned char action,
            const std::function<void(Firebird::IXpbBuilder*, Firebird::ThrowStatusWrapper*)>& fill) {
    return call([&](auto* st) {
        Ref<Firebird::IXpbBuilder> spb(
            fbUtil()->getXpbBuilder(st, Firebird::IXpbBuilder::SPB_START, nullptr, 0));
        spb->insertTag(st, action);
        fill(spb.get(), st);
        return buffer(spb.get(), st);
    });
}

unsigned readLength(const unsigned char*& p, int bytes) {
    const unsigned n = static_cast<unsigned>(isc_portable_integer(p, static_cast<short>(bytes)));
    p += bytes;
    return n;
}

// What one answer of the services manager held.
struct Reply {
    QByteArray data;      // output of isc_info_svc_to_eof or isc_info_svc_line
    unsigned wanted = 0;  // bytes the service asks for (isc_info_svc_stdin)
    bool more = false;    // the service has more to say, or is still working
    bool running = false; // isc_info_svc_running
};

Reply parse(const unsigned char* p, const unsigned char* end) {
    Reply reply;
    while (p < end && *p != isc_info_end) {
        const unsigned char item = *p++;
        switch (item) {
        case isc_info_svc_to_eof:
        case isc_info_svc_line: {
            const unsigned n = readLength(p, 2);
            reply.data.append(reinterpret_cast<const char*>(p), n);
            p += n;
            if (n > 0)
                reply.more = true;
            break;
        }
        case isc_info_svc_stdin:
            reply.wanted = readLength(p, 4);
            break;
        case isc_info_svc_running:
            reply.running = readLength(p, 4) != 0;
            break;
        case isc_info_truncated:
        case isc_info_data_not_ready:
        case isc_info_svc_timeout:
            reply.more = true;
            break;
        default:
            throw Error(QStringLiteral("Firebird hizmetinden beklenmeyen yanıt (%1).").arg(item));
        }
    }
    return reply;
}

} // namespace

Service::Service(const QString& database, const QString& user, const QString& password)
    : database_(database), user_(user), password_(password) {
    const QByteArray name = managerName(database);
    // A server puts the client's own address first; only the embedded engine shows this one.
    if (!core::isRemoteFolder(database))
        address_ = QStringLiteral("belvortakip-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    service_ = Ref<Firebird::IService>(call([&](auto* st) {
        Ref<Firebird::IXpbBuilder> spb(
            fbUtil()->getXpbBuilder(st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0));
        spb->insertString(st, isc_spb_user_name, core::encodeCp1254(user).constData());
        spb->insertString(st, isc_spb_password, core::encodeCp1254(password).constData());
        spb->insertTag(st, isc_spb_utf8_filename);
        if (!address_.isEmpty()) {
            const QByteArray path = addressPath(address_.toLatin1());
            spb->insertBytes(st, isc_spb_address_path, path.constData(), static_cast<unsigned>(path.size()));
        }
        const auto params = buffer(spb.get(), st);
        Ref<Firebird::IProvider> provider(fbMaster()->getDispatcher());
        return provider->attachServiceManager(st, name.constData(), static_cast<unsigned>(params.size()),
                                              params.data());
    }));
}

Service::~Service() {
    try {
        call([&](auto* st) { service_->detach(st); });
        service_.release();
    } catch (const Error&) {
        // The connection to the service is gone either way; the Ref lets it go.
    }
}

QString Service::onEngine(const QString& database) const {
    return core::isRemoteFolder(database) ? database.mid(database.indexOf(u':') + 1) : database;
}

void Service::waitUntilDone() {
    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
    const unsigned char items[] = {isc_info_svc_running};
    unsigned char answer[64];
    for (;;) {
        call([&](auto* st) {
            service_->query(st, sizeof send, send, sizeof items, items, sizeof answer, answer);
        });
        if (!parse(answer, answer + sizeof answer).running)
            return;
        QThread::msleep(10);
    }
}

bool Service::running() {
    const unsigned char items[] = {isc_info_svc_running};
    unsigned char answer[64];
    call([&](auto* st) { service_->query(st, 0, nullptr, sizeof items, items, sizeof answer, answer); });
    return parse(answer, answer + sizeof answer).running;
}

void Service::stop() {
    Database database;
    database.setDatabaseName(database_);
    database.setCredentials(user_, password_);
    database.connect();
    const auto ended = [this] {
        try {
            return !running();
        } catch (const Error&) {
            // The cut connection's own report: the stop was asked for.
            waitUntilDone();
            return true;
        }
    };
    // Until the engine has made its connection there is none to cut yet.
    while (!ended()) {
        database.executeImmediate(
            QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$REMOTE_ADDRESS = '%1'").arg(address_));
        QThread::msleep(kPollMs);
    }
    database.disconnect();
}

void Service::start(const std::vector<unsigned char>& spb) {
    call([&](auto* st) { service_->start(st, static_cast<unsigned>(spb.size()), spb.data()); });
}

bool Service::backup(QIODevice& out, const Progress& progress) {
    const QByteArray db = onEngine(database_).toUtf8();
    start(actionBlock(isc_action_svc_backup, [&](auto* spb, auto* st) {
        spb->insertString(st, isc_spb_dbname, db.constData());
        spb->insertString(st, isc_spb_bkp_file, "stdout");
    }));
    // A short wait per answer keeps "İptal" heard while the engine works.
    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
    const unsigned char items[] = {isc_info_svc_to_eof};
    std::vector<unsigned char> answer(kReplyBuffer);
    qint64 written = 0;
    for (;;) {
        call([&](auto* st) {
            service_->query(st, sizeof send, send, sizeof items, items, static_cast<unsigned>(answer.size()),
                            answer.data());
        });
        const Reply reply = parse(answer.data(), answer.data() + answer.size());
        // A short write is carried on: the one after it fails with the reason (a full disk).
        for (qint64 done = 0; done < reply.data.size();) {
            const qint64 n = out.write(reply.data.constData() + done, reply.data.size() - done);
            if (n <= 0) {
                const int code = errno;
                throw Error(QStringLiteral("Yedek dosyası yazılamadı: %1").arg(out.errorString()), {},
                            {code});
            }
            done += n;
        }
        written += reply.data.size();
        if (!reply.more) {
            waitUntilDone();
            return true;
        }
        if (progress && !progress(written))
            return false;
    }
}

bool Service::backup(const QString& file, const Progress& progress) {
    const QByteArray db = onEngine(database_).toUtf8();
    const QByteArray target = file.toUtf8();
    try {
        start(actionBlock(isc_action_svc_backup, [&](auto* spb, auto* st) {
            spb->insertString(st, isc_spb_dbname, db.constData());
            spb->insertString(st, isc_spb_bkp_file, target.constData());
        }));
        for (;;) {
            const bool more = running();
            // Told once more at the end, so that the last size is shown and a late "İptal" still counts.
            if (progress && !progress(QFileInfo(file).size())) {
                stop();
                return false;
            }
            if (!more)
                return true;
            QThread::msleep(kPollMs);
        }
    } catch (const Error& e) {
        try {
            waitUntilDone();
        } catch (const Error&) {
            // The first error is the one to report.
        }
        // gbak reports a full disk, and a failing one, without the system's number.
        if (e.hasCode(isc_gbak_disk_space_ex))
            throw BackupWriteError(e.text(), {}, {ENOSPC});
        if (e.hasCode(isc_gbak_write_error) || e.hasCode(isc_gbak_hdr_write_failed))
            throw BackupWriteError(e.text(), {},
                                   e.systemCodes().empty() ? std::vector<long>{EIO} : e.systemCodes());
        throw;
    }
}

bool Service::restore(QIODevice& in, const QString& target, const Progress& progress) {
    const QByteArray db = onEngine(target).toUtf8();
    start(actionBlock(isc_action_svc_restore, [&](auto* spb, auto* st) {
        spb->insertString(st, isc_spb_bkp_file, "stdin");
        spb->insertString(st, isc_spb_dbname, db.constData());
        spb->insertInt(st, isc_spb_options, isc_spb_res_create);
    }));
    const unsigned char items[] = {isc_info_svc_stdin, isc_info_svc_line};
    std::vector<unsigned char> answer(kReplyBuffer);
    QByteArray send;
    qint64 read = 0;
    for (;;) {
        call([&](auto* st) {
            service_->query(st, static_cast<unsigned>(send.size()),
                            reinterpret_cast<const unsigned char*>(send.constData()), sizeof items, items,
                            static_cast<unsigned>(answer.size()), answer.data());
        });
        const Reply reply = parse(answer.data(), answer.data() + answer.size());
        send.clear();
        if (reply.wanted > 0) {
            // One item carries at most 64 KiB less its header.
            const QByteArray chunk = in.read(std::min<qint64>(reply.wanted, 65000));
            if (chunk.isEmpty() && !in.atEnd())
                throw Error(QStringLiteral("Yedek dosyası okunamadı: %1").arg(in.errorString()));
            read += chunk.size();
            send.append(char(isc_info_svc_line));
            send.append(char(chunk.size() & 0xff));
            send.append(char((chunk.size() >> 8) & 0xff));
            send.append(chunk);
        } else if (!reply.more) {
            waitUntilDone();
            return true;
        }
        if (progress && !progress(read))
            return false;
    }
}

void Service::shutDown() {
    setMode(isc_spb_prp_shutdown_mode, isc_spb_prp_sm_full, true);
}

void Service::bringOnline() {
    setMode(isc_spb_prp_online_mode, isc_spb_prp_sm_normal, false);
}

void Service::setMode(unsigned char tag, unsigned char mode, bool forceAtOnce) {
    const QByteArray db = onEngine(database_).toUtf8();
    start(actionBlock(isc_action_svc_properties, [&](auto* spb, auto* st) {
        spb->insertString(st, isc_spb_dbname, db.constData());
        spb->insertBytes(st, tag, &mode, 1);
        if (forceAtOnce)
            spb->insertInt(st, isc_spb_prp_force_shutdown, 0);
    }));
    waitUntilDone();
}

void Service::validate() {
    const QByteArray db = onEngine(database_).toUtf8();
    start(actionBlock(isc_action_svc_validate,
                      [&](auto* spb, auto* st) { spb->insertString(st, isc_spb_dbname, db.constData()); }));
    const unsigned char items[] = {isc_info_svc_to_eof};
    std::vector<unsigned char> answer(kReplyBuffer);
    QByteArray report;
    for (;;) {
        call([&](auto* st) {
            service_->query(st, 0, nullptr, sizeof items, items, static_cast<unsigned>(answer.size()),
                            answer.data());
        });
        const Reply reply = parse(answer.data(), answer.data() + answer.size());
        report += reply.data;
        if (!reply.more)
            break;
    }
    waitUntilDone();
    const QString text = QString::fromUtf8(report);
    // A clean database ends the report with "Validation finished" alone; errors are counted in it.
    if (!text.contains(QStringLiteral("Validation finished")) ||
        text.contains(QStringLiteral("error"), Qt::CaseInsensitive))
        throw Error(QStringLiteral("Veri tabanı doğrulanamadı: %1").arg(text.trimmed()));
}

} // namespace db
