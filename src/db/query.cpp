/*
 * Holds one statement text and prepares it only when first needed. setSql drops the prepared
 * statement and the bound values, setParam prepares the statement to learn its parameter count and
 * stores a value by position or by name, and execute passes the value vector to the statement.
 */
#include "db/query.h"

#include "db/error.h"

namespace db {

void Query::setSql(const QStringList& lines) {
    statement_.reset();
    lines_ = lines;
    values_.clear();
}

Statement& Query::prepared() {
    if (!statement_)
        statement_ = std::make_unique<Statement>(transaction_, lines_.join(u'\n'));
    return *statement_;
}

void Query::setParam(int index, const QVariant& value) {
    const auto count = prepared().parameterNames().size();
    if (index < 0 || index >= count)
        throw Error(QStringLiteral("Sorguda %1. parametre yok.").arg(index + 1));
    values_.resize(static_cast<size_t>(count));
    values_[static_cast<size_t>(index)] = value;
}

void Query::setParam(const QString& name, const QVariant& value) {
    const QStringList names = prepared().parameterNames();
    values_.resize(static_cast<size_t>(names.size()));
    bool found = false;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i] == name.toUpper()) {
            values_[static_cast<size_t>(i)] = value;
            found = true;
        }
    if (!found)
        throw Error(QStringLiteral("Sorguda '%1' parametresi yok.").arg(name));
}

void Query::execute() {
    prepared().execute(values_);
}

} // namespace db
