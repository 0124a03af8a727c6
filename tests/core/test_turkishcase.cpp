/*
 * Checks Turkish letter case: dotted i pairs with İ and dotless ı pairs with I, so case-blind
 * comparison and the collation key follow those pairs rather than the default Unicode mapping.
 * collationKey sorts by the Turkish alphabet, where ç, ğ, ı, ö, ş and ü each follow their base
 * letter, without regard to case.
 */
#include "core/turkishcase.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace core;

namespace {

TEST(TurkishCase, MapsDottedAndDotlessI) {
    struct Case {
        const char16_t* lower;
        const char16_t* upper;
    };
    const Case cases[] = {
        {u"istanbul ılık", u"İSTANBUL ILIK"},
        {u"çağrı şöyle ünite", u"ÇAĞRI ŞÖYLE ÜNİTE"},
        {u"abc 123 - xyz", u"ABC 123 - XYZ"},
    };
    for (const auto& [lower, upper] : cases) {
        SCOPED_TRACE(QString::fromUtf16(lower).toStdString());
        // Each pair is mapped both ways, so the two functions must undo each other on these texts.
        EXPECT_EQ(turkishUpper(QString::fromUtf16(lower)), QString::fromUtf16(upper));
        EXPECT_EQ(turkishLower(QString::fromUtf16(upper)), QString::fromUtf16(lower));
    }
}

TEST(TurkishCase, ComparesWithoutRegardToCase) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    };
    const Case cases[] = {
        {u"istanbul", u"İSTANBUL", true},
        {u"ılık", u"ILIK", true},
        {u"Şeker", u"şEKER", true},
        {u"ilik", u"ILIK", false},
        {u"İstanbul", u"ISTANBUL", false},
        {u"abc", u"abd", false},
        {u"ab", u"abc", false},
        {u"", u"", true},
    };
    for (const auto& [a, b, equal] : cases) {
        SCOPED_TRACE(QString::fromUtf16(a).toStdString() + " / " + QString::fromUtf16(b).toStdString());
        EXPECT_EQ(turkishEqualsIgnoreCase(QString::fromUtf16(a), QString::fromUtf16(b)), equal);
        // Both orders are checked, so the comparison must give the same answer either way.
        EXPECT_EQ(turkishEqualsIgnoreCase(QString::fromUtf16(b), QString::fromUtf16(a)), equal);
    }
}

// Sorted by the key: the Turkish alphabet, letter case not counted.
TEST(TurkishCollation, OrdersAsTheTurkishAlphabetWithoutRegardToCase) {
    // Each word's key differs, so the result does not depend on how the sort orders ties.
    const QStringList expected = {QStringLiteral("cam"),   QStringLiteral("Çam"),   QStringLiteral("çay"),
                                  QStringLiteral("gaz"),   QStringLiteral("ğ"),     QStringLiteral("hal"),
                                  QStringLiteral("ılık"),  QStringLiteral("ISLAK"), QStringLiteral("iri"),
                                  QStringLiteral("İZMİR"), QStringLiteral("oda"),   QStringLiteral("Ödeme"),
                                  QStringLiteral("su"),    QStringLiteral("şu"),    QStringLiteral("ut"),
                                  QStringLiteral("Ünite"), QStringLiteral("zé"),    QStringLiteral("zz")};
    QStringList shuffled = expected;
    // Reversing puts every neighbouring pair out of order before sorting.
    std::reverse(shuffled.begin(), shuffled.end());
    std::stable_sort(shuffled.begin(), shuffled.end(),
                     [](const QString& a, const QString& b) { return collationKey(a) < collationKey(b); });
    EXPECT_EQ(shuffled, expected);
    EXPECT_EQ(collationKey(QStringLiteral("İstanbul")), collationKey(QStringLiteral("istanbul")));
    EXPECT_EQ(collationKey(QStringLiteral("ISPARTA")), collationKey(QStringLiteral("ısparta")));
    EXPECT_NE(collationKey(QStringLiteral("ISPARTA")), collationKey(QStringLiteral("isparta")));
}

} // namespace
