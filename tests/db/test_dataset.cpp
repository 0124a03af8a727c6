/*
 * Drives DataSet over the fixture's table T through the editing cycle: insert, post, cancel,
 * remove, refresh after another transaction's change, and retaining commits and rollbacks. It also
 * covers master and detail sets, parameters, errors and plain row reads. Each test opens its own
 * Transaction and builds the data set with table(). Results are checked both through the data set
 * and through scalar(), which reads with a separate statement in the same transaction. Tests that
 * need many rows fill T with an EXECUTE BLOCK, so lazy fetching has more rows to read than the
 * first fetch.
 */
#include "core/cp1254.h"
#include "db/error.h"
#include "fixture.h"

#include <QDateTime>
#include <ibase.h>

using db::DataSet;
using State = db::DataSet::State;

TEST_F(DbTest, InsertDrawsTheGeneratorAtOnceAndPostReadsBackComputedValues) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    ASSERT_TRUE(ds->isEmpty());

    ds->insert();
    EXPECT_EQ(ds->state(), State::Insert);
    // The generator is drawn when insert starts, not at post: the new table's sequence gives 1.
    EXPECT_EQ(ds->value(QStringLiteral("ID")).toInt(), 1); // before anything is posted
    // A lower-case field name is accepted; names match without regard to case, as Upper_Name below
    // also shows.
    ds->setValue(QStringLiteral("name"), QStringLiteral("şule ığdır"));
    // Still null before post, because only the database's trigger fills it.
    EXPECT_TRUE(ds->value(QStringLiteral("UPPER_NAME")).isNull());
    ds->post();

    EXPECT_EQ(ds->state(), State::Browse);
    EXPECT_EQ(ds->recordCount(), 1);
    // Computed by the database's trigger, visible only through the refresh text.
    EXPECT_FALSE(ds->text(QStringLiteral("Upper_Name")).isEmpty());
    // Read with a separate statement, so this proves the Turkish letters reached the table and not
    // only the data set's buffer.
    EXPECT_EQ(scalar(tra, QStringLiteral("select NAME from T where ID = 1")).toString(),
              QStringLiteral("şule ığdır"));
}

TEST_F(DbTest, CancelledInsertLeavesAGapInTheSequence) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    addRow(*ds, QStringLiteral("a"));
    ds->insert();
    // The cancelled insert already drew 2 from GEN_T_ID and cancel does not return it: a gets 1,
    // the cancelled row 2, b 3.
    ds->cancel();
    EXPECT_EQ(ds->recordCount(), 1);
    addRow(*ds, QStringLiteral("b"));
    EXPECT_EQ(ds->value(QStringLiteral("ID")).toInt(), 3);
    EXPECT_EQ(scalar(tra, QStringLiteral("select count(*) from T")).toInt(), 2);
}

TEST_F(DbTest, ValuesRoundTripAndEmptyTextIsStoredAsNull) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString memo = QStringLiteral("birinci satır\nikinci satır: ÇĞİÖŞÜ çğıöşü");
    ds->insert();
    ds->setValue(QStringLiteral("NAME"), QString());
    ds->setValue(QStringLiteral("CODE"), QStringLiteral("AB"));
    // Amounts are typed with dots between thousands and a comma before the decimals: 1.234,56
    // reads back as 1234.56.
    ds->setValue(QStringLiteral("AMOUNT"), QStringLiteral("1.234,56"));
    // Dates are typed as day.month.year.
    ds->setValue(QStringLiteral("DUE"), QStringLiteral("05.03.2024"));
    ds->setValue(QStringLiteral("STAMP"), at);
    ds->setValue(QStringLiteral("MEMO"), memo);
    ds->post();

    EXPECT_EQ(scalar(tra, QStringLiteral("select count(*) from T where NAME is null")).toInt(), 1);
    EXPECT_EQ(scalar(tra, QStringLiteral("select CODE from T")).toString(),
              QStringLiteral("AB")); // CHAR(5) trimmed
    EXPECT_DOUBLE_EQ(ds->value(QStringLiteral("AMOUNT")).toDouble(), 1234.56);
    EXPECT_EQ(ds->value(QStringLiteral("DUE")).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(ds->value(QStringLiteral("STAMP")).toDateTime(), at);
    EXPECT_EQ(ds->text(QStringLiteral("MEMO")), memo);

    // A box typed into and cleared counts as empty.
    ds->setValue(QStringLiteral("CODE"), QString());
    // setValue on a browsed row enters Edit by itself, so post works here without a separate edit
    // call.
    ds->post();
    EXPECT_TRUE(scalar(tra, QStringLiteral("select CODE from T")).isNull());
}

