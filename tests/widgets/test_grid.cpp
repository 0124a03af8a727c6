/*
 * Exercises the grid view set up by the shared fixture over a list of five rows (KODU M1 to M5).
 * The tests cover shown texts and footer totals, the filter row, caption and multi-column sorting,
 * and how the current row follows the data set. They also cover a failing refresh, the pinned
 * command-button columns, accessible names, Enter navigation, a refused write, clipped-cell hints
 * and an empty list. Tests that change stored amounts set them back before they end, because later
 * tests expect the same five rows.
 */
#include "gridfixture.h"

#include "db/error.h"
#include "widgets/grid/gridheader.h"
#include "widgets/grid/gridrows.h"
#include "widgets/grid/gridtable.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds the expected lists from UTF-8 literals, so Turkish letters in the source compare equal to
// the strings the grid returns.
QStringList names(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Takes a model column, not a visual position. visualRect maps it through any header moves, so the
// point stays on the right cell after columns are reordered or hidden. The point is in viewport
// coordinates, which is where the mouse-click helpers send it.
QPoint cellCentre(widgets::GridTable& table, int row, int modelColumn) {
    return table.visualRect(table.model()->index(row, modelColumn)).center();
}

// Rows appear in database order. M3 has no due date, so its cell is empty. Amount cells carry a
// trailing space that the footer total does not. The KODU footer is a row count. The amount total
// is 100,50 + 2.000,00 + 50,25 + 1.000,00 + 0 = 3.150,75.
TEST_F(GridTest, ShowsEveryRowWithTotalsInTheirFormats) {
    EXPECT_EQ(view->rowCount(), 5);
    EXPECT_EQ(texts("ADI_UNVANI"),
              names({"Çınar Ltd", "Cem Ticaret", "ışık Gıda", "İnci Ltd", "Demir Ltd. Şti"}));
    EXPECT_EQ(view->cellText(0, column("VADE")), QStringLiteral("01.03.2024"));
    EXPECT_EQ(view->cellText(1, column("TUTAR")), QStringLiteral("2.000,00 "));
    EXPECT_EQ(view->cellText(2, column("VADE")), QString());
    EXPECT_EQ(view->footerText(column("TUTAR")), QStringLiteral("3.150,75"));
    EXPECT_EQ(view->footerText(column("KODU")), QStringLiteral(" 5"));
}

// Each case sets one column's filter, checks the remaining codes, and checks that the count footer
// equals their number.
TEST_F(GridTest, FilterRowNarrowsTheRowsAndTheTotalsFollow) {
    struct Case {
        const char* column;
        const char* typed;
        QStringList kodu;
    };
    const Case cases[] = {
        {"ADI_UNVANI", "%ltd", names({"M1", "M4"})},
        {"ADI_UNVANI", "%LTD%", names({"M1", "M4", "M5"})},
        {"ADI_UNVANI", "c%", names({"M2"})},
        {"ADI_UNVANI", "ç%", names({"M1"})},
        {"ADI_UNVANI", "_nci ltd", names({"M4"})},
        {"ADI_UNVANI", "ltd", {}},
        {"SEHIR", "İZMİR", names({"M3"})},
        {"SEHIR", "Izmir", names({"M4"})},
        {"SEHIR", "istanbul", names({"M1"})},
        // Numbers and dates compare as the cells show them.
        {"TUTAR", "2000", names({"M2"})},
        {"TUTAR", "1.000", names({"M4"})},
        {"TUTAR", "50,25", names({"M3"})},
        {"VADE", "1.3.2024", names({"M1", "M4"})},
        {"VADE", "%.03.2024", names({"M1", "M2", "M4"})},
    };
    // clearFilter ends each case, so every case starts from all five rows.
    for (const Case& c : cases) {
        view->setFilter(column(c.column), QString::fromUtf8(c.typed));
        EXPECT_EQ(texts("KODU"), c.kodu) << c.column << " " << c.typed;
        EXPECT_EQ(view->footerText(column("KODU")), QStringLiteral(" %1").arg(c.kodu.size())) << c.typed;
        view->clearFilter();
    }
    // Filters on two columns combine, so a row must pass both. Names containing ltd are M1, M4 and
    // M5, and GRUP "a" keeps M1 and M5. Their total is 100,50 + 0 = 100,50.
    view->setFilter(column("ADI_UNVANI"), QStringLiteral("%ltd%"));
    view->setFilter(column("GRUP"), QStringLiteral("a"));
    EXPECT_EQ(texts("KODU"), names({"M1", "M5"}));
    EXPECT_EQ(view->footerText(column("TUTAR")), QStringLiteral("100,50"));
    view->clearFilter();
    EXPECT_EQ(view->rowCount(), 5);
    EXPECT_EQ(view->footerText(column("TUTAR")), QStringLiteral("3.150,75"));
    // A row being edited counts with what is typed in it (M2 holds 2.000,00).
    ASSERT_TRUE(list().locate(QStringLiteral("KODU"), QStringLiteral("M2")));
    list().setValue(QStringLiteral("TUTAR"), 1999.99);
    // The edit is not posted, yet the footer already uses it: 3.150,75 − 0,01.
    EXPECT_EQ(view->footerTotal(column("TUTAR")), 3150.74);
    list().cancelIfEditing();
    EXPECT_EQ(view->footerTotal(column("TUTAR")), 3150.75);
}

// The filter row shows its invitation until clicked. The click opens the editors and focuses the
// one under the clicked section. Each keystroke refilters at once, with no confirming key.
TEST_F(GridTest, FilterRowInvitesUntilClickedAndTypingFiltersAtOnce) {
    show();
    widgets::FilterRow& row = view->mainTable().header().filterRow();
    EXPECT_TRUE(row.isInviting());
    EXPECT_EQ(row.invitation(), QStringLiteral("Filtre tanımlamak için burayı tıklayın"));
    const int name = 1; // model column of ADI_UNVANI
    const QHeaderView& header = view->mainTable().header();
    // The point is 10 pixels into column 1's section, in the filter row's own coordinates, halfway
    // down its height.
    QTest::mouseClick(&row, Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(name) + 10, row.height() / 2));
    QLineEdit* editor = row.editor(name);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(row.isInviting());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->hasFocus());

    QTest::keyClicks(editor, QStringLiteral("%lt"));
    EXPECT_EQ(view->rowCount(), 0); // no name ends in "lt"
    QTest::keyClicks(editor, QStringLiteral("d"));
    EXPECT_EQ(texts("KODU"), names({"M1", "M4"}));
    // M1 and M4 remain, and their amounts add to 100,50 + 1.000,00 = 1.100,50.
    EXPECT_EQ(view->footerText(column("TUTAR")), QStringLiteral("1.100,50"));

    // Once the text is empty and focus leaves the row, all rows come back and the invitation
    // returns.
    editor->clear();
    view->mainTable().setFocus();
    EXPECT_EQ(view->rowCount(), 5);
    EXPECT_TRUE(row.isInviting());
}

