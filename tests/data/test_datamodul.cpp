/*
 * Tests that the company and catalogue data sets take new-row IDs from their database generators.
 * Two pairs of data sets share one generator, so their IDs interleave. A cancelled or rolled-back
 * row still uses up its value. Two helpers support the checks: one reads a generator's current
 * value, the other gathers the ID column of a fully fetched data set. Further tests check that a
 * new receivable appears in the default list, and that the note and promise data sets follow the
 * card's current row and close with it.
 */
#include "fixture.h"

namespace {

const QString kId = QStringLiteral("ID");

// GEN_ID with a step of 0 returns the generator's current value without advancing it, so reading
// it before and after an insert shows how many values the insert used.
QVariant generatorValue(db::Database& database, const char* generator) {
    return readScalar(database,
                      QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QLatin1String(generator)));
}

// Fetches every row before counting, so the loop covers the whole result; the rows come in the
// data set's own order, which DetailsFollowTheCard checks.
QList<int> ids(db::DataSet& ds) {
    QList<int> out;
    ds.fetchAll();
    for (int row = 0; row < ds.recordCount(); ++row)
        out << ds.valueAt(row, ds.fieldIndex(kId)).toInt();
    return out;
}

TEST_F(CompanyTest, InsertTakesTheIdFromTheDataSetsGenerator) {
    // Every data set in the table below is opened first, because insert is called on each of them
    // in turn.
    addReceivable();
    company.Tbl_Cari_Kart.open();
    company.Tbl_Hatirlatma.open();
    company.Tbl_Odeme.open();
    company.Tbl_Cari_Liste.setSelectSql({QStringLiteral("SELECT * FROM BELVOR")});
    company.Tbl_Cari_Liste.open();
    for (db::DataSet* ds : {&firma.Tbl_Firma_Tanim, &firma.Tbl_Kullanici, &firma.Tbl_Kullanicilar})
        ds->open();

    struct Case {
        const char* name;
        db::DataSet& ds;
        db::Database& database;
        const char* generator; // nullptr: the data set has none and ID stays empty
    };
    // The notes and promises share GEN_HATIRLATMA_ID, and the company and user sets share
    // GEN_FIRMA_TANIM_ID; the sequence tests below depend on this sharing.
    const Case cases[] = {
        {"Tbl_Cari_Kart", company.Tbl_Cari_Kart, company.Database, "GEN_BELVOR_ID"},
        {"Tbl_Hatirlatma", company.Tbl_Hatirlatma, company.Database, "GEN_HATIRLATMA_ID"},
        {"Tbl_Odeme", company.Tbl_Odeme, company.Database, "GEN_HATIRLATMA_ID"},
        {"Tbl_Cari_Liste", company.Tbl_Cari_Liste, company.Database, nullptr},
        {"Tbl_Firma_Tanim", firma.Tbl_Firma_Tanim, firma.IBDatabase, "GEN_FIRMA_TANIM_ID"},
        {"Tbl_Kullanici", firma.Tbl_Kullanici, firma.IBDatabase, "GEN_FIRMA_TANIM_ID"},
        {"Tbl_Kullanicilar", firma.Tbl_Kullanicilar, firma.IBDatabase, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant before = c.generator ? generatorValue(c.database, c.generator) : QVariant();
        c.ds.insert();
        if (c.generator) {
            // If the generator stood at 41, the insert must put 42 in ID and leave the generator
            // at 42, which shows it took exactly one value.
            EXPECT_EQ(c.ds.value(kId).toLongLong(), before.toLongLong() + 1);
            EXPECT_EQ(generatorValue(c.database, c.generator), before.toLongLong() + 1);
        } else {
            EXPECT_TRUE(c.ds.value(kId).isNull());
        }
        // Cancelling drops the row but not the generator step; each case reads its own fresh
        // before value, so the cases do not disturb one another.
        c.ds.cancel();
    }
}

// One insert made by runSequence; the column and value are written only when the row is kept.
struct Step {
    db::DataSet* ds;
    const char* column; // set before posting
    QVariant value;
    bool keep; // post, or cancel the new row
};

// Inserts row after row; each takes the next value of the one generator, a cancelled row leaves a gap.
void runSequence(const std::vector<Step>& steps, QList<int>& posted) {
    // -1 means no ID has been seen yet, so the first insert's ID is the base whatever its value.
    qlonglong previous = -1;
    for (const Step& s : steps) {
        s.ds->insert();
        const qlonglong id = s.ds->value(kId).toLongLong();
        if (previous >= 0) {
            // The steps switch between two data sets, so previous + 1 holds only if both draw from
            // the same generator, and only if a cancelled row also used up a value.
            EXPECT_EQ(id, previous + 1);
        }
        previous = id;
        if (s.keep) {
            s.ds->setValue(QLatin1String(s.column), s.value);
            s.ds->post();
            // posted grows in ascending order with gaps: inserts getting 10 to 15 with the third
            // and fifth cancelled give {10, 11, 12, 14}.
            posted << static_cast<int>(id);
        } else {
            s.ds->cancel();
        }
    }
}

TEST_F(CompanyTest, NotesAndPromisesShareOneSequence) {
    const int r = addReceivable();
    company.Tbl_Cari_Kart.open();
    company.Tbl_Hatirlatma.open();
    company.Tbl_Odeme.open();
    db::DataSet* notes = &company.Tbl_Hatirlatma;
    db::DataSet* promises = &company.Tbl_Odeme;
    const char* key = "BELVOR_ID";
    QList<int> posted;
    runSequence({{notes, key, r, true},
                 {promises, key, r, true},
                 {notes, key, r, false},
                 {promises, key, r, true},
                 {promises, key, r, false},
                 {notes, key, r, true}},
                posted);
    // Retaining the transaction keeps the data sets usable while the posted rows are committed.
    company.pFIBTransaction1.commitRetaining();

    company.Tbl_Cari_Kart.fullRefresh();
    // Closing and reopening the detail sets makes them read their rows from the database again,
    // rather than from what they already hold.
    company.Tbl_Hatirlatma.close();
    company.Tbl_Odeme.close();
    company.Tbl_Hatirlatma.open();
    company.Tbl_Odeme.open();
    // The joined and sorted IDs must equal posted: every kept row was stored, and no cancelled one
    // was.
    QList<int> stored = ids(company.Tbl_Hatirlatma) + ids(company.Tbl_Odeme);
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, posted);
}

