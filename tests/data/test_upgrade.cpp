// Company databases and the catalogue made by older programs, brought up to
// this program's schema at sign-in.
#include "fixture.h"

#include "data/backup.h"
#include "data/schema.h"
#include "data/upgrade.h"
#include "db/error.h"

#include <QDir>
#include <QFileInfo>

#include <thread>
#include <utility>

namespace {

// Counts segments of the named index that are on the named column of the table, so exactly one
// means that index exists over that column. An index of the same name on another column also
// counts zero, which the failed sign-in test relies on when it checks the hand-made index.
bool hasIndex(db::Database& database, const QString& index, const QString& column,
              const QString& table = QStringLiteral("BELVOR")) {
    return readScalar(database, QStringLiteral("SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS S"
                                               " JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = S.RDB$INDEX_NAME"
                                               " WHERE I.RDB$INDEX_NAME = '%1' AND S.RDB$FIELD_NAME = '%2'"
                                               " AND I.RDB$RELATION_NAME = '%3'")
                                    .arg(index, column, table))
               .toInt() == 1;
}

// Every row of the three tables as one text, to tell that nothing was lost or changed.
QString contents(db::Database& database) {
    // Each table's rows are sorted by ID before LIST joins them, so two readings match only if
    // rows, order and values all agree. COALESCE keeps one null column from making a row null. An
    // empty table makes its LIST null and so the whole text, which is why the caller asserts it is
    // not empty.
    return readScalar(
               database,
               QStringLiteral(
                   "SELECT (SELECT LIST(ID || ':' || COALESCE(KODU, '') || ':' || COALESCE(ADI_UNVANI, '')"
                   " || ':' || COALESCE(TUTAR, ''), ',') FROM (SELECT * FROM BELVOR ORDER BY ID)) || '|' ||"
                   " (SELECT LIST(ID || ':' || BELVOR_ID || ':' || COALESCE(GORUSME_SONUCU, ''), ',')"
                   " FROM (SELECT * FROM HATIRLATMA ORDER BY ID)) || '|' ||"
                   " (SELECT LIST(ID || ':' || BELVOR_ID || ':' || ODEME_TUTAR, ',')"
                   " FROM (SELECT * FROM ODEME_SOZU ORDER BY ID)) FROM RDB$DATABASE"))
        .toString();
}

class UpgradeTest : public ::testing::Test {
protected:
    // Each test starts from a fresh company at the first schema, version 1, holding two
    // receivables, a note on the first and a promise on the second.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        data::createDatabase(file, kAdmin.user, kAdmin.password, data::firstCompanySchema(), false);
        connectAsAdmin(database, file);
        // The names carry Turkish letters and the amounts carry cents, so contents() would show
        // any change of text or scale made by the steps.
        for (const char* sql :
             {"INSERT INTO BELVOR (ID, KODU, ADI_UNVANI, TUTAR) VALUES (1, 'M1', 'Ayşe Çiçek', 150.25)",
              "INSERT INTO BELVOR (ID, KODU, ADI_UNVANI, TUTAR) VALUES (2, 'M2', 'Şükrü Öztürk', 99)",
              "INSERT INTO HATIRLATMA (ID, BELVOR_ID, GORUSME_SONUCU, KAYIT_TARIH) VALUES"
              " (1, 1, 'Ulaşılamadı', '2024-03-05 10:00')",
              "INSERT INTO ODEME_SOZU (ID, BELVOR_ID, ODEME_TUTAR, ODEME_TARIHI) VALUES (2, 2, 40, "
              "'2024-04-01')"})
            database.executeImmediate(QString::fromUtf8(sql));
    }

    // Backups are looked up under the company code "A", the same code signIn passes.
    QList<data::BackupFile> backups() { return data::backupsOf(backupDir, QStringLiteral("A")); }
    void signIn(db::Database& db) { data::upgradeAtSignIn(db, data::companySteps(), kAdmin, backupDir, "A"); }

    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("ESKI.FDB"));
    QString backupDir = dir.filePath(QStringLiteral("Yedek"));
    db::Database database;
};

