#pragma once

namespace widgets {

// What screen readers see of a grid: each table a table of cells under
// column header cells, where a command cell ("Düzenle", "Sil") and a sortable
// header can be pressed and other cells take the focus, which makes their row
// current; the filter row, pressed to open its editors; footer totals named
// by their column with the total as value. Each grid part that needs it calls
// this; the first call installs.
void installGridAccessibleInterfaces();

} // namespace widgets