TEST_F(CompanyTest, CompaniesAndUsersShareOneSequence) {
    db::DataSet* firms = &firma.Tbl_Firma_Tanim;
    db::DataSet* users = &firma.Tbl_Kullanici;
    firms->open();
    users->open();
    const char* code = "FIRMA_KODU";
    const char* name = "KULLANICI_ADI";
    QList<int> posted;
    runSequence({{firms, code, QStringLiteral("B"), true},
                 {users, name, QStringLiteral("ali"), true},
                 {firms, code, QStringLiteral("C"), false},
                 {users, name, QStringLiteral("veli"), true},
                 {users, name, QStringLiteral("can"), false},
                 {firms, code, QStringLiteral("D"), true}},
                posted);
    firma.IBTransaction.commitRetaining();
    firms->fullRefresh();
    users->fullRefresh();
    QList<int> stored = ids(*firms) + ids(*users);
    std::sort(stored.begin(), stored.end());
    // The company "A" made with the folder came first.
    EXPECT_EQ(stored, QList<int>{posted.first() - 1} + posted);
}

TEST_F(CompanyTest, ARolledBackReceivableKeepsItsIdUsed) {
    db::DataSet& card = company.Tbl_Cari_Kart;
    card.open();
    card.insert();
    const int first = card.value(kId).toInt();
    card.setValue(QStringLiteral("KULLANICI"), QStringLiteral("Ali Veli"));
    card.post();
    // Rolling back removes the posted row, which the count confirms; the generator step is outside
    // transaction control and stays.
    company.pFIBTransaction1.rollbackRetaining();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BELVOR")).toInt(), 0);

    card.fullRefresh();
    card.insert();
    // The rolled-back row's ID is not given out again.
    EXPECT_EQ(card.value(kId).toInt(), first + 1);
}

