#include "data/aging.h"

#include "data/worklist.h"

namespace data {

const std::array<AgingBucket, 6>& agingBuckets() {
    static const std::array<AgingBucket, 6> buckets{{
        {QStringLiteral("VADESI_GELMEMIS"), QStringLiteral("Vadesi Gelmemiş")},
        {QStringLiteral("GUN_1_30"), QStringLiteral("1-30")},
        {QStringLiteral("GUN_31_60"), QStringLiteral("31-60")},
        {QStringLiteral("GUN_61_90"), QStringLiteral("61-90")},
        {QStringLiteral("GUN_91_180"), QStringLiteral("91-180")},
        {QStringLiteral("GUN_180_USTU"), QStringLiteral("180+")},
    }};
    return buckets;
}

namespace {

// The buckets' and the total's columns of one select: each amount under the
// bucket of its days past due, inside `aggregate` ("SUM" or nothing).
QString bucketColumns(const QString& aggregate) {
    const QString days = QStringLiteral("COALESCE(DATEDIFF(DAY, VADE, CAST(:TARIH AS DATE)), 0)");
    const QString amount = QStringLiteral("COALESCE(TUTAR, 0)");
    // Lower bound of each bucket's days past due; the first takes every day up to 0.
    const int from[] = {1, 31, 61, 91, 181};
    const auto& buckets = agingBuckets();
    QStringList columns;
    for (size_t i = 0; i < buckets.size(); ++i) {
        QStringList conditions;
        if (i > 0)
            conditions << QStringLiteral("%1 >= %2").arg(days).arg(from[i - 1]);
        if (i < std::size(from))
            conditions << QStringLiteral("%1 < %2").arg(days).arg(from[i]);
        columns << QStringLiteral("%1(CASE WHEN %2 THEN %3 ELSE 0 END) AS %4")
                       .arg(aggregate, conditions.join(QStringLiteral(" AND ")), amount, buckets[i].column);
    }
    columns << QStringLiteral("%1(%2) AS TOPLAM").arg(aggregate, amount);
    return columns.join(QStringLiteral(", "));
}

} // namespace

QStringList agingSelect() {
    // Amounts stay NUMERIC all the way, so the sums are exact kuruş. The coded
    // receivables are grouped in the order of the code's index, without a sort.
    const QString open = QStringLiteral("(DURUMU = 1 OR DURUMU IS NULL)");
    return {QStringLiteral("SELECT KODU, MAX(ADI_UNVANI) AS ADI_UNVANI, %1")
                .arg(bucketColumns(QStringLiteral("SUM"))),
            QStringLiteral("FROM BELVOR WHERE %1 AND TRIM(KODU) <> '' GROUP BY KODU").arg(open),
            QStringLiteral("UNION ALL"),
            QStringLiteral("SELECT NULL, ADI_UNVANI, %1").arg(bucketColumns(QString())),
            QStringLiteral("FROM BELVOR WHERE %1 AND (KODU IS NULL OR TRIM(KODU) = '')").arg(open)};
}

Aging::Aging(db::Database& database) : transaction_(database) {
    rows_.setSelectSql(agingSelect());
}

void Aging::open(const QDate& day) {
    transaction_.commit();
    openAsOf(rows_, day);
}

} // namespace data
