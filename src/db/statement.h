#pragma once

#include "db/columns.h"
#include "db/ref.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

class Transaction;
struct BlobContext;

// A prepared statement whose text may use ":NAME" parameters.
class Statement {
public:
    Statement(Transaction& transaction, const QString& text);
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameter names in order of appearance, upper case; a name may repeat.
    const QStringList& parameterNames() const { return names_; }
    const std::vector<ColumnInfo>& outputColumns() const { return outColumns_; }
    unsigned outputLength() const { return outLength_; }
    Transaction& transaction() const { return *transaction_; }

    // Runs a statement that returns no cursor; values are given per parameter, in order.
    // Returns how many rows it inserted, changed or deleted.
    quint64 execute(const std::vector<QVariant>& values);
    // Opens the result rows; fetch them through the returned cursor.
    Ref<Firebird::IResultSet> open(const std::vector<QVariant>& values);

    BlobContext blobContext() const;

private:
    std::vector<unsigned char> inputMessage(const std::vector<QVariant>& values);

    Transaction* transaction_;
    QStringList names_;
    Ref<Firebird::IStatement> statement_;
    Ref<Firebird::IMessageMetadata> inMeta_;
    Ref<Firebird::IMessageMetadata> outMeta_;
    std::vector<ColumnInfo> inColumns_;
    std::vector<ColumnInfo> outColumns_;
    unsigned inLength_ = 0;
    unsigned outLength_ = 0;
};

// Fetches the next row into `buffer` (outputLength() bytes); false at the end.
bool fetchNext(Firebird::IResultSet* cursor, unsigned char* buffer);
void closeCursor(Ref<Firebird::IResultSet>& cursor);

} // namespace db
