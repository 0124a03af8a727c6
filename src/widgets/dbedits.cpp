/*
 * Connects editor widgets to a data set column. bind() attaches a FieldLink, owned by the widget,
 * whose callback shows the row's value through setValue; a user change raises edited, and the link
 * receives it. A showing_ flag set around each programmatic text change keeps that change from
 * counting as an edit. ValueEdit holds typed text as pending until acceptInput parses it, which
 * happens on focus loss or through acceptPendingInput; its subclasses supply format and parse for
 * dates and amounts.
 */
#include "widgets/dbedits.h"

#include "core/formats.h"
#include "db/dataset.h"
#include "platform/componenttexts.h"
#include "platform/errors.h"
#include "widgets/accessible.h"
#include "widgets/cp1254validator.h"
#include "widgets/displaytext.h"
#include "widgets/fieldlink.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace widgets {

namespace {

// The connection's context is the link, so the connection ends when the link is destroyed.
template <class Editor> void bindEditor(Editor* editor, db::DataSet& dataSet, const QString& column) {
    auto* link = new FieldLink(dataSet, column, editor, [editor](const QVariant& v) { editor->setValue(v); });
    QObject::connect(editor, &Editor::edited, link,
                     [editor, link] { link->userChanged(editor->typedValue()); });
}

// Tells `use` the column now and whenever the data set opens again.
template <class Use>
void whenColumnKnown(QObject* editor, db::DataSet& dataSet, const QString& column, Use use) {
    // If the data set is closed or the column is unknown, nothing happens now, and the next reset
    // tries again.
    const auto known = [&dataSet, column, use] {
        const int index = dataSet.isOpen() ? dataSet.fieldIndex(column) : -1;
        if (index >= 0)
            use(dataSet.columns()[static_cast<size_t>(index)]);
    };
    QObject::connect(&dataSet, &db::DataSet::reset, editor, known);
    known();
}

// Every letter of a date or time format becomes a required digit of the mask.
QString maskOf(const QString& format) {
    // "dd.MM.yyyy" becomes "99.99.9999": letters turn into required digits and separators stay.
    QString mask;
    for (const QChar c : format)
        mask += c.isLetter() ? u'9' : c;
    return mask;
}

// Drops trailing non-digits, so a date typed as "12.05." is parsed as "12.05", and one with no
// digits at all becomes empty.
QString withoutTrailingSeparators(QString text) {
    while (!text.isEmpty() && !text.back().isDigit())
        text.chop(1);
    return text;
}

} // namespace

TextEdit::TextEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new Cp1254Validator(this));
    // Any change but our own showing of the row is the user's: typed, pasted,
    // or written by a screen reader or on-screen keyboard.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!showing_)
            emit edited();
    });
}

void TextEdit::bind(db::DataSet& dataSet, const QString& column) {
    // The column's length limits what can be typed, so the database never refuses text as too long.
    whenColumnKnown(this, dataSet, column, [this](const db::ColumnInfo& info) {
        // setMaxLength cuts any text longer than the limit, which emits textChanged; showing_
        // keeps that cut from counting as the user's edit.
        if ((info.kind == db::Kind::Text || info.kind == db::Kind::FixedText) && info.length > 0) {
            showing_ = true;
            setMaxLength(static_cast<int>(info.length));
            showing_ = false;
        }
    });
    bindEditor(this, dataSet, column);
}

void TextEdit::setValue(const QVariant& value) {
    const QString shown = widgets::displayText(value);
    // Equal text is left alone, so re-showing the same row neither signals a change nor moves the
    // cursor.
    if (text() == shown)
        return;
    showing_ = true;
    setText(shown);
    showing_ = false;
}

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab moves the focus by default; setWantTabs(true) lets Tab be typed instead.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            emit edited();
    });
}

void MemoEdit::bind(db::DataSet& dataSet, const QString& column) {
    bindEditor(this, dataSet, column);
}

