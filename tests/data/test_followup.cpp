/*
 * Checks the follow-up summary that the receivable list left-joins from SP_SORGU: one row per
 * receivable with notes or payment promises, holding the latest note's date, result and next date
 * and the latest promise's amount and date. FollowUpTest reads one receivable's summary through
 * the list's own join, returns the ids a WHERE text lets pass, and counts the page fetches a read
 * costs on this connection. Each test builds receivables, notes and promises through the fixture
 * and then checks the joined columns. The tests also cover updates and deletes, an upgrade of an
 * earlier database, the list and card data sets, concurrent writers and read cost.
 */
#include "fixture.h"

#include "core/decimal.h"
#include "data/demo.h"
#include "data/listquery.h"
#include "data/schema.h"
#include "db/error.h"
#include "db/query.h"

#include <functional>

namespace {

// A left join, so a receivable without a summary row still passes with null follow-up columns; the
// trailing space lets callers append their WHERE text directly.
const QString kJoin = QStringLiteral("from BELVOR left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID) ");

// The follow-up columns of one receivable as the list joins them.
struct Summary {
    // The order of the fields matches the SELECT in summary(), and the defaulted == compares all
    // five values.
    QVariant tarih, sonuc, sonraki, tutar, odemeTarih;
    bool operator==(const Summary&) const = default;
};

// Lets gtest print a Summary in failure messages, each value through the global QVariant printer
// and followed by a space.
void PrintTo(const Summary& s, std::ostream* os) {
    for (const QVariant* v : {&s.tarih, &s.sonuc, &s.sonraki, &s.tutar, &s.odemeTarih}) {
        ::PrintTo(*v, os);
        *os << ' ';
    }
}

// All five values are invalid QVariants: what summary() returns for a receivable the join finds no
// summary row for.
const Summary kEmpty{};

class FollowUpTest : public CompanyTest {
protected:
    // Opens a fresh transaction on each call, so the result holds only work already committed;
    // recordCount must be exactly 1, since a join that multiplied rows would show here.
    Summary summary(int id) {
        db::Transaction tra(company.Database);
        db::DataSet ds(tra);
        ds.setSelectSql(
            {QStringLiteral("SELECT OP_TARIH, OP_SONUC, OP_SONRAKI_TARIH, OP_ODEME_TUTAR, OP_ODEME_TARIH"),
             kJoin, QStringLiteral("WHERE BELVOR.ID = %1").arg(id)});
        ds.open();
        EXPECT_EQ(ds.recordCount(), 1);
        // The amount as a number, so the cases can name it plainly.
        const QVariant tutar = ds.value("OP_ODEME_TUTAR");
        // A null amount stays an invalid QVariant rather than becoming 0.0, so it still equals
        // kEmpty's amount.
        return {ds.value("OP_TARIH"), ds.value("OP_SONUC"), ds.value("OP_SONRAKI_TARIH"),
                tutar.isNull() ? QVariant() : QVariant(tutar.toDouble()), ds.value("OP_ODEME_TARIH")};
    }