TEST_F(UpgradeTest, AnOldCompanyIsBackedUpAndUpgradedOnceKeepingEveryRow) {
    // The preconditions pin the start: version 1, and neither the code index nor the worklist's
    // summary index.
    ASSERT_EQ(data::schemaVersion(database), 1);
    ASSERT_FALSE(hasIndex(database, "BELVOR_KODU", "KODU"));
    ASSERT_FALSE(hasIndex(database, "SORGU_OZET_SONRAKI", "OZ_SONRAKI_TARIH", "SORGU_OZET"));
    const QString before = contents(database);
    ASSERT_FALSE(before.isEmpty());

    signIn(database);
    EXPECT_EQ(data::schemaVersion(database), data::latestVersion(data::companySteps()));
    EXPECT_TRUE(hasIndex(database, "BELVOR_KODU", "KODU"));
    // The worklist's indexes reach an old company too.
    for (const auto& [index, column] :
         {std::pair{"SORGU_OZET_SONRAKI", "OZ_SONRAKI_TARIH"},
          std::pair{"SORGU_OZET_ODEME", "OZ_ODEME_TARIH"}, std::pair{"SORGU_OZET_TARIH", "OZ_TARIH"}})
        EXPECT_TRUE(hasIndex(database, index, column, "SORGU_OZET")) << index;
    // So does the summary writer of several clerks: a new receivable gets no summary row.
    EXPECT_EQ(readScalar(database, QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS"
                                                  " WHERE RDB$TRIGGER_NAME = 'BELVOR_OZET_EKLE'"))
                  .toInt(),
              0);
    // The rows, read the same way before and after, must be identical.
    EXPECT_EQ(contents(database), before);
    // Exactly one BeforeUpgrade backup, with a nonzero size, shows it was taken and written.
    ASSERT_EQ(backups().size(), 1);
    EXPECT_EQ(backups().front().kind, data::BackupKind::BeforeUpgrade);
    EXPECT_GT(backups().front().size, 0);

    // The second sign-in finds nothing to do: no backup, no step.
    int calls = 0;
    // At the latest version upgradeSchema returns that version without calling its callback even
    // once.
    EXPECT_EQ(data::upgradeSchema(database, data::companySteps(), [&](int) { ++calls; }),
              data::latestVersion(data::companySteps()));
    EXPECT_EQ(calls, 0);
    // A second sign-in still leaves one backup, so no backup is taken when no step is left to run.
    signIn(database);
    EXPECT_EQ(backups().size(), 1);
}

