/*
 * Stores and replays PackedCells rows in fixed blocks. add writes a flag byte, then the row's tags
 * only when they differ from the previous row's, then the values. nextRow reads the flag, renews
 * tags_ when the flag is set, and leaves read_ at the values for value<T> to consume. Rows are
 * read back in the order they were added.
 */
#include "io/packedcells.h"

#include <algorithm>

namespace io {

void PackedCells::add(std::span<const quint8> tags, std::span<const quint8> values) {
    // last_ starts as all kEmpty, so a first row whose tags are all empty is stored without its
    // tags.
    const bool same = std::equal(tags.begin(), tags.end(), last_.begin());
    quint8* at = room(1 + (same ? 0 : tags.size()) + values.size());
    *at++ = same ? 0 : 1;
    if (!same) {
        std::copy(tags.begin(), tags.end(), last_.begin());
        at = std::copy(tags.begin(), tags.end(), at);
    }
    at = std::copy(values.begin(), values.end(), at);
    // Recording the new fill lets room and nextRow see where this block's data ends.
    sizes_.back() = static_cast<size_t>(at - blocks_.back().get());
}

std::span<const quint8> PackedCells::nextRow() {
    // A block that has been read to its end is freed, and reading moves on to the next block.
    while (read_ == sizes_[block_]) {
        blocks_[block_++].reset();
        read_ = 0;
    }
    const quint8* at = blocks_[block_].get() + read_;
    if (*at++ != 0) {
        std::copy(at, at + tags_.size(), tags_.begin());
        at += tags_.size();
    }
    read_ = static_cast<size_t>(at - blocks_[block_].get());
    return tags_;
}

quint8* PackedCells::room(size_t n) {
    if (blocks_.empty() || sizes_.back() + n > kBlock) {
        blocks_.push_back(std::make_unique_for_overwrite<quint8[]>(kBlock));
        sizes_.push_back(0);
    }
    return blocks_.back().get() + sizes_.back();
}

} // namespace io
