/*
 * Checks the statement's money arithmetic on whole kuruş amounts. It runs each case through
 * `runningBalances` for the balance after every movement and renders it with `balanceText` plus
 * `balanceMark`. The same lines go through `totals`, and `amountText` is checked against fixed
 * strings that use "." for thousands and "," for decimals. Both tests are tables of cases traced
 * through one loop, with `SCOPED_TRACE` naming the failing case.
 */
#include "report/statement.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Lets gtest print `QString` values as quoted UTF-8 in failure messages; it sits outside the
// anonymous namespace so gtest's lookup for `QString` finds it.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Sets only the debit and credit, leaving every other field of the movement at its default.
report::Movement line(report::Kurus borc, report::Kurus belvor) {
    report::Movement m;
    m.borc = borc;
    m.belvor = belvor;
    return m;
}

struct BalanceCase {
    const char* name;
    std::vector<report::Movement> lines;
    // The balance and its mark after each line.
    std::vector<QString> shown;
    // Listed as count, debit, credit and balance, e.g. "debits only" gives {3, 10050 + 199950 + 1
    // = 210001, 0, 210001}.
    report::Totals totals;
};

TEST(StatementBalance, RunsInKurusWithTheMarkOfItsSide) {
    const std::vector<BalanceCase> cases = {
        {"debits only",
         {line(10050, 0), line(199950, 0), line(1, 0)},
         {"100,50 B", "2.100,00 B", "2.100,01 B"},
         {3, 210001, 0, 210001}},
        {"a closed receivable",
         {line(123456, 0), line(0, 123456)},
         {"1.234,56 B", "0,00 "},
         {2, 123456, 123456, 0}},
        {"a zero balance along the way",
         {line(500, 0), line(0, 500), line(700, 0)},
         {"5,00 B", "0,00 ", "7,00 B"},
         {3, 1200, 500, 700}},
        {"a credit balance", {line(1000, 0), line(0, 2500)}, {"10,00 B", "15,00 A"}, {2, 1000, 2500, -1500}},
        {"tenths that floating point would drift on",
         {line(10, 0), line(20, 0), line(0, 30)},
         {"0,10 B", "0,30 B", "0,00 "},
         {3, 30, 30, 0}},
        // A negative debit lowers the balance as it lowers the debit total.
        {"a negative debit", {line(1000, 0), line(-300, 0)}, {"10,00 B", "7,00 B"}, {2, 700, 0, 700}},
        {"no lines", {}, {}, {0, 0, 0, 0}},
    };
    // A zero balance has an empty mark, so "a closed receivable" shows 123456 − 123456 as "0,00 "
    // with its trailing space.
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<report::Kurus> balances = report::runningBalances(c.lines);
        std::vector<QString> shown;
        for (report::Kurus b : balances)
            shown.push_back(report::balanceText(b) + u' ' + report::balanceMark(b));
        EXPECT_EQ(shown, c.shown);
        const report::Totals t = report::totals(c.lines);
        EXPECT_EQ(t.count, c.totals.count);
        EXPECT_EQ(t.borc, c.totals.borc);
        EXPECT_EQ(t.belvor, c.totals.belvor);
        EXPECT_EQ(t.bakiye, c.totals.bakiye);
        // Ties the two paths together: the last running balance must equal the summary's balance,
        // and with no lines both are 0.
        EXPECT_EQ(balances.empty() ? 0 : balances.back(), t.bakiye) << "the last balance is the summary's";
    }
}

TEST(StatementBalance, AmountsUseTheProgramsSeparators) {
    const std::vector<std::pair<report::Kurus, QString>> cases = {
        {0, QStringLiteral("0,00")},
        {5, QStringLiteral("0,05")},
        {99999, QStringLiteral("999,99")},
        {100000, QStringLiteral("1.000,00")},
        {-123456, QStringLiteral("-1.234,56")},
        {123456789012, QStringLiteral("1.234.567.890,12")},
        // The largest amount a NUMERIC(15,2) column holds.
        {999999999999999, QStringLiteral("9.999.999.999.999,99")},
    };
    for (const auto& [kurus, text] : cases)
        EXPECT_EQ(report::amountText(kurus), text) << kurus;
    // `balanceText` drops the sign and leaves the side to `balanceMark`, while `amountText` keeps
    // it ("-1.234,56").
    EXPECT_EQ(report::balanceText(-123456), QStringLiteral("1.234,56"));
}

} // namespace
