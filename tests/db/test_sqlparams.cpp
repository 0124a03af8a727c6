/*
 * Checks that parseNamedParameters turns each :name into ? and lists the names in order,
 * upper-cased and repeated where they repeat. Quoted strings, quoted identifiers and both kinds of
 * comments are left alone.
 */
#include "db/sqlparams.h"

#include <gtest/gtest.h>

TEST(NamedParameters, AreReplacedOutsideQuotesAndComments) {
    struct Case {
        const char* text;
        const char* sql;
        QStringList names;
    };
    // Names may hold letters outside ASCII, as ÇIK shows.
    const Case cases[] = {
        {"select * from t where id = :OLD_ID", "select * from t where id = ?", {"OLD_ID"}},
        {"where belvor_id=:id", "where belvor_id=?", {"ID"}},
        {"values(:A,:b, :A)", "values(?,?, ?)", {"A", "B", "A"}},
        {"where x = ':NOT' and y = :Y", "where x = ':NOT' and y = ?", {"Y"}},
        {"-- :SKIP\nwhere y = :Y /* :NO */", "-- :SKIP\nwhere y = ? /* :NO */", {"Y"}},
        {"where \"Col:X\" = :ÇIK", "where \"Col:X\" = ?", {"ÇIK"}},
        {"select 1 from rdb$database", "select 1 from rdb$database", {}},
    };
    for (const Case& c : cases) {
        const db::ParsedSql parsed = db::parseNamedParameters(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.sql, QString::fromUtf8(c.sql)) << c.text;
        EXPECT_EQ(parsed.names, c.names) << c.text;
    }
}