    // Pages the engine fetched for this connection while `read` ran.
    double pageFetches(const std::function<void()>& read) {
        // The counter covers the whole connection, so only the difference taken around read() is
        // used.
        const QString attachment = QStringLiteral(
            "SELECT S.MON$PAGE_FETCHES FROM MON$IO_STATS S JOIN MON$ATTACHMENTS A"
            " ON A.MON$STAT_ID = S.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        const qlonglong before = scalar(attachment).toLongLong();
        read();
        // Returned as a double so that callers can divide it per row without integer truncation.
        return static_cast<double>(scalar(attachment).toLongLong() - before);
    }

    // Ids of the receivables a WHERE text passes, in id order.
    QList<int> passing(const QString& where) {
        // "WHERE 1=1 " lets every where text begin with " AND", and an empty one passes all
        // receivables; ordering by id gives a fixed list to compare with.
        db::Transaction tra(company.Database);
        db::DataSet ds(tra);
        ds.setSelectSql({QStringLiteral("SELECT BELVOR.ID ") + kJoin + QStringLiteral("WHERE 1=1 ") + where +
                         QStringLiteral(" order by BELVOR.ID")});
        ds.open();
        ds.fetchAll();
        QList<int> out;
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.valueAt(row, 0).toInt();
        return out;
    }
};

// Both helpers fix March 2024, so the cases name only days: at(5, 15, 30) is 5 March at 15:30.
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}
QDate on(int day) {
    return QDate(2024, 3, day);
}

// bare has no summary row; followed has note date 5 March, next talk 12 March and promise date 20
// March, so it falls inside every range.
TEST_F(FollowUpTest, WithoutNotesOrPromisesTheColumnsAreEmptyAndEveryRangeFails) {
    const int bare = addReceivable();
    const int followed = addReceivable();
    addNote(followed, at(5, 10), QStringLiteral("Ulaşılamadı"), on(12));
    addPromise(followed, on(20), 150);

    EXPECT_EQ(summary(bare), kEmpty);
    EXPECT_EQ(passing(QString()), (QList<int>{bare, followed}));
    const char* ranges[] = {
        " AND OP_ODEME_TARIH >= '01.01.1900' AND OP_ODEME_TARIH <= '31.12.2100'",
        " AND OP_TARIH >= '01.01.1900' AND OP_TARIH <= '31.12.2100'",
        " AND OP_SONRAKI_TARIH >= '01.01.1900' AND OP_SONRAKI_TARIH <= '31.12.2100'",
    };
    for (const char* range : ranges) {
        SCOPED_TRACE(range);
        // Each comparison with bare's null column is not true in SQL, so only followed passes even
        // these wide ranges.
        EXPECT_EQ(passing(QLatin1String(range)), QList<int>{followed});
    }
}

TEST_F(FollowUpTest, TheLastNoteAndTheLatestPromiseCount) {
    struct Note {
        QVariant kayit;
        const char* sonuc;
        QVariant sonraki;
    };
    struct Promise {
        QDate tarih;
        double tutar;
    };
    struct Case {
        const char* name;
        std::vector<Note> notes; // inserted in this order, so with rising ids
        std::vector<Promise> promises;
        Summary expected;
    };
    // A note wins by its latest moment, then by the higher id, and one without a moment loses to a
    // dated one; a promise wins by the latest promised date, then by the higher id; OP_TARIH keeps
    // only the day of the note's moment.
    const Case cases[] = {
        {"newest note entered first",
         {{at(5, 15, 30), "Ödeme sözü verdi", on(10)}, {at(4, 10), "Ulaşılamadı", on(11)}},
         {},
         {on(5), "Ödeme sözü verdi", on(10), {}, {}}},
        {"later hour of the same day",
         {{at(5, 16), "Ulaşılamadı", on(8)}, {at(5, 9), "Meşgul", on(9)}},
         {},
         {on(5), "Ulaşılamadı", on(8), {}, {}}},
        {"same moment: the higher id",
         {{at(5, 10), "Ulaşılamadı", on(8)}, {at(5, 10), "Meşgul", on(9)}},
         {},
         {on(5), "Meşgul", on(9), {}, {}}},
        {"a note without a moment does not outrank a dated one",
         {{at(4, 10), "Meşgul", on(9)}, {{}, "Ulaşılamadı", on(8)}},
         {},
         {on(4), "Meşgul", on(9), {}, {}}},
        {"the latest promised date, not the latest entered",
         {},
         {{on(20), 100}, {on(10), 200}},
         {{}, {}, {}, 100.0, on(20)}},
        {"same promised date: the higher id",
         {},
         {{on(20), 100}, {on(20), 250}},
         {{}, {}, {}, 250.0, on(20)}},
        {"both",
         {{at(3, 11), "Ödeme sözü verdi", on(15)}},
         {{on(18), 75.5}},
         {on(3), "Ödeme sözü verdi", on(15), 75.5, on(18)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new receivable for each case keeps the cases' notes and promises apart.
        const int id = addReceivable();
        for (const Note& n : c.notes)
            addNote(id, n.kayit, QString::fromUtf8(n.sonuc), n.sonraki);
        for (const Promise& p : c.promises)
            addPromise(id, p.tarih, p.tutar);
        EXPECT_EQ(summary(id), c.expected);
    }
}

// The note is at 15:30 on the 5th; were OP_TARIH a timestamp, the 05.03..05.03 case would fail,
// because 15:30 is later than midnight on that day's upper bound.
TEST_F(FollowUpTest, TheConversationDateHasNoTimeOfDay) {
    const int id = addReceivable();
    addNote(id, at(5, 15, 30), QStringLiteral("Meşgul"), on(5));
    addPromise(id, on(5), 10);
    EXPECT_EQ(summary(id).tarih.typeId(), QMetaType::QDate);

    struct Case {
        const char* from;
        const char* to;
        bool inside;
    };
    // Bounds touching the 5th on either side include it, bounds that stop short of it or start
    // after it exclude it, and a reversed range passes nothing.
    const Case cases[] = {{"01.03.2024", "05.03.2024", true},  {"05.03.2024", "05.03.2024", true},
                          {"05.03.2024", "31.03.2024", true},  {"01.03.2024", "04.03.2024", false},
                          {"06.03.2024", "31.03.2024", false}, {"06.03.2024", "01.03.2024", false}};
    // The next talk date and the promise date are also the 5th, so one table of cases serves all
    // three columns.
    for (const char* column : {"OP_TARIH", "OP_SONRAKI_TARIH", "OP_ODEME_TARIH"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2..%3")
                             .arg(QLatin1String(column), QLatin1String(c.from), QLatin1String(c.to))
                             .toStdString());
            const QString where = QStringLiteral(" AND %1 >= '%2' AND %1 <= '%3'")
                                      .arg(QLatin1String(column), QLatin1String(c.from), QLatin1String(c.to));
            EXPECT_EQ(passing(where), c.inside ? QList<int>{id} : QList<int>{});
        }
    }
}

TEST_F(FollowUpTest, AtMostOneRowPerReceivable) {
    const int busy = addReceivable();
    addReceivable();
    const int promisedOnly = addReceivable();
    // Twelve notes spread over days 5, 6 and 7, and four promises each, give the join many
    // candidate rows to multiply if the summary were not one row per receivable.
    for (int i = 0; i < 12; ++i)
        addNote(busy, at(5 + i % 3, 10), QStringLiteral("Meşgul"), on(20));
    for (int i = 0; i < 4; ++i) {
        addPromise(busy, on(20), 10 + i);
        addPromise(promisedOnly, on(21), 5);
    }
    // Three ids: the middle receivable, with nothing noted, still passes through the left join.
    EXPECT_EQ(passing(QString()).size(), 3);
    // One summary row for each receivable with notes or promises, none for the one without.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SP_SORGU")).toInt(), 2);
    // Equal to the plain count, so no receivable has two summary rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT OP_ID) FROM SP_SORGU")).toInt(), 2);
}

// The steps run in order on the same rows, so each expectation follows from all the steps before
// it.
TEST_F(FollowUpTest, ChangedAndDeletedNotesAndPromisesUpdateTheSummary) {
    const int id = addReceivable();
    const int other = addReceivable();
    const int older = addNote(id, at(4, 10), QStringLiteral("Ulaşılamadı"), on(8));
    const int newer = addNote(id, at(5, 10), QStringLiteral("Meşgul"), on(9));
    const int early = addPromise(id, on(10), 100);
    const int late = addPromise(id, on(20), 200);

    struct Step {
        const char* sql;
        std::vector<QVariant> values;
        Summary expected;
        Summary expectedOther;
    };
    // The other receivable's summary once step 6 moves the newer note onto it.
    const Summary moved{on(5), "Ödeme sözü verdi", on(9), {}, {}};
    // Traced: the newer note stays latest after its result changes; moving the older one to 6
    // March 08:00 makes it latest; the early promise moved to the 25th outranks the 20th; deleting
    // it brings back 200 on the 20th; deleting the older note brings back the newer one; moving
    // that one away leaves only the promise; deleting the promise leaves nothing.
    const Step steps[] = {
        {"UPDATE HATIRLATMA SET GORUSME_SONUCU = 'Ödeme sözü verdi' WHERE ID = ?",
         {newer},
         {on(5), "Ödeme sözü verdi", on(9), 200.0, on(20)},
         kEmpty},
        {"UPDATE HATIRLATMA SET KAYIT_TARIH = '2024-03-06 08:00' WHERE ID = ?",
         {older},
         {on(6), "Ulaşılamadı", on(8), 200.0, on(20)},
         kEmpty},
        {"UPDATE ODEME_SOZU SET ODEME_TARIHI = '2024-03-25', ODEME_TUTAR = 120 WHERE ID = ?",
         {early},
         {on(6), "Ulaşılamadı", on(8), 120.0, on(25)},
         kEmpty},
        {"DELETE FROM ODEME_SOZU WHERE ID = ?",
         {early},
         {on(6), "Ulaşılamadı", on(8), 200.0, on(20)},
         kEmpty},
        {"DELETE FROM HATIRLATMA WHERE ID = ?",
         {older},
         {on(5), "Ödeme sözü verdi", on(9), 200.0, on(20)},
         kEmpty},
        {"UPDATE HATIRLATMA SET BELVOR_ID = ? WHERE ID = ?",
         {other, newer},
         {{}, {}, {}, 200.0, on(20)},
         moved},
        {"DELETE FROM ODEME_SOZU WHERE ID = ?", {late}, kEmpty, moved},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.sql);
        // Values bind to the ? marks in order, so {other, newer} sets BELVOR_ID to other for the
        // note whose ID is newer.
        exec(QString::fromUtf8(s.sql), s.values);
        EXPECT_EQ(summary(id), s.expected);
        EXPECT_EQ(summary(other), s.expectedOther);
    }
    // With neither notes nor promises left, the receivable keeps no summary row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SP_SORGU WHERE OP_ID = %1").arg(id)).toInt(), 0);
}

// A company database whose summary writer gave every receivable a row from
// the start is brought to today's: the empty rows and their trigger go, the
// summaries stay and are written under their lock; running it again is harmless.
TEST_F(FollowUpTest, TheUpgradeOfAnEarlierDatabaseKeepsSummariesOnlyWhereTheyTellSomething) {
    // Recreates the earlier writer: every new receivable gets an empty SORGU_OZET row at once.
    company.Database.executeImmediate(
        QStringLiteral("CREATE TRIGGER BELVOR_OZET_EKLE FOR BELVOR AFTER INSERT AS"
                       " BEGIN INSERT INTO SORGU_OZET (OZ_ID) VALUES (NEW.ID); END"));
    const int quiet = addReceivable();
    const int noted = addReceivable();
    addNote(noted, at(5, 10), QStringLiteral("Meşgul"), on(9));
    // Both receivables, the quiet one too, have a row before the upgrade.
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SORGU_OZET")).toInt(), 2);
    // The upgrade statements run twice, to show that a second run changes nothing and raises no
    // error.
    for (int run = 0; run < 2; ++run)
        for (const QString& statement : data::severalClerksUpgrade())
            company.Database.executeImmediate(statement);
    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'BELVOR_OZET_EKLE'"))
                  .toInt(),
              0);
    EXPECT_EQ(summary(quiet), kEmpty);
    EXPECT_EQ(summary(noted), (Summary{on(5), "Meşgul", on(9), {}, {}}));
    // Added after the upgrade, this receivable must get no row, and the later note must update
    // noted's row.
    addReceivable();
    addNote(noted, at(6, 10), QStringLiteral("Ulaşılamadı"));
    // LIST joins the rows' OZ_ID and OZ_SONUC, so one result of the form "<id>Ulaşılamadı" shows
    // that exactly one row remains, carrying the newest result.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(OZ_ID || OZ_SONUC) FROM SORGU_OZET")),
              QStringLiteral("%1Ulaşılamadı").arg(noted));
}