TEST_F(DbTest, BadValuesAreRefusedWithoutTouchingTheRow) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    addRow(*ds, QStringLiteral("kalır"));
    // Characters the stored text encoding cannot hold are refused with core::EncodingError.
    EXPECT_THROW(ds->setValue(QStringLiteral("NAME"), QStringLiteral("日本")), core::EncodingError);
    // 31.02.2024 has the right shape, but no such day exists, so it is refused rather than rolled
    // over into March.
    EXPECT_THROW(ds->setValue(QStringLiteral("DUE"), QStringLiteral("31.02.2024")), db::Error);
    EXPECT_THROW(ds->setValue(QStringLiteral("AMOUNT"), QStringLiteral("on iki")), db::Error);
    EXPECT_THROW(ds->setValue(QStringLiteral("YOK"), 1), db::Error);
    // None of the four refusals left Browse or changed the stored value.
    EXPECT_EQ(ds->state(), State::Browse);
    EXPECT_EQ(ds->text(QStringLiteral("NAME")), QStringLiteral("kalır"));
}

TEST_F(DbTest, TooLongTextFailsThePostAndKeepsTheEdit) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    ds->insert();
    // 21 characters for a VARCHAR(20): setValue takes it, and only the database rejects it at
    // post.
    ds->setValue(QStringLiteral("NAME"), QString(21, u'x'));
    EXPECT_THROW(ds->post(), db::Error);
    // A failed post keeps the insert and its typed value, so the value can be corrected and posted
    // again.
    EXPECT_EQ(ds->state(), State::Insert);
    EXPECT_EQ(ds->text(QStringLiteral("NAME")), QString(21, u'x'));
}

TEST_F(DbTest, RowsAreReadFromTheCursorAsNeeded) {
    db::Transaction tra(database);
    database.executeImmediate(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
                       " WHILE (I <= 5000) DO BEGIN INSERT INTO T (ID, NAME) VALUES (:I, 'r');"
                       " I = I + 1; END END"));
    auto ds = table(tra);
    ds->open();
    // recordCount counts rows read so far, not rows in the table: right after open only one is
    // held.
    EXPECT_EQ(ds->recordCount(), 1);
    EXPECT_FALSE(ds->allFetched());
    // moveTo reads up to the asked index: reaching index 99 means 100 rows read.
    EXPECT_TRUE(ds->moveTo(99));
    EXPECT_EQ(ds->recordCount(), 100);
    // locate reads on until it finds a match; ID 2500 is at index 2499 because rows are ordered by
    // ID.
    EXPECT_TRUE(ds->locate(QStringLiteral("ID"), 2500));
    EXPECT_EQ(ds->currentRow(), 2499);
    ds->last();
    EXPECT_TRUE(ds->allFetched());
    EXPECT_EQ(ds->recordCount(), 5000);
    // A failed locate reads to the end and leaves the current row at 4999, where last() put it.
    EXPECT_FALSE(ds->locate(QStringLiteral("ID"), 9999));
    EXPECT_EQ(ds->currentRow(), 4999);
}

TEST_F(DbTest, FullRefreshKeepsTheCurrentRowOrFallsBackToTheFirst) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    for (const char* n : {"a", "b", "c"})
        addRow(*ds, QString::fromLatin1(n));
    ASSERT_TRUE(ds->locate(QStringLiteral("NAME"), QStringLiteral("b")));
    // commitRetaining makes the three rows visible to the other transaction while ds stays open on
    // b.
    tra.commitRetaining();

    // Another transaction changes the row.
    db::Transaction other(database);
    auto writer = table(other);
    writer->open();
    writer->locate(QStringLiteral("NAME"), QStringLiteral("b"));
    writer->setValue(QStringLiteral("NAME"), QStringLiteral("b2"));
    writer->post();
    other.commitRetaining();

    // fullRefresh runs the select again and finds the row it stood on even though its NAME
    // changed, so b2 shows at index 1.
    ds->fullRefresh();
    EXPECT_EQ(ds->text(QStringLiteral("NAME")), QStringLiteral("b2"));
    EXPECT_EQ(ds->currentRow(), 1);

    writer->locate(QStringLiteral("NAME"), QStringLiteral("b2"));
    writer->remove();
    other.commitRetaining();
    // With that row deleted, there is nothing to go back to, so fullRefresh falls back to index 0.
    ds->fullRefresh();
    EXPECT_EQ(ds->currentRow(), 0);
    EXPECT_EQ(ds->text(QStringLiteral("NAME")), QStringLiteral("a"));
    EXPECT_EQ(ds->recordCount(), 1); // the rest is still to be read
}

