/*
 * Tests data::DatabaseFolder, which creates a folder's catalogue FIRMA.FDB and template
 * Bos_Data/DATA.FDB, then adds company databases and users to it. FolderTest gives each test a
 * fresh temporary directory and a folder object using the admin credentials. errorOf turns a
 * thrown exception into its message, so tests can check the text. CompanyTest cases check how
 * companyDatabase resolves catalogue entries: unknown codes, names that lead outside the folder,
 * and extensions in any letter case. Further tests cover schemas that fail, copies made from the
 * template, access through a server, and CurrentUser keeping its own copy of the signed-in user.
 */
#include "fixture.h"

#include "core/settings.h"
#include "data/schema.h"
#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The file names the tests expect, such as 2024_09_05_07, follow from this fixed moment.
const QDateTime kNow(QDate(2024, 9, 5), QTime(9, 5, 7));

// Returns an empty string when f does not throw, so a contains() check on the result then fails
// instead of passing; only std::exception is caught.
QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

class FolderTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(root).filePath(name); }

    QTemporaryDir dir;
    // root lies inside the temporary directory and is not made here; create makes it, and the
    // tests that delete it before each case rely on that.
    QString root = dir.filePath(QStringLiteral("veri"));
    // Members are initialised in declaration order, so dir exists and root has its value before
    // folder is built from them.
    data::DatabaseFolder folder{root, kAdmin};
};