// The first click sorts ascending and the second descending, in Turkish alphabet order without
// regard to case: C < Ç < D < ı < İ. That is why "ışık" comes before "İnci".
TEST_F(GridTest, CaptionClickSortsTheLoadedRowsTurkishWay) {
    show();
    view->clickCaption(column("ADI_UNVANI"));
    EXPECT_EQ(texts("ADI_UNVANI"),
              names({"Cem Ticaret", "Çınar Ltd", "Demir Ltd. Şti", "ışık Gıda", "İnci Ltd"}));
    view->clickCaption(column("ADI_UNVANI"));
    EXPECT_EQ(texts("ADI_UNVANI"),
              names({"İnci Ltd", "ışık Gıda", "Demir Ltd. Şti", "Çınar Ltd", "Cem Ticaret"}));

    // Ascending by amount: M5 0, M3 50,25, M1 100,50, M4 1.000, M2 2.000.
    view->clickCaption(column("TUTAR"));
    EXPECT_EQ(texts("KODU"), names({"M5", "M3", "M1", "M4", "M2"}));

    // Equal keys keep the database's order, both ways.
    view->clickCaption(column("GRUP"));
    // M1, M3 and M5 share one group and M2, M4 the other. Descending flips the groups but keeps
    // each group's database order, so this is not a plain reversal.
    EXPECT_EQ(texts("KODU"), names({"M1", "M3", "M5", "M2", "M4"}));
    view->clickCaption(column("GRUP"));
    EXPECT_EQ(texts("KODU"), names({"M2", "M4", "M1", "M3", "M5"}));

    // The due date and the command columns do not sort; a click leaves the order and its indicator.
    QHeaderView& header = view->mainTable().header();
    // Records the sorted column's section, so the test can check that clicks on columns that do
    // not sort leave the indicator where it was.
    const int sortedBy = header.sortIndicatorSection();
    for (const char* name : {"VADE", "GRD_SIL"}) {
        view->clickCaption(column(name));
        EXPECT_EQ(texts("KODU"), names({"M2", "M4", "M1", "M3", "M5"})) << name;
    }
    // A real mouse press on header section 3, in the top quarter of the header, must also leave
    // the order and the indicator unchanged.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(3) + 5, header.height() / 4));
    EXPECT_EQ(texts("KODU"), names({"M2", "M4", "M1", "M3", "M5"}));
    EXPECT_EQ(header.sortIndicatorSection(), sortedBy);
}

