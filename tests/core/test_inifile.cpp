/*
 * Tests the INI reader and writer on real files in a temporary folder. The cases cover how values,
 * sections and keys are read from hand-written bytes, and how writing one key keeps the rest of
 * the file byte for byte. They also cover which code pages are read and written, and how failures
 * to read, write or encode are reported while the file stays as it was. The last tests check file
 * permissions, and that a save into a folder that refuses new files fails instead of rewriting the
 * file in place.
 */
#include "core/inifile.h"

#include "core/cp1254.h"
#include "core/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace core;
using testfiles::modeOf;
using testfiles::readBytes;
using testfiles::writeBytes;

namespace {

// Each test gets a fresh temporary folder, removed with the fixture; path() names a file inside
// it.
class IniFileTest : public testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("test.ini")) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsValuesTheWayWindowsDoes) {
    // The bytes hold comment lines, a key before any section, spaces and tabs around keys and
    // values, quotes, a line without '=', a repeated key, a bracketed name with inner spaces,
    // non-ASCII cp1254 bytes and a last line with no line end.
    writeBytes(path(), "; Ayar=yorum\r\n"
                       "Once=bolumsuz\r\n"
                       "[Genel]\r\n"
                       "Ad = Belvor Takip  \r\n"
                       "  Bosluklu Anahtar\t=\tdeger\n"
                       "Esit=a=b\r\n"
                       "Tirnak=\"  C:\\Veri  \"\r\n"
                       "Tek='x'\r\n"
                       "Yarim=\"x\n"
                       "Bos=\r\n"
                       "EsitsizSatir\r\n"
                       ";Yorum=gizli\r\n"
                       "Ad=ikinci\r\n"
                       "[ Ikinci ]\r\n"
                       "Ad=iki\r\n"
                       "[TURKCE]\r\n"
                       "Veri Taban\xFD Yol=/veri/\xDE\xFDrket\xD0\r\n"
                       "Son=sondaki satir sonsuz");
    struct Case {
        const char* section;
        const char16_t* key;
        const char16_t* expected;
    };
    // Keys and sections match in any case, and spaces around both are cut. Only the first '='
    // splits a line. One matching pair of double or single quotes is removed, while a lone quote
    // stays. The first of two equal keys wins, so Ad reads "Belvor Takip", not "ikinci". Comment
    // lines, lines without '=' and keys before the first section all read as missing and give the
    // default.
    const Case cases[] = {
        {"Genel", u"Ad", u"Belvor Takip"},
        {"GENEL", u"aD", u"Belvor Takip"},
        {"Genel", u"Bosluklu Anahtar", u"deger"},
        {"Genel", u"Esit", u"a=b"},
        {"Genel", u"Tirnak", u"  C:\\Veri  "},
        {"Genel", u"Tek", u"x"},
        {"Genel", u"Yarim", u"\"x"},
        {"Genel", u"Bos", u""},
        {"Genel", u"EsitsizSatir", u"(yok)"},
        {"Genel", u";Yorum", u"(yok)"},
        {"Genel", u"Yorum", u"(yok)"},
        {"Genel", u"Once", u"(yok)"},
        {"Ikinci", u"Ad", u"iki"},
        {"TURKCE", u"Veri Tabanı Yol", u"/veri/ŞırketĞ"},
        {"TURKCE", u"Son", u"sondaki satir sonsuz"},
        {"Yok", u"Ad", u"(yok)"},
    };
    // Each case goes through both IniFile and readProfileString, so the two must agree.
    const IniFile ini(path());
    for (const auto& [section, key, expected] : cases) {
        SCOPED_TRACE(std::string(section) + "/" + QString::fromUtf16(key).toStdString());
        const QString def = QStringLiteral("(yok)");
        EXPECT_EQ(ini.value(QString::fromLatin1(section), QString::fromUtf16(key), def),
                  QString::fromUtf16(expected));
        EXPECT_EQ(readProfileString(path(), QString::fromLatin1(section), QString::fromUtf16(key), def),
                  QString::fromUtf16(expected));
    }
    // sections() keeps each name as the file spells it, trimmed. keys() lists a section's keys in
    // file order, without the repeated Ad, the line that has no '=' or the comment.
    EXPECT_EQ(ini.sections(), QStringList({"Genel", "Ikinci", "TURKCE"}));
    EXPECT_EQ(ini.keys(QStringLiteral("genel")),
              QStringList({"Ad", "Bosluklu Anahtar", "Esit", "Tirnak", "Tek", "Yarim", "Bos"}));
}

