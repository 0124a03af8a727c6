#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace core {

class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message);
};

// The settings folder "Ayarlar" beside the executable and the two files in it.
QString settingsFolder(const QString& appDir);
QString databaseSettingsPath(const QString& appDir); // Db_Ayar.ini
QString signInSettingsPath(const QString& appDir);   // Acilis.ini

// The folder that holds every database, without a trailing separator; empty when not set.
QString readDatabaseFolder(const QString& appDir);
// Creates the settings folder when missing; for the set-up tool.
void writeDatabaseSettings(const QString& appDir, const QString& folder);

struct AdminCredentials {
    QString user;
    QString password;
};
// The database administrator's sign-in; a missing or empty entry falls back to the default.
AdminCredentials readAdminCredentials(const QString& appDir);

struct RememberedSignIn {
    std::optional<bool> remember; // set only by exactly "True" or "False"
    QString company;
    QString user;
    QString password;
};
RememberedSignIn readRememberedSignIn(const QString& appDir);
// When remember is false the three texts are written empty. The settings folder is
// never created; a new file is readable by its owner only. Throws IniWriteError or
// EncodingError.
void writeRememberedSignIn(const QString& appDir, bool remember, const QString& company, const QString& user,
                           const QString& password);

// "host:/path" (or "host:C:\path", "host/port:/path") names a folder on a database server, which is
// never looked at on this machine; a drive letter such as "C:" does not count.
bool isRemoteFolder(const QString& folder);

// A company's database name must name a file inside the database folder.
void checkBareFileName(const QString& dataYol);

// Windows matches file names without regard to case, so in a local folder a file
// whose name differs only in case is taken when the exact one is missing.
QString catalogueDatabasePath(const QString& folder);
// Throws SettingsError when dataYol is not a bare file name.
QString companyDatabasePath(const QString& folder, const QString& dataYol);
QString templateDatabasePath(const QString& folder);

} // namespace core