// Amounts sort as numbers whatever their sign and size; empty first, equals
// in the database's order both ways.
TEST_F(GridTest, AmountsSortAsNumbersWhateverTheirSign) {
    using Amounts = std::vector<std::pair<const char*, QVariant>>;
    // Writes each amount and posts it row by row. An ASSERT inside the lambda fails the test but
    // returns only from the lambda.
    const auto set = [&](const Amounts& amounts) {
        for (const auto& [kodu, tutar] : amounts) {
            ASSERT_TRUE(list().locate(QStringLiteral("KODU"), QString::fromLatin1(kodu)));
            list().setValue(QStringLiteral("TUTAR"), tutar);
            list().post();
        }
    };
    // The next set gives M2 no amount and M3 and M5 the same 0,01. Ascending is then empty,
    // −1500,25, −0,01, then M3 before M5. Descending keeps M3 before M5 and puts the empty amount
    // last.
    show();
    set({{"M1", -1500.25}, {"M2", QVariant()}, {"M3", 0.01}, {"M4", -0.01}, {"M5", 0.01}});
    view->clickCaption(column("TUTAR"));
    EXPECT_EQ(texts("KODU"), names({"M2", "M1", "M4", "M3", "M5"}));
    view->clickCaption(column("TUTAR"));
    EXPECT_EQ(texts("KODU"), names({"M3", "M5", "M4", "M1", "M2"}));
    // A row being edited sorts by what is typed in it, not by what was read.
    ASSERT_TRUE(list().locate(QStringLiteral("KODU"), QStringLiteral("M5")));
    // This click follows a descending sort, so it sorts ascending. With M5 at −2000 the order is
    // empty M2, then M5, M1, M4, M3.
    list().setValue(QStringLiteral("TUTAR"), -2000);
    view->clickCaption(column("TUTAR"));
    EXPECT_EQ(texts("KODU"), names({"M2", "M5", "M1", "M4", "M3"}));
    list().cancelIfEditing();
    // Amounts whose kuruş differ in their lowest and third bytes only (1, 2, 65536-65538).
    set({{"M1", 655.37}, {"M2", 0.01}, {"M3", 655.38}, {"M4", 0.02}, {"M5", 655.36}});
    // The last click left the sort ascending, so this one sorts descending: 655,38, 655,37,
    // 655,36, 0,02, 0,01.
    view->clickCaption(column("TUTAR"));
    EXPECT_EQ(texts("KODU"), names({"M3", "M1", "M5", "M4", "M2"}));
    view->clickCaption(column("TUTAR"));
    EXPECT_EQ(texts("KODU"), names({"M2", "M4", "M5", "M1", "M3"}));
    // The suite's other tests share these rows.
    set({{"M1", 100.5}, {"M2", 2000}, {"M3", 50.25}, {"M4", 1000}, {"M5", 0}});
}

