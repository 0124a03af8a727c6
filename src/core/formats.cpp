/*
 * Converts between text and numbers, dates and times using one process-wide FormatSettings, which
 * starts with the Turkish formats and can be reset by installTurkishFormats. formatFloat turns a
 * number into digit strings (digitsOf for a double, the Decimal's own digits otherwise).
 * formatDigits then picks a pattern section, rounds with rounded and lays out the text with
 * applyFormat. parseFloat and parseDecimal both match numberPattern, which is rebuilt whenever the
 * separators change, and differ only in how they turn the captured parts into a value. Dates are
 * read against one day.month.year pattern and written with the configured QDate and QTime formats.
 */
#include "core/formats.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace core {
namespace {

FormatSettings turkishFormats() {
    return {u'.', u',', QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss")};
}

// A function-local static, so the settings exist before first use whatever the order of
// initialisation; installTurkishFormats overwrites it in place and formats() hands out a reference
// to it.
FormatSettings& current() {
    static FormatSettings settings = turkishFormats();
    return settings;
}

// The installed short date format is day.month.year.
QString datePattern() {
    return QStringLiteral("([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})");
}

// Captures are day, month and year in that order; QDate rejects dates that do not exist, so
// 31.02.2024 matches the pattern but still gives nullopt.
std::optional<QDate> dateFrom(const QRegularExpressionMatch& match) {
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// One section of a FormatFloat pattern.
struct NumberFormat {
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    bool grouping = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Example: "#,##0.00" sets grouping and counts four integer places with the first '0' at index 3,
// so minInteger is 1; maxDecimals and minDecimals are both 2. "0.0#" gives minDecimals 1 and
// maxDecimals 2, since the last '0' after the point sets the minimum.
NumberFormat parseSection(const QString& section) {
    NumberFormat format;
    bool afterPoint = false;
    bool inSuffix = false;
    int integerPlaces = 0;
    int firstIntegerZero = -1;
    const auto addLiteral = [&](const QString& literal) {
        // Once a digit place has been seen, every further literal goes to the suffix, and inSuffix
        // then stays set.
        inSuffix = inSuffix || format.hasDigits;
        (inSuffix ? format.suffix : format.prefix) += literal;
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"' || c == u'\'') {
            // An unclosed quote takes the rest of the section as literal text.
            qsizetype close = section.indexOf(c, i + 1);
            if (close < 0) {
                close = section.size();
            }
            addLiteral(section.mid(i + 1, close - i - 1));
            i = close;
            continue;
        }
        if (c != u'0' && c != u'#' && c != u'.' && c != u',') {
            addLiteral(c);
            continue;
        }
        if (inSuffix) {
            throw std::invalid_argument("formatFloat: text between digit places is not supported");
        }
        format.hasDigits = true;
        if (c == u',') {
            format.grouping = true;
        } else if (c == u'.') {
            afterPoint = true;
        } else if (afterPoint) {
            ++format.maxDecimals;
            if (c == u'0') {
                format.minDecimals = format.maxDecimals;
            }
        } else {
            if (c == u'0' && firstIntegerZero < 0) {
                firstIntegerZero = integerPlaces;
            }
            ++integerPlaces;
        }
    }
    // Zeros count from the leftmost '0' onward, so "#0#" still demands two integer digits.
    format.minInteger = firstIntegerZero < 0 ? 0 : integerPlaces - firstIntegerZero;
    return format;
}

struct Digits {
    std::string integer;
    std::string fraction;
    bool isZero() const { return (integer + fraction).find_first_not_of('0') == std::string::npos; }
};

// The value's decimal form with 15 significant digits, so that 2.675 (stored
// as 2.67499999...) rounds the way it reads: to 2.68.
Digits digitsOf(double magnitude) {
    char buffer[64];
    // Precision 14 in scientific form gives one digit, the point and 14 more: 1234.5 becomes
    // "1.23450000000000e+03", and significant then holds the 15 digits without the point.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string significant = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    const int exponent = std::stoi(std::string(text.substr(e + 1)));

    Digits digits;
    // For 0.0012 the exponent is -3, so two zeros precede the significant digits: integer "0",
    // fraction "00120000000000000".
    if (exponent < 0) {
        digits.integer = "0";
        digits.fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    } else {
        // For exponent 3 the first four digits form the integer part; an exponent above 14 pads
        // the digits with zeros so that the integer part is whole.
        const auto integerLength = static_cast<std::size_t>(exponent) + 1;
        significant.resize(std::max(significant.size(), integerLength), '0');
        digits.integer = significant.substr(0, integerLength);
        digits.fraction = significant.substr(integerLength);
    }
    return digits;
}

// Half away from zero at `decimals` places.
Digits rounded(Digits digits, int decimals) {
    const auto kept = static_cast<std::size_t>(decimals);
    // Only the first dropped digit decides, so 2.675 read as "2" and "675000..." rounds up to
    // 2.68; a shorter fraction is padded with zeros to the kept length.
    const bool roundUp = digits.fraction.size() > kept && digits.fraction[kept] >= '5';
    digits.fraction.resize(kept, '0');
    if (roundUp) {
        std::string all = digits.integer + digits.fraction;
        auto i = all.size();
        // The carry runs through fraction and integer together: "9" and "995" at two places become
        // "999", all nines turn to zeros and a leading 1 is added, giving "10" and "00".
        while (i > 0 && all[i - 1] == '9') {
            all[--i] = '0';
        }
        if (i == 0) {
            all.insert(all.begin(), '1');
        } else {
            ++all[i - 1];
        }
        digits.integer = all.substr(0, all.size() - kept);
        digits.fraction = all.substr(all.size() - kept);
    }
    return digits;
}

QString applyFormat(const NumberFormat& format, const Digits& digits, bool minus) {
    QString result = minus ? QStringLiteral("-") : QString();
    result += format.prefix;
    if (format.hasDigits) {
        std::string integer = digits.integer;
        // Leading zeros are dropped before padding to minInteger, so with "#.##" a value of 0.5
        // shows no integer digit at all.
        integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
        if (integer.size() < static_cast<std::size_t>(format.minInteger)) {
            integer.insert(0, static_cast<std::size_t>(format.minInteger) - integer.size(), '0');
        }
        QString grouped = QString::fromLatin1(integer);
        if (format.grouping) {
            // Separators go in every three digits counted from the right: "1234567" becomes
            // "1.234.567".
            for (qsizetype at = grouped.size() - 3; at > 0; at -= 3) {
                grouped.insert(at, formats().thousandSeparator);
            }
        }
        std::string fraction = digits.fraction;
        // Trailing zeros are trimmed only down to minDecimals, so zero '#' places vanish; when no
        // decimals remain, no decimal separator is written.
        while (fraction.size() > static_cast<std::size_t>(format.minDecimals) && fraction.back() == '0') {
            fraction.pop_back();
        }
        result += grouped;
        if (!fraction.empty()) {
            result += formats().decimalSeparator + QString::fromLatin1(fraction);
        }
    }
    return result + format.suffix;
}

// Sign, integer part (grouped by threes or not at all), decimals, exponent. Built
// again only when the separators change.
const QRegularExpression& numberPattern() {
    // Each thread keeps its own compiled pattern and the separators it was built with, so no lock
    // is needed and a change in formats() is noticed on the next call.
    thread_local QChar thousands;
    thread_local QChar decimal;
    thread_local QRegularExpression pattern;
    if (pattern.pattern().isEmpty() || thousands != formats().thousandSeparator ||
        decimal != formats().decimalSeparator) {
        thousands = formats().thousandSeparator;
        decimal = formats().decimalSeparator;
        // With '.' for thousands and ',' for decimals, "1.234,5" matches as integer "1.234" and
        // fraction "5", while "12.34" fails because a group must have exactly three digits.
        pattern.setPattern(QRegularExpression::anchoredPattern(
            QStringLiteral("([+-]?)([0-9]{1,3}(?:%1[0-9]{3})+|[0-9]*)(?:%2([0-9]*))?(?:[eE]([+-]?[0-9]+))?")
                .arg(QRegularExpression::escape(thousands), QRegularExpression::escape(decimal))));
    }
    return pattern;
}

// Splits at ';' outside quoted literals.
QStringList splitSections(const QString& pattern) {
    QStringList sections(1);
    QChar quote;
    for (const QChar c : pattern) {
        if (quote.isNull() && c == u';') {
            sections.append(QString());
            continue;
        }
        if (c == u'"' || c == u'\'') {
            // A quote opens a literal only outside another one, and only the same character closes
            // it, so a ';' inside quotes stays in its section.
            quote = quote.isNull() ? c : (quote == c ? QChar() : quote);
        }
        sections.last() += c;
    }
    return sections;
}

QString formatDigits(const QString& pattern, bool negative, const Digits& exact) {
    const QStringList sections = splitSections(pattern);
    const NumberFormat positive = parseSection(sections[0]);
    // An empty second or third section counts as absent, as in "0.00;;zero".
    const bool hasNegative = sections.size() > 1 && !sections[1].isEmpty();
    const bool hasZero = sections.size() > 2 && !sections[2].isEmpty();

    const NumberFormat chosen = negative && hasNegative ? parseSection(sections[1]) : positive;
    // Rounding happens before the zero test, so -0.004 with "0.00" takes the zero path and prints
    // without a minus sign.
    const Digits digits = rounded(exact, chosen.maxDecimals);
    if (!digits.isZero()) {
        // Only the positive section, standing in for a negative value, needs a sign of its own.
        return applyFormat(chosen, digits, negative && !hasNegative);
    }
    const NumberFormat zero = hasZero ? parseSection(sections[2]) : positive;
    // The zero section is laid out from a fresh "0" rounded to its own decimals, not from the
    // value's digits.
    return applyFormat(zero, rounded({"0", {}}, zero.maxDecimals), false);
}

} // namespace

const FormatSettings& formats() {
    return current();
}

void installTurkishFormats() {
    current() = turkishFormats();
}

QString formatDate(const QDate& date) {
    return date.isValid() ? date.toString(formats().shortDateFormat) : QString();
}

QString formatDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid()) {
        return {};
    }
    return dateTime.date().toString(formats().shortDateFormat) + QLatin1Char(' ') +
           dateTime.time().toString(formats().longTimeFormat);
}

