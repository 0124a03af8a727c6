#pragma once

#include "io/table.h"

#include <QString>

namespace io {

// Whether a workbook's number format shows a date or time: Excel's built-in
// date formats by id, or codes that hold a day, month, year, hour or second
// outside quoted text, escapes and bracketed colours.
bool isDateFormat(int id, const QString& code);

// A stored number as its cell: a Date or DateTime cell (by whether it has a
// time of day) when its format shows dates, else a Number.
Cell storedNumber(double value, bool dateFormat);

} // namespace io
