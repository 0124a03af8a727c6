#pragma once

#include "data/dbfolder.h"
#include "fbserver.h"
#include "forms/signin/giris.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// An application folder whose Db_Ayar.ini names a database folder made for the
// test: the companies "A" and "B" and three users, "ali" and "şükrü" with hashed
// passwords and "veli" whose password is stored as plain text. Message boxes
// and the desktop services are scripted.
class WindowTest : public ::testing::Test {
protected:
    static inline const QString kAliPassword = QStringLiteral("Gizli1");
    static inline const QString kSukruPassword = QStringLiteral("Şifre2");
    static inline const QString kVeliPassword = QStringLiteral("Açık3");
    static inline const QString kTitle = QStringLiteral("NOLT Belvor Takip 2.0.0");

    void SetUp() override;
    void TearDown() override;

    QString appDir() const { return dir.filePath(QStringLiteral("app")); }
    QString folderPath() const { return dir.filePath(QStringLiteral("veri")); }
    QString acilisPath() const;
    QByteArray acilisBytes() const;
    // Runs one statement on a database in a transaction of its own and commits it.
    static void exec(const QString& database, const QString& sql, const std::vector<QVariant>& values = {});
    static QVariant scalar(const QString& database, const QString& sql);

    // Connects the data modules as a sign-in of "ali" to company "A" would.
    void connectCompanyA();
    // How the program names a database file of the folder: through the test's
    // Firebird server when `server` is set before SetUp.
    QString address(const QString& file) const { return addressOf(server, file); }

    const FirebirdServer* server = nullptr;

    QTemporaryDir dir;
    std::optional<data::DatabaseFolder> folder;
    QString companyA;
    QString companyB;

    platform::MessageBoxScript boxes;
    platform::Desktop saved;
    QRect workArea{40, 30, 700, 500};
    bool capsLock = false;
    int capsLockSwitches = 0;
    bool urlOpens = true;
    std::vector<QUrl> openedUrls;

    forms::DataModules modules;
};
