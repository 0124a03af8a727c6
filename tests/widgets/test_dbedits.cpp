/*
 * Tests the bound card editors against the fixture's two receivables. It checks what they show for
 * the current row, after moving to another row, after closing and after code changes. It checks
 * how typing puts the row into edit and writes each column, and how unreadable input is refused
 * with an error box while the focus stays, with Escape restoring the shown text. Each test builds
 * the Editors set inside the fixture window, focuses an editor and sends real key events, then
 * checks the data set values and the recorded message boxes. Date and amount input is taken when
 * leaving with Tab or when acceptPendingInput runs.
 */
#include "editorfixture.h"

#include "core/cp1254.h"
#include "core/decimal.h"
#include "widgets/dbedits.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using widgets::AmountEdit;
using widgets::DateEdit;
using widgets::LookupComboBox;
using widgets::MemoEdit;
using widgets::TextEdit;
using widgets::ValueLabel;

namespace {

// The refusal text for amounts, and for dates whose editor has no accessible name.
const QString kRefused = QStringLiteral("Geçersiz giriş. Değişikliklerin iptali için Escape tuşunu kullanın");

// The box a refusal is expected to raise: critical, titled with the application name, with only an
// Ok button.
platform::MessageBoxRequest errorBox(const QString& text) {
    return {text, QApplication::applicationName(), QMessageBox::Critical, QMessageBox::Ok};
}

// Every editor of the card, bound to the card data set.
struct Editors {
    // Adds every editor to a new layout on the window, which then owns them, and binds each editor
    // to its column.
    explicit Editors(QWidget& window, db::DataSet& card) {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w :
             std::initializer_list<QWidget*>{name, kodu, vade, evrak, tutar, ssk, durumu, user, notes})
            layout->addWidget(w);
        name->bind(card, QStringLiteral("ADI_UNVANI"));
        kodu->bind(card, QStringLiteral("KODU"));
        vade->bind(card, QStringLiteral("VADE"));
        // Only vade gets an accessible name, and its refusal message quotes it; evrak has none, so
        // its refusal uses kRefused.
        vade->setAccessibleName(QStringLiteral("Vade Tarihi"));
        evrak->bind(card, QStringLiteral("EVRAK_TARIHI"));
        tutar->bind(card, QStringLiteral("TUTAR"));
        // Each item pairs a shown text with the value stored in the column, so SSK_DURUMU holds
        // the strings True and False, and DURUMU holds the numbers 1 and 2.
        ssk->setItems({{QStringLiteral("Evet"), QStringLiteral("True")},
                       {QStringLiteral("Hayır"), QStringLiteral("False")}});
        ssk->bind(card, QStringLiteral("SSK_DURUMU"));
        durumu->setItems({{QStringLiteral("Aktif"), 1}, {QStringLiteral("Kapandı"), 2}});
        durumu->bind(card, QStringLiteral("DURUMU"));
        user->bind(card, QStringLiteral("KULLANICI"));
        // With this set, Tab puts a tab character into the memo instead of moving the focus, as
        // the memo case below checks.
        notes->setWantTabs(true);
        notes->bind(card, QStringLiteral("NOTLAR"));
    }

    TextEdit* name = new TextEdit;
    TextEdit* kodu = new TextEdit;
    DateEdit* vade = new DateEdit;
    DateEdit* evrak = new DateEdit;
    AmountEdit* tutar = new AmountEdit;
    LookupComboBox* ssk = new LookupComboBox;
    LookupComboBox* durumu = new LookupComboBox;
    ValueLabel* user = new ValueLabel;
    MemoEdit* notes = new MemoEdit;
};

