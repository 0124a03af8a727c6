/*
 * Turns a typed cell into display text: numbers go through the shortest round-trip digits from
 * std::to_chars, rearranged around a decimal comma, and dates go through the serial conversion of
 * workbookformat.h.
 */
#include "io/celltext.h"

#include "io/workbookformat.h"

#include <QCoreApplication>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace io {

namespace {

QString numberText(double value) {
    if (value == 0)
        return QStringLiteral("0");
    // The shortest digits that read back as the same double, and their exponent.
    std::array<char, 64> buffer{};
    // Scientific to_chars with no precision gives the shortest digits that read back exactly; for
    // example 1234.5 gives "1.2345e+03", so the digits are "12345" and the exponent 3.
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    const std::string scientific(buffer.data(), written.ptr);
    const auto e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    // The sign and the point are dropped, leaving only the digits.
    for (char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    const int exponent = std::atoi(scientific.c_str() + e + 1);

    std::string out = negative ? "-" : "";
    // Exponent form outside -5..14: 1e-7 gives "1E-07" and 1.5e20 gives "1,5E+20".
    if (exponent < -5 || exponent >= 15) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += ',' + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        out += (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    } else if (exponent < 0) {
        // Zeros fill in after the comma: 0.000123 has exponent -4 and digits "123", giving
        // "0,000123".
        out += "0," + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto whole = static_cast<size_t>(exponent) + 1;
        // Digits that fit in the integer part are padded with zeros, so 1200 comes from "12" and
        // exponent 3; more digits split at the comma, so 1234.5 gives "1234,5".
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + ',' + digits.substr(whole);
        }
    }
    return QString::fromStdString(out);
}

QString dateText(double serial) {
    const QDateTime when = fromExcelSerial(serial);
    // The whole part decides whether a date is shown: with whole part 0 and a time, only the time
    // is written.
    const bool hasDay = std::floor(serial) != 0;
    const bool hasTime = when.time() != QTime(0, 0);
    const QString date = when.date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString time = when.time().toString(QStringLiteral("HH:mm:ss"));
    if (!hasTime)
        return date;
    return hasDay ? date + QLatin1Char(' ') + time : time;
}

} // namespace

QString cellText(const Cell& cell) {
    switch (cell.type) {
    case Cell::Type::Empty:
        return {};
    case Cell::Type::Text:
        return cell.text;
    case Cell::Type::Number:
        return numberText(cell.number);
    case Cell::Type::Date:
    case Cell::Type::DateTime:
        return dateText(cell.number);
    case Cell::Type::Boolean:
        return cell.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Cell::Type::Error:
        break;
    }
    // Error cells, and any type value the switch does not return for, end here.
    throw WorkbookError(
        QCoreApplication::translate("io", "Hücre bir hata değeri taşıyor: %1").arg(cell.text).toStdString());
}

} // namespace io
