// Rows the data set re-reads in place land where a full refresh would show
// them, while the clerk keeps his row, his sort, his filter and his place.
#include "gridfixture.h"

#include "db/query.h"
#include "widgets/grid/gridtable.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kByDueDate = QStringLiteral("SELECT BELVOR.* FROM BELVOR ORDER BY VADE");

TEST_F(GridTest, RowsReadAgainInPlaceKeepTheCurrentRowSortFilterAndScroll) {
    list().setSelectSql({kByDueDate});
    list().open();
    view->resize(420, 300);
    show();
    view->clickCaption(column("ADI_UNVANI"));
    view->setFilter(column("ADI_UNVANI"), QStringLiteral("%ltd%"));
    ASSERT_TRUE(list().locate(QStringLiteral("KODU"), QStringLiteral("M4"))); // İnci Ltd
    QScrollBar* across = view->mainTable().horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    across->setValue(across->maximum() / 2);
    const int scrolled = across->value();

    db::Query change(dm.Tr_Edit);
    const auto run = [&](const QString& sql) {
        change.setSql({sql});
        change.execute();
    };
    const int m1 = ids[0], m2 = ids[1], m3 = ids[2], m5 = ids[4];
    // Comes into the filter, leaves it, changes its amount, is added, goes.
    run(QStringLiteral("UPDATE BELVOR SET ADI_UNVANI = 'Akın Ltd' WHERE ID = %1").arg(m2));
    run(QStringLiteral("UPDATE BELVOR SET ADI_UNVANI = 'Zeynep Tekstil' WHERE ID = %1").arg(m5));
    run(QStringLiteral("UPDATE BELVOR SET TUTAR = 300, VADE = '2024-04-01' WHERE ID = %1").arg(m1));
    run(QStringLiteral(
        "INSERT INTO BELVOR (ID, KODU, ADI_UNVANI, TUTAR, VADE) VALUES (1000, 'M6', 'Bora Ltd', 5,"
        " '2024-03-03')"));
    run(QStringLiteral("DELETE FROM BELVOR WHERE ID = %1").arg(m3));

    QSignalSpy resets(view->mainTable().model(), &QAbstractItemModel::modelReset);
    const std::vector<QVariant> keys = {m1, m2, m3, m5, 1000};
    QStringList in;
    for (const QVariant& k : keys)
        in << k.toString();
    list().refreshKeys(
        {QStringLiteral("SELECT BELVOR.* FROM BELVOR WHERE ID IN (%1) ORDER BY VADE").arg(in.join(u','))},
        keys, QStringLiteral("VADE"));

    const QStringList shown = {QStringLiteral("Akın Ltd"), QStringLiteral("Bora Ltd"),
                               QStringLiteral("Çınar Ltd"), QStringLiteral("İnci Ltd")};
    EXPECT_EQ(texts("ADI_UNVANI"), shown);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(list().text(QStringLiteral("KODU")), QStringLiteral("M4"));
    EXPECT_EQ(view->currentRow(), 3);
    EXPECT_EQ(across->value(), scrolled);
    EXPECT_EQ(view->footerText(column("TUTAR")), QStringLiteral("3.305,00"));
    EXPECT_EQ(view->footerText(column("KODU")), QStringLiteral(" 4"));

    // The data set's own order is the select's, as a full read gives it (a
    // read in the same transaction, which the test rolls back).
    const auto codes = [](const db::DataSet& ds) {
        QStringList out;
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.valueAt(row, ds.fieldIndex(QStringLiteral("KODU"))).toString();
        return out;
    };
    db::DataSet whole(dm.Tr_Edit);
    whole.setSelectSql({kByDueDate});
    whole.open();
    whole.fetchAll();
    EXPECT_EQ(codes(list()), codes(whole));
}

// A card saved with a new due date: its receivable moves in the data set's
// order and stays the row the clerk is on, in the data set and in the view.
TEST_F(GridTest, TheCurrentRowReadAgainAtAnotherPlaceStaysCurrent) {
    list().setSelectSql({kByDueDate});
    list().open();
    show();
    ASSERT_TRUE(list().moveTo(0));
    const QString code = list().text(QStringLiteral("KODU"));
    const int id = list().value(QStringLiteral("ID")).toInt();
    db::Query change(dm.Tr_Edit);
    change.setSql({QStringLiteral("UPDATE BELVOR SET VADE = '2030-01-01' WHERE ID = %1").arg(id)});
    change.execute();
    list().refreshKeys({QStringLiteral("SELECT BELVOR.* FROM BELVOR WHERE ID = %1 ORDER BY VADE").arg(id)},
                       {id}, QStringLiteral("VADE"));
    EXPECT_EQ(list().text(QStringLiteral("KODU")), code);
    EXPECT_EQ(list().currentRow(), list().recordCount() - 1) << "the row moved to the end";
    EXPECT_EQ(view->cellText(view->currentRow(), column("KODU")), code);
}

} // namespace