// A company at the version before the change stamps gains them: its old rows
// keep no stamp, a change made after the upgrade stamps its receivable, the
// summary a note leaves and a deletion.
TEST_F(UpgradeTest, ACompanyOfVersionFourGainsTheChangeStamps) {
    // Dropping every step above 4 makes a list whose latest version is 4, so the later sign-in
    // runs only the steps after it.
    std::vector<data::SchemaStep> upToFour = data::companySteps();
    std::erase_if(upToFour, [](const data::SchemaStep& step) { return step.version > 4; });
    ASSERT_EQ(data::latestVersion(upToFour), 4);
    data::upgradeSchema(database, upToFour);
    ASSERT_EQ(data::schemaVersion(database), 4);

    signIn(database);
    EXPECT_EQ(data::schemaVersion(database), data::latestVersion(data::companySteps()));
    EXPECT_TRUE(hasIndex(database, "BELVOR_DEGISIM", "DEGISIM"));
    EXPECT_TRUE(hasIndex(database, "SORGU_OZET_DEGISIM", "OZ_DEGISIM", "SORGU_OZET"));
    EXPECT_TRUE(hasIndex(database, "BELVOR_SILINEN_DEGISIM", "DEGISIM", "BELVOR_SILINEN"));
    // Rows that existed before the upgrade keep a null stamp.
    EXPECT_TRUE(readScalar(database, "SELECT DEGISIM FROM BELVOR WHERE ID = 1").isNull());

    // All three changes share one transaction, so the note's summary stamp and the deletion's
    // stamp are expected to be the same value.
    db::Transaction tra(database);
    tra.executeImmediate(QStringLiteral("UPDATE BELVOR SET ADI_UNVANI = 'Yeni' WHERE ID = 1"));
    tra.executeImmediate(QStringLiteral("INSERT INTO HATIRLATMA (ID, BELVOR_ID, GORUSME_SONUCU, KAYIT_TARIH)"
                                        " VALUES (3, 2, 'Arandı', '2024-03-06 10:00')"));
    tra.executeImmediate(QStringLiteral("DELETE FROM BELVOR WHERE ID = 1"));
    tra.commit();
    const QVariant stamp = readScalar(database, "SELECT OZ_DEGISIM FROM SORGU_OZET WHERE OZ_ID = 2");
    ASSERT_FALSE(stamp.isNull());
    EXPECT_EQ(readScalar(database, "SELECT DEGISIM FROM BELVOR_SILINEN WHERE ID = 1"), stamp);
    // A change in a later transaction must get a higher stamp than the earlier one.
    execute(database, QStringLiteral("UPDATE BELVOR SET ADI_UNVANI = 'Sonra' WHERE ID = 2"));
    EXPECT_GT(readScalar(database, "SELECT DEGISIM FROM BELVOR WHERE ID = 2").toLongLong(),
              stamp.toLongLong());
}

// Receivables the card saved without a state are open ones after the upgrade,
// closed ones stay closed; the misspelt result is mended in the notes and in
// the summary the list shows. From the first schema and from the one before.
TEST_F(UpgradeTest, EmptyStatesBecomeActiveAndAMisspeltResultIsMended) {
    // The fixture's connection is closed before the file is copied, and each pass upgrades its own
    // copy, so the two starting versions never meet.
    database.disconnect();
    for (const int from : {1, 6}) {
        SCOPED_TRACE(from);
        QTemporaryDir own;
        const QString path = own.filePath(QStringLiteral("ESKI.FDB"));
        ASSERT_TRUE(QFile::copy(file, path));
        db::Database old;
        connectAsAdmin(old, path);
        std::vector<data::SchemaStep> steps = data::companySteps();
        // From 1 every later step runs, and from 6 only the steps above it, yet the full upgrade
        // below must give the same results.
        std::erase_if(steps, [from](const data::SchemaStep& step) { return step.version > from; });
        data::upgradeSchema(old, steps);
        ASSERT_EQ(data::schemaVersion(old), from);
        // Receivable 3 is closed with state 2, while the fixture's receivables 1 and 2 were
        // inserted without DURUMU. The new note on receivable 2 carries the misspelt result.
        for (const char* sql : {"INSERT INTO BELVOR (ID, KODU, DURUMU) VALUES (3, 'M3', 2)",
                                "INSERT INTO HATIRLATMA (ID, BELVOR_ID, GORUSME_SONUCU, KAYIT_TARIH) VALUES"
                                " (4, 2, 'TEBLİĞ EİLDİ', '2024-03-06 10:00')"})
            execute(old, QString::fromUtf8(sql));
        // SP_SORGU already shows the misspelt text before the upgrade, so the mend is also checked
        // in SP_SORGU and SORGU_OZET, not only in HATIRLATMA.
        ASSERT_EQ(readScalar(old, "SELECT OP_SONUC FROM SP_SORGU WHERE OP_ID = 2"),
                  QStringLiteral("TEBLİĞ EİLDİ"));

        data::upgradeSchema(old, data::companySteps());
        // COALESCE turns a remaining null state into 0, so "1=1,2=1,3=2" shows both nulls became 1
        // while the closed row kept 2.
        EXPECT_EQ(readScalar(old, "SELECT LIST(ID || '=' || COALESCE(DURUMU, 0)) FROM"
                                  " (SELECT ID, DURUMU FROM BELVOR ORDER BY ID)"),
                  QStringLiteral("1=1,2=1,3=2"));
        EXPECT_EQ(readScalar(old, "SELECT GORUSME_SONUCU FROM HATIRLATMA WHERE ID = 4"),
                  QStringLiteral("TEBLİĞ EDİLDİ"));
        // The correctly spelt result of note 1 must be left as it was.
        EXPECT_EQ(readScalar(old, "SELECT GORUSME_SONUCU FROM HATIRLATMA WHERE ID = 1"),
                  QStringLiteral("Ulaşılamadı"));
        EXPECT_EQ(readScalar(old, "SELECT OP_SONUC FROM SP_SORGU WHERE OP_ID = 2"),
                  QStringLiteral("TEBLİĞ EDİLDİ"));
        EXPECT_EQ(readScalar(old, "SELECT OZ_SONUC FROM SORGU_OZET WHERE OZ_ID = 2"),
                  QStringLiteral("TEBLİĞ EDİLDİ"));
        old.disconnect();
    }
}

