/*
 * Decides whether a workbook number format shows dates, and turns stored numbers and ISO texts
 * into cells. isDateFormat scans a format code. storedNumber uses that verdict to choose a Number,
 * Date or DateTime cell, and moves 1904-system serials onto the 1900 count. isoDateCell parses a
 * date text into the same day numbers.
 */
#include "io/numberformat.h"

#include <cmath>

namespace io {

bool isDateFormat(int id, const QString& code) {
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    // Quoted text and bracketed parts are passed over whole. A backslash, underscore or asterisk
    // makes the scan skip the character after it, so an escaped letter never counts as a date
    // part.
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
        } else if (bracket) {
            bracket = c != u']';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (QStringLiteral("dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

Cell storedNumber(double value, bool dateFormat, bool date1904) {
    if (!dateFormat)
        return Cell::ofNumber(value);
    if (date1904) {
        // Day 0 of 1904 is day 1462 of 1900's count, which has one day too
        // many before March 1900.
        value += 1462;
        // Only a negative 1904 serial lands below 61 after the shift. It then falls before the
        // phantom 29 February 1900 and loses a day.
        if (value < 61)
            value -= 1;
    }
    // A serial with no fraction, such as 40000.0, gives a Date cell; 40000.5 gives a DateTime.
    return {value == std::floor(value) ? Cell::Type::Date : Cell::Type::DateTime, value, {}};
}

Cell isoDateCell(QStringView text) {
    // The first 19 characters cover "YYYY-MM-DDTHH:MM:SS", so fractional seconds and any zone are
    // dropped. If that fails, the first 10 characters are read as a date alone at midnight.
    QDateTime when = QDateTime::fromString(text.left(19).toString(), Qt::ISODate);
    if (!when.isValid())
        when = QDate::fromString(text.left(10).toString(), Qt::ISODate).startOfDay();
    if (!when.isValid())
        return {};
    // Any moment at exactly 00:00:00 becomes a Date cell, even when the text gave a time.
    return when.time() == QTime(0, 0) ? Cell::ofDate(when.date()) : Cell::ofDateTime(when);
}

} // namespace io
