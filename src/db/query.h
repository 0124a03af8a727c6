#pragma once

#include "db/statement.h"

#include <QStringList>
#include <memory>

namespace db {

class Transaction;

// A single statement with a text set at run time, such as the list's delete.
class Query {
public:
    explicit Query(Transaction& transaction) : transaction_(transaction) {}

    Transaction& transaction() const { return transaction_; }
    void close() { statement_.reset(); }
    void setSql(const QStringList& lines);
    const QStringList& sql() const { return lines_; }
    void setParam(int index, const QVariant& value);
    void setParam(const QString& name, const QVariant& value);
    void execute();

private:
    Statement& prepared();

    Transaction& transaction_;
    QStringList lines_;
    std::unique_ptr<Statement> statement_;
    std::vector<QVariant> values_;
};

} // namespace db
