#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db {

// A statement text with its ":NAME" parameters replaced by "?", as Firebird
// takes them, and the names in order. Quoted text and comments are left alone.
struct ParsedSql {
    QString sql;
    QStringList names; // upper case, one per "?"
};

ParsedSql parseNamedParameters(const QString& text);

} // namespace db