TEST_F(UpgradeTest, ANewerDatabaseIsRefusedNamingBothVersionsAndNothingIsWritten) {
    for (const QString& sql : data::versionTable(99))
        database.executeImmediate(sql);
    try {
        // SchemaTooNew must come before any backup or step: afterward the version is still 99, the
        // code index is absent and the backup folder was never made.
        signIn(database);
        FAIL() << "a newer database was opened";
    } catch (const data::SchemaTooNew& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(QStringLiteral("sürümü 99"))) << e.what();
        EXPECT_TRUE(
            text.contains(QStringLiteral("bildiği %1").arg(data::latestVersion(data::companySteps()))))
            << e.what();
    }
    EXPECT_EQ(data::schemaVersion(database), 99);
    EXPECT_FALSE(hasIndex(database, "BELVOR_KODU", "KODU"));
    EXPECT_FALSE(QFileInfo::exists(backupDir));
}

TEST_F(UpgradeTest, AFailedStepUndoesEveryStepAndKeepsTheOldVersion) {
    // Step 2 succeeds on its own. Step 3's second statement names a column BELVOR lacks, so it
    // fails after the first index of that step was created.
    const std::vector<data::SchemaStep> steps = {
        {2, {QStringLiteral("CREATE TABLE YENI (ID INTEGER)")}},
        {3,
         {QStringLiteral("CREATE INDEX BELVOR_KODU ON BELVOR (KODU)"),
          QStringLiteral("CREATE INDEX BOZUK ON BELVOR (OLMAYAN_SUTUN)")}},
    };
    // After the throw the version stays 1, and neither YENI nor BELVOR_KODU exists, so every
    // step's work is undone, the successful one included.
    EXPECT_THROW(data::upgradeSchema(database, steps), db::Error);
    EXPECT_EQ(data::schemaVersion(database), 1);
    EXPECT_FALSE(hasIndex(database, "BELVOR_KODU", "KODU"));
    EXPECT_EQ(readScalar(database, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'YENI'"), 0);
}

TEST_F(UpgradeTest, AFailedUpgradeAtSignInLeavesItsBackupAndSaysWhere) {
    // Someone gave the statement's index name to another index by hand.
    database.executeImmediate(QStringLiteral("CREATE INDEX BELVOR_KODU ON BELVOR (ADI_UNVANI)"));
    try {
        signIn(database);
        FAIL() << "the sign-in went on";
    } catch (const std::runtime_error& e) {
        // The backup made before the failure stays, and the error text must carry its path and the
        // database's message naming the index.
        ASSERT_EQ(backups().size(), 1);
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(backups().front().path)) << e.what();
        EXPECT_TRUE(text.contains(QStringLiteral("BELVOR_KODU"))) << e.what(); // Firebird's own words
    }
    // The version stays 1 and the hand-made index on ADI_UNVANI is untouched.
    EXPECT_EQ(data::schemaVersion(database), 1);
    EXPECT_TRUE(hasIndex(database, "BELVOR_KODU", "ADI_UNVANI"));
}

TEST_F(UpgradeTest, TwoProgramsStartingTogetherRunEachStepOnce) {
    // Each run of the step adds one row to this table, so the row count tells how many times the
    // step ran.
    database.executeImmediate(QStringLiteral("CREATE TABLE ADIM_KAYDI (N INTEGER)"));
    // A step slow enough that the second program comes while the first one runs it.
    const std::vector<data::SchemaStep> steps = {
        {2,
         {QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 2000000) DO I = I + 1;"
                         " INSERT INTO ADIM_KAYDI (N) VALUES (2); END")}},
    };
    // Each thread writes only its own slot; an empty string means that thread ended without an
    // exception.
    std::vector<std::string> errors(2);
    auto start = [&](int n) {
        try {
            // Each thread opens its own connection to the same file, as two separate programs
            // would.
            db::Database own;
            connectAsAdmin(own, file);
            data::upgradeSchema(own, steps);
            own.disconnect();
        } catch (const std::exception& e) {
            errors[n] = e.what();
        }
    };
    std::thread first(start, 0);
    std::thread second(start, 1);
    first.join();
    second.join();
    // Neither thread may fail, one row means the step ran once, and the version must end at 2.
    EXPECT_EQ(errors, std::vector<std::string>(2));
    EXPECT_EQ(readScalar(database, "SELECT COUNT(*) FROM ADIM_KAYDI"), 1);
    EXPECT_EQ(data::schemaVersion(database), 2);
}

