#include "data/listquery.h"

#include "core/formats.h"
#include "data/sqltext.h"

#include <algorithm>

namespace data {

namespace {

QString range(const char* column, const QDate& first, const QDate& last) {
    if (!first.isValid() || !last.isValid())
        return {};
    return QStringLiteral(" AND %1 >= '%2' AND %1 <= '%3'")
        .arg(QLatin1String(column), core::formatDate(first), core::formatDate(last));
}

// By key, the due date is only checked: as an index it would have the engine
// walk every receivable due before the date to find the few asked for.
QString conditions(const ListFilter& f, bool byKey = false) {
    QString sql = cardSelect(CardSelect::List).constFirst();
    if (f.KAPANDI == QLatin1String("1") || f.KAPANDI == QLatin1String("2"))
        sql += QStringLiteral(" AND DURUMU=") + f.KAPANDI;
    sql += range("OP_ODEME_TARIH", f.OSF, f.OSE);
    sql += range("OP_TARIH", f.SGF, f.SGE);
    sql += range("OP_SONRAKI_TARIH", f.GF, f.GE);
    if (f.VT.isValid()) {
        const char* due = byKey ? " AND VADE + 0 <= '%1'" : " AND VADE <= '%1'";
        sql += QString::fromLatin1(due).arg(core::formatDate(f.VT));
    }
    return sql;
}

const QString kOrder = QStringLiteral(" order by vade");

// Firebird takes at most 1,500 values in one IN list.
constexpr size_t kInListSize = 1000;
// Up to this many keys the text names parameters, the same text for any
// number of them, so that the statement is prepared once.
constexpr size_t kKeyPlaces = 64;

} // namespace

QString listQuery(const ListFilter& f) {
    return conditions(f) + kOrder;
}

QString listQueryForKeys(const ListFilter& f, const std::vector<int>& ids) {
    if (!ids.empty() && ids.size() <= kKeyPlaces) {
        QStringList places;
        for (size_t i = 0; i < kKeyPlaces; ++i)
            places << QStringLiteral(":K%1").arg(i);
        return conditions(f, true) + QStringLiteral(" AND BELVOR.ID IN (%1)").arg(places.join(u','));
    }
    QStringList lists;
    for (size_t i = 0; i < ids.size(); i += kInListSize) {
        QStringList values;
        for (size_t j = i; j < std::min(ids.size(), i + kInListSize); ++j)
            values << QString::number(ids[j]);
        lists << QStringLiteral("BELVOR.ID IN (%1)").arg(values.join(u','));
    }
    if (lists.isEmpty())
        lists << QStringLiteral("1=0");
    return conditions(f, true) + QStringLiteral(" AND (%1)").arg(lists.join(QLatin1String(" OR ")));
}

QString listOrderField() {
    return QStringLiteral("VADE");
}

} // namespace data
