#pragma once

class QAccessibleInterface;

namespace widgets {

class GridTable;
class FilterRow;

// What screen readers see of a grid table: a table of cells under column
// header cells. A command cell ("Düzenle", "Sil") and a sortable header can
// be pressed; other cells take the focus, which makes their row current.
QAccessibleInterface* gridTableInterface(GridTable* table);
// The filter row, pressed to open its editors.
QAccessibleInterface* filterRowInterface(FilterRow* row);

} // namespace widgets
