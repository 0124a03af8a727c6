/*
 * Builds and drives the in-place editor of a grid cell. createCellEditor picks the widget by
 * column kind, and the other functions find the editor again through qobject_cast. A widget they
 * do not recognise gives no value and is not asked to accept.
 */
#include "widgets/grid/celleditor.h"

#include "widgets/dbedits.h"

namespace widgets {

QWidget* createCellEditor(const db::ColumnInfo& column, QWidget* parent) {
    switch (column.kind) {
    case db::Kind::Scaled:
    case db::Kind::Double: {
        auto* amount = new AmountEdit(parent);
        // The editor is told the column here, so typed text is read against this column's decimals
        // before any data set is bound.
        amount->setColumn(column);
        amount->setClearedByDelete(true);
        return amount;
    }
    case db::Kind::Date:
        return new DateEdit(DateEdit::Mode::Date, parent);
    case db::Kind::Timestamp:
        return new DateEdit(DateEdit::Mode::DateTime, parent);
    default:
        return new TextEdit(parent);
    }
}

void setCellEditorValue(QWidget* editor, const QVariant& value) {
    if (auto* typed = qobject_cast<ValueEdit*>(editor))
        typed->setValue(value);
    else if (auto* text = qobject_cast<TextEdit*>(editor))
        text->setValue(value);
}

std::optional<QVariant> cellEditorValue(const QWidget* editor) {
    if (const auto* typed = qobject_cast<const ValueEdit*>(editor))
        return typed->typedValue();
    if (const auto* text = qobject_cast<const TextEdit*>(editor))
        return text->typedValue();
    return std::nullopt;
}

bool cellEditorAccepts(QWidget* editor) {
    auto* typed = qobject_cast<ValueEdit*>(editor);
    // Editors other than ValueEdit have nothing to refuse and always accept.
    return !typed || typed->acceptInput();
}

} // namespace widgets