TEST_F(IniFileTest, CutsValuesAt2047Characters) {
    // Values are cut at 2047 characters: 2046 and 2047 come back whole, while 2048 and 3000 lose
    // everything past 2047.
    for (const int length : {2046, 2047, 2048, 3000}) {
        SCOPED_TRACE(length);
        writeBytes(path(), "[S]\r\nK=" + QByteArray(length, 'x') + "\r\n");
        EXPECT_EQ(IniFile(path()).value(QStringLiteral("S"), QStringLiteral("K")),
                  QString(std::min(length, 2047), u'x'));
    }
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
    // A missing file is no error when reading: every lookup gives the default and both lists are
    // empty.
    const IniFile ini(path(QStringLiteral("yok.ini")));
    EXPECT_EQ(ini.value(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("varsayılan")),
              QStringLiteral("varsayılan"));
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_TRUE(ini.keys(QStringLiteral("S")).isEmpty());
}

TEST_F(IniFileTest, WritingOneKeyKeepsTheRestOfTheFile) {
    const QByteArray original = "; Ayarlar\r\n"
                                "[Genel]\r\n"
                                "Ad=Eski\r\n"
                                "  Renk = mavi\r\n"
                                "\r\n"
                                "[Diger]\r\n"
                                "X=1\r\n";
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    };
    // An existing key keeps its place and the file's spelling of key and section, and blank lines
    // and leading spaces elsewhere stay as they were. A new key goes straight after the section's
    // last entry, ahead of the blank line. A new section is appended at the end.
    const Case cases[] = {
        {"existing key, written as the file spells it", "GENEL", "ad", "Yeni",
         "; Ayarlar\r\n[Genel]\r\nAd=Yeni\r\n  Renk = mavi\r\n\r\n[Diger]\r\nX=1\r\n"},
        {"new key after the section's last entry", "Genel", "Boyut", "12",
         "; Ayarlar\r\n[Genel]\r\nAd=Eski\r\n  Renk = mavi\r\nBoyut=12\r\n\r\n[Diger]\r\nX=1\r\n"},
        {"new key in the last section", "diger", "Y", "",
         "; Ayarlar\r\n[Genel]\r\nAd=Eski\r\n  Renk = mavi\r\n\r\n[Diger]\r\nX=1\r\nY=\r\n"},
        {"new section at the end", "Yeni", "K", "v",
         "; Ayarlar\r\n[Genel]\r\nAd=Eski\r\n  Renk = mavi\r\n\r\n[Diger]\r\nX=1\r\n[Yeni]\r\nK=v\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), original);
        writeProfileString(path(), QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                           QString::fromLatin1(c.value));
        EXPECT_EQ(readBytes(path()), c.expected);
    }
}

TEST_F(IniFileTest, WritesCrLfLineEndsWhateverTheFileHad) {
    // The file mixes LF and CRLF and its last line has no end; after one write every line ends in
    // CRLF, the last included.
    writeBytes(path(), "[A]\nX=1\n[B]\r\nY=2");
    writeProfileString(path(), QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("3"));
    EXPECT_EQ(readBytes(path()), QByteArray("[A]\r\nX=3\r\n[B]\r\nY=2\r\n"));
}

