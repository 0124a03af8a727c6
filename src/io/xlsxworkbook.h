#pragma once

#include "io/workbookformat.h"

namespace io {

// An Excel workbook (.xlsx) of one sheet.
bool writeXlsx(const Table& table, QIODevice& device, const Progress& progress);

} // namespace io
