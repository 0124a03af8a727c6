#pragma once

#include <QtGlobal>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace io {

// The .xls writer's cells while its string table, which the file holds
// before them, fills: only what their records cannot be made again from, a fifth
// of the records' size, in blocks that are never moved and are given back
// as they are read. A row is its cells' tags, left out when they are the
// row before's, then their values: a text's entry unless it takes the next
// new one, a number in four bytes where it is a whole number or of whole
// hundredths, else in eight.
class PackedCells {
public:
    enum Tag : quint8 { kEmpty, kText, kNewText, kFalse, kTrue, kError, kNumbers };
    // The tags from kNumbers on: 3 * kind + encoding.
    enum Kind : quint8 { kNumber, kDate, kDateTime };
    enum Encoding : quint8 { kWhole, kHundredths, kDouble };

    explicit PackedCells(size_t width) : tags_(width), last_(width, kEmpty) {}

    // A row: a tag for each column and the values they have, in column order.
    void add(std::span<const quint8> tags, std::span<const quint8> values);

    // The rows back in their order: the next one's tags, then its values.
    std::span<const quint8> nextRow();
    template <typename T> T value() {
        T v;
        std::memcpy(&v, blocks_[block_].get() + read_, sizeof v);
        read_ += sizeof v;
        return v;
    }

    // How a number packs, with its four bytes where it takes four.
    static Encoding encode(double number, qint32& packed);
    static double decode(Encoding encoding, qint32 packed);

private:
    static constexpr size_t kBlock = 1 << 20;

    // Room for n bytes in the last block.
    quint8* room(size_t n);

    std::vector<std::unique_ptr<quint8[]>> blocks_;
    std::vector<size_t> sizes_; // bytes filled in each block
    size_t block_ = 0;          // being read
    size_t read_ = 0;           // bytes of it read
    std::vector<quint8> tags_;  // of the row read last
    std::vector<quint8> last_;  // of the row added last
};

inline PackedCells::Encoding PackedCells::encode(double number, qint32& packed) {
    const auto is = [number](double v) {
        return std::bit_cast<quint64>(v) == std::bit_cast<quint64>(number);
    };
    if (std::abs(number) < 2e9 && is(packed = static_cast<qint32>(number)))
        return kWhole;
    if (std::abs(number) < 2e7 && is((packed = static_cast<qint32>(std::lround(number * 100))) / 100.0))
        return kHundredths;
    return kDouble;
}

inline double PackedCells::decode(Encoding encoding, qint32 packed) {
    return encoding == kWhole ? packed : packed / 100.0;
}

} // namespace io
