#pragma once

#include <QString>
#include <QStringList>

namespace data {

// "INSERT INTO T(", the columns one a line, ")", "VALUES(", the same names as parameters, ")".
QStringList insertText(const QString& table, const QStringList& columns);

// "UPDATE T", then `set`, then one line `prefix`+"C = :C" per column (commas
// between), then "WHERE" and `where`.
QStringList updateText(const QString& table, const QString& set, const QStringList& columns,
                       const QString& prefix, const QString& where);

} // namespace data
