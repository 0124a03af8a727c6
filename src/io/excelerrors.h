#pragma once

#include <QString>

namespace io {

// Excel's error values and their codes in .xls records; an unknown text is
// #VALUE!, an unknown code "#VALUE!" too.
unsigned char excelErrorCode(QStringView text);
QString excelErrorText(unsigned char code);

} // namespace io
