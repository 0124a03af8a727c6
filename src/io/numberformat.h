#pragma once

#include "io/table.h"

#include <QString>

namespace io {

// Whether a workbook's number format shows a date or time: Excel's built-in
// date formats by id, or codes that hold a day, month, year, hour or second
// outside quoted text, escapes and bracketed colours.
bool isDateFormat(int id, const QString& code);

// A stored number as its cell: a Date or DateTime cell (by whether it has a
// time of day) when its format shows dates, else a Number. Workbooks of the
// 1904 date system count days from 1 January 1904.
Cell storedNumber(double value, bool dateFormat, bool date1904 = false);

// An ISO 8601 date with or without a time of day ("2010-12-25T14:30:00") as
// its Date or DateTime cell; an empty cell when the text is no such date.
Cell isoDateCell(QStringView text);

} // namespace io
