#pragma once

#include "io/table.h"

// The rows of an import workbook under its header row: every column a field
// of the mapping, in the mapping's order.
io::CellTable importRows(int count);
