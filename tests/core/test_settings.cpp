/*
 * Checks the settings kept under the application folder's Ayarlar folder. Db_Ayar.ini gives the
 * database folder and the administrator credentials, and Acilis.ini holds the remembered sign-in,
 * with its password run through EncodePassword. Both files are cp1254 bytes with CRLF line ends,
 * and a write keeps the rest of an existing file. The later tests check the path helpers: which
 * folders count as remote, which database names are refused, and how database files are found on
 * disk whatever the case of their names.
 */
#include "core/settings.h"

#include "core/cp1254.h"
#include "core/inifile.h"
#include "core/passwordcodec.h"
#include "core/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace core;
using testfiles::modeOf;
using testfiles::readBytes;
using testfiles::writeBytes;

namespace {

// An application folder with an empty settings folder.
class SettingsTest : public testing::Test {
protected:
    // Each test starts with an empty Ayarlar folder beside appDir; the tests that need it absent
    // remove it themselves.
    void SetUp() override { ASSERT_TRUE(QDir(appDir).mkdir(QStringLiteral("Ayarlar"))); }

    QString settingsFile(const char* name) const {
        return appDir + QStringLiteral("/Ayarlar/") + QLatin1String(name);
    }

    QTemporaryDir tmp;
    // This is initialised from tmp, which is declared first and so is constructed first.
    QString appDir = tmp.path();
};

TEST_F(SettingsTest, ReadsTheDatabaseFolder) {
    struct Case {
        const char* name;
        QByteArray file; // empty: no file at all
        const char16_t* folder;
    };
    // Section and key match without regard to case, but the key's dotless ı (byte 0xFD) must match
    // exactly. The value is trimmed and loses at most one trailing slash or backslash.
    const Case cases[] = {
        {"no file", "", u""},
        {"other section", "[DIGER]\r\nVeri Taban\xFD Yol=/veri\r\n", u""},
        {"plain", "[DB_YOL]\r\nVeri Taban\xFD Yol=/srv/firebird\r\n", u"/srv/firebird"},
        {"other case", "[db_yol]\r\nveri taban\xFD yol = /srv/firebird \r\n", u"/srv/firebird"},
        {"Turkish letters", "[DB_YOL]\r\nVeri Taban\xFD Yol=/veri/\xDE\xFDrket\r\n", u"/veri/Şırket"},
        {"trailing slash", "[DB_YOL]\r\nVeri Taban\xFD Yol=/srv/firebird/\r\n", u"/srv/firebird"},
        {"trailing backslash", "[DB_YOL]\r\nVeri Taban\xFD Yol=C:\\Veri\\\r\n", u"C:\\Veri"},
        {"only one separator dropped", "[DB_YOL]\r\nVeri Taban\xFD Yol=/srv//\r\n", u"/srv/"},
        {"dotted i is another key", "[DB_YOL]\r\nVeri Tabani Yol=/srv\r\n", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first keeps one case's file from reaching the next case, above all the
        // no-file case.
        QFile::remove(settingsFile("Db_Ayar.ini"));
        if (!c.file.isEmpty()) {
            writeBytes(settingsFile("Db_Ayar.ini"), c.file);
        }
        EXPECT_EQ(readDatabaseFolder(appDir), QString::fromUtf16(c.folder));
    }
}

TEST_F(SettingsTest, MissingDatabaseSettingsPointAtTheRoot) {
    // An unset folder reads as empty, and joining the empty folder with FIRMA.FDB gives a path at
    // the root.
    EXPECT_EQ(catalogueDatabasePath(readDatabaseFolder(appDir)), QStringLiteral("/FIRMA.FDB"));
}

TEST_F(SettingsTest, WritesTheDatabaseFolderCreatingTheSettingsFolder) {
    // The folder is removed so the write must make it itself; the expected bytes show Ş written as
    // the single byte 0xDE.
    ASSERT_TRUE(QDir(appDir + QStringLiteral("/Ayarlar")).removeRecursively());
    writeDatabaseSettings(appDir, QStringLiteral("/veri/Şirket"));
    EXPECT_EQ(readBytes(settingsFile("Db_Ayar.ini")),
              QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=/veri/\xDEirket\r\n"));
    EXPECT_EQ(readDatabaseFolder(appDir), QStringLiteral("/veri/Şirket"));
}

TEST_F(SettingsTest, AdminCredentialsFallBackEntryByEntry) {
    struct Case {
        const char* name;
        QByteArray file;
        const char* user;
        const char* password;
    };
    // Each entry falls back on its own, and an empty value counts as missing, so the default user
    // or password comes back whenever its entry is absent or blank.
    const Case cases[] = {
        {"no file", "", "SYSDBA", "zoprifant"},
        {"both set", "[DB_YONETICI]\r\nKULLANICI=BELVOR\r\nSIFRE=gizli\r\n", "BELVOR", "gizli"},
        {"user only", "[DB_YONETICI]\r\nKULLANICI=BELVOR\r\n", "BELVOR", "zoprifant"},
        {"empty values", "[DB_YONETICI]\r\nKULLANICI=\r\nSIFRE=\r\n", "SYSDBA", "zoprifant"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settingsFile("Db_Ayar.ini"));
        if (!c.file.isEmpty()) {
            // Every written file also names a database folder, so only the administrator section
            // varies between cases.
            writeBytes(settingsFile("Db_Ayar.ini"), "[DB_YOL]\r\nVeri Taban\xFD Yol=/veri\r\n" + c.file);
        }
        const AdminCredentials credentials = readAdminCredentials(appDir);
        EXPECT_EQ(credentials.user, QString::fromLatin1(c.user));
        EXPECT_EQ(credentials.password, QString::fromLatin1(c.password));
    }
}

TEST_F(SettingsTest, ANotRememberedSignInLeavesEmptyEntries) {
    // Writing true and then false shows that forgetting clears the company, user and password left
    // by the earlier write instead of keeping them.
    writeRememberedSignIn(appDir, true, QStringLiteral("F01"), QStringLiteral("ALİ"),
                          QStringLiteral("şifre"));
    writeRememberedSignIn(appDir, false, QStringLiteral("F01"), QStringLiteral("ALİ"),
                          QStringLiteral("şifre"));
    EXPECT_EQ(readBytes(settingsFile("Acilis.ini")),
              QByteArray("[ACILIS]\r\nANIMSA=False\r\nFIRMA=\r\nKULLANICI=\r\nSIFRE=\r\n"));
    const RememberedSignIn signIn = readRememberedSignIn(appDir);
    EXPECT_EQ(signIn.remember, false);
    EXPECT_TRUE(signIn.company.isEmpty() && signIn.user.isEmpty() && signIn.password.isEmpty());
}

TEST_F(SettingsTest, ARememberedSignInComesBackWithTheEncodedPassword) {
    writeRememberedSignIn(appDir, true, QStringLiteral("ŞİRKET"), QStringLiteral("Ayşe Işık"),
                          QStringLiteral("şİğüÖç"));
    // Company and user are stored as plain cp1254 bytes; only the password is encoded first, then
    // stored as the cp1254 bytes of its symbols.
    const QByteArray expected = "[ACILIS]\r\nANIMSA=True\r\nFIRMA=\xDE\xDDRKET\r\nKULLANICI=Ay\xFE"
                                "e I\xFE\xFDk\r\nSIFRE=" +
                                encodeCp1254(EncodePassword(QStringLiteral("şİğüÖç"))) + "\r\n";
    EXPECT_EQ(readBytes(settingsFile("Acilis.ini")), expected);
    const RememberedSignIn signIn = readRememberedSignIn(appDir);
    EXPECT_EQ(signIn.remember, true);
    EXPECT_EQ(signIn.company, QStringLiteral("ŞİRKET"));
    EXPECT_EQ(signIn.user, QStringLiteral("Ayşe Işık"));
    EXPECT_EQ(signIn.password, QStringLiteral("şİğüÖç"));
}

TEST_F(SettingsTest, ReadsTheRememberFlagExactlyButAlwaysRestoresTheTexts) {
    struct Case {
        const char* line; // nullptr: no ANIMSA entry
        std::optional<bool> remember;
    };
    // Only the exact words True and False give a flag, with spaces around the value allowed; any
    // other spelling, or a missing entry, gives no value at all.
    const Case cases[] = {
        {"ANIMSA=True", true},         {"ANIMSA=False", false},        {"ANIMSA = True ", true},
        {"ANIMSA=true", std::nullopt}, {"ANIMSA=FALSE", std::nullopt}, {"ANIMSA=1", std::nullopt},
        {"ANIMSA=", std::nullopt},     {nullptr, std::nullopt},
    };
    for (const auto& [line, remember] : cases) {
        SCOPED_TRACE(line ? line : "(none)");
        // When there is no entry, a ';' comment line takes its place so the other lines stay the
        // same; SIFRE=OM9Z decodes to 'abc'.
        writeBytes(settingsFile("Acilis.ini"), "[ACILIS]\r\n" + QByteArray(line ? line : ";") +
                                                   "\r\nFIRMA=F01\r\nKULLANICI=ALI\r\nSIFRE=OM9Z\r\n");
        const RememberedSignIn signIn = readRememberedSignIn(appDir);
        EXPECT_EQ(signIn.remember, remember);
        EXPECT_EQ(signIn.company, QStringLiteral("F01"));
        EXPECT_EQ(signIn.user, QStringLiteral("ALI"));
        EXPECT_EQ(signIn.password, QStringLiteral("abc"));
    }
}

TEST_F(SettingsTest, MissingSignInFileReadsAsNotRemembered) {
    const RememberedSignIn signIn = readRememberedSignIn(appDir);
    // A missing file gives no flag at all, unlike a file holding ANIMSA=False.
    EXPECT_FALSE(signIn.remember.has_value());
    EXPECT_TRUE(signIn.company.isEmpty() && signIn.user.isEmpty() && signIn.password.isEmpty());
}

TEST_F(SettingsTest, RememberingKeepsTheRestOfTheFile) {
    writeBytes(settingsFile("Acilis.ini"),
               "; elle\r\n[PENCERE]\r\nGenislik=800\r\n\r\n[ACILIS]\r\nKULLANICI=eski\r\n");
    writeRememberedSignIn(appDir, true, QStringLiteral("F01"), QStringLiteral("ALI"), QStringLiteral("abc"));
    // The comment, the other section and the blank line stay byte for byte. The existing KULLANICI
    // entry is replaced in place, and the missing keys follow it in the order ANIMSA, FIRMA,
    // SIFRE.
    EXPECT_EQ(readBytes(settingsFile("Acilis.ini")),
              QByteArray("; elle\r\n[PENCERE]\r\nGenislik=800\r\n\r\n"
                         "[ACILIS]\r\nKULLANICI=ALI\r\nANIMSA=True\r\nFIRMA=F01\r\nSIFRE=OM9Z\r\n"));
}

TEST_F(SettingsTest, SignInFileIsForItsOwnerOnlyAfterEveryWrite) {
    writeRememberedSignIn(appDir, true, QStringLiteral("F01"), QStringLiteral("ALI"), QStringLiteral("abc"));
    // Mode 0600 lets only the owner read the file, which holds the encoded password.
    EXPECT_EQ(modeOf(settingsFile("Acilis.ini")), 0600u);
    // Opened up by hand, or left so by an older copy of the program.
    ASSERT_TRUE(QFile::setPermissions(settingsFile("Acilis.ini"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Rewriting an existing file that has wider permissions narrows them back to 0600.
    writeRememberedSignIn(appDir, true, QStringLiteral("F01"), QStringLiteral("ALI"), QStringLiteral("abc"));
    EXPECT_EQ(modeOf(settingsFile("Acilis.ini")), 0600u);
}

TEST_F(SettingsTest, SignInIsNotWrittenWithoutTheSettingsFolder) {
    ASSERT_TRUE(QDir(appDir + QStringLiteral("/Ayarlar")).removeRecursively());
    // With no Ayarlar folder, the own settings folder lies elsewhere; the test needs that folder
    // missing so the write must fail.
    const QString own = ownSettingsFolder(appDir);
    ASSERT_FALSE(QFileInfo::exists(own)) << own.toStdString();
    try {
        writeRememberedSignIn(appDir, false, {}, {}, {});
        ADD_FAILURE() << "no IniWriteError";
    } catch (const IniWriteError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Unable to write to ") + own + QStringLiteral("/Acilis.ini"));
    }
    // The failed write does not make the Ayarlar folder either.
    EXPECT_FALSE(QDir(appDir + QStringLiteral("/Ayarlar")).exists());
}

TEST_F(SettingsTest, APasswordOutsideTheCodePageWritesNothing) {
    EXPECT_THROW(writeRememberedSignIn(appDir, true, QStringLiteral("F01"), QStringLiteral("ALI"),
                                       QStringLiteral("\U0001F600")),
                 EncodingError);
    // The refusal leaves no file behind.
    EXPECT_FALSE(QFile::exists(settingsFile("Acilis.ini")));
}

TEST(DatabasePaths, RecognisesRemoteFolders) {
    // A host name or address, optionally followed by a slash and a port number, then a colon,
    // marks a remote folder. A one-letter drive, a leading slash, or a colon after a plain folder
    // name does not.
    const std::pair<const char*, bool> cases[] = {
        {"server:/data", true},    {"192.168.1.5:/srv/fb", true},
        {"server:C:\\Veri", true}, {"C:", false},
        {"C:\\Veri", false},       {"C:/Veri", false},
        {"/home/a:b", false},      {"", false},
        {"veri", false},           {"127.0.0.1/3051:/srv/fb", true},
        {"/srv/3051:x", false},    {"veri/fb:x", false},
        {"/3051:x", false},
    };
    for (const auto& [folder, remote] : cases) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(isRemoteFolder(QString::fromLatin1(folder)), remote);
    }
}

TEST(DatabasePaths, RefusesNamesThatLeaveTheFolder) {
    // 'x..y' is refused too, because any '..' in the name counts, not only a whole path step;
    // companyDatabasePath makes the same check.
    for (const char* name : {"", "a/b", "a\\b", "..", "../FIRMA", "x..y", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(checkBareFileName(QString::fromLatin1(name)), SettingsError);
        EXPECT_THROW(companyDatabasePath(QStringLiteral("/veri"), QString::fromLatin1(name)), SettingsError);
    }
    for (const char* name : {"DATA", "Firma 2", "F.01"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(checkBareFileName(QString::fromLatin1(name)));
    }
    try {
        checkBareFileName(QStringLiteral("../x"));
        ADD_FAILURE() << "no SettingsError";
    } catch (const SettingsError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Veri tabanı adı geçersiz: '../x'. Ad klasör ayırıcı ya da '..' içeremez."));
    }
}

class DatabaseFolderTest : public testing::Test {
protected:
    void touch(const QString& relative) {
        const QString path = folder + QLatin1Char('/') + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        writeBytes(path, "fdb");
    }

    QTemporaryDir tmp;
    QString folder = tmp.path();
};

// With no file found, each name is joined in its default spelling: the company name gets '.Fdb',
// the catalogue is FIRMA.FDB, and the template lies in Bos_Data.
TEST_F(DatabaseFolderTest, JoinsNamesWhenNothingIsOnDisk) {
    EXPECT_EQ(catalogueDatabasePath(folder), folder + QStringLiteral("/FIRMA.FDB"));
    EXPECT_EQ(companyDatabasePath(folder, QStringLiteral("DATA1")), folder + QStringLiteral("/DATA1.Fdb"));
    EXPECT_EQ(templateDatabasePath(folder), folder + QStringLiteral("/Bos_Data/DATA.FDB"));
}

// Both the folder and the file names are matched without regard to case, and so is the company
// name given, so 'data1' finds DATA1.FDB.
TEST_F(DatabaseFolderTest, FindsFilesWhoseNamesDifferOnlyInCase) {
    touch(QStringLiteral("DATA1.FDB"));
    touch(QStringLiteral("firma.fdb"));
    touch(QStringLiteral("BOS_DATA/data.fdb"));
    EXPECT_EQ(companyDatabasePath(folder, QStringLiteral("DATA1")), folder + QStringLiteral("/DATA1.FDB"));
    EXPECT_EQ(companyDatabasePath(folder, QStringLiteral("data1")), folder + QStringLiteral("/DATA1.FDB"));
    EXPECT_EQ(catalogueDatabasePath(folder), folder + QStringLiteral("/firma.fdb"));
    EXPECT_EQ(templateDatabasePath(folder), folder + QStringLiteral("/BOS_DATA/data.fdb"));
}

// Where the default spelling and another case both exist, the default spelling is chosen.
TEST_F(DatabaseFolderTest, PrefersTheExactName) {
    touch(QStringLiteral("DATA1.FDB"));
    touch(QStringLiteral("DATA1.Fdb"));
    EXPECT_EQ(companyDatabasePath(folder, QStringLiteral("DATA1")), folder + QStringLiteral("/DATA1.Fdb"));
}

TEST_F(DatabaseFolderTest, NeverLooksForARemoteFolderOnThisMachine) {
    // A local folder that happens to be spelled like the remote one, seen from the working folder.
    touch(QStringLiteral("srv:/DATA1.FDB"));
    touch(QStringLiteral("srv:/firma.fdb"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    const QString company = companyDatabasePath(QStringLiteral("srv:"), QStringLiteral("DATA1"));
    const QString catalogue = catalogueDatabasePath(QStringLiteral("srv:"));
    // The working folder is restored before the checks, so later tests run in the original working
    // folder even if a check fails.
    QDir::setCurrent(previous);
    EXPECT_EQ(company, QStringLiteral("srv:/DATA1.Fdb"));
    EXPECT_EQ(catalogue, QStringLiteral("srv:/FIRMA.FDB"));
}

} // namespace