// Floating-point numbers of both signs: keys too far apart to pack beside their rows.
TEST_F(GridTest, FloatingNumbersSortAcrossSignsAndMagnitudes) {
    // Opens a second data set whose OLCU is (TUTAR − 100) × 10^12 as a double. M1 gets 0.5e12, M2
    // 1900e12, M3 −49.75e12, M4 900e12 and M5 −100e12, so ascending order is M5, M3, M1, M4, M2.
    db::DataSet floats(dm.Tr_Edit);
    floats.setSelectSql({QStringLiteral(
        "SELECT KODU, CAST(TUTAR - 100 AS DOUBLE PRECISION) * 1e12 AS OLCU FROM BELVOR ORDER BY KODU")});
    floats.open();
    // A grid with one band and two columns, each named, bound and captioned after its field. The
    // positions come from the running column count, so the columns appear in the order they are
    // added.
    widgets::GridView grid(QStringLiteral("floats"));
    grid.addBand({QStringLiteral("Veri"), true, false});
    for (const char* field : {"KODU", "OLCU"}) {
        widgets::GridColumn c;
        c.name = c.field = c.caption = QLatin1String(field);
        c.position = grid.columnCount();
        grid.addColumn(c);
    }
    grid.setDataSet(floats);
    // Reads the KODU column as shown, after sorting.
    const auto codes = [&] {
        QStringList out;
        for (int row = 0; row < grid.rowCount(); ++row)
            out << grid.cellText(row, grid.columnIndex(QStringLiteral("KODU")));
        return out;
    };
    grid.clickCaption(grid.columnIndex(QStringLiteral("OLCU")));
    EXPECT_EQ(codes(), names({"M5", "M3", "M1", "M4", "M2"}));
    grid.clickCaption(grid.columnIndex(QStringLiteral("OLCU")));
    EXPECT_EQ(codes(), names({"M2", "M4", "M1", "M3", "M5"}));
}

// Several sort columns: the first decides, the next only among its equals;
// towns in the Turkish alphabet without regard to case (I is ı, İ is i).
TEST_F(GridTest, SeveralSortColumnsEachAmongTheEqualsOfThoseBefore) {
    using widgets::SortOrder;
    struct Case {
        std::vector<std::pair<const char*, SortOrder>> keys;
        QStringList kodu;
    };
    // The single-column SEHIR cases are exact reverses, so no two towns tie. With GRUP ascending
    // and TUTAR descending, the group holding M1, M3 and M5 orders by amount (100,50, 50,25, 0)
    // before M2 (2.000) and M4 (1.000).
    const Case cases[] = {
        {{{"SEHIR", SortOrder::Ascending}}, names({"M5", "M2", "M4", "M1", "M3"})},
        {{{"SEHIR", SortOrder::Descending}}, names({"M3", "M1", "M4", "M2", "M5"})},
        {{{"GRUP", SortOrder::Ascending}, {"TUTAR", SortOrder::Descending}},
         names({"M1", "M3", "M5", "M2", "M4"})},
        {{{"GRUP", SortOrder::Descending}, {"SEHIR", SortOrder::Ascending}},
         names({"M2", "M4", "M5", "M1", "M3"})},
    };
    for (const Case& c : cases) {
        // Converts column names to model columns for setSorting, keeping the key order: the first
        // key ranks first.
        std::vector<std::pair<int, SortOrder>> keys;
        for (const auto& [name, order] : c.keys)
            keys.emplace_back(column(name), order);
        view->setSorting(keys);
        EXPECT_EQ(texts("KODU"), c.kodu) << c.keys.front().first << " " << c.keys.size();
    }
}

TEST_F(GridTest, CurrentRowFollowsTheDataSetThroughSortingAndFiltering) {
    // Row 3 in database order, before any sort.
    ASSERT_TRUE(list().moveTo(3)); // İnci Ltd
    EXPECT_EQ(view->currentRow(), 3);
    // A sort shows the top: its first row becomes current.
    view->clickCaption(column("ADI_UNVANI"));
    EXPECT_EQ(view->currentRow(), 0);
    EXPECT_EQ(list().text(QStringLiteral("ADI_UNVANI")), QStringLiteral("Cem Ticaret"));

    view->setCurrentRow(0); // Cem Ticaret
    EXPECT_EQ(list().text(QStringLiteral("KODU")), QStringLiteral("M2"));
    // The filter hides the current row: the first row shown becomes current.
    view->setFilter(column("ADI_UNVANI"), QStringLiteral("%ltd"));
    EXPECT_EQ(view->currentRow(), 0);
    EXPECT_EQ(list().text(QStringLiteral("KODU")), QStringLiteral("M1"));
}

