/*
 * Runs the isql tool as a second process on the database this test holds open, and checks that its
 * insert lands and that its output has no engine-instance complaint.
 */
#include "fixture.h"

#include <QFile>
#include <QProcess>

// Two copies of the program work on the same database files at once; the
// embedded engine allows that only in its SuperClassic mode.
TEST_F(DbTest, AnotherProcessWorksOnTheSameDatabaseAtTheSameTime) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    addRow(*ds, QStringLiteral("bu süreç"));
    tra.commitRetaining();

    const QString script = dir.filePath(QStringLiteral("other.sql"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script commits itself, so tra sees the row once isql ends.
    file.write("INSERT INTO T (ID, NAME) VALUES (100, 'other');\nCOMMIT;\n");
    file.close();

    QProcess isql;
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                QStringLiteral("zoprifant"), QStringLiteral("-i"), script, path()});
    // Waits up to 60 seconds, so a hung isql fails the test instead of blocking it.
    ASSERT_TRUE(isql.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(isql.readAllStandardOutput() + isql.readAllStandardError());
    EXPECT_EQ(isql.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("engine instance"))) << output.toStdString();

    EXPECT_EQ(scalar(tra, QStringLiteral("select NAME from T where ID = 100")).toString(),
              QStringLiteral("other"));
}
