// The list button on an unchanged panel reads only what other clerks changed,
// and the clerk keeps his row.
#include "companyfolder.h"
#include "listfixture.h"

#include <QSignalSpy>

namespace {

// These changes are committed outside the page, as another clerk would make them: A2's due date
// moves 30 days back, A1 leaves DURUMU 1, and S2 is added 15 days back. By due date the list
// becomes A2, A5, S2, A6.
TEST_F(ListPageTest, TheListButtonOnAnUnchangedPanelPutsOtherClerksChangesInPlace) {
    showPage();
    ASSERT_EQ(codes(), texts({"A5", "A1", "A6", "A2"}));
    ASSERT_TRUE(list().locate(QStringLiteral("KODU"), QStringLiteral("A6")));
    QSignalSpy resets(&list(), &db::DataSet::reset);

    const QStringList changes = {
        QStringLiteral("UPDATE BELVOR SET VADE = CURRENT_DATE - 30 WHERE KODU = 'A2'"),
        QStringLiteral("UPDATE BELVOR SET DURUMU = 2 WHERE KODU = 'A1'"),
        QStringLiteral(
            "INSERT INTO BELVOR (ID, KODU, DURUMU, VADE, TUTAR) VALUES (60, 'S2', 1, CURRENT_DATE - 15, 7)"),
    };
    for (const QString& sql : changes)
        executeCommitted(company(), sql);
    pressList();

    EXPECT_EQ(codes(), texts({"A2", "A5", "S2", "A6"}));
    // A reset count of zero, with A6 still current, shows the changes went into the open list in
    // place.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(list().text(QStringLiteral("KODU")), QStringLiteral("A6"));
    EXPECT_EQ(view().rowCount(), 4);

    // Undoes all three changes so later tests find the usual four rows.
    for (const char* sql :
         {"UPDATE BELVOR SET VADE = CURRENT_DATE WHERE KODU = 'A2'",
          "UPDATE BELVOR SET DURUMU = 1 WHERE KODU = 'A1'", "DELETE FROM BELVOR WHERE ID = 60"})
        executeCommitted(company(), QString::fromLatin1(sql));
}

} // namespace
