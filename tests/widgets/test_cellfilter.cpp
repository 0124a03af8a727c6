#include "widgets/grid/cellfilter.h"

#include "core/turkishcase.h"

#include <gtest/gtest.h>

using core::foldCase;
using widgets::CellFilter;

namespace {

struct Case {
    const char* typed;
    const char* cell;
    bool matches;
};

// The filter row's rule: "%" and "_" make a LIKE pattern, anything else must
// equal the whole cell; case never counts, with Turkish i/İ and ı/I.
TEST(CellFilter, MatchesAsTheFilterRowPromises) {
    const Case cases[] = {
        {"Ali", "ali", true},           {"ali", "Ali Veli", false},
        {"%veli", "Ali Veli", true},    {"%veli", "Veli Ali", false},
        {"ali%", "Ali Veli", true},     {"%li v%", "Ali Veli", true},
        {"_li", "Ali", true},           {"_li", "Vali", false},
        {"a__", "Ali", true},           {"%", "", true},
        {"%a%a%a", "banana", true},     {"%a%a%a", "banan", false},
        {"İSTANBUL", "istanbul", true}, {"ISPARTA", "ısparta", true},
        {"ISPARTA", "isparta", false},  {"%şti", "DEMİR LTD. ŞTİ", true},
        {"100%", "100%", true},         {"100", "1000", false},
    };
    for (const Case& c : cases) {
        const CellFilter filter(QString::fromUtf8(c.typed));
        EXPECT_EQ(filter.matches(foldCase(QString::fromUtf8(c.cell))), c.matches)
            << c.typed << " / " << c.cell;
    }
}

TEST(CellFilter, LongCellsWithManyWildcardsStayQuick) {
    // A naive backtracking matcher would take exponential time here.
    const CellFilter filter(QStringLiteral("%a%a%a%a%a%a%a%a%a%a%b"));
    EXPECT_FALSE(filter.matches(QString(5000, u'a')));
}

} // namespace
