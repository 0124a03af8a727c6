/*
 * Checks that a transaction left open commits when it goes out of scope normally and rolls back
 * when an exception unwinds past it.
 */
#include "fixture.h"

#include <stdexcept>

TEST_F(DbTest, ATransactionLeftRunningCommitsAtAnOrderlyEndAndRollsBackWhenAnErrorUnwinds) {
    struct Case {
        const char* name;
        bool fails;
        int rowsAfter;
    };
    const Case cases[] = {{"orderly end", false, 1}, {"error unwinding", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cut to 20 characters so the case name fits as the row's NAME.
        const QString name = QString::fromLatin1(c.name).left(20);
        try {
            db::Transaction tra(database);
            auto ds = table(tra);
            ds->open();
            addRow(*ds, name);
            // Throws while tra and ds are still alive, so their destructors run during unwinding.
            if (c.fails)
                throw std::runtime_error("yarıda kaldı");
        } catch (const std::runtime_error&) {
        }
        db::Transaction reader(database);
        EXPECT_EQ(
            scalar(reader, QStringLiteral("select count(*) from T where NAME = '%1'").arg(name)).toInt(),
            c.rowsAfter);
    }
}