void MemoEdit::setWantTabs(bool wantTabs) {
    setTabChangesFocus(!wantTabs);
}

void MemoEdit::setValue(const QVariant& value) {
    QString shown = widgets::displayText(value);
    // Stored CRLF line ends are turned into LF so that an unchanged value compares equal below.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (toPlainText() == shown)
        return;
    showing_ = true;
    setPlainText(shown);
    showing_ = false;
}

ValueEdit::ValueEdit(QWidget* parent) : QLineEdit(parent) {
    // As in TextEdit, text set from outside counts as typed.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (showing_)
            return;
        typed_ = true;
        emit edited();
    });
}

void ValueEdit::bind(db::DataSet& dataSet, const QString& column) {
    whenColumnKnown(this, dataSet, column, [this](const db::ColumnInfo& info) { columnKnown(info); });
    link_ = new FieldLink(dataSet, column, this, [this](const QVariant& v) { setValue(v); });
    // While the user types, the link hears of a change with no value. The parsed value follows
    // only when acceptInput succeeds and emits committed.
    connect(this, &ValueEdit::edited, link_, [this] { link_->userChanged(std::nullopt); });
    connect(this, &ValueEdit::committed, link_, [this] { link_->userChanged(shown_); });
}

void ValueEdit::setValue(const QVariant& value) {
    // Another column's change re-shows the whole row; what is being typed here stays.
    if (typed_ && value == shown_)
        return;
    display(value);
}

void ValueEdit::display(const QVariant& value) {
    shown_ = value;
    typed_ = false;
    const QString shown = format(value);
    if (text() == shown)
        return;
    showing_ = true;
    setText(shown);
    showing_ = false;
}

// Returns true when nothing is pending or the text parses; a parsed value is re-shown in its
// formatted form and committed. Otherwise it shows the error and takes the focus back. refusing_
// keeps the focus loss caused by the error display from running this again.
bool ValueEdit::acceptInput() {
    if (!typed_)
        return true;
    if (const auto typed = typedValue()) {
        display(*typed);
        emit committed();
        return true;
    }
    if (!refusing_) {
        refusing_ = true;
        platform::showError(refusal());
        refusing_ = false;
    }
    setFocus(Qt::OtherFocusReason);
    return false;
}

QString ValueEdit::refusal() const {
    return platform::componentText("Editors.EditValidateErrorText");
}

void ValueEdit::keyPressEvent(QKeyEvent* event) {
    // Escape acts only while typing is pending, and restores the last value shown.
    if (event->key() == Qt::Key_Escape && typed_) {
        display(shown_);
        event->accept();
        return;
    }
    // When enabled, as date edits do, Delete empties the whole field instead of removing one
    // character of the mask.
    if (clearedByDelete_ && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clear();
        typed_ = true;
        emit edited();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ValueEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching windows or opening a popup does not count as leaving the field, so the input stays
    // pending.
    if (!refusing_ && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason)
        acceptInput();
}

DateEdit::DateEdit(Mode mode, QWidget* parent) : ValueEdit(parent), mode_(mode) {
    const core::FormatSettings& f = core::formats();
    QString mask = maskOf(f.shortDateFormat);
    if (mode == Mode::DateTime)
        mask += u' ' + maskOf(f.longTimeFormat);
    {
        // Setting the mask is no input.
        const QSignalBlocker quiet(this);
        // The mask follows the short date format, plus the long time format in DateTime mode. ";_"
        // shows unfilled positions as underscores.
        setInputMask(mask + QStringLiteral(";_"));
    }
    setClearedByDelete(true);
}

QSize DateEdit::sizeHint() const {
    QSize size = ValueEdit::sizeHint();
    const QString widest =
        format(mode_ == Mode::Date ? QVariant(QDate(2000, 12, 28))
                                   : QVariant(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58))));
    size.setWidth(fontMetrics().horizontalAdvance(widest) + 16);
    return size;
}