std::optional<QDate> parseDate(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(datePattern()));
    const auto match = pattern.match(text.trimmed());
    return match.hasMatch() ? dateFrom(match) : std::nullopt;
}

std::optional<QDateTime> parseDateTime(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        datePattern() + QStringLiteral("(?:\\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?")));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const auto date = dateFrom(match);
    // Missing seconds, or a missing time, capture as empty text, which toInt turns into 0, so
    // "01.02.2024" yields midnight.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date || !time.isValid()) {
        return std::nullopt;
    }
    const QDateTime dateTime(*date, time);
    return dateTime.isValid() ? std::optional(dateTime) : std::nullopt;
}

QString formatFloat(const QString& pattern, double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    // The sign is split off the magnitude, so digitsOf only ever sees a non-negative value.
    return formatDigits(pattern, value < 0, digitsOf(std::fabs(value)));
}

QString formatFloat(const QString& pattern, const Decimal& value) {
    return formatDigits(pattern, value.isNegative(), {value.integerDigits(), value.fractionDigits()});
}

QString formatNumber(const QString& pattern, const QVariant& value) {
    // A decimal is formatted from its exact digits; anything else goes through QVariant's double
    // conversion.
    if (const auto decimal = decimalIn(value)) {
        return formatFloat(pattern, *decimal);
    }
    return formatFloat(pattern, value.toDouble());
}