// The filter is kept through a full refresh. Removing M1 drops it from both footers, leaving M4's
// 1.000,00 and a count of 1.
TEST_F(GridTest, FilterSurvivesRefreshAndDeletedRowsLeaveTheTotals) {
    view->setFilter(column("ADI_UNVANI"), QStringLiteral("%ltd"));
    list().fullRefresh();
    EXPECT_EQ(texts("KODU"), names({"M1", "M4"}));
    ASSERT_TRUE(list().locate(QStringLiteral("KODU"), QStringLiteral("M1")));
    list().remove();
    EXPECT_EQ(texts("KODU"), names({"M4"}));
    EXPECT_EQ(view->footerText(column("TUTAR")), QStringLiteral("1.000,00"));
    EXPECT_EQ(view->footerText(column("KODU")), QStringLiteral(" 1"));
}

TEST_F(GridTest, ARefreshThatFailsHalfWayLeavesAnEmptyGridNotFreedRows) {
    // A quotient that fails once a row's amount becomes zero.
    list().setSelectSql({QStringLiteral("SELECT BELVOR.*, 100 / TUTAR AS ORAN FROM BELVOR"
                                        " WHERE KODU <> 'M5' ORDER BY ID")});
    // Leaves M5 out, so M3 is the only row whose amount this test zeroes.
    list().open();
    show();
    ASSERT_EQ(view->rowCount(), 4);
    ASSERT_TRUE(list().locate(QStringLiteral("KODU"), QStringLiteral("M3")));
    list().setValue(QStringLiteral("TUTAR"), 0);
    list().post();
    ASSERT_TRUE(list().locate(QStringLiteral("KODU"), QStringLiteral("M4")));

    // Refetching now divides by M3's zero amount. The refresh throws db::Error and leaves the data
    // set closed.
    EXPECT_THROW(list().fullRefresh(), db::Error);
    EXPECT_FALSE(list().isOpen());
    // Painting after the failure must not reach rows that are gone. The grid shows no rows and a
    // zero count.
    view->repaint();
    EXPECT_EQ(view->rowCount(), 0);
    EXPECT_EQ(view->footerText(column("KODU")), QStringLiteral(" 0"));

    // The amount was saved, and the suite's other tests share these rows.
    list().setSelectSql({QStringLiteral("SELECT BELVOR.* FROM BELVOR ORDER BY ID")});
    // Reopens with the plain query, so the saved zero can be put back to 50,25.
    list().open();
    ASSERT_TRUE(list().locate(QStringLiteral("KODU"), QStringLiteral("M3")));
    list().setValue(QStringLiteral("TUTAR"), 50.25);
    list().post();
}

