/*
 * Tests a PropertyGrid bound to the card data set. The fixture adds four rows (name, a read-only
 * code, an unbound password row and a plain user row) and puts the grid in the test window. The
 * tests check that editors show the current record and follow the data set's moves. They also
 * check that captions take their width, colour, weight, buddy and accessible name from the row
 * description, that typing into an opened row edits the record, and that Tab skips read-only rows.
 */
#include "editorfixture.h"

#include "widgets/dbedits.h"
#include "widgets/propertygrid.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

using widgets::PropertyGrid;

// A grid over the card's row: the name, the code shown only, a password row and the notes.
class PropertyGridTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The grid is built over card() with 106-pixel captions. name passes one flag after the
        // colour, code a second and secret only a third; the tests check these as a bold name
        // caption, a read-only code and a password echo. secret names no field, so nothing ties it
        // to the row.
        grid = new PropertyGrid(QStringLiteral("grid"), card());
        grid->setCaptionWidth(106);
        name =
            grid->addRow({"name", QStringLiteral("Adı Ünvanı"), QStringLiteral("ADI_UNVANI"), Qt::red, true});
        code = grid->addRow({"code", QStringLiteral("Kodu"), QStringLiteral("KODU"), Qt::gray, true, true});
        secret = grid->addRow({"secret", QStringLiteral("Şifre"), {}, Qt::black, false, false, true});
        user = grid->addRow({"user", QStringLiteral("Kullanıcı"), QStringLiteral("KULLANICI")});
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
    }

    PropertyGrid* grid = nullptr;
    widgets::TextEdit* name = nullptr;
    widgets::TextEdit* code = nullptr;
    widgets::TextEdit* secret = nullptr;
    widgets::TextEdit* user = nullptr;
};

TEST_F(PropertyGridTest, RowsShowTheCurrentRowAndFollowTheDataSet) {
    // The grid starts disabled, so each editing test enables it before giving a row focus.
    EXPECT_FALSE(grid->isEnabled()) << "disabled until a command enables it";
    EXPECT_EQ(name->text(), QStringLiteral("Yılmaz Ticaret"));
    EXPECT_EQ(code->text(), QStringLiteral("M1"));
    ASSERT_TRUE(card().locate(QStringLiteral("ID"), second));
    EXPECT_EQ(name->text(), QStringLiteral("Demir Ltd"));
    // After locate, the code editor follows the second record, and its empty text is that record's
    // value.
    EXPECT_EQ(code->text(), QString());
    EXPECT_EQ(card().currentRow(), 1) << "the grid itself moves nowhere";

    // Captions: width, colour and weight per row; values bold.
    EXPECT_EQ(grid->caption("name")->width(), 106);
    EXPECT_TRUE(grid->caption("name")->font().bold());
    EXPECT_FALSE(grid->caption("user")->font().bold());
    EXPECT_TRUE(grid->caption("code")->styleSheet().contains(QColor(Qt::gray).name()));
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(grid->caption("code")->buddy(), code);
    EXPECT_EQ(code->accessibleName(), QStringLiteral("Kodu"));
}

TEST_F(PropertyGridTest, TypingEditsTheRowAndTabSkipsReadOnlyRows) {
    grid->setEnabled(true);
    focus(name);
    // openRow selects the whole value, which is why typing "Öz" leaves exactly "Öz" in the field.
    grid->openRow(QStringLiteral("name"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("Yılmaz Ticaret"))
        << "an opened row is replaced by typing";
    typeText(name, QStringLiteral("Öz"));
    EXPECT_EQ(card().state(), db::DataSet::State::Edit);
    EXPECT_EQ(card().text(QStringLiteral("ADI_UNVANI")), QStringLiteral("Öz"));

    // If read-only rows took focus, Tab from name would land on code; the next check expects
    // secret instead.
    EXPECT_TRUE(code->isReadOnly());
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), secret) << "the read-only row is skipped";
    QTest::keyClick(secret, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), user);
}

TEST_F(PropertyGridTest, APasswordRowIsBoundToNothingAndShowsNoCharacters) {
    grid->setEnabled(true);
    focus(secret);
    typeText(secret, QStringLiteral("Gizli1"));
    EXPECT_EQ(secret->text(), QStringLiteral("Gizli1"));
    EXPECT_NE(secret->displayText(), QStringLiteral("Gizli1"));
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    EXPECT_EQ(card().state(), db::DataSet::State::Browse) << "typing a password writes nothing into the row";
    ASSERT_TRUE(card().locate(QStringLiteral("ID"), second));
    EXPECT_EQ(secret->text(), QStringLiteral("Gizli1")) << "the caller decides what becomes of it";
}

} // namespace
