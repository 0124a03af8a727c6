/*
 * Checks the exact SQL text listQuery builds from a ListFilter. Each expected text is kHead, the
 * fixed select with the summary join ending in "WHERE 1=1 ", followed by the conditions and "order
 * by vade".
 */
#include "data/listquery.h"

#include <gtest/gtest.h>

using data::ListFilter;
using data::listQuery;

namespace {

const QString kHead = QStringLiteral(
    "SELECT BELVOR.*,SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,SP_SORGU.OP_ODEME_TARIH,"
    "SP_SORGU.OP_SONRAKI_TARIH from BELVOR left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID) WHERE 1=1 ");

// kHead ends in a space and each condition starts with " AND", so two blanks come before the first
// AND.
TEST(ListQuery, DefaultsGiveTwoBlanksBeforeTheFirstAnd) {
    ListFilter f;
    f.SIRALA = 2;
    f.KAPANDI = QStringLiteral("1");
    f.VT = QDate(2024, 3, 5);
    EXPECT_EQ(listQuery(f), kHead + QStringLiteral(" AND DURUMU=1 AND VADE <= '05.03.2024' order by vade"));
}

// Conditions appear in a fixed order: state, promise range, note range, next-talk range, due date.
TEST(ListQuery, EveryConditionInItsPlace) {
    ListFilter f;
    f.KAPANDI = QStringLiteral("2");
    f.OSF = QDate(2024, 1, 2);
    f.OSE = QDate(2024, 2, 29);
    f.SGF = QDate(2023, 12, 31);
    f.SGE = QDate(2024, 1, 1);
    f.GF = QDate(2024, 3, 9);
    f.GE = QDate(2024, 10, 11);
    f.VT = QDate(2025, 6, 7);
    EXPECT_EQ(listQuery(f),
              kHead + QStringLiteral(" AND DURUMU=2"
                                     " AND OP_ODEME_TARIH >= '02.01.2024' AND OP_ODEME_TARIH <= '29.02.2024'"
                                     " AND OP_TARIH >= '31.12.2023' AND OP_TARIH <= '01.01.2024'"
                                     " AND OP_SONRAKI_TARIH >= '09.03.2024'"
                                     " AND OP_SONRAKI_TARIH <= '11.10.2024'"
                                     " AND VADE <= '07.06.2025' order by vade"));
}

// A range with one end set adds nothing, and a KAPANDI other than the values shown adds no state
// condition, even when it holds SQL text.
TEST(ListQuery, HalfRangesAndForeignStatesAreLeftOut) {
    ListFilter f;
    f.OSF = QDate(2024, 1, 2);
    f.SGE = QDate(2024, 1, 1);
    f.GF = QDate(2024, 3, 9);
    EXPECT_EQ(listQuery(f), kHead + QStringLiteral(" order by vade"));
    for (const char* state : {"0", "3", "1 OR 1=1", "' OR ''='", " 1"}) {
        f.KAPANDI = QLatin1String(state);
        EXPECT_EQ(listQuery(f), kHead + QStringLiteral(" order by vade")) << state;
    }
}

} // namespace