TEST_F(FollowUpTest, TheListDeleteTakesNotesPromisesAndSummaryAlong) {
    const int gone = addReceivable();
    const int kept = addReceivable();
    for (int id : {gone, kept}) {
        addNote(id, at(5, 10), QStringLiteral("Meşgul"), on(9));
        addPromise(id, on(20), 50);
    }
    // Taken before the delete, to show that the kept receivable's summary is left alone.
    const Summary keptBefore = summary(kept);

    company.openList(data::ListFilter{});
    // deleteListReceivable removes the list's current row, so the list must first stand on gone.
    ASSERT_TRUE(company.Tbl_Cari_Liste.locate(QStringLiteral("ID"), gone));
    company.deleteListReceivable();

    for (const char* table : {"HATIRLATMA", "ODEME_SOZU"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BELVOR_ID = %2")
                             .arg(QLatin1String(table))
                             .arg(gone))
                      .toInt(),
                  0);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SP_SORGU WHERE OP_ID = %1").arg(gone)).toInt(), 0);
    EXPECT_EQ(passing(QString()), QList<int>{kept});
    EXPECT_EQ(summary(kept), keptBefore);
}

// The card reads the summary through its refresh text, inside its own uncommitted work.
TEST_F(FollowUpTest, TheCardShowsWhatTheDatabaseComputed) {
    addReceivable();
    db::DataSet& card = company.Tbl_Cari_Kart;
    // kCardById's first parameter is the id; it is set after the post so that fullRefresh reads
    // the new row back.
    card.setSelectSql(kCardById);
    card.prepare();
    card.open();
    card.insert();
    const int id = card.value("ID").toInt();
    card.setValue("KULLANICI", QStringLiteral("Ali Veli"));
    card.setValue("KAYIT_TARIHI", on(5));
    card.post();
    card.setParam(0, id);
    card.fullRefresh();
    ASSERT_EQ(card.value("ID").toInt(), id);
    // No notes or promises yet, so the joined result is null.
    EXPECT_TRUE(card.value("OP_SONUC").isNull());

    company.Tbl_Hatirlatma.open();
    company.Tbl_Hatirlatma.insert();
    company.Tbl_Hatirlatma.setValue("BELVOR_ID", id);
    company.Tbl_Hatirlatma.setValue("KAYIT_TARIH", at(5, 15, 30));
    company.Tbl_Hatirlatma.setValue("GORUSME_SONUCU", QStringLiteral("Ödeme sözü verdi"));
    company.Tbl_Hatirlatma.setValue("HATIRLATMA_TARIHI", on(12));
    company.Tbl_Hatirlatma.post();
    // refreshRow reads the current row again, so the note just posted shows in the joined columns.
    card.refreshRow();
    EXPECT_EQ(card.value("OP_SONUC"), QStringLiteral("Ödeme sözü verdi"));
    EXPECT_EQ(card.value("OP_TARIH"), on(5));
    EXPECT_EQ(card.value("OP_SONRAKI_TARIH"), on(12));

    company.Tbl_Odeme.open();
    company.Tbl_Odeme.insert();
    company.Tbl_Odeme.setValue("BELVOR_ID", id);
    company.Tbl_Odeme.setValue("ODEME_TARIHI", on(20));
    company.Tbl_Odeme.setValue("ODEME_TUTAR", 99.5);
    company.Tbl_Odeme.post();
    // Posting the card's own change reads the row back with the joined columns.
    card.setValue("GRUP", QStringLiteral("TOPTAN"));
    card.post();
    // The amount reads back as a decimal with two places, 9950 scaled by 2, that is 99.50, not as
    // a double.
    EXPECT_EQ(card.value("OP_ODEME_TUTAR"), core::toVariant(core::Decimal(9950, 2)));
    EXPECT_EQ(card.value("OP_ODEME_TARIH"), on(20));

    // Nothing of it is visible outside the card's transaction until it commits.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BELVOR WHERE ID = %1").arg(id)).toInt(), 0);
    // Commits while keeping the transaction open; only after it does summary(), with its own
    // transaction, see the new rows.
    company.pFIBTransaction1.commitRetaining();
    EXPECT_EQ(summary(id), (Summary{on(5), "Ödeme sözü verdi", on(12), 99.5, on(20)}));
}

} // namespace

