#pragma once

#include "db/columns.h"

#include <QVariant>

#include <optional>

class QWidget;

namespace widgets {

// The in-place editor of a grid cell, chosen by the kind of its data set
// column: amounts (read for that column) and dates get the editors the cards
// use, with the Delete key emptying them; everything else a line of text.
QWidget* createCellEditor(const db::ColumnInfo& column, QWidget* parent);
void setCellEditorValue(QWidget* editor, const QVariant& value);
// The typed value; nullopt while the text does not read as one.
std::optional<QVariant> cellEditorValue(const QWidget* editor);
// Says why the typed text is refused when it does not read as a value; true when it does.
bool cellEditorAccepts(QWidget* editor);

} // namespace widgets
