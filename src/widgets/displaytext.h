#pragma once

#include <QString>
#include <QVariant>

namespace widgets {

// A value as the program shows it: dates and times in the installed formats,
// numbers with the decimal comma, null as empty text.
QString displayText(const QVariant& value);

} // namespace widgets
