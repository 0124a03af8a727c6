/*
 * Runs a delete through db::Query with its parameter set by position, and checks that naming an
 * unknown parameter throws db::Error.
 */
#include "db/error.h"
#include "db/query.h"
#include "fixture.h"

TEST_F(DbTest, QueryRunsItsTextWithTheFirstParameter) {
    database.executeImmediate(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (1, 'a')"));
    database.executeImmediate(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (2, 'b')"));
    db::Transaction tra(database);
    db::Query q(tra);
    q.setSql({QStringLiteral(" delete from T where ID =:PR_ID")});
    q.setParam(0, 2);
    q.execute();
    q.close();
    EXPECT_EQ(scalar(tra, QStringLiteral("select count(*) from T")).toInt(), 1);
    // Rolling back shows that the delete was only in tra.
    tra.rollbackRetaining();
    EXPECT_EQ(scalar(tra, QStringLiteral("select count(*) from T")).toInt(), 2);

    q.setSql({QStringLiteral("delete from T where ID = :A")});
    // The text names only A.
    EXPECT_THROW(q.setParam(QStringLiteral("B"), 1), db::Error);
}
