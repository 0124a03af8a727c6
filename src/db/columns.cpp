/*
 * Converts between Qt values and the byte buffers of Firebird messages. describeColumns reads a
 * statement's metadata into ColumnInfo, whose Kind is chosen by kindOf. coerce turns a QVariant
 * into what that kind holds: exact numbers go through core::Decimal at the column's scale, dates
 * are checked, and text is checked against code page 1254. writeParameter coerces first, then
 * writes the null indicator and the bytes at the column's offsets, creating a blob for text blobs.
 * Every refusal throws db::Error with a message for the user.
 */
#include "db/columns.h"

#include "core/cp1254.h"
#include "core/formats.h"
#include "db/error.h"
#include "db/fbcolumns.h"
#include "db/fbtime.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace db {

namespace {

// A non-zero scale marks NUMERIC or DECIMAL, stored as integer units. Of the blobs, only subtype 1
// (text) is accepted; every type not listed throws.
Kind kindOf(unsigned type, int scale, int subType) {
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
        return scale ? Kind::Scaled : Kind::Int;
    case SQL_INT64:
        return scale ? Kind::Scaled : Kind::Int64;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Kind::Double;
    case SQL_TYPE_DATE:
        return Kind::Date;
    case SQL_TYPE_TIME:
        return Kind::Time;
    case SQL_TIMESTAMP:
        return Kind::Timestamp;
    case SQL_BOOLEAN:
        return Kind::Bool;
    case SQL_TEXT:
        return Kind::FixedText;
    case SQL_VARYING:
        return Kind::Text;
    case SQL_BLOB:
        if (subType == 1)
            return Kind::Blob;
        break;
    default:
        break;
    }
    throw Error(QStringLiteral("Desteklenmeyen veri türü (SQL türü %1).").arg(type));
}

[[noreturn]] void conversionError(const QVariant& value, const QString& what) {
    throw Error(QStringLiteral("'%1' geçerli bir %2 değil.").arg(value.toString(), what));
}

double toNumber(const QVariant& value) {
    // Text goes through core::parseFloat and other types through QVariant's own conversion; either
    // one failing throws.
    if (value.typeId() == QMetaType::QString) {
        const auto parsed = core::parseFloat(value.toString());
        if (!parsed)
            conversionError(value, QStringLiteral("sayı"));
        return *parsed;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        conversionError(value, QStringLiteral("sayı"));
    return d;
}

// Unsigned long types are left out; toDecimal checks them against the qint64 range on their own.
bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

// The value with the column's decimals, exactly; a double is rounded to them
// (but must be whole for an integer column), text read as typed.
std::optional<core::Decimal> toDecimal(const ColumnInfo& column, const QVariant& value) {
    // Firebird's scale is negative for decimals: scale -2 gives 2 decimals, so an integer 5
    // becomes 5.00, 500 units.
    const int decimals = -column.scale;
    if (const auto held = core::decimalIn(value))
        return held->rescaled(decimals);
    if (isInteger(value))
        return core::Decimal(value.toLongLong(), 0).rescaled(decimals);
    switch (value.typeId()) {
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Values above qint64's maximum cannot be held as units and are refused.
        if (value.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return core::Decimal(value.toLongLong(), 0).rescaled(decimals);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // An integer column refuses a fraction such as 2.5 instead of rounding it.
        if (decimals == 0 && d != std::floor(d))
            return std::nullopt;
        return core::Decimal::fromDouble(d, decimals);
    }
    default:
        return core::parseDecimal(value.toString(), decimals);
    }
}

// What the column's storage holds: 16, 32 or 64 bits of units.
std::optional<QVariant> columnValue(const ColumnInfo& column, const core::Decimal& value) {
    const qint64 units = value.units();
    // The range is checked in units: SMALLINT at scale -2 holds at most 32767 units, so 327.67
    // fits and 327.68 (32768 units) is refused.
    if ((column.sqlType == SQL_SHORT &&
         (units < std::numeric_limits<short>::min() || units > std::numeric_limits<short>::max())) ||
        (column.sqlType == SQL_LONG &&
         (units < std::numeric_limits<int>::min() || units > std::numeric_limits<int>::max())))
        return std::nullopt;
    // Integer kinds give a plain int or qlonglong; Scaled keeps the decimal's own variant.
    switch (column.kind) {
    case Kind::Int:
        return QVariant(static_cast<int>(units));
    case Kind::Int64:
        return QVariant(static_cast<qlonglong>(units));
    default:
        return core::toVariant(value);
    }
}

QVariant exactNumber(const ColumnInfo& column, const QVariant& value) {
    const auto decimal = toDecimal(column, value);
    const auto stored = decimal ? columnValue(column, *decimal) : std::nullopt;
    // Either step failing, parsing or range, gives the same message.
    if (!stored)
        throw Error(QStringLiteral("'%1' bu alana yazılabilecek bir sayı değil.").arg(value.toString()));
    return *stored;
}

QDateTime toDateTime(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QString: {
        const auto parsed = core::parseDateTime(value.toString());
        if (!parsed)
            conversionError(value, QStringLiteral("tarih"));
        return *parsed;
    }
    default:
        conversionError(value, QStringLiteral("tarih"));
    }
}

