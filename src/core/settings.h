#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace core {

class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message);
};

// The settings folder "Ayarlar" beside the executable: when it exists the copy is
// portable and keeps every setting there.
QString settingsFolder(const QString& appDir);

// The places an installed copy reads its settings from.
struct SettingsRoots {
    QString appDir;        // the executable's folder
    QString machineFolder; // /etc/belvortakip: Db_Ayar.ini for every user of the machine
    QString userFolder;    // $XDG_CONFIG_HOME/belvortakip: the user's own files
};
// The machine folder is /etc/belvortakip unless BELVORTAKIP_MACHINE_SETTINGS names
// another (for tests, which cannot write /etc).
SettingsRoots settingsRoots(const QString& appDir);

struct SettingsPlaces {
    bool portable = false;
    QString ownFolder;    // Acilis.ini and the grid layouts
    QString databaseFile; // the Db_Ayar.ini that is read; empty when there is none
    QStringList looked;   // every Db_Ayar.ini looked for, in order
};
// Beside the executable when "Ayarlar" exists; otherwise the user's Db_Ayar.ini
// before the machine's.
SettingsPlaces locateSettings(const SettingsRoots& roots);
SettingsPlaces locateSettings(const QString& appDir);
// The Db_Ayar.ini to read. A portable copy's file may be missing (it then reads as
// empty); an installed copy throws SettingsError naming the places looked when
// there is none, and when the file found cannot be read.
QString databaseSettingsFile(const SettingsPlaces& places);

// An installed copy whose settings name no database folder asks for one at start.
// A file that cannot be read does not count: the sign-in shows why.
bool needsDatabaseFolder(const SettingsPlaces& places);

QString databaseSettingsPath(const QString& appDir); // Db_Ayar.ini
QString signInSettingsPath(const QString& appDir);   // Acilis.ini
// The folder of Acilis.ini and the grid layouts.
QString ownSettingsFolder(const QString& appDir);
// An installed copy makes the user's folder, readable by the user only; a portable
// copy's folder is never created.
void prepareOwnSettingsFolder(const QString& appDir);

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
// The user's own Db_Ayar.ini, which overrides the whole of the machine's, so it
// carries the administrator's account too; creates the user's folder.
void writeUserDatabaseSettings(const SettingsRoots& roots, const QString& folder,
                               const AdminCredentials& admin);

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
