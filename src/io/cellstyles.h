#pragma once

#include "io/table.h"

#include <QString>

#include <vector>

namespace io {

// The cell formats both workbook writers give, in this order: plain, bold for
// the captions, date, date and time, then one for each number format the
// columns use, in order of first use. Each from the date on has a number
// format of its own, numbered from kFirstCustomFormat.
class CellStyles {
public:
    enum Style { kPlain, kHeader, kDate, kDateTime, kFirstNumber };
    static constexpr int kFirstCustomFormat = 164; // below are Excel's built-in ones

    explicit CellStyles(const std::vector<Column>& columns);

    // The codes of the number formats, the date's first.
    const std::vector<QString>& codes() const { return codes_; }
    int count() const { return kDate + static_cast<int>(codes_.size()); }
    // The number format of a style from the date on.
    static int numberFormat(int style) { return kFirstCustomFormat + style - kDate; }
    int ofColumn(int column) const { return ofColumn_[static_cast<size_t>(column)]; }

private:
    std::vector<QString> codes_;
    std::vector<int> ofColumn_;
};

} // namespace io