TEST_F(DbTest, FullRefreshOfAClosedDataSetOpensIt) {
    db::Transaction tra(database);
    auto ds = table(tra);
    // fullRefresh on a data set never opened opens it instead of failing.
    ds->fullRefresh();
    EXPECT_TRUE(ds->isOpen());
}

TEST_F(DbTest, DeleteRemovesTheRowAndMovesToTheNext) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    for (const char* n : {"a", "b", "c"})
        addRow(*ds, QString::fromLatin1(n));
    ds->locate(QStringLiteral("NAME"), QStringLiteral("b"));
    // After removing b the cursor stands on the row that followed it.
    ds->remove();
    EXPECT_EQ(ds->text(QStringLiteral("NAME")), QStringLiteral("c"));
    EXPECT_EQ(scalar(tra, QStringLiteral("select count(*) from T")).toInt(), 2);
}

TEST_F(DbTest, RetainingEndsTheWorkButKeepsDataSetsOpen) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    addRow(*ds, QStringLiteral("kalıcı"));
    tra.commitRetaining();
    EXPECT_TRUE(ds->isOpen());
    EXPECT_TRUE(tra.active());

    addRow(*ds, QStringLiteral("geri alınır"));
    // rollbackRetaining undoes only what came after the last commitRetaining, so only the second
    // row is lost.
    tra.rollbackRetaining();
    EXPECT_TRUE(ds->isOpen());
    // reader is a separate transaction and shows what was committed.
    db::Transaction reader(database);
    EXPECT_EQ(scalar(reader, QStringLiteral("select list(NAME) from T")).toString(),
              QStringLiteral("kalıcı"));
}

TEST_F(DbTest, UpdateOfARowChangedInAnotherTransactionFailsAtOnce) {
    db::Transaction card(database);
    // Two transactions stand for two windows on the same row.
    db::Transaction list(database);
    auto cardSet = table(card);
    cardSet->open();
    addRow(*cardSet, QStringLiteral("x"));
    card.commitRetaining();
    cardSet->setValue(QStringLiteral("NAME"), QStringLiteral("card"));
    // card's update is posted but not committed, so the row stays changed by an open transaction.
    cardSet->post();

    auto listSet = table(list);
    listSet->open();
    listSet->setValue(QStringLiteral("NAME"), QStringLiteral("list"));
    try {
        // list's update of the same row meets card's uncommitted change and fails at once rather
        // than waiting for card to end.
        listSet->post();
        FAIL() << "the update went through";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.hasCode(isc_update_conflict)) << e.what();
        EXPECT_TRUE(e.text().contains(QLatin1String("update conflicts with concurrent update"))) << e.what();
    }
    // The failed post leaves list in Edit with its change kept.
    EXPECT_EQ(listSet->state(), State::Edit);
}

TEST_F(DbTest, ClosingTheConnectionCommitsWhatIsOpen) {
    {
        db::Transaction tra(database);
        auto ds = table(tra);
        ds->open();
        addRow(*ds, QStringLiteral("kalır"));
        // Disconnecting while the transaction is open commits it, as the reader after reconnecting
        // shows, and closes the data sets on it.
        database.disconnect();
        EXPECT_FALSE(ds->isOpen());
    }
    database.connect();
    db::Transaction reader(database);
    EXPECT_EQ(scalar(reader, QStringLiteral("select NAME from T")).toString(), QStringLiteral("kalır"));
}

TEST_F(DbTest, DetailFollowsItsMaster) {
    db::Transaction tra(database);
    auto master = table(tra);
    master->open();
    addRow(*master, QStringLiteral("a"));
    addRow(*master, QStringLiteral("b"));
    // Detail 10 belongs to master ID 1, and 11 and 12 to ID 2.
    database.executeImmediate(QStringLiteral("INSERT INTO D VALUES (10, 1, 'a1')"));
    database.executeImmediate(QStringLiteral("INSERT INTO D VALUES (11, 2, 'b1')"));
    database.executeImmediate(QStringLiteral("INSERT INTO D VALUES (12, 2, 'b2')"));

    DataSet detail(tra);
    // :id is filled from the master's current row through its key field, ID.
    detail.setSelectSql({QStringLiteral("select * from D where T_ID = :id order by ID")});
    detail.setMaster(master.get());
    master->close();
    master->open();
    EXPECT_FALSE(detail.isOpen()); // opening the master does not open the detail

    detail.open();
    EXPECT_EQ(detail.recordCount(), 1);
    // Moving the master to ID 2 re-reads the detail; fetchAll is needed because recordCount counts
    // only rows read.
    master->next();
    detail.fetchAll();
    EXPECT_EQ(detail.recordCount(), 2);
    EXPECT_EQ(detail.text(QStringLiteral("TXT")), QStringLiteral("b1"));
    // The new master row draws ID 3 from the generator, and D has no rows with T_ID 3.
    master->insert();
    EXPECT_TRUE(detail.isOpen());
    EXPECT_TRUE(detail.isEmpty());
    master->cancel();
    // Closing the master closes its detail too.
    master->close();
    EXPECT_FALSE(detail.isOpen());
}