// Two transactions noting or promising on one receivable write only their
// own rows: neither waits for nor conflicts with the other.
TEST_F(FollowUpTest, TwoTransactionsNotingOneReceivableBothCommit) {
    // Both statements take their ids from one generator, so the two rows of each run get distinct
    // ids.
    const char* inserts[] = {
        "INSERT INTO HATIRLATMA (ID, BELVOR_ID) VALUES (GEN_ID(GEN_HATIRLATMA_ID, 1), :B)",
        "INSERT INTO ODEME_SOZU (ID, BELVOR_ID) VALUES (GEN_ID(GEN_HATIRLATMA_ID, 1), :B)",
    };
    for (const char* insert : inserts) {
        SCOPED_TRACE(insert);
        const int id = addReceivable();
        db::Transaction first(company.Database);
        db::Transaction second(company.Database);
        // Both transactions insert for the same receivable before either commits; EXPECT_NO_THROW
        // fails the test if the second insert is refused.
        for (db::Transaction* tra : {&first, &second}) {
            db::Query q(*tra);
            q.setSql({QString::fromUtf8(insert)});
            q.setParam(0, id);
            EXPECT_NO_THROW(q.execute());
        }
        // Committing in the reverse order of starting checks that neither commit depends on the
        // other.
        second.commit();
        first.commit();
        // One table takes both rows in each run, the other none, so the sum is 2.
        EXPECT_EQ(scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM HATIRLATMA WHERE BELVOR_ID = %1) +"
                                        " (SELECT COUNT(*) FROM ODEME_SOZU WHERE BELVOR_ID = %1)"
                                        " FROM RDB$DATABASE")
                             .arg(id))
                      .toInt(),
                  2);
    }
}

