#include "data/listquery.h"

#include "core/formats.h"
#include "data/sqltext.h"

namespace data {

namespace {

QString range(const char* column, const QDate& first, const QDate& last) {
    if (!first.isValid() || !last.isValid())
        return {};
    return QStringLiteral(" AND %1 >= '%2' AND %1 <= '%3'")
        .arg(QLatin1String(column), core::formatDate(first), core::formatDate(last));
}

} // namespace

QString listQuery(const ListFilter& f) {
    QString sql = cardSelect(CardSelect::List).constFirst();
    if (f.KAPANDI == QLatin1String("1") || f.KAPANDI == QLatin1String("2"))
        sql += QStringLiteral(" AND DURUMU=") + f.KAPANDI;
    sql += range("OP_ODEME_TARIH", f.OSF, f.OSE);
    sql += range("OP_TARIH", f.SGF, f.SGE);
    sql += range("OP_SONRAKI_TARIH", f.GF, f.GE);
    if (f.VT.isValid())
        sql += QStringLiteral(" AND VADE <= '%1'").arg(core::formatDate(f.VT));
    return sql + QStringLiteral(" order by vade");
}

} // namespace data