// The command columns (model columns 7 and 8) are hidden in the scrolling table and shown in the
// pinned one, which hides data columns such as 1.
TEST_F(GridTest, CommandButtonsStayRightAndActOnTheirRow) {
    show();
    widgets::GridTable& pinned = view->pinnedTable();
    const int sil = 8, duzenle = 7; // model columns of GRD_SIL and GRD_DEGISTIR
    EXPECT_TRUE(view->mainTable().isColumnHidden(sil));
    EXPECT_FALSE(pinned.isColumnHidden(sil));
    EXPECT_TRUE(pinned.isColumnHidden(1));
    // Narrow enough to scroll: the buttons keep the right edge.
    view->resize(500, 300);
    QApplication::processEvents();
    // The pinned table starts past the scrolling table's right edge and ends within 30 pixels of
    // the view's right edge.
    EXPECT_GT(pinned.x(), view->mainTable().x() + view->mainTable().width() - 1);
    EXPECT_GE(pinned.x() + pinned.width(), view->width() - 30);

    QSignalSpy clicked(view.get(), &widgets::GridView::buttonClicked);
    QSignalSpy opened(view.get(), &widgets::GridView::rowDoubleClicked);
    // A click on row 2's delete button emits the column name and makes row 2 (M3) the data set's
    // current row.
    QTest::mouseClick(pinned.viewport(), Qt::LeftButton, {}, cellCentre(pinned, 2, sil));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("GRD_SIL"));
    EXPECT_EQ(list().text(QStringLiteral("KODU")), QStringLiteral("M3"));

    QTest::mouseClick(pinned.viewport(), Qt::LeftButton, {}, cellCentre(pinned, 4, duzenle));
    EXPECT_EQ(clicked.at(1).at(0).toString(), QStringLiteral("GRD_DEGISTIR"));
    EXPECT_EQ(list().text(QStringLiteral("KODU")), QStringLiteral("M5"));

    // A click beside the button, inside its cell, is no press of it.
    const QRect cell = pinned.visualRect(pinned.model()->index(1, sil));
    QTest::mouseClick(pinned.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 1, cell.center().y()));
    EXPECT_EQ(clicked.count(), 2);

    // A double click arrives as a click followed by the double-click press.
    QTest::mouseClick(view->mainTable().viewport(), Qt::LeftButton, {}, cellCentre(view->mainTable(), 1, 1));
    QTest::mouseDClick(view->mainTable().viewport(), Qt::LeftButton, {}, cellCentre(view->mainTable(), 1, 1));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(list().text(QStringLiteral("KODU")), QStringLiteral("M2"));
    QTest::mouseClick(pinned.viewport(), Qt::LeftButton, {}, cellCentre(pinned, 1, sil));
    QTest::mouseDClick(pinned.viewport(), Qt::LeftButton, {}, cellCentre(pinned, 1, sil));
    EXPECT_EQ(opened.count(), 1);

    // Once both command columns are hidden, the pinned table hides as well.
    view->setColumnVisible(column("GRD_SIL"), false);
    view->setColumnVisible(column("GRD_DEGISTIR"), false);
    EXPECT_FALSE(pinned.isVisible());
}

// Buttons are named by their caption text, column descriptions are captions, and the filter row is
// named by its invitation. Each filter editor and each footer label is named after its column's
// caption.
TEST_F(GridTest, ScreenReadersGetCaptionsButtonsAndTotals) {
    show();
    QAccessibleInterface* pinned = QAccessible::queryAccessibleInterface(&view->pinnedTable());
    ASSERT_NE(pinned, nullptr);
    ASSERT_NE(pinned->tableInterface(), nullptr);
    QAccessibleInterface* button = pinned->tableInterface()->cellAt(0, 7);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Düzenle"));
    EXPECT_EQ(pinned->tableInterface()->cellAt(3, 8)->text(QAccessible::Name), QStringLiteral("Sil"));

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view->mainTable());
    EXPECT_EQ(table->tableInterface()->columnDescription(1), QStringLiteral("Adı/Ünvanı"));
    EXPECT_EQ(table->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("Çınar Ltd"));

    widgets::FilterRow& row = view->mainTable().header().filterRow();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&row)->text(QAccessible::Name), row.invitation());
    row.open();
    // Checks the editors of model columns 1, 4 and 6 against their captions.
    for (const auto& [model, caption] : {std::pair(1, "Adı/Ünvanı"), {4, "Şehir"}, {6, "Grup"}}) {
        QLineEdit* editor = row.editor(model);
        ASSERT_NE(editor, nullptr) << caption;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
                  QString::fromUtf8(caption));
    }
    const QList<QLabel*> totals = view->findChildren<QLabel*>();
    QStringList footer;
    for (QLabel* label : totals)
        footer << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name) + u'=' +
                      label->text();
    // Sorted, so the check does not rely on the order in which findChildren returns the labels.
    footer.sort();
    EXPECT_EQ(footer, names({"Müşteri Kodu= 5", "Tutar=3.150,75"}));
}

