#include "fixture.h"

#include <QFile>

// The page cache follows the size of the database file: the engine's 2,048
// pages for a small one, a page for each page of the file above that, and
// at most 16,384 pages (128 MB) for a large company.
TEST_F(DbTest, ThePageCacheFollowsTheFileUpToItsLimit) {
    const qint64 page = 8192;
    const struct {
        qint64 filePages;
        int buffers;
    } cases[] = {{0, 2048}, {3000, 3000}, {16384, 16384}, {200000, 16384}};
    for (const auto& c : cases) {
        database.disconnect();
        // The engine grows its files the same way, with pages it has not written yet.
        if (c.filePages > 0) {
            ASSERT_TRUE(QFile::resize(path(), c.filePages * page));
        }
        database.connect();
        db::Transaction tra(database);
        EXPECT_EQ(scalar(tra, QStringLiteral("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE")).toInt(), c.buffers)
            << c.filePages;
        tra.commit();
    }
}
