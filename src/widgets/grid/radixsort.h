#pragma once

#include <QtGlobal>

#include <cstddef>
#include <numeric>
#include <vector>

namespace widgets {

// A radix sort by the bits of keyOf from firstBit up, kBits a pass, keeping
// the order of equal keys: linear in the items, where a comparison sort
// grows by a logarithm more with every tenfold of rows. Digits of 8 bits keep
// each pass's writes to a few hundred places, which the caches follow at a
// million rows too. One read counts every digit, and a digit all keys share
// takes no pass: amounts and days differ in their low few bytes only.
template <typename Item, typename KeyOf> void radixSort(std::vector<Item>& items, KeyOf keyOf, int firstBit) {
    if (items.empty())
        return;
    constexpr int kBits = 8;
    constexpr quint64 kMask = (quint64{1} << kBits) - 1;
    constexpr size_t kPlaces = kMask + 2;
    const int digits = (64 - firstBit + kBits - 1) / kBits;
    std::vector<size_t> starts(static_cast<size_t>(digits) * kPlaces, 0);
    const quint64 first = keyOf(items.front());
    quint64 differing = 0;
    for (const Item& item : items) {
        const quint64 key = keyOf(item);
        differing |= key ^ first;
        for (int d = 0; d < digits; ++d)
            ++starts[static_cast<size_t>(d) * kPlaces + ((key >> (firstBit + d * kBits)) & kMask) + 1];
    }
    std::vector<Item> out(items.size());
    for (int d = 0; d < digits; ++d) {
        const int shift = firstBit + d * kBits;
        if (!((differing >> shift) & kMask))
            continue;
        const auto digit = starts.begin() + d * static_cast<std::ptrdiff_t>(kPlaces);
        std::partial_sum(digit, digit + kPlaces, digit);
        for (const Item& item : items)
            out[digit[(keyOf(item) >> shift) & kMask]++] = item;
        items.swap(out);
    }
}

} // namespace widgets
