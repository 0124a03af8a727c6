#pragma once

// Columns as Firebird's messages lay them out; only the db sources include it.
#include "db/columns.h"
#include "db/fb.h"

#include <QVariant>
#include <vector>

namespace db {

std::vector<ColumnInfo> describeColumns(Firebird::IMessageMetadata* meta);

// Open attachment and transaction for reading and writing text blobs.
struct BlobContext {
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr;
};

// Writes one input parameter into a Firebird message buffer.
void writeParameter(const ColumnInfo& column, unsigned char* message, const QVariant& value,
                    const BlobContext& blobs);

} // namespace db
