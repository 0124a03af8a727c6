/*
 * Drives the belvortakip-db command-line tool as a child process against a fresh temporary folder,
 * then checks what it prints and what it leaves on disk and in the catalogue and company
 * databases. Each ToolTest case starts with an empty temporary directory and mostly runs create,
 * then add-company, before the command under test, since later commands need what those two write.
 * The tool helper feeds standard input and collects the exit code and both output streams, while
 * catalogue() opens the catalogue as the admin to read one value back. The last two cases call the
 * demo filler directly inside a CompanyTest fixture instead of through the tool.
 */
#include "fixture.h"

#include "core/settings.h"
#include "data/demo.h"
#include "data/schema.h"
#include "db/error.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// Result of one tool run, with both output streams decoded as UTF-8.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool and waits up to 60 s. The input goes to its standard input, and the write channel
// is closed straight after, so a tool reading a password sees end of input instead of hanging
// until the timeout. An empty input therefore means immediate end of input, which the 'no password
// at all' case relies on. Failures to start or finish are recorded as test failures, but whatever
// was read is still returned.
ToolRun tool(const QStringList& args, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(BELVORTAKIP_DB), args);
    EXPECT_TRUE(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class ToolTest : public ::testing::Test {
protected:
    // Opens a new connection on each call, so a read sees what the tool committed in its own
    // process. root must already hold a catalogue made by create.
    QVariant catalogue(const QString& sql) {
        db::Database database;
        database.setDatabaseName(core::catalogueDatabasePath(root));
        database.setCredentials(kAdmin.user, kAdmin.password);
        database.connect();
        return readScalar(database, sql);
    }

    // Declared before root and appDir because their initialisers call dir.filePath, and members
    // initialise in declaration order. Neither subfolder exists until a command makes it.
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("veri"));
    QString appDir = dir.filePath(QStringLiteral("program"));
};

