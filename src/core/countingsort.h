#pragma once

#include <vector>

namespace core {

// Reorders `order` (indexes into `ranks`) by ascending rank, rows of equal
// rank keeping their order: one counting pass, linear in the rows and in `top`,
// the highest rank.
void stableSortByRank(std::vector<int>& order, const std::vector<int>& ranks, int top);

} // namespace core