TEST_F(FolderTest, CreateRefusesExistingDatabases) {
    struct Case {
        const char* name;
        std::function<void(QDir)> arrange; // given the database folder
        const char* present;               // the file that was there and must stay
        const char* absent;                // the file that must not have been made
    };
    // Each case starts from a freshly created folder and then removes or renames files; the last
    // case shows that a template whose name differs only in letter case still counts as present.
    const Case cases[] = {
        {"both present", [](QDir) {}, "FIRMA.FDB", nullptr},
        {"only the catalogue", [](QDir d) { d.remove("Bos_Data/DATA.FDB"); }, "FIRMA.FDB",
         "Bos_Data/DATA.FDB"},
        {"only the template", [](QDir d) { d.remove("FIRMA.FDB"); }, "Bos_Data/DATA.FDB", "FIRMA.FDB"},
        {"the template in other letter case",
         [](QDir d) {
             d.remove("FIRMA.FDB");
             d.rename("Bos_Data", "bos_data");
             d.rename("bos_data/DATA.FDB", "bos_data/data.fdb");
         },
         "bos_data/data.fdb", "FIRMA.FDB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(root).removeRecursively());
        folder.create(false);
        c.arrange(QDir(root));
        const QFileInfo before(path(c.present));
        ASSERT_TRUE(before.exists());
        // The second create must fail with a message containing "zaten var", and the file left in
        // place must keep its size and modification time, proving it was not rewritten.
        EXPECT_TRUE(errorOf([&] { folder.create(false); }).contains(QStringLiteral("zaten var")));
        const QFileInfo after(path(c.present));
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
        // Where a database was removed, the failed create must not have made it again.
        if (c.absent) {
            EXPECT_FALSE(QFileInfo::exists(path(c.absent)));
        }
    }
}

// A dangling link is no database, but the engine cannot create a file through it either.
TEST_F(FolderTest, AFailedCreateLeavesNothingBehind) {
    struct Case {
        const char* broken;
        QStringList gone;
    };
    // A link into a nonexistent directory makes the named database impossible to create. Each case
    // lists what the failed create must not leave as a file or directory: the other database and,
    // in the first case, the Bos_Data directory.
    const Case cases[] = {
        {"FIRMA.FDB", {"FIRMA.FDB", "Bos_Data"}},
        {"Bos_Data/DATA.FDB", {"FIRMA.FDB", "Bos_Data/DATA.FDB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        ASSERT_TRUE(QDir(root).removeRecursively());
        const QString link = path(QLatin1String(c.broken));
        // Makes the link's parent directory first; in the second case this means Bos_Data already
        // exists before create runs.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
        ASSERT_TRUE(QFile::link(dir.filePath("nowhere/x.fdb"), link));
        EXPECT_THROW(folder.create(false), std::exception);
        for (const QString& name : c.gone)
            EXPECT_FALSE(QFileInfo(path(name)).isFile() || QFileInfo(path(name)).isDir())
                << name.toStdString();
    }
}

TEST_F(FolderTest, ACreateUnderAFileMakesNothing) {
    QFile file(dir.filePath("dosya"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The target lies below a regular file, so its directory cannot be made; create must throw,
    // and the file must remain a file.
    data::DatabaseFolder under(dir.filePath("dosya/veri"), kAdmin);
    EXPECT_THROW(under.create(false), std::exception);
    EXPECT_TRUE(QFileInfo(dir.filePath("dosya")).isFile());
}

TEST_F(FolderTest, AddCompanyNamesTheFileByTheTimeAndNeverOverwrites) {
    folder.create(false);
    struct Case {
        const char* code;
        const char* name;
    };
    // Three companies are added at the same moment: the first gets the plain name, the later ones
    // get _2 and _3, so no existing file is overwritten.
    const Case cases[] = {{"A", "2024_09_05_07"}, {"B", "2024_09_05_07_2"}, {"C", "2024_09_05_07_3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString name =
            folder.addCompany(QLatin1String(c.code), QStringLiteral("Ünvan ") + c.code, kNow);
        EXPECT_EQ(name, QLatin1String(c.name));
        EXPECT_TRUE(QFileInfo(path(name + ".Fdb")).isFile());
        // companyDatabase finds the code in the catalogue and must give the same file; comparing
        // canonical paths ignores differences in how the two paths are spelled.
        EXPECT_EQ(QFileInfo(folder.companyDatabase(QLatin1String(c.code))).canonicalFilePath(),
                  QFileInfo(path(name + ".Fdb")).canonicalFilePath());
        // The first company's data stays in its own file.
        if (name == QLatin1String("2024_09_05_07")) {
            db::Database first;
            first.setDatabaseName(folder.companyDatabase("A"));
            first.setCredentials(kAdmin.user, kAdmin.password);
            first.connect();
            execute(first, "INSERT INTO BELVOR (ID, KODU) VALUES (1, 'M1')");
        }
    }
    data::TFrm_DataModule_Firma firma;
    firma.IBDatabase.setDatabaseName(core::catalogueDatabasePath(root));
    firma.IBDatabase.setCredentials(kAdmin.user, kAdmin.password);
    firma.IBDatabase.connect();
    firma.Tbl_Firmalar.open();
    for (const Case& c : cases) {
        // Each catalogue row keeps the file name without extension in Data_Yol and the given title
        // in UNVANI.
        ASSERT_TRUE(firma.Tbl_Firmalar.locate("FIRMA_KODU", QLatin1String(c.code)));
        EXPECT_EQ(firma.Tbl_Firmalar.text("Data_Yol"), QLatin1String(c.name));
        EXPECT_EQ(firma.Tbl_Firmalar.text("UNVANI"), QStringLiteral("Ünvan ") + c.code);
    }
    db::Database first;
    first.setDatabaseName(folder.companyDatabase("A"));
    first.setCredentials(kAdmin.user, kAdmin.password);
    first.connect();
    EXPECT_EQ(readScalar(first, "SELECT COUNT(*) FROM BELVOR").toInt(), 1);
}

TEST_F(FolderTest, AddCompanyWithoutTemplateOrCodeAddsNothing) {
    folder.create(false);
    // A code of only a space is refused.
    EXPECT_THROW(folder.addCompany(QStringLiteral(" "), QStringLiteral("Boş"), kNow), std::exception);
    // Once the template is removed, adding a company must fail with a message naming it. Only
    // FIRMA.FDB may match the extension in any case, and the code must not have reached the
    // catalogue.
    ASSERT_TRUE(QFile::remove(path("Bos_Data/DATA.FDB")));
    EXPECT_TRUE(errorOf([&] { folder.addCompany("A", "Firma A", kNow); }).contains("Boş şirket veri tabanı"));
    EXPECT_EQ(QDir(root).entryList({"*.FDB", "*.Fdb", "*.fdb"}, QDir::Files), QStringList{"FIRMA.FDB"});
    EXPECT_TRUE(errorOf([&] { folder.companyDatabase("A"); }).contains("katalogda yok"));
}

// A taken code is refused before a database is made; codes are compared
// as the sign-in compares them: whole, letter case folded the Turkish way.
TEST_F(FolderTest, AddCompanyRefusesATakenCode) {
    folder.create(false);
    folder.addCompany(QStringLiteral("Iİ"), QStringLiteral("Firma A"), kNow);
    const QStringList files = QDir(root).entryList({"*.FDB"}, QDir::Files);
    // Under Turkish case folding, "Iİ" and "ıi" are the same code; both are refused, and the file
    // list is unchanged, so the check runs before any database is copied.
    for (const char* taken : {"Iİ", "ıi"}) {
        EXPECT_EQ(errorOf([&] { folder.addCompany(QString::fromUtf8(taken), "İkinci A", kNow.addSecs(1)); }),
                  QStringLiteral("\"%1\" firma kodu başka bir firmada kullanılıyor.")
                      .arg(QString::fromUtf8(taken)));
        EXPECT_EQ(QDir(root).entryList({"*.FDB"}, QDir::Files), files);
    }
    int second = 2;
    // Neither of these matches: "ii" folds differently from "Iİ", and the trailing space makes the
    // second differ because codes are compared whole.
    for (const char* other : {"ii", "Iİ "})
        EXPECT_NO_THROW(
            folder.addCompany(QString::fromUtf8(other), QStringLiteral("Başka"), kNow.addSecs(second++)))
            << other;
}

// As the sign-in tells users apart: the whole name, letter case included.
TEST_F(FolderTest, AddUserRefusesATakenName) {
    folder.create(false);
    // The same name is refused with this exact message, while one differing only in the case of
    // its first letter is accepted, leaving two rows in KULLANICI.
    folder.addUser(QStringLiteral("ayşe"), QStringLiteral("Ayşe Kaya"), QStringLiteral("Gizli1"));
    EXPECT_EQ(errorOf([&] { folder.addUser("ayşe", "İkinci Ayşe", "Gizli2"); }),
              QStringLiteral("\"ayşe\" kullanıcı adı başka bir kullanıcıda kullanılıyor."));
    EXPECT_NO_THROW(
        folder.addUser(QStringLiteral("Ayşe"), QStringLiteral("Büyük Ayşe"), QStringLiteral("Gizli3")));
    db::Database catalogue;
    catalogue.setDatabaseName(core::catalogueDatabasePath(root));
    catalogue.setCredentials(kAdmin.user, kAdmin.password);
    catalogue.connect();
    EXPECT_EQ(readScalar(catalogue, "SELECT COUNT(*) FROM KULLANICI").toInt(), 2);
}

TEST_F(CompanyTest, AnUnknownCompanyCodeIsAClearError) {
    EXPECT_EQ(errorOf([&] { folder->companyDatabase("ZZ"); }),
              QStringLiteral("'ZZ' kodlu şirket katalogda yok."));
}

TEST_F(CompanyTest, ADatabaseNameOutsideTheFolderIsRefused) {
    // A real database where each bad name would lead, so that only the check can stop it.
    QDir(dir.path()).mkpath("veri/alt");
    for (const char* target : {"disari.Fdb", "veri/alt/x.Fdb"})
        QFile::copy(QDir(folderPath()).filePath(companyName + ".FDB"), dir.filePath(QLatin1String(target)));
    const QVariant names[] = {QStringLiteral("../disari"), QStringLiteral("alt/x"), QStringLiteral(".."),
                              QStringLiteral("alt\\x"),    dir.filePath("disari"),  QVariant()};
    for (const QVariant& name : names) {
        SCOPED_TRACE(name.toString().toStdString());
        execute(firma.IBDatabase, "UPDATE FIRMA_TANIM SET DATA_YOL = ? WHERE FIRMA_KODU = 'A'", {name});
        EXPECT_THROW(folder->companyDatabase("A"), core::SettingsError);
    }
}

TEST_F(CompanyTest, TheFileExtensionMatchesWithoutRegardToCase) {
    // The connection is dropped so the company file can be renamed.
    company.Database.disconnect();
    // An earlier folder's ".FDB" and other cases are found here, though a server would not find them.
    QString current = companyName + ".Fdb";
    for (const char* extension : {".FDB", ".fdb", ".Fdb"}) {
        SCOPED_TRACE(extension);
        const QString next = companyName + QLatin1String(extension);
        ASSERT_TRUE(QDir(folderPath()).rename(current, next));
        current = next;
        const QString file = folder->companyDatabase("A");
        // companyDatabase returns the file's actual name in its actual case, so connecting through
        // it works.
        EXPECT_EQ(QFileInfo(file).fileName(), next);
        db::Database database;
        database.setDatabaseName(file);
        database.setCredentials(kAdmin.user, kAdmin.password);
        EXPECT_NO_THROW(database.connect());
    }
    // A new company at the same moment gets another name whatever the case of the existing file.
    ASSERT_TRUE(QDir(folderPath()).rename(current, companyName + ".FDB"));
    // This is the same moment as kNow, so the new name would match the existing file if letter
    // case were taken into account; the old file must also remain.
    const QString second = folder->addCompany("B", "Firma B", QDateTime(QDate(2024, 9, 5), QTime(9, 5, 7)));
    EXPECT_NE(second.toLower(), companyName.toLower());
    EXPECT_TRUE(QFileInfo::exists(QDir(folderPath()).filePath(companyName + ".FDB")));
}

} // namespace

namespace {

TEST_F(FolderTest, ASchemaThatFailsLeavesNoDatabase) {
    ASSERT_TRUE(QDir().mkpath(root));
    const QString file = path("YARIM.FDB");
    // The second statement is invalid SQL, so createDatabase throws db::Error after the first
    // table exists; the half-made file must then be removed.
    EXPECT_THROW(data::createDatabase(
                     file, kAdmin.user, kAdmin.password,
                     {QStringLiteral("CREATE TABLE T (ID INTEGER)"), QStringLiteral("CREATE TABLO")}, false),
                 db::Error);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(FolderTest, ANewCompanyDatabaseIsACopyUntilNoCompanyTakesIt) {
    folder.create(false);
    // makeCompanyDatabase copies the template byte for byte; a second call at the same moment gets
    // _2, and removeCompanyDatabase deletes only the file it is given.
    const QString name = folder.makeCompanyDatabase(kNow);
    EXPECT_EQ(name, QStringLiteral("2024_09_05_07"));
    QFile copy(path(name + ".Fdb")), templ(path("Bos_Data/DATA.FDB"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && templ.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), templ.readAll());
    // Closes the copy so it is not held open while it is removed.
    copy.close();
    EXPECT_EQ(folder.makeCompanyDatabase(kNow), QStringLiteral("2024_09_05_07_2"));
    folder.removeCompanyDatabase(name);
    EXPECT_FALSE(QFileInfo::exists(path(name + ".Fdb")));
    EXPECT_TRUE(QFileInfo::exists(path("2024_09_05_07_2.Fdb")));
}

// A server opens a file only under its exact name: the company a folder
// adds is found through one under the name the catalogue gives it.
TEST_F(FolderTest, ACompanyAddedHereIsFoundThroughAServer) {
    folder.create(false);
    const QString name = folder.addCompany(QStringLiteral("A"), QStringLiteral("Firma A"), kNow);
    // The shared server gives a remote form of root; companyDatabasePath adds the catalogue name,
    // so connecting succeeds only if that name matches the file exactly.
    const QString remoteFolder = FirebirdServer::shared().address(root);
    ASSERT_TRUE(core::isRemoteFolder(remoteFolder)) << remoteFolder.toStdString();
    db::Database database;
    database.setDatabaseName(core::companyDatabasePath(remoteFolder, name));
    database.setCredentials(kAdmin.user, kAdmin.password);
    EXPECT_NO_THROW(database.connect()) << database.databaseName().toStdString();
}

// The signed-in user is held apart from the sign-in's cursor.
TEST_F(CompanyTest, TheCurrentUserOutlivesTheSignInsCursor) {
    folder->addUser(QStringLiteral("ali"), QStringLiteral("Ali Veli"), QStringLiteral("Gizli1"));
    folder->addUser(QStringLiteral("veli"), QStringLiteral("Veli Can"), QStringLiteral("Gizli2"));
    data::CurrentUser user;
    // take throws std::logic_error while the users cursor is not open.
    EXPECT_THROW(user.take(firma.Tbl_Kullanicilar), std::logic_error) << "no sign-in, no user";
    firma.Tbl_Kullanicilar.open();
    ASSERT_TRUE(firma.Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("veli")));
    user.take(firma.Tbl_Kullanicilar);

    // After the transaction commits, user still gives the name it took.
    firma.IBTransaction.commit();
    EXPECT_EQ(user.fullName(), QStringLiteral("Veli Can"));
    execute(firma.IBDatabase,
            QStringLiteral("UPDATE KULLANICI SET ADI_SOYADI = 'Veli Yeni' WHERE KULLANICI_ADI = 'veli'"));
    // take keeps its own copy of the name, so changes reach it only through reread; when the
    // user's row is gone, reread keeps the last name.
    EXPECT_EQ(user.fullName(), QStringLiteral("Veli Can")) << "until the users are read again";
    user.reread(firma.Tbl_Kullanicilar);
    EXPECT_EQ(user.fullName(), QStringLiteral("Veli Yeni"));
    execute(firma.IBDatabase, QStringLiteral("DELETE FROM KULLANICI WHERE KULLANICI_ADI = 'veli'"));
    user.reread(firma.Tbl_Kullanicilar);
    EXPECT_EQ(user.fullName(), QStringLiteral("Veli Yeni")) << "a deleted user keeps his name";
}

} // namespace
