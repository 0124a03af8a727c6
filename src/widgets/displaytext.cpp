/*
 * Turns a value into display text by its type: dates and timestamps go through the installed
 * formats, and floating and decimal numbers go through one pattern with up to ten optional
 * decimals.
 */
#include "widgets/displaytext.h"

#include "core/formats.h"

#include <QDate>
#include <QDateTime>

namespace widgets {

QString displayText(const QVariant& value) {
    // A null or invalid value shows as empty text.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return core::formatDate(value.toDate());
    case QMetaType::QDateTime:
        return core::formatDateTime(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return core::formatFloat(QStringLiteral("0.##########"), value.toDouble());
    default:
        if (core::decimalIn(value))
            return core::formatNumber(QStringLiteral("0.##########"), value);
        return value.toString();
    }
}

} // namespace widgets
