#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Firebird server of the test's own: its configuration and security database in
// a temporary folder, on a free port of 127.0.0.1 only. Never the
// machine's own service. The server is killed with the object, or with the
// test process if that dies first.
class FirebirdServer {
public:
    // Throws std::runtime_error saying why the server could not start.
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // The server's process, for the benchmarks that measure its processor time.
    qint64 processId() const { return process_.processId(); }

    // The name under which the server opens a database file of this machine.
    QString address(const QString& file) const;

    // One server for the whole test program, started at the first call. A test
    // whose SetUp calls it fails with the reason when the server cannot start.
    static const FirebirdServer& shared();

private:
    void setAdminPassword();
    void waitUntilListening();

    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
};

// A database file named as a connection opens it: through `server` when there is one.
inline QString addressOf(const FirebirdServer* server, const QString& file) {
    return server ? server->address(file) : file;
}