TEST_F(ToolTest, SetsUpAFolderCommandByCommand) {
    ToolRun r = tool({"create", root});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(root + "/FIRMA.FDB"));
    EXPECT_TRUE(QFileInfo::exists(root + "/Bos_Data/DATA.FDB"));

    r = tool({"add-company", root, "A", "Deneme Ticaret Ltd. Şti."});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // add-company prints the data file's base name on its last output line. The same name must
    // appear both as DATA_YOL and as root/<name>.Fdb.
    const QString name = r.out.trimmed().split(u'\n').last();
    EXPECT_TRUE(QFileInfo(root + "/" + name + ".Fdb").isFile()) << name.toStdString();
    EXPECT_EQ(catalogue("SELECT DATA_YOL FROM FIRMA_TANIM WHERE FIRMA_KODU = 'A'"), name);
    EXPECT_EQ(catalogue("SELECT UNVANI FROM FIRMA_TANIM WHERE FIRMA_KODU = 'A'"), "Deneme Ticaret Ltd. Şti.");

    // The password comes from standard input, ending in a newline. Only its stored form is
    // checked, which must be an Argon2id hash string rather than the text given.
    r = tool({"add-user", root, "ali", "Ali Veli"}, "Gizli Şifre\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(catalogue("SELECT ADI_SOYADI FROM KULLANICI WHERE KULLANICI_ADI = 'ali'"), "Ali Veli");
    EXPECT_TRUE(catalogue("SELECT SIFRE FROM KULLANICI").toString().startsWith("$argon2id$"));

    r = tool({"demo", root, "A", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The demo summary begins with the number of receivables made.
    EXPECT_TRUE(r.out.startsWith("7 alacak")) << r.out.toStdString();
    db::Database company;
    company.setDatabaseName(data::DatabaseFolder(root, kAdmin).companyDatabase("A"));
    company.setCredentials(kAdmin.user, kAdmin.password);
    company.connect();
    EXPECT_EQ(readScalar(company, "SELECT COUNT(*) FROM BELVOR").toInt(), 7);

    // settings takes the program folder first and the data folder second. It writes
    // Ayarlar/Db_Ayar.ini, which readDatabaseFolder reads back as root.
    r = tool({"settings", appDir, root});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(appDir + "/Ayarlar/Db_Ayar.ini").isFile());
    EXPECT_EQ(core::readDatabaseFolder(appDir), root);
}

// Demo data a clerk can believe: nothing recorded after today, no conversation
// before the receivable was entered, no promise above what is owed; due dates,
// next calls and promised days still fall on both sides of today, so that the
// worklist's sections all have rows.
TEST_F(ToolTest, DemoDataHappenedByTodayAndPromisesNoMoreThanIsOwed) {
    ASSERT_EQ(tool({"create", root}).exitCode, 0);
    ASSERT_EQ(tool({"add-company", root, "A", "Firma A"}).exitCode, 0);
    // 300 receivables give enough spread that each date range in the second list is hit at least
    // once.
    const ToolRun r = tool({"demo", root, "A", "300"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    db::Database company;
    connectAsAdmin(company, data::DatabaseFolder(root, kAdmin).companyDatabase("A"));
    const auto count = [&](const char* sql) { return readScalar(company, QString::fromUtf8(sql)).toInt(); };
    const struct {
        const char* what;
        const char* sql;
    } none[] = {
        {"entered or documented after today",
         "SELECT COUNT(*) FROM BELVOR WHERE KAYIT_TARIHI > CURRENT_DATE OR EVRAK_TARIHI > CURRENT_DATE"},
        {"closed after today or before entered",
         "SELECT COUNT(*) FROM BELVOR WHERE KAPANMA_TARIH > CURRENT_DATE OR KAPANMA_TARIH < KAYIT_TARIHI"},
        {"a note after today",
         "SELECT COUNT(*) FROM HATIRLATMA WHERE CAST(KAYIT_TARIH AS DATE) > CURRENT_DATE"},
        {"a note before its receivable",
         "SELECT COUNT(*) FROM HATIRLATMA H JOIN BELVOR B ON B.ID = H.BELVOR_ID"
         " WHERE CAST(H.KAYIT_TARIH AS DATE) < B.KAYIT_TARIHI"},
        {"a last conversation after today", "SELECT COUNT(*) FROM SP_SORGU WHERE OP_TARIH > CURRENT_DATE"},
        {"a promise made after today or before its receivable",
         "SELECT COUNT(*) FROM ODEME_SOZU O JOIN BELVOR B ON B.ID = O.BELVOR_ID"
         " WHERE CAST(O.KAYIT_TARIHI AS DATE) > CURRENT_DATE OR CAST(O.KAYIT_TARIHI AS DATE) < "
         "B.KAYIT_TARIHI"},
        {"a promise above the amount", "SELECT COUNT(*) FROM ODEME_SOZU O JOIN BELVOR B ON B.ID = "
                                       "O.BELVOR_ID WHERE O.ODEME_TUTAR > B.TUTAR"},
        {"a promised day before the promise", "SELECT COUNT(*) FROM ODEME_SOZU"
                                              " WHERE ODEME_TARIHI < CAST(KAYIT_TARIHI AS DATE)"},
    };
    // Each query counts the rows breaking one rule, and what names that rule in the failure
    // message.
    for (const auto& c : none)
        EXPECT_EQ(count(c.sql), 0) << c.what;
    const struct {
        const char* what;
        const char* sql;
    } some[] = {
        {"due ahead", "SELECT COUNT(*) FROM BELVOR WHERE VADE > CURRENT_DATE"},
        {"overdue", "SELECT COUNT(*) FROM BELVOR WHERE VADE <= CURRENT_DATE AND DURUMU = 1"},
        {"a call planned ahead", "SELECT COUNT(*) FROM SP_SORGU WHERE OP_SONRAKI_TARIH > CURRENT_DATE"},
        {"a call due", "SELECT COUNT(*) FROM SP_SORGU WHERE OP_SONRAKI_TARIH <= CURRENT_DATE"},
        {"a promise ahead", "SELECT COUNT(*) FROM SP_SORGU WHERE OP_ODEME_TARIH > CURRENT_DATE"},
        {"a promise broken", "SELECT COUNT(*) FROM SP_SORGU WHERE OP_ODEME_TARIH < CURRENT_DATE"},
    };
    // Each query must find at least one row, so every worklist section has something to show.
    for (const auto& c : some)
        EXPECT_GT(count(c.sql), 0) << c.what;
}

TEST_F(ToolTest, RefusesWhatItCannotDoAndChangesNothing) {
    ASSERT_EQ(tool({"create", root}).exitCode, 0);
    ASSERT_EQ(tool({"add-company", root, "A", "Firma A"}).exitCode, 0);
    struct Case {
        const char* name;
        QStringList args;
        QByteArray input;
        const char* message; // part of the error line
    };
    // Run in this order against one folder, and none may commit anything. So both add-user cases
    // start from no user, and the create case meets the folder the setup made.
    const Case cases[] = {
        {"empty password line", {"add-user", root, "ali", "Ali Veli"}, "\n", "Şifre boş olamaz."},
        {"no password at all", {"add-user", root, "ali", "Ali Veli"}, "", "Şifre boş olamaz."},
        {"unknown company", {"demo", root, "ZZ", "3"}, "", "'ZZ' kodlu şirket katalogda yok."},
        {"count not a number", {"demo", root, "A", "üç"}, "", "Adet"},
        {"existing folder", {"create", root}, "", "zaten var"},
        {"empty company code", {"add-company", root, "", "Boş"}, "", "Firma kodu boş olamaz."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = tool(c.args, c.input);
        EXPECT_NE(r.exitCode, 0);
        // An error is exactly one line on standard error, prefixed with the tool's name.
        EXPECT_TRUE(r.err.startsWith("belvortakip-db: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << "one line";
    }
    // No user was added, the catalogue still lists only company A, and the .FDB files in root are
    // still the two the setup commands left.
    EXPECT_EQ(catalogue("SELECT COUNT(*) FROM KULLANICI").toInt(), 0);
    EXPECT_EQ(catalogue("SELECT COUNT(*) FROM FIRMA_TANIM").toInt(), 1);
    EXPECT_EQ(QDir(root).entryList({"*.FDB"}, QDir::Files).size(), 2);
}

TEST_F(ToolTest, AFailedAddCompanyLeavesNoCatalogueRowAndNoFile) {
    ASSERT_EQ(tool({"create", root}).exitCode, 0);
    {
        // Reading the new catalogue row back fails once it is written.
        db::Database firma;
        firma.setDatabaseName(core::catalogueDatabasePath(root));
        firma.setCredentials(kAdmin.user, kAdmin.password);
        firma.connect();
        execute(firma, "ALTER TABLE FIRMA_TANIM ADD BOZUK COMPUTED BY (1 / 0)");
    }
    // The tool must undo both the catalogue row and any company file it had made, so only
    // FIRMA.FDB may remain listed.
    const ToolRun r = tool({"add-company", root, "A", "Firma A"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.startsWith("belvortakip-db: ")) << r.err.toStdString();
    EXPECT_EQ(catalogue("SELECT COUNT(*) FROM FIRMA_TANIM").toInt(), 0);
    EXPECT_EQ(QDir(root).entryList({"*.FDB"}, QDir::Files), QStringList{"FIRMA.FDB"});
}

TEST_F(ToolTest, WrongArgumentsShowTheUsage) {
    // Missing or extra arguments and an unknown command each must end with exit code 2 and the
    // usage on standard error. No folder may be made.
    const QStringList cases[] = {
        {},
        {"create"},
        {"create", root, "fazla"},
        {"add-company", root, "A"},
        {"add-user", root, "ali"},
        {"demo", root, "A"},
        {"settings", appDir},
        {"sil", root},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ToolRun r = tool(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.startsWith("Kullanım:")) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_FALSE(QFileInfo::exists(appDir));
}

// Asked for, the usage is an answer, not a mistake: on the output, with success.
TEST_F(ToolTest, HelpShowsTheUsageOnTheOutput) {
    // Both spellings must list every command, each preceded by the tool's name and followed by a
    // space, and write nothing to standard error.
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ToolRun r = tool({QString::fromLatin1(option)});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.startsWith("Kullanım:")) << r.out.toStdString();
        for (const char* command : {"create", "demo", "settings", "backup", "restore", "upgrade"})
            EXPECT_TRUE(r.out.contains(QStringLiteral("belvortakip-db %1 ").arg(QLatin1String(command))))
                << command;
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST_F(ToolTest, BacksUpRestoresAndUpgradesAFolder) {
    ASSERT_EQ(tool({"create", root}).exitCode, 0);
    ASSERT_EQ(tool({"add-company", root, "A", "Firma A"}).exitCode, 0);
    ASSERT_EQ(tool({"demo", root, "A", "20"}).exitCode, 0);
    data::DatabaseFolder folder(root, kAdmin);
    const QString before = folder.companyDataYol("A");

    ToolRun r = tool({"backup", root, "A"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // backup prints one path per file made: the catalogue's first, then company A's, both under
    // root/Yedek.
    const QStringList made = r.out.trimmed().split(u'\n');
    ASSERT_EQ(made.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(made[0]).fileName().startsWith("FIRMA.FDB_")) << made[0].toStdString();
    EXPECT_TRUE(QFileInfo(made[1]).fileName().startsWith("A_")) << made[1].toStdString();
    EXPECT_EQ(QFileInfo(made[1]).absolutePath(), root + "/Yedek");

    // The company's receivables gone: the backup brings them back in a new file.
    executeCommitted(folder.companyDatabase("A"), "DELETE FROM BELVOR");
    // restore loads the backup into a new file and changes the company's DATA_YOL, printing the
    // old and new names. 20 is the count demo made before the delete.
    r = tool({"restore", root, "A", made[1]});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString after = folder.companyDataYol("A");
    EXPECT_NE(after, before);
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("A: %1 -> %2").arg(before, after));
    EXPECT_EQ(readCommitted(folder.companyDatabase("A"), "SELECT COUNT(*) FROM BELVOR").toInt(), 20);
    // The file the company left is shut down: no program writes to it again.
    EXPECT_THROW(readCommitted(core::companyDatabasePath(root, before), "SELECT COUNT(*) FROM BELVOR"),
                 db::Error);

    // A company left at the first schema is upgraded, after its backup.
    const QString old = folder.companyDatabase("A");
    ASSERT_TRUE(QFile::remove(old));
    // Replaces company A's file with one built from the first schema, so upgrade finds it at
    // version 1, while the catalogue is already at its own version 1.
    data::createDatabase(old, kAdmin.user, kAdmin.password, data::firstCompanySchema(), false);
    r = tool({"upgrade", root});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(
        QStringLiteral("%1: sürüm 1 -> %2").arg(old).arg(data::latestVersion(data::companySteps()))))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("FIRMA.FDB: sürüm 1, yükseltme gerekmedi")) << r.out.toStdString();
    // Exactly one backup, named with the _guncelleme suffix, is taken before the company is
    // upgraded.
    EXPECT_EQ(QDir(root + "/Yedek").entryList({"A_*_guncelleme.fbk"}).size(), 1);
    // A second run finds nothing left to upgrade and says so three times.
    EXPECT_EQ(tool({"upgrade", root}).out.count("yükseltme gerekmedi"), 3);
}

// A backup folder on a small file system of its own, which fills up during
// the company's backup: the tool says so and leaves no partial file.
TEST_F(ToolTest, AFullDiskLeavesNoPartialBackup) {
    ASSERT_EQ(tool({"create", root}).exitCode, 0);
    ASSERT_EQ(tool({"add-company", root, "A", "Firma A"}).exitCode, 0);
    ASSERT_EQ(tool({"demo", root, "A", "400"}).exitCode, 0);
    const QString mount = dir.filePath("dolu");
    ASSERT_TRUE(QDir().mkpath(mount));
    // A mount namespace of this user's own: no root needed. The engine's
    // shared lock folder belongs to another user there, so it gets its own.
    const QString lock = dir.filePath("kilit");
    ASSERT_TRUE(QDir().mkpath(lock));
    // Runs backup with the small tmpfs as its target, inside a user and mount namespace. Exit 99
    // means the mount failed; otherwise the tool's exit code is passed on. The listing after the
    // --- marker is taken inside the namespace, since the tmpfs disappears with it. Positional
    // arguments are $1 size, $2 mount point, $3 tool and $4 data folder, with "sh" filling $0.
    const auto inSmallDisk = [&](const QString& size) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FIREBIRD_LOCK", lock);
        process.setProcessEnvironment(environment);
        process.start("unshare", {"-rm", "sh", "-c",
                                  "mount -t tmpfs -o size=$1 none \"$2\" || exit 99;"
                                  " \"$3\" backup \"$4\" A \"$2\"; rc=$?; echo ---; ls -A \"$2\"; exit $rc",
                                  "sh", size, mount, BELVORTAKIP_DB, root});
        EXPECT_TRUE(process.waitForFinished(120000));
        return ToolRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                       QString::fromUtf8(process.readAllStandardError())};
    };
    // Machines that allow no user namespaces, or no tmpfs in one, cannot make the small disk.
    QProcess probe;
    // Mounts a tmpfs on its own first, so a machine that forbids it skips this test instead of
    // failing it.
    probe.start("unshare", {"-rm", "sh", "-c", "mount -t tmpfs -o size=64k none \"$1\"", "sh", mount});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "unshare -rm with a tmpfs is not allowed here: "
                     << (probe.readAllStandardError() + probe.errorString().toUtf8()).toStdString();
    // 64k is too small for company A's backup of 400 receivables, so the tool must exit with 1 and
    // name the full disk.
    ToolRun r = inSmallDisk("64k");
    ASSERT_NE(r.exitCode, 99) << "tmpfs could not be mounted: " << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Yedek alınamadı"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Diskte yer kalmadı"))) << r.err.toStdString();
    // At most the catalogue's complete backup; nothing of the company's.
    const QStringList left = r.out.section("---\n", 1).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& name : left)
        EXPECT_TRUE(name.startsWith("FIRMA.FDB_") && name.endsWith(".fbk")) << name.toStdString();

    // With room enough the same backup is made.
    r = inSmallDisk("20m");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.section("---\n", 1).split(u'\n', Qt::SkipEmptyParts).size(), 2) << r.out.toStdString();
}

