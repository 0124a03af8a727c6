/*
 * Exercises the company's data sets against a live database: the receivables list built from the
 * filter panel's default query, row conflicts between the card's and the list's transactions,
 * retaining commits and rollbacks, and what a disconnect does with pending work. TransactionTest
 * opens the list with a given SELECT and opens the card with its reminder and payment sets. It
 * reads GRUP back through scalar rather than through a data set. Each test adds its receivables
 * through the CompanyTest fixture before opening the sets, so they read the new rows.
 */
#include "fixture.h"

#include "db/error.h"

#include <ibase.h>

namespace {

// The head ends in WHERE 1=1, so every filter can be appended as " AND ..." and an order clause
// can follow it directly.
const QString kListHead = QStringLiteral(
    "SELECT BELVOR.*,SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,SP_SORGU.OP_ODEME_TARIH,"
    "SP_SORGU.OP_SONRAKI_TARIH from BELVOR left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID) WHERE 1=1 ");

// The list as the filter panel's defaults build it for `today`.
QString defaultListQuery(const QDate& today) {
    // For 2024-03-15 this yields "... WHERE 1=1  AND DURUMU=1 AND VADE <= '15.03.2024' order by
    // vade": open rows due on or before that day, earliest first.
    return kListHead + QStringLiteral(" AND DURUMU=1") + QStringLiteral(" AND VADE <= '") +
           today.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("'") +
           QStringLiteral(" order by vade");
}

class TransactionTest : public CompanyTest {
protected:
    // Closing first lets a case reuse a list that an earlier case left open with another query.
    void openList(const QString& text) {
        db::DataSet& list = company.Tbl_Cari_Liste;
        list.close();
        list.setSelectSql({text});
        list.prepare();
        list.open();
    }
    // The card is opened together with its reminder and payment sets, so the retaining test can
    // check that each of them stays open.
    void openCard() {
        company.Tbl_Cari_Kart.open();
        company.Tbl_Hatirlatma.open();
        company.Tbl_Odeme.open();
    }
    QString grup(int id) {
        return scalar(QStringLiteral("SELECT GRUP FROM BELVOR WHERE ID = %1").arg(id)).toString();
    }
};

TEST_F(TransactionTest, TheListSeesDueActiveReceivablesEarliestFirst) {
    const QDate today = QDate::currentDate();
    struct Row {
        const char* name;
        QVariant vade;
        int durumu;
        bool listed;
    };
    const Row rows[] = {
        {"due in a week", today.addDays(7), 1, false},       {"due today", today, 1, true},
        {"a year overdue", today.addYears(-1), 1, true},     {"no due date", QVariant(), 1, false},
        {"closed and overdue", today.addDays(-3), 2, false}, {"due yesterday", today.addDays(-1), 1, true},
        {"due tomorrow", today.addDays(1), 1, false},
    };
    // Iterating the map yields ids in ascending due date, which is the order "order by vade" must
    // return.
    std::map<QDate, int> expected; // by due date, distinct in this table
    for (const Row& r : rows) {
        const int id = addReceivable(r.vade, r.durumu);
        // Only three rows are open with VADE on or before today, so want ends as a year overdue,
        // then due yesterday, then due today.
        if (r.listed)
            expected[r.vade.toDate()] = id;
    }

    openList(defaultListQuery(today));
    db::DataSet& list = company.Tbl_Cari_Liste;
    list.fetchAll();
    QList<int> listed;
    for (int row = 0; row < list.recordCount(); ++row)
        listed << list.valueAt(row, list.fieldIndex("ID")).toInt();
    QList<int> want;
    for (const auto& [vade, id] : expected)
        want << id;
    // Comparing whole lists checks both membership and order. The null due date, the future dates
    // and the closed state 2 row must all be absent.
    EXPECT_EQ(listed, want);
    // The joined SP_SORGU columns must reach the data set as well.
    EXPECT_TRUE(list.hasField("OP_SONRAKI_TARIH"));
}

// The card's change, uncommitted, locks the row against the list; the list's
// change is committed as it is posted, so the card's copy read before it is
// refused as changed by someone else.
TEST_F(TransactionTest, AChangeOfOneTransactionRefusesTheOthersChangeOfTheRow) {
    struct Case {
        const char* name;
        db::DataSet& first;
        db::Transaction& firstTransaction;
        db::DataSet& second;
        bool locked;
    };
    // Each case names the transaction that holds its first change, so the loop can commit exactly
    // that one before retrying the second post.
    const Case cases[] = {
        {"card first, then the list", company.Tbl_Cari_Kart, company.pFIBTransaction1, company.Tbl_Cari_Liste,
         true},
        {"list first, then the card", company.Tbl_Cari_Liste, company.Tr_Edit, company.Tbl_Cari_Kart, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = addReceivable();
        openList(kListHead + QStringLiteral(" order by vade"));
        company.Tbl_Cari_Kart.open();
        // Both sets must hold the new row, which is why the list is reopened and the card opened
        // after addReceivable.
        ASSERT_TRUE(c.first.locate("ID", id));
        ASSERT_TRUE(c.second.locate("ID", id));

        // The two changes touch different columns (GRUP, then KULLANICI), so a refusal comes from
        // the row conflict, not from clashing values.
        c.first.setValue("GRUP", QStringLiteral("TOPTAN"));
        c.first.post();
        c.second.setValue("KULLANICI", QStringLiteral("Ali Veli"));
        try {
            c.second.post();
            // Reaching this line means the second post went through, which counts as a failure in
            // both cases.
            ADD_FAILURE() << "the second change was posted";
        } catch (const db::Error& e) {
            if (c.locked) {
                // Firebird 3 reports the no-wait conflict of an UPDATE this way.
                EXPECT_TRUE(e.text().contains(QLatin1String("update conflicts with concurrent update")))
                    << e.what();
                EXPECT_TRUE(e.hasCode(isc_update_conflict)) << e.what();
                EXPECT_TRUE(e.hasCode(isc_concurrent_transaction)) << e.what();
            } else {
                EXPECT_TRUE(e.text().contains(QStringLiteral("başka bir kullanıcı tarafından değiştirildi")))
                    << e.what();
            }
        }
        // The failed row stays in editing; once the first change is committed it can be read again and saved.
        EXPECT_TRUE(c.second.isEditing());
        // Committing the first transaction ends its hold on the row. Then cancel drops the refused
        // edit and refreshRow rereads the row, so the retried post starts from current values.
        c.firstTransaction.commitRetaining();
        c.second.cancel();
        c.second.refreshRow();
        c.second.setValue("KULLANICI", QStringLiteral("Ali Veli"));
        c.second.post();
        // Both transactions are committed whichever case ran, so the reads below see both columns.
        company.pFIBTransaction1.commitRetaining();
        company.Tr_Edit.commitRetaining();
        EXPECT_EQ(grup(id), QStringLiteral("TOPTAN"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT KULLANICI FROM BELVOR WHERE ID = %1").arg(id)),
                  QStringLiteral("Ali Veli"));
        // The card is closed so the next case's open reads its newly added receivable.
        company.Tbl_Cari_Kart.close();
    }
}

TEST_F(TransactionTest, RetainingKeepsTheDataSetsOpenWhereTheyWere) {
    struct Case {
        const char* name;
        // A pointer to the Transaction member that ends the card's work, so one loop body covers
        // both commit and rollback.
        void (db::Transaction::*end)();
        const char* stored; // GRUP as another transaction then reads it
    };
    // After the rollback the posted GRUP is undone, and the comparison then expects empty text,
    // since a null scalar's toString is empty.
    const Case cases[] = {{"commit retaining", &db::Transaction::commitRetaining, "KURUMSAL"},
                          {"rollback retaining", &db::Transaction::rollbackRetaining, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> ids;
        for (int i = 0; i < 3; ++i)
            ids << addReceivable(QDate(2024, 3, 1 + i));
        openList(kListHead + QStringLiteral(" order by vade"));
        openCard();
        db::DataSet& card = company.Tbl_Cari_Kart;
        ASSERT_TRUE(card.locate("ID", ids[1]));
        // The row index is kept to prove the retaining end leaves the cursor where it was.
        const int row = card.currentRow();
        card.setValue("GRUP", QStringLiteral("KURUMSAL"));
        card.post();

        (company.pFIBTransaction1.*c.end)();
        for (const db::DataSet* ds :
             {&card, &company.Tbl_Hatirlatma, &company.Tbl_Odeme, &company.Tbl_Cari_Liste})
            EXPECT_TRUE(ds->isOpen());
        EXPECT_EQ(card.currentRow(), row);
        EXPECT_EQ(grup(ids[1]), c.stored ? QString::fromLatin1(c.stored) : QString());
        // The data sets go on working in the same transaction.
        card.setValue("GRUP", QStringLiteral("TOPTAN"));
        card.post();
        company.pFIBTransaction1.commitRetaining();
        EXPECT_EQ(grup(ids[1]), QStringLiteral("TOPTAN"));
        // Closed so the next case reopens the card and sees its three new rows.
        card.close();
    }
}

TEST_F(TransactionTest, ClosingTheConnectionCommitsPendingWork) {
    // One row is changed through the list and one through the card, and neither change is
    // committed before the disconnect, so both pending changes must survive it.
    const int listed = addReceivable();
    const int carded = addReceivable();
    openList(kListHead + QStringLiteral(" order by vade"));
    openCard();
    ASSERT_TRUE(company.Tbl_Cari_Liste.locate("ID", listed));
    company.Tbl_Cari_Liste.setValue("GRUP", QStringLiteral("TOPTAN"));
    company.Tbl_Cari_Liste.setValue("KULLANICI", QStringLiteral("Ayşe Kaya"));
    company.Tbl_Cari_Liste.post();
    ASSERT_TRUE(company.Tbl_Cari_Kart.locate("ID", carded));
    company.Tbl_Cari_Kart.setValue("GRUP", QStringLiteral("PERAKENDE"));
    company.Tbl_Cari_Kart.post();

    // After the disconnect the list is closed and Tr_Edit inactive. Reading the values back after
    // reconnecting shows the work was committed rather than rolled back.
    company.Database.disconnect();
    EXPECT_FALSE(company.Tbl_Cari_Liste.isOpen());
    EXPECT_FALSE(company.Tr_Edit.active());
    company.Database.connect();
    EXPECT_EQ(grup(listed), QStringLiteral("TOPTAN"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KULLANICI FROM BELVOR WHERE ID = %1").arg(listed)),
              QStringLiteral("Ayşe Kaya"));
    EXPECT_EQ(grup(carded), QStringLiteral("PERAKENDE"));
}

} // namespace
