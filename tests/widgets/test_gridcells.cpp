/*
 * Tests in-cell editing in a second grid over the fixture's list. The grid holds editable TUTAR,
 * VADE and ADI_UNVANI columns, and each field kind gets its own editor class. Accepted input is
 * written to the list and reported once through valueChanged. Refused input is reported through a
 * scripted message box and leaves the editor open. The last tests cover Delete emptying an amount
 * and a multi-line preview that makes its row taller.
 */
#include "gridfixture.h"

#include "core/decimal.h"
#include "platform/messagebox.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridrows.h"
#include "widgets/grid/gridtable.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

using widgets::GridColumn;

// Editable amount, date and text cells over the list, as the card's promises grid has them.
class GridCellTest : public GridTest {
protected:
    // Each column is 100 pixels wide, editable and placed in order. The window must become active
    // so that key events reach the editors. A failed ASSERT here stops the test before it runs.
    void SetUp() override {
        GridTest::SetUp();
        cells = std::make_unique<widgets::GridView>(QStringLiteral("cells"));
        cells->addBand({QStringLiteral("Veri"), true, false});
        int position = 0;
        for (const char* field : {"TUTAR", "VADE", "ADI_UNVANI"}) {
            GridColumn c;
            c.name = QLatin1String(field);
            c.field = c.name;
            c.caption = c.name;
            c.position = position++;
            c.width = 100;
            c.editable = true;
            cells->addColumn(c);
        }
        cells->setDataSet(list());
        cells->resize(500, 300);
        cells->show();
        cells->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(cells.get()));
    }
    // Destroys the grid before GridTest::TearDown runs.
    void TearDown() override {
        cells.reset();
        GridTest::TearDown();
    }

    // Reads the list's own value by row and field index.
    QVariant stored(int row, const char* field) {
        return list().valueAt(row, list().fieldIndex(QLatin1String(field)));
    }

    // Opens the editor and returns whichever widget got focus. It uses EXPECT because a function
    // that returns a value cannot use ASSERT.
    QWidget* edit(int row, const char* field) {
        EXPECT_TRUE(cells->editCell(row, cells->columnIndex(QLatin1String(field))));
        return QApplication::focusWidget();
    }

    std::unique_ptr<widgets::GridView> cells;
    // Records the message boxes the code asks for, so the tests can read their texts and clear
    // them between cases.
    platform::MessageBoxScript boxes;
};

// Selects the existing text so the typing replaces it. Each character goes as a key event that
// carries the text itself, which does not depend on the keyboard layout.
void type(QWidget* editor, const QString& text) {
    static_cast<QLineEdit*>(editor)->selectAll();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST_F(GridCellTest, CellsAreEditedWithTheEditorTheirKindCallsFor) {
    QSignalSpy changed(cells.get(), &widgets::GridView::valueChanged);
    struct Case {
        const char* field;
        const char* editorClass;
        QString keys;
        QVariant expected;
    };
    // "1.234,5" becomes the decimal 123450 with scale 2, that is 1.234,50. The digits "17082025"
    // become 17 August 2025.
    const Case cases[] = {
        {"TUTAR", "widgets::AmountEdit", QStringLiteral("1.234,5"),
         core::toVariant(core::Decimal(123450, 2))},
        {"VADE", "widgets::DateEdit", QStringLiteral("17082025"), QDate(2025, 8, 17)},
        {"ADI_UNVANI", "widgets::TextEdit", QStringLiteral("Yeni Ünvan"), QStringLiteral("Yeni Ünvan")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        changed.clear();
        QWidget* editor = edit(0, c.field);
        ASSERT_NE(editor, nullptr);
        EXPECT_STREQ(editor->metaObject()->className(), c.editorClass);
        type(editor, c.keys);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(stored(0, c.field), c.expected);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).toString(), QLatin1String(c.field));
    }
    // The amount reads back in the grid's format with two decimals and a trailing space.
    EXPECT_EQ(cells->cellText(0, 0), QStringLiteral("1.234,50 "));

    // Leaving a cell unchanged reports nothing.
    changed.clear();
    // Opening an amount and pressing Return without typing changes nothing. No signal is emitted
    // and no message box is asked.
    QTest::keyClick(edit(0, "TUTAR"), Qt::Key_Return);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(GridCellTest, RefusedInputKeepsTheEditorOpenAndChangesNothing) {
    QSignalSpy changed(cells.get(), &widgets::GridView::valueChanged);
    // A date names its column by its caption.
    const std::pair<const char*, QString> refusals[] = {
        {"TUTAR", QStringLiteral("Geçersiz giriş. Değişikliklerin iptali için Escape tuşunu kullanın")},
        {"VADE", QStringLiteral("\"VADE\" alanına yazılan tarih geçersiz. Değişikliklerin iptali için "
                                "Escape tuşunu kullanın")},
    };
    // "12a" is refused in both columns. One message box is asked, the editor keeps focus and the
    // stored value stays put. Escape then closes the editor, still without a change.
    for (const auto& [field, refusal] : refusals) {
        SCOPED_TRACE(field);
        boxes.clear();
        const QVariant before = stored(1, field);
        QWidget* editor = edit(1, field);
        type(editor, QStringLiteral("12a"));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, refusal);
        EXPECT_TRUE(cells->mainTable().isEditing());
        EXPECT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(stored(1, field), before);

        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(cells->mainTable().isEditing());
        EXPECT_EQ(stored(1, field), before);
    }
    EXPECT_EQ(changed.count(), 0);
}

// Delete followed by Return stores an empty (null) amount, not zero.
TEST_F(GridCellTest, DeleteEmptiesAnAmountCell) {
    QWidget* editor = edit(0, "TUTAR");
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(stored(0, "TUTAR").isNull());
}

TEST_F(GridCellTest, ThePreviewShowsUpToItsLinesUnderTheRow) {
    // The text mixes CRLF and LF line breaks and is written to the list's current row, which the
    // preview of row 0 then shows.
    list().setValue(QStringLiteral("NOTLAR"), QStringLiteral("bir\r\niki\nüç\ndört\n"));
    list().post();
    cells->setPreview(QStringLiteral("NOTLAR"), 3);
    EXPECT_EQ(cells->previewLines(0),
              (QStringList{QStringLiteral("bir"), QStringLiteral("iki"), QStringLiteral("üç")}));
    EXPECT_EQ(cells->previewLines(1), QStringList());
    // Lets the grid apply its new row heights before they are measured.
    QCoreApplication::processEvents();
    // Row 0 must be at least three line spacings taller than row 1. Row 1 has no notes and keeps
    // the grid's row height, give or take a pixel.
    const int lines = 3 * cells->fontMetrics().lineSpacing();
    EXPECT_GE(cells->mainTable().rowHeight(0) - cells->mainTable().rowHeight(1), lines);
    EXPECT_LE(cells->mainTable().rowHeight(1), cells->rowHeight() + 1)
        << "a row without text keeps its height";

    cells->setPreview(QStringLiteral("NOTLAR"), 10);
    EXPECT_EQ(cells->previewLines(0).size(), 4) << "the text's trailing line break adds no line";
}

} // namespace
