/*
 * Checks what a data set does when the row it holds was deleted or changed outside its
 * transaction. Each write throws db::Error with the message text the test looks for, and the data
 * set stays open with the user's edit still showing. After a refused update, cancel and refreshRow
 * let the same edit post.
 */
#include "db/error.h"
#include "fixture.h"

#include <functional>

using db::DataSet;
using State = db::DataSet::State;

TEST_F(DbTest, ChangingARowAnotherConnectionDeletedIsAnErrorAndKeepsTheEdit) {
    // One way to touch the gone row, and what the data set must show after the error.
    struct Case {
        const char* name;
        std::function<void(DataSet&)> step;
        State after;       // the data set's state once the error is shown
        QString nameAfter; // what the row shows then
    };
    // Edits only NAME; post, fullRefresh and close each write a pending edit, so all three reach
    // the deleted row.
    const auto rename = [](DataSet& ds) { ds.setValue(QStringLiteral("NAME"), QStringLiteral("yeni")); };
    const Case cases[] = {
        {"post of an edit",
         [&](DataSet& ds) {
             rename(ds);
             ds.post();
         },
         State::Edit, QStringLiteral("yeni")},
        {"refresh writing the edit",
         [&](DataSet& ds) {
             rename(ds);
             ds.fullRefresh();
         },
         State::Edit, QStringLiteral("yeni")},
        {"close writing the edit",
         [&](DataSet& ds) {
             rename(ds);
             ds.close();
         },
         State::Edit, QStringLiteral("yeni")},
        {"delete", [](DataSet& ds) { ds.remove(); }, State::Browse, QStringLiteral("eski")},
    };
    // A second connection to the same file, so that its delete happens outside tra.
    db::Database other;
    other.setDatabaseName(path());
    other.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("zoprifant"));
    other.connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction tra(database);
        auto ds = table(tra);
        ds->open();
        addRow(*ds, QStringLiteral("eski"));
        const int id = ds->value(QStringLiteral("ID")).toInt();
        // Commits the new row so the other connection can delete it, while tra and the open data
        // set go on.
        tra.commitRetaining();
        other.executeImmediate(QStringLiteral("DELETE FROM T WHERE ID = %1").arg(id));

        try {
            c.step(*ds);
            // Reached only if the step returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("başka bir kullanıcı silmiş olabilir"))) << e.what();
        }
        EXPECT_TRUE(ds->isOpen());
        EXPECT_EQ(ds->state(), c.after);
        EXPECT_EQ(ds->value(QStringLiteral("ID")).toInt(), id);
        EXPECT_EQ(ds->text(QStringLiteral("NAME")), c.nameAfter);
        // Through tra the row is gone, so the kept edit was not written back.
        EXPECT_EQ(scalar(tra, QStringLiteral("select count(*) from T where ID = %1").arg(id)).toInt(), 0);
        // Drops the edit kept in the first three cases before ds and tra end with this pass.
        ds->cancelIfEditing();
    }
}

// An update writes the whole row: one from a copy read before another
// connection's committed change is refused, whichever column that change
// touched, and goes through once the row is read again.
TEST_F(DbTest, AnUpdateOfARowAnotherConnectionChangedIsRefusedUntilReadAgain) {
    db::Transaction tra(database);
    auto ds = table(tra);
    ds->open();
    addRow(*ds, QStringLiteral("eski"));
    tra.commitRetaining();
    // Each change touches a column other than MEMO, the one edited here, so the refusal does not
    // depend on the same column being changed.
    const char* changes[] = {"UPDATE T SET CODE = 'B' WHERE ID = 1",
                             "UPDATE T SET NAME = 'öteki' WHERE ID = 1",
                             "UPDATE T SET AMOUNT = 12.5 WHERE ID = 1"};
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        database.executeImmediate(QString::fromUtf8(change));
        ds->setValue(QStringLiteral("MEMO"), QStringLiteral("yeni"));
        try {
            ds->post();
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("başka bir kullanıcı tarafından değiştirildi")))
                << e.what();
        }
        EXPECT_EQ(ds->state(), State::Edit);
        EXPECT_EQ(ds->text(QStringLiteral("MEMO")), QStringLiteral("yeni"));
        // cancel drops the refused edit and refreshRow reads the changed row, so the next pass
        // edits a current copy.
        ds->cancel();
        ds->refreshRow();
    }
    ds->setValue(QStringLiteral("MEMO"), QStringLiteral("yeni"));
    ds->post();
    EXPECT_EQ(ds->state(), State::Browse);
    // B from CODE with its padding trimmed, then öteki, 12.50 and yeni: all three changes and the
    // final edit are in the row.
    EXPECT_EQ(scalar(tra, QStringLiteral("select TRIM(CODE) || NAME || AMOUNT || MEMO from T where ID = 1"))
                  .toString(),
              QStringLiteral("Böteki12.50yeni"));
}
