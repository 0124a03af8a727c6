/*
 * Builds SQL text as lists of lines for the data modules: parameterised insert and update
 * statements from column names, and the receivables' select in its four layouts. Each function
 * only joins strings; nothing checks that tables or columns exist.
 */
#include "data/sqltext.h"

namespace data {

namespace {
// The separator for every item but the last: with n = 3, i = 0 and 1 get "," and i = 2 gets none.
QString comma(qsizetype i, qsizetype n) {
    return i + 1 < n ? QStringLiteral(",") : QString();
}
} // namespace

// For table T and columns {A, B}: "INSERT INTO T(", "A,", "B", ")", "VALUES(", ":A,", ":B", ")".
// With no columns, the parentheses come out empty.
QStringList insertText(const QString& table, const QStringList& columns) {
    QStringList lines{QStringLiteral("INSERT INTO %1(").arg(table)};
    for (qsizetype i = 0; i < columns.size(); ++i)
        lines << columns[i] + comma(i, columns.size());
    lines << QStringLiteral(")") << QStringLiteral("VALUES(");
    for (qsizetype i = 0; i < columns.size(); ++i)
        lines << u':' + columns[i] + comma(i, columns.size());
    lines << QStringLiteral(")");
    return lines;
}

QStringList updateText(const QString& table, const QString& set, const QStringList& columns,
                       const QString& prefix, const QString& where) {
    QStringList lines{QStringLiteral("UPDATE %1").arg(table), set};
    for (qsizetype i = 0; i < columns.size(); ++i)
        lines << prefix + QStringLiteral("%1 = :%1").arg(columns[i]) + comma(i, columns.size());
    lines << QStringLiteral("WHERE") << where;
    return lines;
}

QStringList cardSelect(CardSelect layout) {
    const QString head = QStringLiteral("SELECT BELVOR.*,");
    const QString talk =
        QStringLiteral("SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,SP_SORGU.OP_ODEME_TARIH");
    const QString next = QStringLiteral("SP_SORGU.OP_SONRAKI_TARIH");
    const QString from = QStringLiteral("from BELVOR");
    const QString join = QStringLiteral("left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID)");
    switch (layout) {
    case CardSelect::Module:
        return {head, talk + u',', next, from, join};
    case CardSelect::New:
        return {head, talk + u' ', from, join};
    case CardSelect::ById:
        return {head, talk + u',' + next + u' ', from, join, QStringLiteral("where  BELVOR.ID = :ID")};
    case CardSelect::List:
        // The only layout as a single line; ending in "WHERE 1=1 " lets a caller append
        // conditions, each starting with AND.
        return {head + talk + u',' + next + u' ' + from + u' ' + join + QStringLiteral(" WHERE 1=1 ")};
    }
    // Reached only for a value outside the enum; it yields an empty list.
    return {};
}

} // namespace data
