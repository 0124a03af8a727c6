/*
 * Maps error texts to codes and back through one table scanned in order, the first matching entry
 * winning; the text comparison is exact, case included.
 */
#include "io/excelerrors.h"

#include <utility>

namespace io {

namespace {

const std::pair<const char*, unsigned char> kErrors[] = {
    {"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F}, {"#REF!", 0x17},
    {"#NAME?", 0x1D}, {"#NUM!", 0x24},   {"#N/A", 0x2A}};

} // namespace

unsigned char excelErrorCode(QStringView text) {
    for (const auto& [name, code] : kErrors)
        if (text == QLatin1String(name))
            return code;
    return 0x0F;
}

QString excelErrorText(unsigned char code) {
    for (const auto& [name, value] : kErrors)
        if (value == code)
            return QLatin1String(name);
    return QStringLiteral("#VALUE!");
}

} // namespace io
