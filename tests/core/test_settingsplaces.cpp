/*
 * Checks where settings are looked for and written. An Ayarlar folder beside the executable makes
 * the copy portable, and that folder alone then decides the place. Otherwise Db_Ayar.ini is read
 * from the user's configuration folder and, failing that, from the machine folder, while the
 * user's own files are written to the user's folder. The fixture points XDG_CONFIG_HOME and
 * BELVORTAKIP_MACHINE_SETTINGS into a temporary tree and puts both back after each test.
 */
#include "core/settings.h"

#include "core/inifile.h"
#include "core/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace core;
using testfiles::modeOf;
using testfiles::writeBytes;

namespace {

// An executable's folder, a machine folder in place of /etc/belvortakip and a home
// whose configuration folder is named by XDG_CONFIG_HOME.
class SettingsPlacesTest : public testing::Test {
protected:
    void SetUp() override {
        // The old values are saved before being overwritten so TearDown can put them back.
        saved = {qgetenv("XDG_CONFIG_HOME"), qgetenv("BELVORTAKIP_MACHINE_SETTINGS")};
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("BELVORTAKIP_MACHINE_SETTINGS", QFile::encodeName(machine));
        // Only the executable's folder is made here; each test builds the settings folders it
        // needs.
        ASSERT_TRUE(QDir().mkpath(appDir));
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", saved.first);
        qputenv("BELVORTAKIP_MACHINE_SETTINGS", saved.second);
    }

    // A Db_Ayar.ini naming folder, with the folder it lies in.
    static void writeSettings(const QString& dir, const QByteArray& folder) {
        ASSERT_TRUE(QDir().mkpath(dir));
        // The folder is also written as the administrator's user name, so the test can tell that
        // both entries came from the same file.
        writeBytes(dir + QStringLiteral("/Db_Ayar.ini"), "[DB_YOL]\r\nVeri Taban\xFD Yol=" + folder +
                                                             "\r\n[DB_YONETICI]\r\nKULLANICI=" + folder +
                                                             "\r\n");
    }