// Enter moves from KULLANICI (model column 5) to GRUP (6). Leaving a row posts it to the database.
TEST_F(GridTest, EnterMovesThroughTheEditableCellsAndLeavingTheRowWritesIt) {
    show();
    const int user = 5, group = 6;
    ASSERT_TRUE(view->editCell(0, column("KULLANICI")));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->accessibleName(), QStringLiteral("Kullanıcı"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Mehmet Öz"));
    // Return keeps the typed name in the data set, which stays in Edit state, while the stored
    // value is still the old one.
    QTest::keyClick(editor, Qt::Key_Return);

    EXPECT_EQ(view->mainTable().currentIndex(), view->rows().index(0, group));
    EXPECT_EQ(list().state(), db::DataSet::State::Edit);
    EXPECT_EQ(list().text(QStringLiteral("KULLANICI")), QStringLiteral("Mehmet Öz"));
    EXPECT_EQ(stored(ids[0], "KULLANICI").toString(), QStringLiteral("Ayşe Kaya"));

    // From the last editable cell on to the first of the next row: the row is left and written.
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(view->mainTable().currentIndex(), view->rows().index(1, user));
    EXPECT_EQ(list().state(), db::DataSet::State::Browse);
    EXPECT_EQ(stored(ids[0], "KULLANICI").toString(), QStringLiteral("Mehmet Öz"));

    // On the last row the last cell wraps to that row's first.
    view->setCurrentRow(4, column("GRUP"));
    QTest::keyClick(&view->mainTable(), Qt::Key_Return);
    EXPECT_EQ(view->mainTable().currentIndex(), view->rows().index(4, user));

    // Cells that take no focus are passed over; the row still becomes current.
    QTest::mouseClick(view->mainTable().viewport(), Qt::LeftButton, {}, cellCentre(view->mainTable(), 2, 1));
    EXPECT_EQ(view->mainTable().currentIndex(), view->rows().index(2, user));
    EXPECT_EQ(list().currentRow(), 2);
}

TEST_F(GridTest, AFailedWriteIsReportedAndTheRowStays) {
    QSignalSpy failed(view.get(), &widgets::GridView::failed);
    // What an editor hands over: GRUP holds 50 characters.
    ASSERT_TRUE(view->rows().setData(view->rows().index(0, 6), QString(80, u'x'), Qt::EditRole));
    // Leaving the row tries to post it. The post fails, so the failed signal carries the message
    // and both the view and the data set stay on row 0.
    view->setCurrentRow(3);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(),
              QStringLiteral("Metin alana sığmıyor: en çok 50 karakter yazılabilir."));
    EXPECT_EQ(view->currentRow(), 0);
    EXPECT_EQ(list().currentRow(), 0);

    // While the row cannot be left, another row's button must not act on this one.
    show();
    QSignalSpy clicked(view.get(), &widgets::GridView::buttonClicked);
    widgets::GridTable& pinned = view->pinnedTable();
    // The button press first tries to leave row 0. The failure is reported again and the button
    // does not act.
    QTest::mouseClick(pinned.viewport(), Qt::LeftButton, {}, cellCentre(pinned, 3, 8));
    EXPECT_EQ(failed.count(), 2);
    EXPECT_EQ(clicked.count(), 0);
    // Discards the unwritten edit, so the shared rows stay unchanged.
    list().cancel();
}

// A hint appears only when the cell's text is clipped. At 30 pixels "Çınar Ltd" is clipped, but a
// narrowed button column still gives no hint.
TEST_F(GridTest, ClippedCellsShowTheirTextAsHint) {
    EXPECT_EQ(view->cellHint(0, column("ADI_UNVANI")), QString());
    view->setColumnWidth(column("ADI_UNVANI"), 30);
    EXPECT_EQ(view->cellHint(0, column("ADI_UNVANI")), QStringLiteral("Çınar Ltd"));
    view->setColumnWidth(column("GRD_SIL"), 10);
    EXPECT_EQ(view->cellHint(0, column("GRD_SIL")), QString());
}

// A closed list and a query that returns no rows both show no rows. The footers then read a count
// of 0 and an amount of 0,00.
TEST_F(GridTest, AnEmptyListSaysSo) {
    EXPECT_EQ(view->noDataText(), QStringLiteral("<Gösterilecek Bilgi Yok>"));
    list().close();
    EXPECT_EQ(view->rowCount(), 0);
    EXPECT_EQ(view->footerText(column("KODU")), QStringLiteral(" 0"));
    EXPECT_EQ(view->footerText(column("TUTAR")), QStringLiteral("0,00"));
    list().setSelectSql({QStringLiteral("SELECT BELVOR.* FROM BELVOR WHERE 1=0")});
    list().open();
    EXPECT_EQ(view->rowCount(), 0);
}

} // namespace