TEST_F(EditorTest, EditorsShowTheCurrentRowAndFollowIt) {
    Editors e(window, card());
    EXPECT_EQ(e.name->text(), QStringLiteral("Yılmaz Ticaret"));
    // Dates show as two-digit day and month and a four-digit year, joined by dots. Amounts use dot
    // grouping, a comma before two decimals and a trailing space, so 1234.5 shows as 1.234,50
    // followed by a space.
    EXPECT_EQ(e.vade->text(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(e.tutar->text(), QStringLiteral("1.234,50 "));
    EXPECT_EQ(e.ssk->currentText(), QStringLiteral("Evet"));
    EXPECT_EQ(e.durumu->currentText(), QStringLiteral("Kapandı"));
    EXPECT_EQ(e.user->text(), QStringLiteral("Ayşe Kaya"));
    EXPECT_EQ(e.notes->toPlainText(), QStringLiteral("satır 1\nsatır 2"));
    EXPECT_EQ(e.kodu->maxLength(), 30) << "KODU is VARCHAR(30)";

    ASSERT_TRUE(card().locate(QStringLiteral("ID"), second));
    EXPECT_EQ(e.name->text(), QStringLiteral("Demir Ltd"));
    // The second row never set VADE, so the editor has no typed value.
    EXPECT_EQ(e.vade->typedValue(), QVariant());
    EXPECT_EQ(e.tutar->text(), QStringLiteral("-50,00 "));
    EXPECT_EQ(e.ssk->currentText(), QStringLiteral("Hayır"));
    EXPECT_EQ(e.durumu->currentText(), QStringLiteral("Aktif"));
    EXPECT_EQ(e.user->text(), QString());
    EXPECT_EQ(e.notes->toPlainText(), QString());

    // A change made by code shows at once (and fits the column, as the close below writes it).
    card().setValue(QStringLiteral("SSK_DURUMU"), QStringLiteral("Belki"));
    EXPECT_EQ(e.ssk->currentIndex(), -1) << "a value no item stores selects nothing";
    // 0.5 is shown with two decimals as 0,50 and the trailing space.
    card().setValue(QStringLiteral("TUTAR"), 0.5);
    EXPECT_EQ(e.tutar->text(), QStringLiteral("0,50 "));

    // Closing the data set empties every editor, and the combo selects nothing.
    card().close();
    EXPECT_EQ(e.name->text(), QString());
    EXPECT_EQ(e.tutar->text(), QString());
    EXPECT_EQ(e.durumu->currentIndex(), -1);
    EXPECT_EQ(e.notes->toPlainText(), QString());
}

TEST_F(EditorTest, TypingWritesIntoTheRowAndStartsTheEdit) {
    Editors e(window, card());
    struct Case {
        const char* name;
        QWidget* editor;
        std::function<void(QWidget*)> change;
        const char* column;
        QVariant expected;
    };
    // Selects everything first so the keys replace the current text; this is only used for line
    // edits and the memo.
    const auto typeOver = [](const QString& keys) {
        return [keys](QWidget* w) {
            if (auto* line = qobject_cast<QLineEdit*>(w))
                line->selectAll();
            else
                static_cast<MemoEdit*>(w)->selectAll();
            typeText(w, keys);
        };
    };
    // setCurrentIndex does not emit activated, which QComboBox only emits on a user's choice, so
    // it is emitted here by hand as a user's choice would.
    const auto choose = [](int index) {
        return [index](QWidget* w) {
            auto* combo = static_cast<QComboBox*>(w);
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        };
    };
    // Amounts are read with a comma decimal and dot grouping: 98765,4 is 9876540 hundredths, and
    // -1.000,25 drops the group dot to give -100025 hundredths. Dates are typed as eight digits:
    // day, month, year.
    const Case cases[] = {
        {"text", e.name, typeOver(QStringLiteral("Kaya Gıda")), "ADI_UNVANI", QStringLiteral("Kaya Gıda")},
        {"emptied text is null", e.name,
         [](QWidget* w) {
             static_cast<QLineEdit*>(w)->selectAll();
             QTest::keyClick(w, Qt::Key_Backspace);
         },
         "ADI_UNVANI", QVariant()},
        {"date", e.vade, typeOver(QStringLiteral("17082025")), "VADE", QDate(2025, 8, 17)},
        {"empty date", e.evrak, typeOver(QStringLiteral("01022023")), "EVRAK_TARIHI", QDate(2023, 2, 1)},
        {"amount", e.tutar, typeOver(QStringLiteral("98765,4")), "TUTAR",
         core::toVariant(core::Decimal(9876540, 2))},
        {"grouped amount", e.tutar, typeOver(QStringLiteral("-1.000,25")), "TUTAR",
         core::toVariant(core::Decimal(-100025, 2))},
        {"yes/no", e.ssk, choose(1), "SSK_DURUMU", QStringLiteral("False")},
        {"state", e.durumu, choose(0), "DURUMU", 1},
        {"memo takes a tab", e.notes,
         [](QWidget* w) {
             // Moves the cursor to the end so the tab and the text come after the two existing
             // lines.
             static_cast<MemoEdit*>(w)->moveCursor(QTextCursor::End);
             QTest::keyClick(w, Qt::Key_Tab);
             typeText(w, QStringLiteral("son"));
         },
         "NOTLAR", QStringLiteral("satır 1\nsatır 2\tson")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in browse state, which drops the previous case's edit.
        card().cancelIfEditing();
        focus(c.editor);
        c.change(c.editor);
        // The change alone must start the edit, before any input is accepted.
        EXPECT_EQ(card().state(), db::DataSet::State::Edit);
        EXPECT_TRUE(c.editor->hasFocus()) << "the memo keeps the focus on Tab";
        // Dates and amounts are taken when their input is accepted, the others at once.
        ASSERT_TRUE(widgets::acceptPendingInput(&window));
        EXPECT_EQ(card().value(QLatin1String(c.column)), c.expected);
    }
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(EditorTest, InputThatDoesNotReadIsRefusedAndChangesNothing) {
    Editors e(window, card());
    struct Case {
        const char* name;
        widgets::ValueEdit* editor;
        QString keys;
        const char* column;
        QString refusal;
    };
    // A date names its field by the editor's label, when it has one.
    const QString vadeRefused = QStringLiteral(
        "\"Vade Tarihi\" alanına yazılan tarih geçersiz. Değişikliklerin iptali için Escape tuşunu kullanın");
    // 1.23 has a group dot before only two digits; 0503 gives only a day and a month; 31022024
    // names a day that the month lacks; 3102 is half a date in the editor without a label.
    const Case cases[] = {
        {"letters as amount", e.tutar, QStringLiteral("12a"), "TUTAR", kRefused},
        {"badly grouped amount", e.tutar, QStringLiteral("1.23"), "TUTAR", kRefused},
        {"half a date", e.vade, QStringLiteral("0503"), "VADE", vadeRefused},
        {"no such day", e.vade, QStringLiteral("31022024"), "VADE", vadeRefused},
        {"a date without a label", e.evrak, QStringLiteral("3102"), "EVRAK_TARIHI", kRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card().cancelIfEditing();
        boxes.clear();
        const QVariant before = card().value(QLatin1String(c.column));
        const QString shown = c.editor->text();
        focus(c.editor);
        c.editor->selectAll();
        typeText(c.editor, c.keys);
        // Typing alone writes nothing for these editors; the value is only taken when leaving.
        EXPECT_EQ(card().value(QLatin1String(c.column)), before);

        QTest::keyClick(c.editor, Qt::Key_Tab);
        // Tab tries to leave, which must raise exactly one box with the editor's own refusal.
        EXPECT_EQ(boxes.asked(), std::vector{errorBox(c.refusal)});
        EXPECT_TRUE(c.editor->hasFocus()) << "the focus stays to correct the input";
        EXPECT_EQ(card().value(QLatin1String(c.column)), before);
        // While refused input is pending, acceptPendingInput returns false.
        EXPECT_FALSE(widgets::acceptPendingInput(&window));

        // Escape drops the typing, brings back the text shown before and leaves nothing pending.
        QTest::keyClick(c.editor, Qt::Key_Escape);
        EXPECT_EQ(c.editor->text(), shown);
        EXPECT_EQ(card().value(QLatin1String(c.column)), before);
        EXPECT_TRUE(widgets::acceptPendingInput(&window));
    }
}

TEST_F(EditorTest, AcceptedInputIsShownInItsFormatOnLeaving) {
    Editors e(window, card());
    focus(e.tutar);
    e.tutar->selectAll();
    typeText(e.tutar, QStringLiteral("2500,5"));
    EXPECT_EQ(e.tutar->text(), QStringLiteral("2500,5")) << "the typed text stays while typing";
    // Tab accepts the input: 2500,5 is stored as 250050 hundredths and shown again grouped, with
    // two decimals.
    QTest::keyClick(e.tutar, Qt::Key_Tab);
    EXPECT_EQ(e.tutar->text(), QStringLiteral("2.500,50 "));
    EXPECT_EQ(card().value(QStringLiteral("TUTAR")), core::toVariant(core::Decimal(250050, 2)));
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(EditorTest, AnotherColumnsChangeKeepsWhatIsBeingTyped) {
    Editors e(window, card());
    focus(e.vade);
    e.vade->selectAll();
    typeText(e.vade, QStringLiteral("1708"));
    // A change to another column shows the row again; the date editor keeps its partial input,
    // shown with its separators.
    card().setValue(QStringLiteral("DURUMU"), 1);
    EXPECT_EQ(e.vade->text(), QStringLiteral("17.08.")) << "the row re-shown, the typing stays";
    typeText(e.vade, QStringLiteral("2025"));
    ASSERT_TRUE(widgets::acceptPendingInput(&window));
    EXPECT_EQ(card().value(QStringLiteral("VADE")), QDate(2025, 8, 17));

    // A new value of the column itself replaces the typing.
    e.vade->selectAll();
    typeText(e.vade, QStringLiteral("01"));
    card().setValue(QStringLiteral("VADE"), QDate(2030, 1, 2));
    EXPECT_EQ(e.vade->text(), QStringLiteral("02.01.2030"));
    // Because the column's new value replaced the partial typing, nothing invalid is left pending.
    EXPECT_TRUE(widgets::acceptPendingInput(&window));
}

TEST_F(EditorTest, DeleteEmptiesADate) {
    Editors e(window, card());
    focus(e.vade);
    // Position 3 is inside the month; a single Delete there leaves the editor with no typed value
    // and starts the edit.
    e.vade->setCursorPosition(3);
    QTest::keyClick(e.vade, Qt::Key_Delete);
    EXPECT_EQ(e.vade->typedValue(), QVariant());
    EXPECT_EQ(card().state(), db::DataSet::State::Edit);
    // Leaving with Tab stores the emptied date as null.
    QTest::keyClick(e.vade, Qt::Key_Tab);
    EXPECT_TRUE(card().value(QStringLiteral("VADE")).isNull());
}

TEST_F(EditorTest, DateAndTimeReadWithOrWithoutSeconds) {
    // A standalone editor in DateTime mode, not bound to the card.
    DateEdit edit(DateEdit::Mode::DateTime);
    struct Case {
        QString keys;
        QVariant expected; // invalid: not a value
    };
    // Fourteen digits are read with seconds, twelve without, and eight as midnight; nine digits,
    // or 13 in the month place, give no value.
    const Case cases[] = {
        {QStringLiteral("05032024143015"), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {QStringLiteral("050320241430"), QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
        {QStringLiteral("05032024"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {QStringLiteral("050320241"), QVariant()},
        {QStringLiteral("05132024"), QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        edit.clear();
        // clear() and then type() with the cursor at home, so each case reads only its own keys.
        type(&edit, c.keys);
        const auto typed = edit.typedValue();
        if (c.expected.isValid())
            EXPECT_EQ(typed, std::optional(c.expected));
        else
            EXPECT_FALSE(typed.has_value());
    }
    // setValue shows the seconds, with a space between the date and the time.
    edit.setValue(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 1)));
    EXPECT_EQ(edit.text(), QStringLiteral("31.12.2024 23:59:01"));
}

TEST_F(EditorTest, TextOutsideTheCodePageIsRefusedWithItsReason) {
    Editors e(window, card());
    // The expected text is what() of the encoding error for the refused character, so the test
    // follows that message.
    const QString reason = QString::fromUtf8(core::EncodingError(U'Ж').what());

    focus(e.name);
    e.name->end(false);
    typeText(e.name, QStringLiteral("Ж"));
    // Lets queued events run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(e.name->text(), QStringLiteral("Yılmaz Ticaret"));
    EXPECT_EQ(card().value(QStringLiteral("ADI_UNVANI")), QStringLiteral("Yılmaz Ticaret"));

    focus(e.notes);
    e.notes->moveCursor(QTextCursor::End);
    // Text inserted by code is refused too, and the whole insertion is dropped, including the x.
    e.notes->insertPlainText(QStringLiteral(" Жx"));
    EXPECT_EQ(e.notes->toPlainText(), QStringLiteral("satır 1\nsatır 2"));
    EXPECT_EQ(card().value(QStringLiteral("NOTLAR")), QStringLiteral("satır 1\nsatır 2"));

    // One box for each refused attempt, in order: the line edit first, then the memo.
    EXPECT_EQ(boxes.asked(), (std::vector{errorBox(reason), errorBox(reason)}));
    // No edit started, because neither refused change reached the row.
    EXPECT_EQ(card().state(), db::DataSet::State::Browse);
}

} // namespace
