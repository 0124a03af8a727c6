#pragma once

#include <QString>
#include <vector>

namespace widgets {

class GridView;

// The arrangement a user gives grid views (columns' order, widths,
// visibility, sorting; bands' visibility; the footer), kept in an
// initialisation file with one section per view, band and column. Filters are
// never kept.

// Applies what the file holds to the bands and columns the views have. A
// missing file, section or key, and values that do not fit (unknown names,
// bad numbers, a file of another version) leave the designed values; a file
// that is there but cannot be read throws core::IniReadError.
void restoreGridLayout(const QString& path, const std::vector<GridView*>& views);

// Replaces each view's sections in the file with its present layout and saves
// the file after each view; other sections stay. Throws core::IniWriteError,
// or core::IniReadError when the file is there but cannot be read.
void storeGridLayout(const QString& path, const std::vector<GridView*>& views);

} // namespace widgets
