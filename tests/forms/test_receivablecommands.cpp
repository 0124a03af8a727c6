/*
 * Drives the receivable list page through its edit and add commands, checking what the card dialog
 * sees while open and how the list reloads once it closes. The fixture builds a ListPage over the
 * card fixture's modules; its helpers read the list dataset's IDs in order, map an ID to its grid
 * row, and read the ID under the list cursor. Each test opens the card through modal, whose second
 * callback acts on the open card and saves or cancels it. Afterwards the test checks which IDs the
 * list holds and where its cursor stands.
 */
#include "cardfixture.h"
#include "openwindow.h"

#include "forms/card/receivablecommands.h"
#include "forms/mainwindow/listpage.h"
#include "widgets/grid/gridrows.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QTest>

namespace {

// The list page's commands open the card and re-read the list when it closes.
class ListCommandTest : public CardTest {
protected:
    // The page must be shown and active because the tests send real mouse clicks to its grid; the
    // assertion stops the test if the window never becomes active.
    void SetUp() override {
        CardTest::SetUp();
        page = std::make_unique<forms::ListPage>(appDir(), modules);
        page->resize(1000, 600);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
    void TearDown() override {
        // The page was built over the fixture's modules, so it is destroyed before the base
        // tear-down runs.
        page.reset();
        CardTest::TearDown();
    }

    // Returns the list's IDs in the dataset's own order, which the last test relies on for its
    // due-date order check.
    QList<int> listed() {
        QList<int> ids;
        db::DataSet& list = dm().Tbl_Cari_Liste;
        // Fetching everything first makes recordCount cover the whole list rather than only the
        // rows read so far.
        list.fetchAll();
        for (int row = 0; row < list.recordCount(); ++row)
            ids << list.valueAt(row, list.fieldIndex(QStringLiteral("ID"))).toInt();
        return ids;
    }
    // Maps the ID's position in the dataset to the grid's visual row; an absent ID gives indexOf's
    // -1, which is passed on unchanged.
    int rowOf(int id) { return page->listView().rows().rowOf(listed().indexOf(id)); }
    // The row the list cursor stands on, not the row under the mouse.
    int current() { return dm().Tbl_Cari_Liste.value(QStringLiteral("ID")).toInt(); }

    std::unique_ptr<forms::ListPage> page;
};

TEST_F(ListCommandTest, DuzenleOpensTheRowAndTheListStaysOnItWhileItMeetsTheFilter) {
    ASSERT_EQ(listed(), (QList<int>{first, second}));
    modal([&] { clickButton(page->listView(), rowOf(second), "GRD_DEGISTIR"); },
          [&] {
              // The card reads only the clicked row by its ID; the comparison is exact, so the
              // double space must stay.
              EXPECT_EQ(dm().Tbl_Cari_Kart.selectSql().last(), QStringLiteral("where  BELVOR.ID = :ID"));
              auto* name = control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2");
              EXPECT_EQ(name->text(), QStringLiteral("Demir Ltd"));
              retype(name, QStringLiteral("Demir Ltd Şti"));
              click(saveButton());
          });
    EXPECT_EQ(current(), second);
    EXPECT_EQ(dm().Tbl_Cari_Liste.text(QStringLiteral("ADI_UNVANI")), QStringLiteral("Demir Ltd Şti"));

    // Closed, it no longer meets the filter: the list stands on its first row.
    modal(
        [&] {
            widgets::GridTable& table = page->listView().mainTable();
            // The centre of the cell in column 4 of the second row is the double-click target.
            const QPoint cell = table.visualRect(page->listView().rows().index(rowOf(second), 4)).center();
            // A double click arrives as a click followed by the double-click press.
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell);
        },
        [&] {
            EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2")->text(),
                      QStringLiteral("Demir Ltd Şti"));
            // Setting this status takes the row out of the list's filter, so the reload after
            // saving drops it.
            choose(control<QComboBox>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBImageComboBox2"),
                   QStringLiteral("Kapandı"));
            click(saveButton());
        });
    EXPECT_EQ(listed(), QList<int>{first});
    // With the edited row gone, the cursor falls back to the first remaining row.
    EXPECT_EQ(current(), first);
}

TEST_F(ListCommandTest, MusteriEkleShowsTheNewReceivableOnlyOnceSaved) {
    selectInList(second);
    int id = 0;
    modal([&] { click(control<QPushButton>(page.get(), "cxButton7")); },
          [&] {
              // The new record already has its ID while the card is open, before anything is
              // saved.
              id = dm().Tbl_Cari_Kart.value(QStringLiteral("ID")).toInt();
              // The card has issued exactly four select statements by the time it is shown.
              EXPECT_EQ(dm().Tbl_Cari_Kart.selectSql().size(), 4);
              retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2"),
                     QStringLiteral("Yeni Müşteri"));
              retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBDateEdit3"),
                     QDate::currentDate().addDays(-2).toString(QStringLiteral("ddMMyyyy")));
              choose(control<QComboBox>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBImageComboBox2"),
                     QStringLiteral("Aktif"));
              // Unsaved, the new record is not yet in the list.
              EXPECT_FALSE(listed().contains(id));
              click(saveButton());
          });
    EXPECT_TRUE(listed().contains(id));
    EXPECT_EQ(current(), second) << "the list stays where it was";

    // A second add that is cancelled must leave the list unchanged, which the next check confirms.
    modal([&] { click(control<QPushButton>(page.get(), "cxButton7")); }, [] { click(cancelButton()); });
    EXPECT_EQ(listed(), (QList<int>{id, first, second})) << "earliest due date first";
}

} // namespace
