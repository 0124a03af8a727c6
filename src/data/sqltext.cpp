#include "data/sqltext.h"

namespace data {

namespace {
QString comma(qsizetype i, qsizetype n) {
    return i + 1 < n ? QStringLiteral(",") : QString();
}
} // namespace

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

} // namespace data