TEST_F(IniFileTest, TurkishKeyRoundTripsByteForByte) {
    const QString key = QStringLiteral("Veri Tabanı Yol");
    writeProfileString(path(), QStringLiteral("DB_YOL"), key, QStringLiteral("/srv/Şirket"));
    // The second write must find and replace the key the first one added, so the file ends up with
    // one line under the section, not two.
    writeProfileString(path(), QStringLiteral("DB_YOL"), key, QStringLiteral("/srv/Veri"));
    EXPECT_EQ(readBytes(path()), QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=/srv/Veri\r\n"));
    EXPECT_EQ(readProfileString(path(), QStringLiteral("DB_YOL"), key), QStringLiteral("/srv/Veri"));
}

// A file saved by a UTF-8 editor is read as it was meant, with or without a
// byte order mark; cp1254 and plain ASCII as before. A save writes cp1254.
TEST_F(IniFileTest, ReadsUtf8AndCp1254AndWritesCp1254) {
    const QString key = QStringLiteral("Veri Tabanı Yol");
    const QString folder = QStringLiteral("/srv/Şirket Çağ İİ");
    // The same lines as UTF-8 and, just below, as cp1254 bytes, so every form must read back as
    // the same key and value.
    const QByteArray utf8 =
        "; Türkçe açıklama\r\n[DB_YOL]\r\n" + key.toUtf8() + '=' + folder.toUtf8() + "\r\n";
    const QByteArray cp1254 = encodeCp1254(QString::fromUtf8(utf8));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* section;
        QString key;
        QString value;
    } cases[] = {
        {"UTF-8", utf8, "DB_YOL", key, folder},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + utf8, "DB_YOL", key, folder},
        {"cp1254", cp1254, "DB_YOL", key, folder},
        {"ASCII", "[A]\r\nYol=/srv/veri\r\n", "A", QStringLiteral("Yol"), QStringLiteral("/srv/veri")},
        // cp1254's "Ã¼" is UTF-8's "ü", but "ı" beside it is no UTF-8: the file is cp1254.
        {"cp1254 that looks like UTF-8 in places", "[A]\r\nX=\xC3\xBC \xFD\r\n", "A", QStringLiteral("X"),
         QStringLiteral("Ã¼ ı")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), c.bytes);
        EXPECT_EQ(readProfileString(path(), QLatin1String(c.section), c.key), c.value);
    }

    // The byte order mark is dropped and the whole file is re-encoded, so the result equals the
    // cp1254 form of the same lines with the new key added to the section.
    writeBytes(path(), "\xEF\xBB\xBF" + utf8);
    writeProfileString(path(), QStringLiteral("DB_YOL"), QStringLiteral("Yedek"), QStringLiteral("/yedek/ş"));
    EXPECT_EQ(readBytes(path()), cp1254 + "Yedek=/yedek/\xFE\r\n");
}

TEST_F(IniFileTest, RemovesWholeSectionsOnly) {
    // View10 shares a prefix with View1, and view1/Tutar differs only in case; the predicate
    // removes the second and keeps the first, and the comment before the first section survives.
    writeBytes(path(), "; bas\r\n"
                       "[Main]\r\nVersion=2\r\n"
                       "[View1: TcxGridDBTableView]\r\nFooter=1\r\n\r\n"
                       "[View1/Ad: TcxGridDBColumn]\r\nWidth=80\r\n"
                       "[View10: TcxGridDBTableView]\r\nFooter=0\r\n"
                       "[view1/Tutar: TcxGridDBColumn]\r\nWidth=60\r\n");
    IniFile ini(path());
    ini.removeSectionsIf([](const QString& name) {
        return name.startsWith(QStringLiteral("View1:"), Qt::CaseInsensitive) ||
               name.startsWith(QStringLiteral("View1/"), Qt::CaseInsensitive);
    });
    // The name matches in any case, so MAIN removes [Main].
    ini.removeSection(QStringLiteral("MAIN"));
    // Setting a key in a removed section adds the section anew at the end of the file, after
    // View10.
    ini.setValue(QStringLiteral("View1: TcxGridDBTableView"), QStringLiteral("Footer"), QStringLiteral("0"));
    ini.save();
    EXPECT_EQ(readBytes(path()), QByteArray("; bas\r\n"
                                            "[View10: TcxGridDBTableView]\r\nFooter=0\r\n"
                                            "[View1: TcxGridDBTableView]\r\nFooter=0\r\n"));
}

TEST_F(IniFileTest, ReportsAFileItCannotWrite) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("klasor")));
    // One target lies in a folder that does not exist and the other is a folder itself; both must
    // throw IniWriteError naming the path.
    const QString targets[] = {path(QStringLiteral("yok/Acilis.ini")), path(QStringLiteral("klasor"))};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        try {
            writeProfileString(target, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
            ADD_FAILURE() << "no IniWriteError";
        } catch (const IniWriteError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Unable to write to ") + target);
        }
    }
    // The failed write must not create the missing folder either.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("yok"))));
}