QString DateEdit::format(const QVariant& value) const {
    if (value.isNull())
        return {};
    if (mode_ == Mode::Date)
        return core::formatDate(value.toDate());
    return core::formatDateTime(value.toDateTime());
}

// An empty field is a valid null value. Text that does not parse gives nullopt, which acceptInput
// refuses.
std::optional<QVariant> DateEdit::parse(const QString& text) const {
    const QString typed = withoutTrailingSeparators(text);
    if (typed.isEmpty())
        return QVariant();
    if (mode_ == Mode::Date) {
        if (const auto date = core::parseDate(typed))
            return QVariant(*date);
        return std::nullopt;
    }
    if (const auto dateTime = core::parseDateTime(typed))
        return QVariant(*dateTime);
    return std::nullopt;
}

// Names the field by its accessible name and description; a field without a name gets the generic
// message.
QString DateEdit::refusal() const {
    QString field = accessibleName();
    if (field.isEmpty())
        return ValueEdit::refusal();
    if (!accessibleDescription().isEmpty())
        field += QStringLiteral(" (%1)").arg(accessibleDescription());
    return QStringLiteral("\"%1\" alanına yazılan tarih geçersiz. Değişikliklerin iptali için Escape tuşunu "
                          "kullanın")
        .arg(field);
}

AmountEdit::AmountEdit(QWidget* parent) : ValueEdit(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column_ = db::numericColumn(-2);
}

QString AmountEdit::format(const QVariant& value) const {
    if (value.isNull())
        return {};
    return core::formatNumber(QString::fromLatin1(kAmountFormat), value);
}

std::optional<QVariant> AmountEdit::parse(const QString& text) const {
    // A blank field stores null instead of failing to parse.
    if (text.trimmed().isEmpty())
        return QVariant();
    return db::parseNumber(column_, text);
}

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent) {
    installAccessibleInterfaces();
    // activated does not come from setCurrentIndex, so setValue's index changes are not echoed
    // back as edits.
    connect(this, &QComboBox::activated, this, &LookupComboBox::edited);
    // The list selects the current item only while it is open; a screen reader
    // reads the choice from the list's selection when it is closed too.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        QItemSelectionModel* selection = view()->selectionModel();
        if (index < 0)
            selection->clear();
        else
            selection->setCurrentIndex(model()->index(index, modelColumn()),
                                       QItemSelectionModel::ClearAndSelect);
    });
}

void LookupComboBox::bind(db::DataSet& dataSet, const QString& column) {
    bindEditor(this, dataSet, column);
}

void LookupComboBox::setItems(const QList<Item>& items) {
    clear();
    for (const auto& [shown, stored] : items)
        addItem(shown, stored);
}

// Picks the first item whose stored data equals the trimmed value as text, so " A1  " finds data
// "A1". A null value or no match leaves no item chosen.
void LookupComboBox::setValue(const QVariant& value) {
    int found = -1;
    if (!value.isNull()) {
        const QString wanted = value.toString().trimmed();
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemData(i).toString() == wanted)
                found = i;
    }
    setCurrentIndex(found);
}

std::optional<QVariant> LookupComboBox::typedValue() const {
    return currentIndex() >= 0 ? currentData() : QVariant();
}

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) {}

void ValueLabel::bind(db::DataSet& dataSet, const QString& column) {
    // Owned by the label, as every editor's link is.
    new FieldLink(dataSet, column, this, [this](const QVariant& v) { setValue(v); });
}

void ValueLabel::setValue(const QVariant& value) {
    setText(widgets::displayText(value));
}

// Stops at the first enabled editor that refuses its text, leaving the focus there; disabled
// editors are skipped.
bool acceptPendingInput(QWidget* window) {
    for (ValueEdit* editor : window->findChildren<ValueEdit*>())
        if (editor->isEnabled() && !editor->acceptInput())
            return false;
    return true;
}

} // namespace widgets
