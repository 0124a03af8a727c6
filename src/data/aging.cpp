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

QStringList agingSelect() {
    // Lower bound of each bucket's days past due; the first takes every day up to 0.
    const int from[] = {1, 31, 61, 91, 181};
    const auto& buckets = agingBuckets();
    QStringList lines{QStringLiteral("SELECT G.KODU, MAX(G.ADI_UNVANI) AS ADI_UNVANI,")};
    lines
        << QStringLiteral(" SUM(CASE WHEN G.GUN < 1 THEN G.TUTAR ELSE 0 END) AS %1,").arg(buckets[0].column);
    for (size_t i = 1; i < buckets.size(); ++i) {
        const QString upper =
            i < std::size(from) ? QStringLiteral(" AND G.GUN < %1").arg(from[i]) : QString();
        lines << QStringLiteral(" SUM(CASE WHEN G.GUN >= %1%2 THEN G.TUTAR ELSE 0 END) AS %3,")
                     .arg(from[i - 1])
                     .arg(upper, buckets[i].column);
    }
    lines << QStringLiteral(" SUM(G.TUTAR) AS TOPLAM")
          // Amounts stay NUMERIC(15,2) all the way, so the sums are exact kuruş.
          << QStringLiteral("FROM (SELECT NULLIF(TRIM(KODU), '') AS KODU,")
          << QStringLiteral(" CASE WHEN NULLIF(TRIM(KODU), '') IS NULL THEN ID END AS TEK, ADI_UNVANI,")
          << QStringLiteral(" COALESCE(TUTAR, 0) AS TUTAR,")
          << QStringLiteral(" COALESCE(DATEDIFF(DAY, VADE, CAST(:TARIH AS DATE)), 0) AS GUN")
          << QStringLiteral(" FROM BELVOR WHERE DURUMU = 1 OR DURUMU IS NULL) G")
          << QStringLiteral("GROUP BY G.KODU, G.TEK") << QStringLiteral("ORDER BY 1, 2");
    return lines;
}

Aging::Aging(db::Database& database) : transaction_(database) {
    rows_.setSelectSql(agingSelect());
}

void Aging::open(const QDate& day) {
    transaction_.commit();
    openAsOf(rows_, day);
}

} // namespace data
