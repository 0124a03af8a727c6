/*
 * Prepares a statement once on its transaction's attachment. Before that, its :NAME parameters are
 * turned into "?" and the text is encoded as cp1254. It keeps the input and output metadata, their
 * column descriptions and their message lengths. Each execute or open builds a fresh input message
 * from the values, in parameter order, and runs it on the transaction's handle, which starts the
 * transaction when it is not running. Rows from open are read with fetchNext into an
 * outputLength() buffer and ended with closeCursor.
 */
#include "db/statement.h"

#include "core/cp1254.h"
#include "db/database.h"
#include "db/error.h"
#include "db/fbcolumns.h"
#include "db/sqlparams.h"
#include "db/transaction.h"

namespace db {

Statement::Statement(Transaction& transaction, const QString& text) : transaction_(&transaction) {
    const ParsedSql parsed = parseNamedParameters(text);
    names_ = parsed.names;
    const QByteArray sql = core::encodeCp1254(parsed.sql);
    Firebird::IAttachment* att = transaction.database().handle();
    Firebird::ITransaction* tra = transaction.handle();
    call([&](auto* st) {
        statement_.reset(
            att->prepare(st, tra, 0, sql.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        inMeta_.reset(statement_->getInputMetadata(st));
        outMeta_.reset(statement_->getOutputMetadata(st));
        inLength_ = inMeta_->getMessageLength(st);
        outLength_ = outMeta_->getMessageLength(st);
    });
    inColumns_ = describeColumns(inMeta_.get());
    outColumns_ = describeColumns(outMeta_.get());
}

Statement::~Statement() {
    if (!statement_)
        return;
    // Freeing needs a live attachment; after a disconnect only the reference goes.
    if (transaction_->database().connected()) {
        // Errors are swallowed here so that the destructor never throws.
        try {
            call([&](auto* st) { statement_->free(st); });
            statement_.release();
        } catch (const Error&) {
        }
    }
}

BlobContext Statement::blobContext() const {
    return {transaction_->database().handle(), transaction_->handle()};
}

std::vector<unsigned char> Statement::inputMessage(const std::vector<QVariant>& values) {
    std::vector<unsigned char> message(inLength_);
    // The blob context takes the transaction's handle, which starts the transaction, so it is
    // fetched only when there are parameters.
    const BlobContext blobs = inColumns_.empty() ? BlobContext{} : blobContext();
    // Values missing at the end are written as null QVariants; extra values are ignored.
    for (size_t i = 0; i < inColumns_.size(); ++i)
        writeParameter(inColumns_[i], message.data(), i < values.size() ? values[i] : QVariant(), blobs);
    return message;
}

quint64 Statement::execute(const std::vector<QVariant>& values) {
    auto message = inputMessage(values);
    Firebird::ITransaction* tra = transaction_->handle();
    // Any execute counts as work, so endIfIdle will not commit this transaction as one that only
    // read.
    transaction_->noteWork();
    std::vector<unsigned char> out(outLength_);
    return call([&](auto* st) {
        statement_->execute(st, tra, inMeta_.get(), message.data(), outMeta_.get(), out.data());
        return static_cast<quint64>(statement_->getAffectedRecords(st));
    });
}

Ref<Firebird::IResultSet> Statement::open(const std::vector<QVariant>& values) {
    auto message = inputMessage(values);
    Firebird::ITransaction* tra = transaction_->handle();
    return Ref<Firebird::IResultSet>(call([&](auto* st) {
        return statement_->openCursor(st, tra, inMeta_.get(), message.data(), outMeta_.get(), 0);
    }));
}

bool fetchNext(Firebird::IResultSet* cursor, unsigned char* buffer) {
    // Only RESULT_OK gives true, so the end of the rows reads as false.
    return call([&](auto* st) { return cursor->fetchNext(st, buffer) == Firebird::IStatus::RESULT_OK; });
}

void closeCursor(Ref<Firebird::IResultSet>& cursor) {
    if (!cursor)
        return;
    call([&](auto* st) { cursor->close(st); });
    cursor.release();
}

} // namespace db