QString toText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return core::formatDate(value.toDate());
    case QMetaType::QDateTime:
        return core::formatDateTime(value.toDateTime());
    case QMetaType::Bool:
        // Booleans written into text become the words True and False.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

template <class T> QVariant validOrNull(const T& value) {
    // An invalid date or time becomes null instead of an invalid value.
    return value.isValid() ? QVariant(value) : QVariant();
}

// memcpy writes through a pointer that may not be aligned for T.
template <class T> void put(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

} // namespace

// A column description with no statement behind it: INT64 at the given scale, so that values can
// be coerced or parsed as that NUMERIC would hold them.
ColumnInfo numericColumn(int scale) {
    ColumnInfo column;
    column.sqlType = SQL_INT64;
    column.scale = scale;
    column.kind = kindOf(column.sqlType, scale, 0);
    return column;
}

std::vector<ColumnInfo> describeColumns(Firebird::IMessageMetadata* meta) {
    return call([&](auto* st) {
        const unsigned count = meta->getCount(st);
        std::vector<ColumnInfo> cols(count);
        for (unsigned i = 0; i < count; ++i) {
            ColumnInfo& c = cols[i];
            // The alias is preferred; the field's own name is used when the alias is empty.
            c.name = core::decodeCp1254(meta->getAlias(st, i));
            if (c.name.isEmpty())
                c.name = core::decodeCp1254(meta->getField(st, i));
            c.sqlType = meta->getType(st, i);
            c.scale = meta->getScale(st, i);
            c.length = meta->getLength(st, i);
            c.offset = meta->getOffset(st, i);
            c.nullOffset = meta->getNullOffset(st, i);
            c.subType = meta->getSubType(st, i);
            c.kind = kindOf(c.sqlType, c.scale, c.subType);
        }
        return cols;
    });
}

QVariant coerce(const ColumnInfo& column, const QVariant& value) {
    // Null and invalid values stay null for every kind.
    if (value.isNull() || !value.isValid())
        return {};
    switch (column.kind) {
    case Kind::Int:
    case Kind::Int64:
    case Kind::Scaled:
        return exactNumber(column, value);
    case Kind::Double:
        return toNumber(value);
    // A date that does not exist is no value at all, never a day number far off.
    case Kind::Date:
        return validOrNull(toDateTime(value).date());
    case Kind::Time:
        return validOrNull(value.typeId() == QMetaType::QTime ? value.toTime() : toDateTime(value).time());
    case Kind::Timestamp:
        return validOrNull(toDateTime(value));
    case Kind::Bool:
        return value.toBool();
    case Kind::Text:
    case Kind::FixedText:
    case Kind::Blob: {
        const QString text = toText(value);
        // Empty text is stored as NULL.
        if (text.isEmpty())
            return {};
        // The encoded bytes are dropped; only encodeCp1254's refusal of characters outside the
        // code page matters here.
        core::encodeCp1254(text); // refuses what the code page cannot hold before it reaches the row
        return text;
    }
    }
    return {};
}

