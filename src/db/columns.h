#pragma once

#include "db/fb.h"

#include <QString>
#include <QVariant>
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

std::vector<ColumnInfo> describeColumns(Firebird::IMessageMetadata* meta);

// Open attachment and transaction for reading and writing text blobs.
struct BlobContext {
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr;
};

// Converts a value to what a column of this kind holds: text for text
// columns (empty text becomes null), numbers, dates. Throws db::Error with a
// Turkish text when the value cannot be read as that kind.
QVariant coerce(const ColumnInfo& column, const QVariant& value);

// Writes one input parameter into a Firebird message buffer.
void writeParameter(const ColumnInfo& column, unsigned char* message, const QVariant& value,
                    const BlobContext& blobs);

} // namespace db
