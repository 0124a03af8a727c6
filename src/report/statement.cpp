#include "report/statement.h"

#include "core/formats.h"

#include <cstdlib>

namespace report {

std::vector<Kurus> runningBalances(const std::vector<Movement>& lines) {
    std::vector<Kurus> balances;
    balances.reserve(lines.size());
    Kurus balance = 0;
    for (const Movement& line : lines) {
        // Both sides count, so the last balance always agrees with the two totals.
        balance += line.borc - line.belvor;
        balances.push_back(balance);
    }
    return balances;
}

Totals totals(const std::vector<Movement>& lines) {
    Totals sum;
    for (const Movement& line : lines) {
        ++sum.count;
        sum.borc += line.borc;
        sum.belvor += line.belvor;
    }
    sum.bakiye = sum.borc - sum.belvor;
    return sum;
}

QString amountText(Kurus amount) {
    // Two decimals of a whole kuruş count are exact in a double up to 15 digits.
    return core::formatFloat(QStringLiteral("#,##0.00"), static_cast<double>(amount) / 100.0);
}

QString balanceText(Kurus balance) {
    return amountText(std::llabs(balance));
}

QString balanceMark(Kurus balance) {
    if (balance > 0)
        return QStringLiteral("B");
    if (balance < 0)
        return QStringLiteral("A");
    return {};
}

} // namespace report
