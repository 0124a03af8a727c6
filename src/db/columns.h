#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {

// How a column's value is held once read: Firebird's many SQL types
// fold into these few.
enum class Kind : unsigned char {
    Int,
    Int64,
    Scaled,
    Double,
    Date,
    Time,
    Timestamp,
    Bool,
    Text,
    FixedText,
    Blob
};

struct ColumnInfo {
    QString name; // as the statement names it (alias), upper case for plain names
    Kind kind = Kind::Text;
    unsigned sqlType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    int subType = 0;

    bool isLargeObject() const { return kind == Kind::Blob; }
};

// A NUMERIC(18) column with `scale` (negative: decimals), for amounts typed
// outside any data set.
ColumnInfo numericColumn(int scale);

// Converts a value to what a column of this kind holds: text for text
// columns (empty text becomes null), numbers (NUMERIC as core::Decimal with the
// column's decimals), dates (null for one that does not exist). Throws db::Error with a
// Turkish text when the value cannot be read as that kind.
QVariant coerce(const ColumnInfo& column, const QVariant& value);

// Text typed for a number column. Integer and NUMERIC columns read it exactly:
// no exponent, no more decimals than the column keeps, nothing beyond what its
// storage holds. Null for nothing typed is the caller's; nullopt when refused.
std::optional<QVariant> parseNumber(const ColumnInfo& column, const QString& text);

// The stored integer of an integer or NUMERIC column's value: units of its last decimal.
qint64 storedUnits(const ColumnInfo& column, const QVariant& value);

} // namespace db