    QTemporaryDir tmp;
    // All paths lie inside tmp, which is declared first and so exists before they are built.
    QString appDir = tmp.path() + QStringLiteral("/usr/bin");
    QString portable = appDir + QStringLiteral("/Ayarlar");
    QString machine = tmp.path() + QStringLiteral("/etc/belvortakip");
    QString config = tmp.path() + QStringLiteral("/home/.config");
    QString user = config + QStringLiteral("/belvortakip");
    std::pair<QByteArray, QByteArray> saved;
};

TEST_F(SettingsPlacesTest, FindsTheSettingsInOrder) {
    // These are bit flags, combined per case to say which folders and files exist.
    enum Layout { Portable = 1, PortableFile = 2, Machine = 4, User = 8, UnreadableMachine = 16 };
    struct Case {
        const char* name;
        int layout;
        const char* folder; // read from the file used; nullptr: an error
        bool ownIsPortable;
    };
    const Case cases[] = {
        {"portable folder wins over the others", Portable | PortableFile | Machine | User, "/portable", true},
        {"portable folder without its file", Portable | Machine | User, "", true},
        {"only the machine's file", Machine, "/machine", false},
        {"the user's file overrides the machine's", Machine | User, "/user", false},
        {"the user's file alone", User, "/user", false},
        {"the user's file over an unreadable machine file", User | UnreadableMachine, "/user", false},
        {"nothing found", 0, nullptr, false},
        {"an unreadable machine file", UnreadableMachine, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& dir : {portable, machine, user}) {
            // Each case starts with none of the three folders.
            ASSERT_TRUE(QDir(dir).removeRecursively());
        }
        if (c.layout & Portable) {
            ASSERT_TRUE(QDir().mkpath(portable));
        }
        if (c.layout & PortableFile) {
            writeSettings(portable, "/portable");
        }
        if (c.layout & Machine) {
            writeSettings(machine, "/machine");
        }
        if (c.layout & User) {
            writeSettings(user, "/user");
        }
        if (c.layout & UnreadableMachine) {
            writeSettings(machine, "/machine");
            const QString file = machine + QStringLiteral("/Db_Ayar.ini");
            // With no permission bits, the file exists but its owner cannot open it.
            ASSERT_TRUE(QFile::setPermissions(file, {}));
            // Root reads any file: a folder in the file's place cannot be read by anyone.
            if (::geteuid() == 0) {
                ASSERT_TRUE(QFile::remove(file));
                ASSERT_TRUE(QDir().mkpath(file));
            }
        }

        const SettingsPlaces places = locateSettings(appDir);
        EXPECT_EQ(places.portable, c.ownIsPortable);
        EXPECT_EQ(ownSettingsFolder(appDir), c.ownIsPortable ? portable : user);
        EXPECT_EQ(signInSettingsPath(appDir),
                  (c.ownIsPortable ? portable : user) + QStringLiteral("/Acilis.ini"));
        if (c.folder) {
            EXPECT_EQ(readDatabaseFolder(appDir), QString::fromLatin1(c.folder));
            const QString admin = readAdminCredentials(appDir).user;
            // The administrator name comes from the same file as the folder; with no file, it
            // falls back to SYSDBA.
            EXPECT_EQ(admin, *c.folder ? QString::fromLatin1(c.folder) : QStringLiteral("SYSDBA"));
            continue;
        }
        try {
            readDatabaseFolder(appDir);
            ADD_FAILURE() << "no SettingsError";
        } catch (const SettingsError& error) {
            const QString text = QString::fromUtf8(error.what());
            if (c.layout & UnreadableMachine) {
                // When the machine file is the one needed and cannot be read, the error names that
                // file instead of listing the places.
                EXPECT_TRUE(text.startsWith(QStringLiteral("Ayar dosyası okunamadı: ") + machine +
                                            QStringLiteral("/Db_Ayar.ini")))
                    << error.what();
                EXPECT_TRUE(text.contains(QStringLiteral("belvortakip grubunda"))) << error.what();
            } else {
                // Every place looked at is named, in the order looked.
                EXPECT_EQ(text,
                          QStringLiteral("Veri tabanı klasörü ayarlanmamış: Db_Ayar.ini bulunamadı. Bakılan "
                                         "yerler:\n%1/Db_Ayar.ini\n%2/Db_Ayar.ini\n%3/Db_Ayar.ini")
                              .arg(portable, user, machine));
            }
        }
        // The set-up tool, run before any settings exist, signs in as the default administrator.
        if (c.layout & UnreadableMachine) {
            // An unreadable file is an error even for the administrator's entry, unlike a missing
            // one.
            EXPECT_THROW(readAdminCredentials(appDir), SettingsError);
        } else {
            EXPECT_EQ(readAdminCredentials(appDir).user, QStringLiteral("SYSDBA"));
        }
    }
}

TEST_F(SettingsPlacesTest, WithoutXdgConfigHomeTheUsersFolderIsUnderHome) {
    const QByteArray home = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    // HOME is put back straight after the call, before any check can stop the test;
    // XDG_CONFIG_HOME is put back by TearDown.
    qputenv("HOME", QFile::encodeName(tmp.path() + QStringLiteral("/ev")));
    const QString own = ownSettingsFolder(appDir);
    qputenv("HOME", home);
    EXPECT_EQ(own, tmp.path() + QStringLiteral("/ev/.config/belvortakip"));
}

TEST_F(SettingsPlacesTest, AnInstalledCopyKeepsTheUsersFilesToTheUser) {
    writeSettings(machine, "/machine");
    // With no portable folder, the own folder is the user's, made with mode 0700; each file
    // written there gets mode 0600.
    prepareOwnSettingsFolder(appDir);
    EXPECT_EQ(modeOf(user), 0700u);
    writeRememberedSignIn(appDir, true, QStringLiteral("F01"), QStringLiteral("ALI"), QStringLiteral("abc"));
    EXPECT_EQ(modeOf(user + QStringLiteral("/Acilis.ini")), 0600u);
    EXPECT_EQ(readRememberedSignIn(appDir).password, QStringLiteral("abc"));

    // A user's database file written over the machine's one becomes the one read, for the folder
    // and the password alike.
    writeUserDatabaseSettings(settingsRoots(appDir), QStringLiteral("/home/veri"),
                              {QStringLiteral("YONETICI"), QStringLiteral("gizli")});
    EXPECT_EQ(modeOf(user + QStringLiteral("/Db_Ayar.ini")), 0600u);
    EXPECT_EQ(databaseSettingsPath(appDir), user + QStringLiteral("/Db_Ayar.ini"));
    EXPECT_EQ(readDatabaseFolder(appDir), QStringLiteral("/home/veri"));
    EXPECT_EQ(readAdminCredentials(appDir).password, QStringLiteral("gizli"));
    // Nothing was written beside the executable or into the machine's folder.
    EXPECT_FALSE(QFileInfo::exists(portable));
    EXPECT_EQ(QDir(machine).entryList(QDir::Files), QStringList{QStringLiteral("Db_Ayar.ini")});
}

TEST_F(SettingsPlacesTest, APortableCopyNeverMakesTheUsersFolder) {
    ASSERT_TRUE(QDir().mkpath(portable));
    // A portable copy writes beside the executable, so no folder is made in the user's home.
    prepareOwnSettingsFolder(appDir);
    EXPECT_FALSE(QFileInfo::exists(user));
}

} // namespace