// "Müşteri Ekle" makes an open receivable: saved as the clerk left it, the
// list opened as after sign-in ("Kapandı : Hayır", due today or earlier) shows it.
TEST_F(CompanyTest, ANewReceivableIsActiveAndTheDefaultListShowsIt) {
    company.openCardOnNewReceivable(QStringLiteral("Ayşe"));
    const int id = company.Tbl_Cari_Kart.value(kId).toInt();
    // A new card already carries DURUMU 1 before the clerk edits anything.
    EXPECT_EQ(company.Tbl_Cari_Kart.value(QStringLiteral("DURUMU")), 1);
    company.Tbl_Cari_Kart.edit();
    company.Tbl_Cari_Kart.setValue(QStringLiteral("ADI_UNVANI"), QStringLiteral("Yeni Müşteri"));
    company.Tbl_Cari_Kart.setValue(QStringLiteral("VADE"), QDate::currentDate());
    company.saveCardWork();
    EXPECT_EQ(scalar(QStringLiteral("SELECT DURUMU FROM BELVOR WHERE ID = %1").arg(id)), 1);

    data::ListFilter defaults;
    // These two filter values stand for the sign-in defaults described above; the new row's VADE
    // is today, so the list must contain it.
    defaults.KAPANDI = QStringLiteral("1");
    defaults.VT = QDate::currentDate();
    company.openList(defaults);
    EXPECT_TRUE(company.Tbl_Cari_Liste.locate(kId, id));
}

TEST_F(CompanyTest, DetailsFollowTheCard) {
    const int r1 = addReceivable();
    const int r2 = addReceivable();
    const int r3 = addReceivable();
    const QDate day(2024, 3, 5);
    const int n1 = addNote(r1, QDateTime(day, QTime(9, 0)), QStringLiteral("Ulaşılamadı"));
    const int n2 = addNote(r1, QDateTime(day, QTime(15, 30)), QStringLiteral("Ödeme sözü verdi"));
    const int n3 = addNote(r2, QDateTime(day, QTime(10, 0)), QStringLiteral("Ulaşılamadı"));
    const int p1 = addPromise(r1, day, 100);
    const int p2 = addPromise(r2, day.addDays(10), 200);
    const int p3 = addPromise(r2, day.addDays(20), 300);

    db::DataSet& card = company.Tbl_Cari_Kart;
    card.open();
    company.Tbl_Hatirlatma.open();
    company.Tbl_Odeme.open();
    struct Case {
        int receivable;
        QList<int> notes;    // newest KAYIT_TARIH first
        QList<int> promises; // latest ODEME_TARIHI first
    };
    // r3 has no details, so both lists are empty; the r1 case repeated last checks that going back
    // to a card reads its own details again instead of keeping r2's rows.
    const Case cases[] = {{r1, {n2, n1}, {p1}}, {r2, {n3}, {p3, p2}}, {r3, {}, {}}, {r1, {n2, n1}, {p1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receivable);
        ASSERT_TRUE(card.locate(kId, c.receivable));
        EXPECT_EQ(ids(company.Tbl_Hatirlatma), c.notes);
        EXPECT_EQ(ids(company.Tbl_Odeme), c.promises);
    }

    card.close();
    // Closing the card closes both detail sets, and opening it again leaves them closed.
    EXPECT_FALSE(company.Tbl_Hatirlatma.isOpen());
    EXPECT_FALSE(company.Tbl_Odeme.isOpen());
    card.open();
    EXPECT_FALSE(company.Tbl_Hatirlatma.isOpen());
    EXPECT_FALSE(company.Tbl_Odeme.isOpen());
}

} // namespace