std::optional<double> parseFloat(const QString& text) {
    const auto match = numberPattern().match(text.trimmed());
    // A bare sign or a lone decimal separator has neither integer nor fraction digits and is
    // refused.
    if (!match.hasMatch() || (match.capturedLength(2) == 0 && match.capturedLength(3) == 0)) {
        return std::nullopt;
    }
    QString plain = match.captured(1) + match.captured(2).remove(formats().thousandSeparator) +
                    QLatin1Char('.') + match.captured(3);
    if (match.capturedLength(4) > 0) {
        plain += QLatin1Char('e') + match.captured(4);
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<Decimal> parseDecimal(const QString& text, int decimals) {
    const auto match = numberPattern().match(text.trimmed());
    // Exponents are refused because fromDigits takes only plain digits; the scale check and the
    // 64-bit limit are left to fromDigits.
    if (!match.hasMatch() || (match.capturedLength(2) == 0 && match.capturedLength(3) == 0) ||
        match.capturedLength(4) > 0) {
        return std::nullopt;
    }
    const std::string integer = match.captured(2).remove(formats().thousandSeparator).toStdString();
    const std::string fraction = match.captured(3).toStdString();
    return Decimal::fromDigits(match.captured(1) == QLatin1String("-"), integer, fraction, decimals);
}

} // namespace core
