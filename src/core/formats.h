#pragma once

#include "core/decimal.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace core {

// The number and date formats every conversion between text and values uses.
// Date and time formats are in QDate/QTime notation.
struct FormatSettings {
    QChar thousandSeparator;
    QChar decimalSeparator;
    QString shortDateFormat;
    QString longTimeFormat;
};

const FormatSettings& formats();
// Decimal comma, thousands point, "dd.MM.yyyy" and "HH:mm:ss"; these are also in
// force before the call, as the program mirrors no regional settings of the system.
void installTurkishFormats();

// Empty for a null or invalid value.
QString formatDate(const QDate& date);
QString formatDateTime(const QDateTime& dateTime);

// Day.month.year with a four-digit year, day and month with one or two digits;
// nullopt for empty text, other shapes and dates that do not exist.
std::optional<QDate> parseDate(const QString& text);
// A date as above, optionally followed by blanks and a time H:mm or H:mm:ss.
std::optional<QDateTime> parseDateTime(const QString& text);

// The subset of Delphi's FormatFloat the program uses: up to three sections
// (positive;negative;zero), '0' and '#' digit places, '.' for the decimal
// separator, ',' for thousands grouping, literal text before and after the digits
// (quoted or bare). Rounds half away from zero at the shown decimals.
// Throws std::invalid_argument for literal text between digit places.
QString formatFloat(const QString& pattern, double value);
// The same, digit for digit, for an exact decimal.
QString formatFloat(const QString& pattern, const Decimal& value);
// A decimal exactly, any other number as a double.
QString formatNumber(const QString& pattern, const QVariant& value);

// An optional sign, digits grouped correctly by the thousands separator or not at
// all, an optional decimal part and exponent; surrounding blanks are ignored.
std::optional<double> parseFloat(const QString& text);
// The same shapes without an exponent, read exactly with `decimals` places;
// nullopt for more non-zero decimals than that or a value beyond 18 digits.
std::optional<Decimal> parseDecimal(const QString& text, int decimals);

} // namespace core
