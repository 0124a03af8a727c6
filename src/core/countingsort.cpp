/*
 * Counting sort of row indexes by rank. It counts each rank, prefix-sums the counts into start
 * positions, then places rows in their original order so that ties stay stable.
 */
#include "core/countingsort.h"

#include <cstddef>
#include <numeric>

namespace core {

void stableSortByRank(std::vector<int>& order, const std::vector<int>& ranks, int top) {
    // Ranks must lie in 0..top. Rank r is counted at slot r+1, so after the prefix sum slot r
    // holds the first position for rank r.
    std::vector<std::size_t> starts(static_cast<std::size_t>(top) + 2, 0);
    for (const int row : order)
        ++starts[static_cast<std::size_t>(ranks[static_cast<std::size_t>(row)]) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<int> next(order.size());
    for (const int row : order)
        next[starts[static_cast<std::size_t>(ranks[static_cast<std::size_t>(row)])]++] = row;
    order.swap(next);
}

} // namespace core
