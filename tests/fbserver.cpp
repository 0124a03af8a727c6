/*
 * Runs a private Firebird server for tests. The constructor builds a temporary root from the
 * installed engine, writes its configuration, sets the admin user's password with isql, starts the
 * server and waits until its port accepts connections. address turns a file into a connection
 * string for that port. shared gives one server, made on first use and kept until the program
 * ends. The destructor kills the server if it is still running.
 */
#include "fbserver.h"

#include "companyfolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <signal.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Paths of the installed engine this server is built from.
const QString kEngineDir = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kSecurityDatabase = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");

// Every setup failure ends up here as a std::runtime_error carrying the reason.
[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(QStringLiteral("Firebird sunucusu başlatılamadı: %1").arg(why).toStdString());
}

// Owns one TCP socket and closes it when it goes out of scope, so the socket is closed on every
// return or throw.
class Socket {
public:
    Socket() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (fd_ < 0)
            fail(QStringLiteral("soket açılamadı"));
    }
    ~Socket() { ::close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on now; the server takes it a moment later.
int freePort() {
    // Binding to port 0 lets the system choose a free port, which getsockname then reads; the
    // socket closes on return, so the server can take the port.
    Socket socket;
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (::bind(socket.fd(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        fail(QStringLiteral("boş bir port bulunamadı"));
    return ntohs(address.sin_port);
}

bool accepts(int port) {
    Socket socket;
    const sockaddr_in address = loopback(port);
    return ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    // Either a failed open or a failed write throws.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        fail(QStringLiteral("%1 yazılamadı").arg(path));
}

} // namespace

FirebirdServer::FirebirdServer() {
    if (!root_.isValid())
        fail(QStringLiteral("geçici klasör oluşturulamadı"));
    if (!QFile::exists(kServer))
        fail(QStringLiteral("%1 yok; scripts/deps.sh firebird3.0-server paketini kurar").arg(kServer));
    const QDir root(root_.path());
    // The engine and its messages come from the installed server.
    for (const char* name : {"plugins", "UDF", "firebird.msg", "plugins.conf"})
        if (!QFile::link(QDir(kEngineDir).filePath(QLatin1String(name)), root.filePath(QLatin1String(name))))
            fail(QStringLiteral("%1 bağlanamadı").arg(QLatin1String(name)));
    // The character sets (WIN1254) are not found through a link: the engine wants its own copy.
    const QDir intl(QDir(kEngineDir).filePath(QStringLiteral("intl")));
    if (!root.mkdir(QStringLiteral("intl")))
        fail(QStringLiteral("intl klasörü oluşturulamadı"));
    for (const QString& name : intl.entryList(QDir::Files))
        if (!QFile::copy(intl.filePath(name), root.filePath(QStringLiteral("intl/") + name)))
            fail(QStringLiteral("%1 kopyalanamadı").arg(intl.filePath(name)));
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    if (!QFile::copy(kSecurityDatabase, security))
        fail(QStringLiteral("%1 kopyalanamadı").arg(kSecurityDatabase));
    // The port is chosen before the configuration is written, since firebird.conf names it.
    port_ = freePort();
    // Listens only on loopback, in SuperClassic mode, with Srp authentication against the copied
    // security database.
    writeFile(root.filePath(QStringLiteral("firebird.conf")), QStringLiteral("RemoteServicePort = %1\n"
                                                                             "RemoteBindAddress = 127.0.0.1\n"
                                                                             "ServerMode = SuperClassic\n"
                                                                             "SecurityDatabase = %2\n"
                                                                             "AuthServer = Srp\n"
                                                                             "UserManager = Srp\n")
                                                                  .arg(port_)
                                                                  .arg(security));
    writeFile(root.filePath(QStringLiteral("databases.conf")),
              QStringLiteral("security.db = %1\n").arg(security));
    // Comes after the configuration files are written, so isql started with the same FIREBIRD root
    // finds them.
    setAdminPassword();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // FIREBIRD makes the server take its configuration, plugins and security database from the
    // temporary root.
    environment.insert(QStringLiteral("FIREBIRD"), root_.path());
    process_.setProcessEnvironment(environment);
    // The server's error output goes to the test's own stderr.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test process that dies takes its server with it.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start(kServer, {});
    if (!process_.waitForStarted(10000))
        fail(process_.errorString());
    waitUntilListening();
}

// Kills the server only if it is still running, then waits up to 10 seconds for it to end.
FirebirdServer::~FirebirdServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

void FirebirdServer::setAdminPassword() {
    // Over the engine loaded by isql itself, so only the copy of the security database changes.
    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), root_.path());
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -bail stops at the first failing statement, so a failure shows in the exit code checked
    // below.
    isql.start(kIsql, {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"),
                       kTestAdmin.user, QDir(root_.path()).filePath(QStringLiteral("security3.fdb"))});
    isql.write(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2' USING PLUGIN Srp; COMMIT;\n")
                   .arg(kTestAdmin.user, kTestAdmin.password)
                   .toUtf8());
    // Closing stdin ends isql's input, so it exits after the COMMIT.
    isql.closeWriteChannel();
    // If isql has not exited after 30 seconds, it is killed and reaped before the error is thrown.
    if (!isql.waitForFinished(30000)) {
        isql.kill();
        isql.waitForFinished();
        fail(QStringLiteral("isql yanıt vermedi"));
    }
    // The merged output carries isql's own message into the error.
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        fail(QStringLiteral("yönetici parolası verilemedi: %1").arg(QString::fromUtf8(isql.readAll())));
}

void FirebirdServer::waitUntilListening() {
    // Polls every 50 ms for at most 15 seconds, and fails at once if the server process has ended.
    const QDeadlineTimer deadline(15000);
    while (!accepts(port_)) {
        if (process_.state() == QProcess::NotRunning)
            fail(QStringLiteral("sunucu süreci kapandı (çıkış kodu %1)").arg(process_.exitCode()));
        if (deadline.hasExpired())
            fail(QStringLiteral("sunucu %1 portunu dinlemeye başlamadı").arg(port_));
        QThread::msleep(50);
    }
}

QString FirebirdServer::address(const QString& file) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(file);
}

const FirebirdServer& FirebirdServer::shared() {
    // A function-local static, built on the first call and destroyed at program exit; if the
    // constructor throws, a later call tries again.
    static const auto server = std::make_unique<FirebirdServer>();
    return *server;
}
