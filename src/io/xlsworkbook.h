#pragma once

#include "io/biff.h"
#include "io/workbookformat.h"

namespace io {

// Excel 97-2003 (BIFF8 in an OLE2 compound document). A sheet holds 65,536
// rows; longer tables go on over further sheets, each with the header row.
bool writeXls(const Table& table, QIODevice& device, const Progress& progress);

// Data rows on one sheet, under its header row.
inline constexpr int kXlsRowsPerSheet = biff::kRows - 1;

} // namespace io