std::optional<QVariant> parseNumber(const ColumnInfo& column, const QString& text) {
    if (column.kind == Kind::Double) {
        const auto number = core::parseFloat(text);
        return number ? std::optional<QVariant>(*number) : std::nullopt;
    }
    const auto decimal = core::parseDecimal(text, -column.scale);
    return decimal ? columnValue(column, *decimal) : std::nullopt;
}

// For scale -2, 12.34 gives 1234; integer kinds carry no decimal and are read with toLongLong.
qint64 storedUnits(const ColumnInfo& column, const QVariant& value) {
    const QVariant exact = coerce(column, value);
    if (const auto decimal = core::decimalIn(exact))
        return decimal->units();
    return exact.toLongLong();
}

void writeParameter(const ColumnInfo& column, unsigned char* message, const QVariant& raw,
                    const BlobContext& blobs) {
    const QVariant value = coerce(column, raw);
    // The indicator is -1 for null and 0 for a value; it is written before the early return so
    // that a null parameter is marked.
    auto* null = reinterpret_cast<short*>(message + column.nullOffset);
    *null = value.isNull() ? -1 : 0;
    if (value.isNull())
        return;
    unsigned char* p = message + column.offset;
    switch (column.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // coerce has already range-checked SMALLINT and INTEGER units, so the narrowing casts
        // below keep the value.
        const qint64 v = storedUnits(column, value);
        if (column.sqlType == SQL_SHORT)
            put(p, static_cast<short>(v));
        else if (column.sqlType == SQL_LONG)
            put(p, static_cast<int>(v));
        else
            put(p, static_cast<long long>(v));
        break;
    }
    case SQL_FLOAT:
        put(p, static_cast<float>(value.toDouble()));
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        put(p, value.toDouble());
        break;
    case SQL_TYPE_DATE:
        put(p, toIscDate(value.toDate()));
        break;
    case SQL_TYPE_TIME:
        put(p, toIscTime(value.toTime()));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = value.toDateTime();
        put(p, toIscDate(dt.date()));
        // A timestamp is the date's 4 bytes followed by the time.
        put(p + 4, toIscTime(dt.time()));
        break;
    }
    case SQL_BOOLEAN:
        *p = value.toBool() ? 1 : 0;
        break;
    case SQL_TEXT:
    case SQL_VARYING: {
        const QByteArray bytes = core::encodeCp1254(value.toString());
        // Code page 1254 uses one byte per character, so the byte count is the character count the
        // message names.
        if (static_cast<unsigned>(bytes.size()) > column.length)
            throw Error(
                QStringLiteral("Metin alana sığmıyor: en çok %1 karakter yazılabilir.").arg(column.length));
        if (column.sqlType == SQL_VARYING) {
            // VARCHAR is a 2-byte length followed by the bytes; CHAR below is padded with spaces
            // to its full length.
            put(p, static_cast<unsigned short>(bytes.size()));
            std::memcpy(p + 2, bytes.constData(), static_cast<size_t>(bytes.size()));
        } else {
            std::memset(p, ' ', column.length);
            std::memcpy(p, bytes.constData(), static_cast<size_t>(bytes.size()));
        }
        break;
    }
    case SQL_BLOB: {
        const QByteArray bytes = core::encodeCp1254(value.toString());
        ISC_QUAD id{};
        call([&](auto* st) {
            Ref<Firebird::IBlob> blob(blobs.attachment->createBlob(st, blobs.transaction, &id, 0, nullptr));
            // Written in segments of at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464.
            for (qsizetype at = 0; at < bytes.size(); at += 32768) {
                const auto chunk = static_cast<unsigned>(std::min<qsizetype>(32768, bytes.size() - at));
                blob->putSegment(st, chunk, bytes.constData() + at);
            }
            blob->close(st);
            blob.release();
        });
        // The parameter holds only the new blob's id; the text itself was written through the
        // blob.
        put(p, id);
        break;
    }
    default:
        throw Error(QStringLiteral("Desteklenmeyen parametre türü (SQL türü %1).").arg(column.sqlType));
    }
}

} // namespace db
