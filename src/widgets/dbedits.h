#pragma once

#include "db/columns.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace db {
class DataSet;
}

namespace widgets {

class FieldLink;

// The amount format of the cards and grids: 1.234,50 followed by a blank.
inline constexpr auto kAmountFormat = ",0.00 ;-,0.00 ";

// The editors below work alone (setValue, typedValue, edited) or bound to a
// column of a data set through bind(): then they show the current row and
// write what the user types into it.

// Single-line text.
class TextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TextEdit(QWidget* parent = nullptr);
    void bind(db::DataSet& dataSet, const QString& column);

    void setValue(const QVariant& value);
    std::optional<QVariant> typedValue() const { return QVariant(text()); }

signals:
    void edited();

private:
    bool showing_ = false;
};

// Multi-line text. With wantTabs the Tab key writes a tab character instead of
// moving on.
class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget* parent = nullptr);
    void bind(db::DataSet& dataSet, const QString& column);
    void setWantTabs(bool wantTabs);

    void setValue(const QVariant& value);
    std::optional<QVariant> typedValue() const { return QVariant(toPlainText()); }

signals:
    void edited();

private:
    bool showing_ = false;
};

// A line editor whose text must read as a value. Typing starts the edit; the
// value is taken when the editor is left or its input accepted. Text that
// does not read as a value is then refused with the component texts'
// message and changes nothing; Escape brings back the value last shown.
class ValueEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ValueEdit(QWidget* parent = nullptr);
    void bind(db::DataSet& dataSet, const QString& column);

    void setValue(const QVariant& value);
    // Null for empty text, nullopt for text that is not a value.
    std::optional<QVariant> typedValue() const { return parse(text()); }
    // Takes typed text that reads as a value and says true; otherwise says
    // why the input is refused, keeps the focus and says false.
    bool acceptInput();
    // The Delete key empties the editor instead of deleting a character.
    void setClearedByDelete(bool cleared) { clearedByDelete_ = cleared; }

signals:
    void edited();
    // Typed text was taken as the value.
    void committed();

protected:
    virtual QString format(const QVariant& value) const = 0;
    virtual std::optional<QVariant> parse(const QString& text) const = 0;
    // The bound column, whenever its data set opens.
    virtual void columnKnown(const db::ColumnInfo&) {}
    // What the clerk is told when the typed text is not a value.
    virtual QString refusal() const;

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void display(const QVariant& value);

    FieldLink* link_ = nullptr;
    QVariant shown_;
    bool typed_ = false; // the text was changed since the value was shown
    bool refusing_ = false;
    bool clearedByDelete_ = false;
    bool showing_ = false;
};

// A date, or a date and a time, typed through a mask built from the date and
// time formats; the Delete key empties it.
class DateEdit : public ValueEdit {
    Q_OBJECT
public:
    enum class Mode { Date, DateTime };
    explicit DateEdit(Mode mode = Mode::Date, QWidget* parent = nullptr);
    Mode mode() const { return mode_; }
    // Wide enough for a whole date, or date and time.
    QSize sizeHint() const override;

protected:
    QString format(const QVariant& value) const override;
    std::optional<QVariant> parse(const QString& text) const override;
    // Names the field by its label (and group), so the clerk knows which date to correct.
    QString refusal() const override;

private:
    Mode mode_;
};

// An amount shown and edited in kAmountFormat. Typed text is read exactly for
// its column: no exponent, no more decimals than it keeps, nothing it cannot
// hold. Until bound or told, the column is an amount with two decimals.
class AmountEdit : public ValueEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);
    void setColumn(const db::ColumnInfo& column) { column_ = column; }

protected:
    QString format(const QVariant& value) const override;
    std::optional<QVariant> parse(const QString& text) const override;
    void columnKnown(const db::ColumnInfo& column) override { setColumn(column); }

private:
    db::ColumnInfo column_;
};

// A fixed drop-down list whose items each show one text and store another value.
class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    using Item = std::pair<QString, QVariant>;

    explicit LookupComboBox(QWidget* parent = nullptr);
    void bind(db::DataSet& dataSet, const QString& column);
    void setItems(const QList<Item>& items);

    // A value no item stores shows as no selection.
    void setValue(const QVariant& value);
    std::optional<QVariant> typedValue() const;

signals:
    void edited();
};

// Shows a value and takes no input.
class ValueLabel : public QLabel {
    Q_OBJECT
public:
    explicit ValueLabel(QWidget* parent = nullptr);
    void bind(db::DataSet& dataSet, const QString& column);
    void setValue(const QVariant& value);
};

// Asks every value editor inside `window` to accept what was typed into it;
// false at the first that refuses (it then has the focus).
bool acceptPendingInput(QWidget* window);

} // namespace widgets