TEST(TemplateUpgrade, ANewCompanyCopiedFromAnOldTemplateStartsAtTheCurrentSchema) {
    QTemporaryDir dir;
    data::DatabaseFolder folder(dir.filePath(QStringLiteral("veri")), kAdmin);
    folder.create(false);
    const QString templ = core::templateDatabasePath(folder.folder());
    // The template made with the folder is removed so a first-schema one can be created in its
    // place, and addCompany then copies an old template.
    ASSERT_TRUE(QFile::remove(templ));
    data::createDatabase(templ, kAdmin.user, kAdmin.password, data::firstCompanySchema(), false);

    folder.addCompany(QStringLiteral("A"), QStringLiteral("Firma A"),
                      QDateTime(QDate(2024, 9, 5), QTime(9, 5)));
    db::Database company;
    connectAsAdmin(company, folder.companyDatabase(QStringLiteral("A")));
    EXPECT_EQ(data::schemaVersion(company), data::latestVersion(data::companySteps()));
    EXPECT_TRUE(hasIndex(company, "BELVOR_KODU", "KODU"));
}

// A freshly created folder's catalogue must be at the latest catalogue version, and its template
// at the latest company version with the code index.
TEST(NewDatabases, RecordTheLatestVersion) {
    QTemporaryDir dir;
    data::DatabaseFolder folder(dir.filePath(QStringLiteral("veri")), kAdmin);
    folder.create(false);
    db::Database catalogue;
    connectAsAdmin(catalogue, core::catalogueDatabasePath(folder.folder()));
    EXPECT_EQ(data::schemaVersion(catalogue), data::latestVersion(data::catalogueSteps()));
    db::Database templ;
    connectAsAdmin(templ, core::templateDatabasePath(folder.folder()));
    EXPECT_EQ(data::schemaVersion(templ), data::latestVersion(data::companySteps()));
    EXPECT_TRUE(hasIndex(templ, "BELVOR_KODU", "KODU"));
}

} // namespace
