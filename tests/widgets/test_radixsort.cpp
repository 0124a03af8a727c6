/*
 * Checks widgets::radixSort against std::stable_sort. items() tags each key with its input
 * position, and expected() stable-sorts on the key shifted right by firstBit. The radix result
 * must equal that element for element, so a wrong order or a reordering of equal keys both fail.
 */
#include "widgets/grid/radixsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

namespace {

using Item = std::pair<quint64, int>; // key, place in the input

std::vector<Item> items(const std::vector<quint64>& keys) {
    std::vector<Item> out;
    for (size_t i = 0; i < keys.size(); ++i)
        out.emplace_back(keys[i], static_cast<int>(i));
    return out;
}

// What a stable comparison sort of the keys gives, bits below firstBit not counted.
std::vector<Item> expected(std::vector<Item> in, int firstBit) {
    std::stable_sort(in.begin(), in.end(), [firstBit](const Item& a, const Item& b) {
        // Bits below firstBit are shifted away, so with firstBit 3 the keys 5 and 7 both compare
        // as 0 and must keep their input order.
        return (a.first >> firstBit) < (b.first >> firstBit);
    });
    return in;
}

TEST(RadixSort, OrdersAsAStableSortOfTheKeys) {
    // A fixed seed gives the same keys on every run, so a failure repeats.
    std::mt19937_64 random(20261214);
    struct Case {
        const char* what;
        std::vector<quint64> keys;
        int firstBit;
    };
    std::vector<quint64> wide, narrow, shared, equal(300, 7);
    for (int i = 0; i < 5000; ++i) {
        wide.push_back(random());
        narrow.push_back(random() % 40); // many equal keys: their input order must stay
        shared.push_back(0xABCD'0000'0000'0000ULL | (random() & 0xFFFF)); // the high bytes take no pass
    }
    const Case cases[] = {
        {"full 64-bit keys", wide, 0},
        {"few distinct keys", narrow, 0},
        {"keys sharing their high bytes", shared, 0},
        {"all keys equal", equal, 0},
        {"low bits below firstBit not counted", narrow, 3},
        {"one key", {42}, 0},
        {"no keys", {}, 0},
        {"the largest and smallest keys", {~0ULL, 0, ~0ULL, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Item> sorted = items(c.keys);
        widgets::radixSort(
            sorted, [](const Item& i) { return i.first; }, c.firstBit);
        // The pairs carry the input index, so equality also checks stability.
        EXPECT_EQ(sorted, expected(items(c.keys), c.firstBit));
    }
}

} // namespace