// The list joins the summary to every receivable: the join may cost only the
// summary's own look-up, not look-ups of the reading transaction's changes.
TEST_F(FollowUpTest, TheListJoinsTheSummaryWithOneLookUpAReceivable) {
    // At 400 rows, the bound below allows the joined read at most 1400 page fetches more than the
    // plain one.
    const int receivables = 400;
    data::fillDemo(company.Database.databaseName(), kAdmin, receivables, on(5));
    const auto fetches = [&](const QString& select) {
        return pageFetches([&] {
            db::Transaction tra(company.Database);
            db::DataSet ds(tra);
            ds.setSelectSql({select + QStringLiteral("WHERE 1=1  order by vade")});
            ds.open();
            ds.fetchAll();
            EXPECT_EQ(ds.recordCount(), receivables);
        });
    };
    // The same order by vade in both reads, so only the join makes them differ.
    const double plain = fetches(QStringLiteral("SELECT BELVOR.* from BELVOR "));
    const double joined = fetches(QStringLiteral("SELECT BELVOR.*,SP_SORGU.OP_TARIH ") + kJoin);
    // The summary's look-up by key and its row take three pages at this size;
    // each look-up in the transaction's changes would add one or two.
    EXPECT_LE((joined - plain) / receivables, 3.5) << joined << " / " << plain;
}