TEST_F(IniFileTest, ReportsAFolderItCannotWriteIn) {
    // A plain file where the folder should be stops even the superuser.
    writeBytes(path(QStringLiteral("dosya")), "x");
    const QString target = path(QStringLiteral("dosya/Acilis.ini"));
    EXPECT_THROW(writeProfileString(target, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")),
                 IniWriteError);
    // The plain file standing in the folder's place keeps its content.
    EXPECT_EQ(readBytes(path(QStringLiteral("dosya"))), QByteArray("x"));
}

TEST_F(IniFileTest, TextOutsideTheCodePageLeavesTheFileUntouched) {
    const QByteArray original = "[S]\r\nK=eski\r\n";
    writeBytes(path(), original);
    IniFile ini(path());
    // The emoji has no cp1254 byte, so save throws EncodingError and the file must keep its old
    // bytes.
    ini.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("yeni \U0001F600"));
    EXPECT_THROW(ini.save(), EncodingError);
    EXPECT_EQ(readBytes(path()), original);
}

TEST_F(IniFileTest, KeepsPermissionsOfAnExistingFileUnlessItIsOwnerOnly) {
    const struct {
        FileMode mode;
        unsigned after;
    } cases[] = {{FileMode::Default, 0660u}, {FileMode::OwnerOnly, 0600u}};
    for (const auto& c : cases) {
        writeBytes(path(), "[S]\r\nK=1\r\n");
        // Neither what a new file would get nor owner-only.
        ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup));
        IniFile ini(path());
        ini.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2"));
        ini.save(c.mode);
        EXPECT_EQ(modeOf(path()), c.after);
        EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nK=2\r\n"));
    }
}

TEST_F(IniFileTest, AFileThatIsThereButCannotBeReadIsAnError) {
    // A link to itself cannot be opened, not even by the superuser.
    ASSERT_TRUE(QFile::link(path(), path()));
    try {
        // The entry exists but cannot be read, so the write stops with IniReadError instead of
        // treating the file as missing and replacing it.
        writeProfileString(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        ADD_FAILURE() << "no IniReadError";
    } catch (const IniReadError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Ayar dosyası okunamadı: ") + path());
    }
    EXPECT_TRUE(QFileInfo(path()).isSymLink()) << "the file is left as it was";
}

// The folder is writable by its owner only; the file in it by everyone.
class ReadOnlyFolderTest : public IniFileTest {
protected:
    // The temporary folder and ayarlar allow writing to their owner only, while Acilis.ini is
    // writable by everyone, so another user may change the file's bytes but cannot add or rename
    // files beside it.
    void SetUp() override {
        folder = path(QStringLiteral("ayarlar"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        const auto read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::WriteOwner | read | enter));
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::WriteOwner | read | enter));
        file = folder + QStringLiteral("/Acilis.ini");
        writeBytes(file, "[S]\r\nK=1\r\n");
        ASSERT_TRUE(QFile::setPermissions(file, read | QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                                    QFileDevice::WriteOther));
    }
    // The superuser writes anywhere: the test then works as nobody.
    struct AsAnotherUser {
        // Under root the effective user becomes 65534 for the object's lifetime and goes back to 0
        // in the destructor; any other user runs unchanged.
        AsAnotherUser() : root(::geteuid() == 0) {
            if (root) {
                EXPECT_EQ(::seteuid(65534), 0);
            }
        }
        ~AsAnotherUser() {
            if (root) {
                EXPECT_EQ(::seteuid(0), 0);
            }
        }
        bool root;
    };

    QString folder;
    QString file;
};

TEST_F(ReadOnlyFolderTest, AFileIsNeverRewrittenInPlace) {
    const QByteArray before = readBytes(file);
    {
        // The scope ends before the checks below, so those run as the original user again.
        AsAnotherUser nobody;
        IniFile ini(file);
        EXPECT_EQ(ini.value(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("1"));
        ini.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2"));
        // The file itself is writable, yet save must throw, since it may only replace the file
        // through the folder and never rewrite it in place.
        EXPECT_THROW(ini.save(), IniWriteError);
    }
    EXPECT_EQ(readBytes(file), before);
    // No temporary or backup file may be left in the folder, hidden ones included.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Acilis.ini")});
}

TEST_F(IniFileTest, CreatesAnOwnerOnlyFileWhenAsked) {
    // A file created by this call with OwnerOnly starts with mode 0600.
    writeProfileString(path(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"),
                       FileMode::OwnerOnly);
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nK=v\r\n"));
}

} // namespace