TEST_F(CompanyTest, DemoDataMatchesItsCounts) {
    // Fills 25 receivables on a fixed day. Each gets one promise and one SP_SORGU row joined to it
    // by id, plus two to four notes.
    const data::DemoCounts made = data::fillDemo(folder->companyDatabase("A"), kAdmin, 25, QDate(2024, 3, 5));
    EXPECT_EQ(made.receivables, 25);
    EXPECT_GE(made.notes, 2 * 25);
    EXPECT_LE(made.notes, 4 * 25);
    EXPECT_EQ(made.promises, 25);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BELVOR").toInt(), made.receivables);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HATIRLATMA").toInt(), made.notes);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ODEME_SOZU").toInt(), made.promises);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SP_SORGU").toInt(), made.receivables);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BELVOR LEFT JOIN SP_SORGU ON (belvor.id = SP_SORGU.OP_ID)"
                     " WHERE SP_SORGU.OP_ID IS NOT NULL")
                  .toInt(),
              made.receivables);
    // New rows through the data sets continue after the demo's ids.
    company.Tbl_Cari_Kart.open();
    company.Tbl_Cari_Kart.insert();
    EXPECT_GT(company.Tbl_Cari_Kart.value("ID").toInt(), scalar("SELECT MAX(ID) FROM BELVOR").toInt());
    company.Tbl_Hatirlatma.open();
    company.Tbl_Hatirlatma.insert();
    EXPECT_GT(company.Tbl_Hatirlatma.value("ID").toInt(),
              scalar("SELECT MAX(ID) FROM (SELECT ID FROM HATIRLATMA UNION ALL SELECT ID FROM ODEME_SOZU)")
                  .toInt());
}

TEST_F(CompanyTest, AFailedDemoFillLeavesNoHalfFilledCompany) {
    // before is the count the fixture left. With before at 0, the trigger lets three inserts pass
    // and divides by zero on the fourth, when COUNT(*) is 3.
    const int before = scalar("SELECT COUNT(*) FROM BELVOR").toInt();
    // The fourth receivable of the fill is refused.
    exec(QStringLiteral("CREATE TRIGGER BOZUK FOR BELVOR BEFORE INSERT AS BEGIN"
                        " IF ((SELECT COUNT(*) FROM BELVOR) >= %1) THEN NEW.TUTAR = 1 / 0; END")
             .arg(before + 3));
    // The throw must leave every count as it was: the fill commits nothing unless every row goes
    // in.
    EXPECT_THROW(data::fillDemo(folder->companyDatabase("A"), kAdmin, 10, QDate(2024, 3, 5)), db::Error);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BELVOR").toInt(), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HATIRLATMA").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ODEME_SOZU").toInt(), 0);
}

} // namespace
