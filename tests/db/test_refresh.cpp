/*
 * Tests the ways a data set ends its current reading. A full refresh, close, new select text or
 * disconnect first writes a pending edit, and an edit that cannot be written stops the step. A
 * refresh that fails part way closes the data set and tells views through its signals. Refreshes
 * keep the current row, both for a new row in an unordered table and for a renamed row in an
 * ordered one. ViewRows stands in for a view and keeps a row count taken only from the signals.
 */
#include "db/error.h"
#include "fixture.h"

#include <functional>
#include <utility>

using db::DataSet;
using State = db::DataSet::State;

namespace {

// Rows 1..count named "r", committed, and the generator past them.
void fillRows(db::Database& database, int count) {
    // One block inserts all rows on the engine, each with AMOUNT 1 so that 10 / AMOUNT is defined.
    database.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
                                             " WHILE (I <= %1) DO BEGIN INSERT INTO T (ID, NAME, AMOUNT)"
                                             " VALUES (:I, 'r', 1); I = I + 1; END END")
                                  .arg(count));
    database.executeImmediate(QStringLiteral("ALTER SEQUENCE GEN_T_ID RESTART WITH %1").arg(count));
}

// What a view over the data set shows: the row count as the signals told it.
class ViewRows {
public:
    // Starts from the count at hand and then changes it only through signals: reset reads the
    // count anew, rowsAppended sets it to last + 1, and each insert or removal moves it by one.
    explicit ViewRows(DataSet& ds) : ds_(ds), rows_(ds.recordCount()) {
        QObject::connect(&ds, &DataSet::reset, [this] { rows_ = ds_.recordCount(); });
        QObject::connect(&ds, &DataSet::rowsAppended, [this](int, int last) { rows_ = last + 1; });
        QObject::connect(&ds, &DataSet::rowInserted, [this](int) { ++rows_; });
        QObject::connect(&ds, &DataSet::rowRemoved, [this](int) { --rows_; });
    }
    // Paints every row it believes in.
    int paint() const {
        // Reads each cell of each row it counts, so a count left above recordCount asks for rows
        // the data set no longer has.
        for (int row = 0; row < rows_; ++row)
            for (int c = 0; c < static_cast<int>(ds_.columns().size()); ++c)
                ds_.valueAt(row, c);
        return rows_;
    }

private:
    DataSet& ds_;
    int rows_;
};

using Step = std::pair<const char*, std::function<void(db::Database&, DataSet&)>>;

// Every way a data set ends its current reading.
const Step kEnds[] = {
    {"full refresh", [](db::Database&, DataSet& ds) { ds.fullRefresh(); }},
    {"close", [](db::Database&, DataSet& ds) { ds.close(); }},
    {"new select text", [](db::Database&, DataSet& ds) { ds.setSelectSql(ds.selectSql()); }},
    {"disconnect", [](db::Database& database, DataSet&) { database.disconnect(); }},
};

} // namespace

TEST_F(DbTest, APendingEditIsWrittenBeforeTheDataSetIsRefreshedClosedOrDisconnected) {
    for (const auto& [name, end] : kEnds) {
        SCOPED_TRACE(name);
        // The disconnect case leaves the database closed for the next pass.
        if (!database.connected())
            database.connect();
        int id = 0;
        {
            db::Transaction tra(database);
            auto ds = table(tra);
            ds->open();
            addRow(*ds, QStringLiteral("eski"));
            id = ds->value(QStringLiteral("ID")).toInt();
            tra.commitRetaining();
            ds->setValue(QStringLiteral("NAME"), QStringLiteral("yeni"));
            end(database, *ds);
            EXPECT_NE(ds->state(), State::Edit);
            if (database.connected()) { // the edit is in the transaction, not only on screen
                EXPECT_EQ(scalar(tra, QStringLiteral("select NAME from T where ID = %1").arg(id)).toString(),
                          QStringLiteral("yeni"));
            }
        }
        // Only after the disconnect case: a new transaction shows that the edit outlived the
        // closed connection.
        if (!database.connected()) { // written and committed as the connection closed
            database.connect();
            db::Transaction reader(database);
            EXPECT_EQ(scalar(reader, QStringLiteral("select NAME from T where ID = %1").arg(id)).toString(),
                      QStringLiteral("yeni"));
        }
    }
}

