/*
 * Finds and reads the program's settings files. A portable copy keeps everything in an "Ayarlar"
 * folder beside the executable. An installed copy reads Db_Ayar.ini from the user's folder before
 * the machine's and keeps its own files in the user's folder. locateSettings looks at the file
 * system on every call, and the path helpers, readers and writers all go through it. Database file
 * paths are made by joining names onto a folder: in a local folder a missing name is matched
 * without regard to case, while a server folder is taken as written.
 */
#include "core/settings.h"

#include "core/inifile.h"
#include "core/passwordcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace core {
namespace {

// True only for a nonempty run of digits, where isDigit accepts any Unicode decimal digit: "3050"
// is true, "" and "30a" are false.
bool isPort(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

const QString kDatabaseSection = QStringLiteral("DB_YOL");
const QString kDatabaseFolderKey = QStringLiteral("Veri Tabanı Yol");
const QString kAdminSection = QStringLiteral("DB_YONETICI");
const QString kSignInSection = QStringLiteral("ACILIS");
const QString kDatabaseFile = QStringLiteral("/Db_Ayar.ini");

// The user's folder holds a remembered password: nobody else may look in.
void makeOwnFolder(const QString& folder) {
    // A failure here shows up as the write error of the first file written there.
    if (QDir().mkpath(folder)) {
        // mkpath also returns true for a folder that already exists, so an existing folder is
        // narrowed to its owner too.
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// Joins names onto folder; for a local folder each missing name is looked up again
// without regard to case.
QString resolveInFolder(const QString& folder, const QStringList& names) {
    QString path = folder;
    // A server folder is never listed. Once a name is missing and has no match in any case, probe
    // goes false, and the rest of the names are joined as given without listing folders that
    // cannot exist.
    bool probe = !isRemoteFolder(folder);
    for (const QString& name : names) {
        QString next = path + QLatin1Char('/') + name;
        if (probe && !QFileInfo::exists(next)) {
            // An empty path stands for the root, because the joined name then begins with "/".
            const QDir dir(path.isEmpty() ? QStringLiteral("/") : path);
            // Hidden and system entries are listed as well. When several entries differ only in
            // case, the first one in QDir's name order is taken.
            const QStringList entries = dir.entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            const auto match = std::find_if(entries.begin(), entries.end(), [&name](const QString& entry) {
                return QString::compare(entry, name, Qt::CaseInsensitive) == 0;
            });
            if (match != entries.end()) {
                // For example, folder "/data" holding "firma.fdb" with the name "FIRMA.FDB" gives
                // "/data/firma.fdb".
                next = path + QLatin1Char('/') + *match;
            } else {
                probe = false;
            }
        }
        path = next;
    }
    return path;
}

} // namespace

// The message is stored as UTF-8, so what() returns the Turkish text as UTF-8 bytes.
SettingsError::SettingsError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString settingsFolder(const QString& appDir) {
    return appDir + QStringLiteral("/Ayarlar");
}

SettingsRoots settingsRoots(const QString& appDir) {
    // An empty value counts as unset, the same as a missing variable.
    QString machine = qEnvironmentVariable("BELVORTAKIP_MACHINE_SETTINGS");
    if (machine.isEmpty()) {
        machine = QStringLiteral("/etc/belvortakip");
    }
    // Follows XDG_CONFIG_HOME, falling back to ~/.config.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return {appDir, machine, config + QStringLiteral("/belvortakip")};
}

SettingsPlaces locateSettings(const SettingsRoots& roots) {
    SettingsPlaces places;
    const QString portable = settingsFolder(roots.appDir);
    // The portable file is recorded first even for an installed copy, so the error of
    // databaseSettingsFile lists all three places.
    places.looked << portable + kDatabaseFile;
    // Only a directory decides. A portable copy takes this Db_Ayar.ini path whether or not the
    // file exists, and never looks at the user's or the machine's.
    if (QFileInfo(portable).isDir()) {
        places.portable = true;
        places.ownFolder = portable;
        places.databaseFile = places.looked.front();
        return places;
    }
    places.ownFolder = roots.userFolder;
    // Both files always go into looked, but the first one that exists, the user's before the
    // machine's, becomes databaseFile. It stays empty when neither exists.
    for (const QString& folder : {roots.userFolder, roots.machineFolder}) {
        const QString file = folder + kDatabaseFile;
        places.looked << file;
        // exists is true even for a file this user cannot read, such as a machine file limited to
        // a group; databaseSettingsFile reports that case.
        if (places.databaseFile.isEmpty() && QFileInfo::exists(file)) {
            places.databaseFile = file;
        }
    }
    return places;
}

SettingsPlaces locateSettings(const QString& appDir) {
    return locateSettings(settingsRoots(appDir));
}

QString databaseSettingsFile(const SettingsPlaces& places) {
    if (places.portable) {
        return places.databaseFile;
    }
    if (places.databaseFile.isEmpty()) {
        throw SettingsError(
            QStringLiteral("Veri tabanı klasörü ayarlanmamış: Db_Ayar.ini bulunamadı. Bakılan "
                           "yerler:\n%1")
                .arg(places.looked.join(u'\n')));
    }
    // The open only tests that the file can be read. The file closes at the end of scope, and
    // callers read it again by path.
    QFile file(places.databaseFile);
    if (!file.open(QIODevice::ReadOnly)) {
        throw SettingsError(
            QStringLiteral("Ayar dosyası okunamadı: %1 (%2). Makinenin ayarlarını okumak için "
                           "kullanıcının belvortakip grubunda olması gerekir.")
                .arg(places.databaseFile, file.errorString()));
    }
    return places.databaseFile;
}

bool needsDatabaseFolder(const SettingsPlaces& places) {
    if (places.portable) {
        return false;
    }
    if (places.databaseFile.isEmpty()) {
        return true;
    }
    // An unreadable file answers false rather than asking for a folder, so start-up goes on and
    // databaseSettingsFile later shows the reason.
    if (QFile file(places.databaseFile); !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // A file without the key, or with it empty, asks for a folder.
    return readProfileString(places.databaseFile, kDatabaseSection, kDatabaseFolderKey).isEmpty();
}

QString databaseSettingsPath(const QString& appDir) {
    // Throws SettingsError when an installed copy has no readable Db_Ayar.ini.
    return databaseSettingsFile(locateSettings(appDir));
}

QString ownSettingsFolder(const QString& appDir) {
    return locateSettings(appDir).ownFolder;
}

QString signInSettingsPath(const QString& appDir) {
    // Acilis.ini is never in the machine folder: it is beside the executable for a portable copy,
    // and in the user's folder otherwise.
    return ownSettingsFolder(appDir) + QStringLiteral("/Acilis.ini");
}

void prepareOwnSettingsFolder(const QString& appDir) {
    const SettingsPlaces places = locateSettings(appDir);
    if (!places.portable) {
        // A portable copy is only detected when its folder already exists, so nothing is made
        // here.
        makeOwnFolder(places.ownFolder);
    }
}

QString readDatabaseFolder(const QString& appDir) {
    QString folder = readProfileString(databaseSettingsPath(appDir), kDatabaseSection, kDatabaseFolderKey);
    // Only one trailing separator is dropped: "C:\Data\" becomes "C:\Data", and "/data//" becomes
    // "/data/".
    if (folder.endsWith(u'/') || folder.endsWith(u'\\')) {
        folder.chop(1);
    }
    return folder;
}

void writeDatabaseSettings(const QString& appDir, const QString& folder) {
    // A failure here shows up as the write error of the file itself.
    QDir().mkpath(settingsFolder(appDir));
    // Always writes beside the executable. Because locateSettings checks only that the folder
    // exists, the copy is portable from then on.
    writeProfileString(settingsFolder(appDir) + kDatabaseFile, kDatabaseSection, kDatabaseFolderKey, folder);
}

void writeUserDatabaseSettings(const SettingsRoots& roots, const QString& folder,
                               const AdminCredentials& admin) {
    // The folder is made and narrowed to its owner before the file, which carries the
    // administrator's password, is saved.
    makeOwnFolder(roots.userFolder);
    IniFile ini(roots.userFolder + kDatabaseFile);
    ini.setValue(kDatabaseSection, kDatabaseFolderKey, folder);
    ini.setValue(kAdminSection, QStringLiteral("KULLANICI"), admin.user);
    ini.setValue(kAdminSection, QStringLiteral("SIFRE"), admin.password);
    ini.save(FileMode::OwnerOnly);
}

AdminCredentials readAdminCredentials(const QString& appDir) {
    const SettingsPlaces places = locateSettings(appDir);
    AdminCredentials credentials;
    // The set-up tool makes folders before any settings exist.
    if (places.portable || !places.databaseFile.isEmpty()) {
        // Reading is skipped when there is neither a portable folder nor any Db_Ayar.ini, and the
        // defaults below apply. An installed copy whose file is found but cannot be read throws
        // here.
        const IniFile ini(databaseSettingsFile(places));
        credentials = {ini.value(kAdminSection, QStringLiteral("KULLANICI")),
                       ini.value(kAdminSection, QStringLiteral("SIFRE"))};
    }
    // Each entry falls back on its own: an empty user with a set password keeps that password and
    // takes the default user.
    if (credentials.user.isEmpty()) {
        credentials.user = QStringLiteral("SYSDBA");
    }
    if (credentials.password.isEmpty()) {
        credentials.password = QStringLiteral("zoprifant");
    }
    return credentials;
}

RememberedSignIn readRememberedSignIn(const QString& appDir) {
    const IniFile ini(signInSettingsPath(appDir));
    RememberedSignIn signIn;
    const QString remember = ini.value(kSignInSection, QStringLiteral("ANIMSA"));
    // Any other text, including a missing entry, leaves remember unset, so a caller can tell "not
    // recorded" from false.
    if (remember == QLatin1String("True")) {
        signIn.remember = true;
    } else if (remember == QLatin1String("False")) {
        signIn.remember = false;
    }
    signIn.company = ini.value(kSignInSection, QStringLiteral("FIRMA"));
    signIn.user = ini.value(kSignInSection, QStringLiteral("KULLANICI"));
    signIn.password = DecodePassword(ini.value(kSignInSection, QStringLiteral("SIFRE")));
    return signIn;
}

void writeRememberedSignIn(const QString& appDir, bool remember, const QString& company, const QString& user,
                           const QString& password) {
    // The password is encoded before any value is set or saved, so an encoding failure throws
    // before the file is written.
    const QString encoded = remember ? EncodePassword(password) : QString();
    IniFile ini(signInSettingsPath(appDir));
    ini.setValue(kSignInSection, QStringLiteral("ANIMSA"),
                 remember ? QStringLiteral("True") : QStringLiteral("False"));
    ini.setValue(kSignInSection, QStringLiteral("FIRMA"), remember ? company : QString());
    ini.setValue(kSignInSection, QStringLiteral("KULLANICI"), remember ? user : QString());
    // With remember false, all three entries are written empty, which removes a stored password.
    ini.setValue(kSignInSection, QStringLiteral("SIFRE"), encoded);
    // The file holds the password, so nobody else should read it.
    ini.save(FileMode::OwnerOnly);
}

bool isRemoteFolder(const QString& folder) {
    // Only the first colon is considered.
    const qsizetype colon = folder.indexOf(u':');
    if (colon < 0) {
        return false;
    }
    // "host/port:/path" names the server's port.
    const qsizetype slash = folder.indexOf(u'/');
    // A slash before the colon makes the path local, unless it is the "host/port" form: a nonempty
    // host, then digits only. "srv/3050:/db" is remote, while "/a:b" and "a/b:/x" are local.
    if (slash >= 0 && slash < colon && !(slash > 0 && isPort(folder.mid(slash + 1, colon - slash - 1)))) {
        return false;
    }
    // "C:\Data" is local. "db:/data" is remote, but a one-letter host such as "x:/data" reads as a
    // drive.
    const bool driveLetter = colon == 1 && folder.front().isLetter();
    return !driveLetter;
}

void checkBareFileName(const QString& dataYol) {
    // Rejects an empty name, either separator, and ".." anywhere, even inside a name such as
    // "a..b".
    if (dataYol.isEmpty() || dataYol.contains(u'/') || dataYol.contains(u'\\') ||
        dataYol.contains(QLatin1String(".."))) {
        throw SettingsError(
            QStringLiteral("Veri tabanı adı geçersiz: '%1'. Ad klasör ayırıcı ya da '..' içeremez.")
                .arg(dataYol));
    }
}

QString catalogueDatabasePath(const QString& folder) {
    return resolveInFolder(folder, {QStringLiteral("FIRMA.FDB")});
}

QString companyDatabasePath(const QString& folder, const QString& dataYol) {
    checkBareFileName(dataYol);
    // In a local folder the case-insensitive lookup also finds "NAME.FDB" or "name.fdb".
    return resolveInFolder(folder, {dataYol + QStringLiteral(".Fdb")});
}

QString templateDatabasePath(const QString& folder) {
    // The subfolder is resolved first. If it is missing, the file name is joined as given without
    // listing.
    return resolveInFolder(folder, {QStringLiteral("Bos_Data"), QStringLiteral("DATA.FDB")});
}

} // namespace core
