// A data set that orders its rows by a date itself, instead of the engine
// walking the date's index, shows them in the order the engine gives.
#include "fixture.h"

#include "db/query.h"

#include <QRandomGenerator>

namespace {

std::vector<int> keys(db::DataSet& ds) {
    ds.fetchAll();
    std::vector<int> out;
    for (int row = 0; row < ds.recordCount(); ++row)
        out.push_back(ds.valueAt(row, ds.fieldIndex(QStringLiteral("ID"))).toInt());
    return out;
}

std::vector<int> read(db::Transaction& tra, const QString& select, const QString& localOrder = {}) {
    db::DataSet ds(tra);
    ds.setSelectSql({select});
    ds.setLocalOrder(localOrder);
    ds.open();
    return keys(ds);
}

void run(db::Transaction& tra, const QString& sql) {
    db::Query q(tra);
    q.setSql({sql});
    q.execute();
}

QString dateLiteral(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("''yyyy-MM-dd''")) : QStringLiteral("NULL");
}

// Rows of a few due dates, some empty, two of them more than 65,536 days
// apart; rows deleted and added again, so that new ones take freed places in
// the table, and dates changed.
void fillWithTies(db::Database& database) {
    database.executeImmediate(QStringLiteral("CREATE INDEX T_DUE ON T (DUE)"));
    const QDate dates[] = {QDate(1900, 1, 1), QDate(2024, 3, 5), QDate(2024, 3, 6), QDate(2300, 1, 1),
                           QDate()};
    QRandomGenerator random(21);
    const auto anyDate = [&] { return dateLiteral(dates[random.bounded(5)]); };
    db::Transaction tra(database);
    for (int id = 1; id <= 300; ++id)
        run(tra,
            QStringLiteral("INSERT INTO T (ID, NAME, DUE) VALUES (%1, 'R%1', %2)").arg(id).arg(anyDate()));
    tra.commit();
    run(tra, QStringLiteral("DELETE FROM T WHERE MOD(ID, 3) = 0"));
    tra.commit();
    for (int id = 301; id <= 400; ++id)
        run(tra,
            QStringLiteral("INSERT INTO T (ID, NAME, DUE) VALUES (%1, 'R%1', %2)").arg(id).arg(anyDate()));
    for (int id = 1; id <= 400; id += 7)
        run(tra, QStringLiteral("UPDATE T SET DUE = %1 WHERE ID = %2").arg(anyDate()).arg(id));
    tra.commit();
}

} // namespace

TEST_F(DbTest, RowsOrderedHereByADateComeAsTheEnginesIndexGivesThem) {
    fillWithTies(database);
    db::Transaction tra(database);
    const QString select = QStringLiteral("select * from T where NAME like 'R%'");
    // The table's own order is not the dates' order: ordering here does work.
    ASSERT_NE(read(tra, select), read(tra, select + QStringLiteral(" order by DUE")));
    // Only an ORDER BY of that one date, ascending, is left to the data set;
    // the rest runs as written.
    for (const char* order : {" order by DUE", " ORDER  BY due ", "\norder by DUE", " order by DUE desc",
                              " order by DUE, ID desc", " order by NAME"}) {
        SCOPED_TRACE(order);
        const QString text = select + QString::fromLatin1(order);
        EXPECT_EQ(read(tra, text, QStringLiteral("DUE")), read(tra, text));
    }
}

TEST_F(DbTest, AFullRefreshOfRowsOrderedHereKeepsTheCurrentRow) {
    fillWithTies(database);
    db::Transaction tra(database);
    const QString select = QStringLiteral("select * from T order by DUE");
    auto ds = table(tra);
    ds->setSelectSql({select});
    ds->setLocalOrder(QStringLiteral("DUE"));
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("ID"), 100));
    run(tra, QStringLiteral("UPDATE T SET DUE = '1800-01-01' WHERE ID = 100"));
    run(tra, QStringLiteral("INSERT INTO T (ID, NAME, DUE) VALUES (500, 'S', '2024-03-05')"));
    ds->fullRefresh();
    EXPECT_EQ(ds->value(QStringLiteral("ID")), 100);
    EXPECT_EQ(keys(*ds), read(tra, select));
}