TEST_F(DbTest, AnEditThatCannotBeWrittenStopsTheRefreshCloseOrDisconnectWithTheEditKept) {
    // One character longer than NAME takes, so writing the insert throws.
    const QString tooLong(21, u'x');
    for (const auto& [name, end] : kEnds) {
        SCOPED_TRACE(name);
        db::Transaction tra(database);
        auto ds = table(tra);
        ds->open();
        ds->insert();
        ds->setValue(QStringLiteral("NAME"), tooLong);
        EXPECT_THROW(end(database, *ds), db::Error);
        // Even the disconnect is refused while the insert cannot be written.
        EXPECT_TRUE(database.connected());
        EXPECT_TRUE(ds->isOpen());
        EXPECT_EQ(ds->state(), State::Insert);
        EXPECT_EQ(ds->text(QStringLiteral("NAME")), tooLong);
        ds->cancel();
    }
}

TEST_F(DbTest, ARefreshThatFailsHalfWayLeavesTheDataSetClosedAndItsViewsTold) {
    fillRows(database, 5);
    db::Transaction tra(database);
    auto ds = table(tra);
    // The quotient fails on a row whose amount another user sets to zero.
    ds->setSelectSql({QStringLiteral("select T.*, 10 / AMOUNT as Q from T order by ID")});
    ds->open();
    ASSERT_TRUE(ds->moveTo(3));
    ViewRows view(*ds);
    database.executeImmediate(QStringLiteral("update T set AMOUNT = 0 where ID = 2"));

    // The reread reaches ID 2 and the division by zero fails.
    EXPECT_THROW(ds->fullRefresh(), db::Error);
    EXPECT_FALSE(ds->isOpen());
    // The view's count matches, so it was told of the close.
    EXPECT_EQ(view.paint(), ds->recordCount());
    EXPECT_TRUE(ds->value(QStringLiteral("ID")).isNull());

    // Once the cause is gone the next refresh opens it again.
    database.executeImmediate(QStringLiteral("update T set AMOUNT = 1 where ID = 2"));
    ds->fullRefresh();
    ASSERT_TRUE(ds->isOpen());
    // Reopened on its first row, ID 1, not on the row it stood on before.
    EXPECT_EQ(ds->value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(view.paint(), ds->recordCount());
}

TEST_F(DbTest, ARefreshKeepsANewRowInPlaceWithoutReadingAnUnorderedTableUpToIt) {
    fillRows(database, 3000);
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->setSelectSql({QStringLiteral("select * from T")});
    ds->open();
    addRow(*ds, QStringLiteral("yeni"));
    const int id = ds->value(QStringLiteral("ID")).toInt();
    const int row = ds->currentRow();
    ViewRows view(*ds);

    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        ds->fullRefresh();
        EXPECT_EQ(ds->value(QStringLiteral("ID")).toInt(), id);
        EXPECT_EQ(ds->currentRow(), row);
        // The refresh fetches no more than 3 rows, keeping the new row in its place without
        // reading the table up to it.
        EXPECT_LE(ds->recordCount(), 3);
        EXPECT_FALSE(ds->allFetched());
    }
    // Read to its end, the table shows the new row once.
    ds->fetchAll();
    // The 3000 filled rows plus the new one, all reported to the view.
    EXPECT_EQ(view.paint(), 3001);
    int seen = 0;
    for (int r = 0; r < ds->recordCount(); ++r)
        seen += ds->valueAt(r, ds->fieldIndex(QStringLiteral("ID"))).toInt() == id;
    // The row kept in place and the same row at its place in the table are not both shown.
    EXPECT_EQ(seen, 1);
}

TEST_F(DbTest, InAnOrderedSelectTheRefreshFollowsTheRowToItsNewPlace) {
    db::Transaction tra(database);
    auto ds = table(tra);
    // The ORDER BY comes as its own part of the select text.
    ds->setSelectSql({QStringLiteral("select * from T"), QStringLiteral("order by NAME")});
    ds->open();
    for (const char* n : {"a", "b", "c", "d"})
        addRow(*ds, QString::fromLatin1(n));
    ds->fullRefresh();
    ASSERT_TRUE(ds->locate(QStringLiteral("NAME"), QStringLiteral("b")));
    const QVariant id = ds->value(QStringLiteral("ID"));
    // Left unposted; the refresh writes it first.
    ds->setValue(QStringLiteral("NAME"), QStringLiteral("z"));
    ds->fullRefresh();
    EXPECT_EQ(ds->value(QStringLiteral("ID")), id);
    // Sorted by name the rows are a, c, d, z, so the renamed row is now at index 3.
    EXPECT_EQ(ds->currentRow(), 3);
    EXPECT_EQ(ds->recordCount(), 4);
}
