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

// The layouts of the receivables' select text: BELVOR with the figures
// SP_SORGU sums up from its notes and promises. Each reader keeps its own
// line breaks and blanks.
enum class CardSelect {
    Module, // the data module's select; with a WHERE added also its refresh
    New,    // a new receivable's card: without the next conversation's date
    ById,   // one receivable's card, its ID the parameter :ID
    List,   // one line, the head of the list's query up to "WHERE 1=1 "
};
QStringList cardSelect(CardSelect layout);

} // namespace data