// A master whose key is not named ID: the detail follows the field its key names.
TEST_F(DbTest, DetailFollowsItsMastersKeyField) {
    db::Transaction tra(database);
    auto rows = table(tra);
    rows->open();
    addRow(*rows, QStringLiteral("a"));
    addRow(*rows, QStringLiteral("b"));
    rows->close();
    database.executeImmediate(QStringLiteral("INSERT INTO D VALUES (10, 1, 'a1')"));
    database.executeImmediate(QStringLiteral("INSERT INTO D VALUES (11, 2, 'b1')"));

    DataSet master(tra);
    // The key is renamed T_KEY, so the detail's :T_KEY gets its value only because setKeyField
    // names it.
    master.setSelectSql({QStringLiteral("select ID as T_KEY, NAME from T order by ID")});
    master.setKeyField(QStringLiteral("T_KEY"));
    DataSet detail(tra);
    detail.setSelectSql({QStringLiteral("select * from D where T_ID = :T_KEY order by ID")});
    detail.setMaster(&master);
    master.open();
    detail.open();
    EXPECT_EQ(detail.text(QStringLiteral("TXT")), QStringLiteral("a1"));
    master.next();
    EXPECT_EQ(detail.text(QStringLiteral("TXT")), QStringLiteral("b1"));
    // Moving back with first() re-reads the detail for ID 1.
    master.first();
    EXPECT_EQ(detail.text(QStringLiteral("TXT")), QStringLiteral("a1"));
}

TEST_F(DbTest, ErrorsCarryFirebirdsOwnText) {
    db::Transaction tra(database);
    DataSet ds(tra);
    ds.setSelectSql({QStringLiteral("select * from YOK_BOYLE")});
    try {
        // The unknown table is reported at open, when the select is prepared.
        ds.open();
        FAIL() << "opened a missing table";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("Table unknown"))) << e.what();
        EXPECT_TRUE(e.text().contains(QLatin1String("YOK_BOYLE"))) << e.what();
    }

    db::Database missing;
    missing.setDatabaseName(dir.filePath(QStringLiteral("YOK.FDB")));
    missing.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("x"));
    try {
        missing.connect();
        FAIL() << "connected to a missing file";
    } catch (const db::Error& e) {
        // The connect error's text names the file that is not there.
        EXPECT_TRUE(e.text().contains(QLatin1String("YOK.FDB"))) << e.what();
    }
}