// The list orders its rows by due date itself: the engine reads the table in
// its own order instead of walking the due date's index to a data page a row,
// and the rows stand as the engine's ORDER BY gives them, equal dates too.
TEST_F(FollowUpTest, TheListOrdersByDueDateWithoutTheEngineWalkingItsIndex) {
    // Each filter must leave more than 100 rows, or the fetch margin below would mean little.
    const int receivables = 600;
    data::fillDemo(company.Database.databaseName(), kAdmin, receivables, on(5));
    data::ListFilter everything, defaults;
    // The list's defaults: state 1 and due dates up to 200 days after 5 March.
    defaults.KAPANDI = QStringLiteral("1");
    defaults.VT = on(5).addDays(200);
    for (const data::ListFilter& filter : {everything, defaults}) {
        const QString select = data::listQuery(filter);
        SCOPED_TRACE(select.toStdString());
        std::vector<QVariant> engine;
        const auto engineRead = [&] {
            engine.clear();
            db::Transaction tra(company.Database);
            db::DataSet ds(tra);
            ds.setSelectSql({select});
            ds.open();
            ds.fetchAll();
            for (int row = 0; row < ds.recordCount(); ++row)
                engine.push_back(ds.valueAt(row, ds.fieldIndex(QStringLiteral("ID"))));
        };
        // The first read of a text also reads the definitions it uses.
        engineRead();
        // Timed on the second run, after the first run has read the definitions.
        const double engineFetches = pageFetches(engineRead);
        db::DataSet& list = company.Tbl_Cari_Liste;
        const double listFetches = pageFetches([&] {
            company.openList(filter);
            list.fetchAll();
        });
        std::vector<QVariant> shown;
        for (int row = 0; row < list.recordCount(); ++row)
            shown.push_back(list.valueAt(row, list.fieldIndex(QStringLiteral("ID"))));
        // The list must run exactly listQuery's text, so the engine read and the list see the same
        // rows.
        EXPECT_EQ(list.selectSql(), QStringList{select});
        ASSERT_GT(engine.size(), 100U);
        EXPECT_EQ(shown, engine);
        // The index walk costs about one page fetch a row more.
        EXPECT_LE(listFetches, engineFetches - static_cast<double>(engine.size()) / 2)
            << listFetches << " / " << engineFetches;
        // Closed so that the next filter's openList starts from a closed data set.
        list.close();
    }
}
