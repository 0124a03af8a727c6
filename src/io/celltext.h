#pragma once

#include "io/table.h"

#include <QString>

namespace io {

// A cell's value as text, as Turkish regional settings write it: numbers with
// their shortest exact decimals, a decimal comma and no grouping (exponent
// form "1E-07", "1E+20" below 1e-5 and from 1e15 on); dates "dd.MM.yyyy",
// followed by "HH:mm:ss" when the cell holds a time of day, the time alone
// on day 0; "True" or "False"; text unchanged. Throws WorkbookError for an
// error value.
QString cellText(const Cell& cell);

} // namespace io