TEST_F(DbTest, SelectParametersByNameAndPosition) {
    db::Transaction tra(database);
    // The where clause adds two named parameters to the select.
    auto ds = table(tra, QStringLiteral("where NAME = :N or ID = :OTHER"));
    database.executeImmediate(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (7, 'yedi')"));
    database.executeImmediate(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (8, 'sekiz')"));
    EXPECT_EQ(ds->parameterNames(), (QStringList{QStringLiteral("N"), QStringLiteral("OTHER")}));
    ds->setParam(0, QStringLiteral("yedi"));
    // Parameters are set by position or by name, and other matches OTHER without regard to case.
    ds->setParam(QStringLiteral("other"), 8);
    ds->open();
    ds->fetchAll();
    EXPECT_EQ(ds->recordCount(), 2);
    // Index 2 is past the two parameters, so it throws.
    EXPECT_THROW(ds->setParam(2, 1), db::Error);
}

TEST_F(DbTest, APartlyReadCursorSurvivesRetainingEnds) {
    database.executeImmediate(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
                       " WHILE (I <= 3000) DO BEGIN INSERT INTO T (ID, NAME) VALUES (:I, 'r');"
                       " I = I + 1; END END"));
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    ds->insert();
    ds->setValue(QStringLiteral("ID"), 5000);
    // The first fetch leaves the cursor partly read; the posted row with ID 5000 sits in the
    // buffer.
    ds->post();
    // rollbackRetaining undoes the insert in the database but keeps both the cursor and the
    // buffered row.
    tra.rollbackRetaining();
    // The cursor still reads after a retaining rollback and a retaining commit.
    ds->fetchMore(10);
    tra.commitRetaining();
    ds->fetchAll();
    EXPECT_EQ(ds->recordCount(), 3001); // the row posted before the rollback is still shown until a refresh
    ds->close();
    // Reopening runs the select again, and the rolled-back row is gone: 3000 rows.
    ds->open();
    ds->fetchAll();
    EXPECT_EQ(ds->recordCount(), 3000);
}

// Views that read every row take the cells without QVariants: the same values
// as valueAt gives, amounts as the double nearest to their exact digits.
TEST_F(DbTest, PlainRowsGiveWhatValuesGiveAndLeaveTheEditedRowToThem) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    const QDateTime at(QDate(1858, 11, 16), QTime(23, 59, 59, 999));
    struct Row {
        QVariant name, code, amount, due, stamp, memo;
    } rows[] = {
        {QStringLiteral("şule ığdır"), QStringLiteral("AB"), QStringLiteral("1.234,56"), QDate(2024, 2, 29),
         QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 120)), QStringLiteral("ÇĞİÖŞÜ\nçğıöşü")},
        {{}, {}, {}, {}, {}, {}},
        {QStringLiteral("x"), QStringLiteral("ABCDE"), QStringLiteral("-0,07"), QDate(1, 1, 1), at, {}},
        // Past 2^53 units a double no longer holds every amount exactly.
        {{}, {}, QStringLiteral("92.233.720.368.547.758,07"), {}, {}, {}},
        {{}, {}, QStringLiteral("-90.071.992.547.409,93"), {}, {}, {}},
        {{}, {}, QStringLiteral("90.071.992.547.409,91"), {}, {}, {}},
        {{}, {}, QStringLiteral("0,1"), {}, {}, {}},
    };
    const char* names[] = {"NAME", "CODE", "AMOUNT", "DUE", "STAMP", "MEMO"};
    for (const Row& r : rows) {
        ds->insert();
        const QVariant* values[] = {&r.name, &r.code, &r.amount, &r.due, &r.stamp, &r.memo};
        for (size_t i = 0; i < std::size(names); ++i)
            ds->setValue(QLatin1String(names[i]), *values[i]);
        ds->post();
    }
    // Refreshing first means every cell, UPPER_NAME included, comes from the database rather than
    // the buffers written by post.
    ds->fullRefresh();
    ASSERT_EQ(ds->recordCount(), static_cast<int>(std::size(rows)));

    std::vector<db::PlainCell> plain;
    for (int row = 0; row < ds->recordCount(); ++row) {
        // plainRow fills one cell per column for a row not being edited.
        ASSERT_TRUE(ds->plainRow(row, plain));
        ASSERT_EQ(plain.size(), ds->columns().size());
        for (size_t c = 0; c < plain.size(); ++c) {
            const QVariant v = ds->valueAt(row, static_cast<int>(c));
            const db::PlainCell& p = plain[c];
            SCOPED_TRACE(ds->columns()[c].name.toStdString() + " " + v.toString().toStdString());
            ASSERT_EQ(p.null, v.isNull());
            switch (ds->columns()[c].kind) {
            case db::Kind::Int:
            case db::Kind::Scaled:
                // Integers and scaled amounts are both compared as doubles, the same nearest
                // double valueAt converts to.
                EXPECT_EQ(p.number, v.toDouble());
                break;
            case db::Kind::Date:
                EXPECT_EQ(p.date, v.toDate());
                break;
            case db::Kind::Timestamp:
                // A timestamp cell is a date plus milliseconds since midnight.
                EXPECT_EQ(QDateTime(p.date, QTime::fromMSecsSinceStartOfDay(p.msecs)), v.toDateTime());
                break;
            default:
                // Every other kind, text included, holds raw bytes that are decoded here before
                // comparing.
                EXPECT_EQ(core::decodeCp1254(QByteArrayView(p.text.data(), p.text.size())), v.toString());
            }
        }
    }

    ds->moveTo(0);
    ds->setValue(QStringLiteral("NAME"), QStringLiteral("düzenleniyor"));
    // Row 0 is being edited, so plainRow refuses it and leaves its buffered values to valueAt,
    // while row 1 is still read plain.
    EXPECT_FALSE(ds->plainRow(0, plain));
    EXPECT_TRUE(ds->plainRow(1, plain));
    ds->cancel();
    // After cancel, row 0 is plain again.
    EXPECT_TRUE(ds->plainRow(0, plain));
}
