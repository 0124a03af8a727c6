#pragma once

#include "io/table.h"

namespace widgets {
class GridView;
}

namespace forms {

// A grid view as a workbook table: its shown data columns in their order with
// their captions and widths, its rows in the order and filter it shows them,
// each cell as the data set's value, and a last row of the footer totals when
// a shown column has one. Cells are read from the data set as the writer asks.
class GridSheet : public io::Table {
public:
    explicit GridSheet(const widgets::GridView& view);

    const std::vector<io::Column>& columns() const override { return columns_; }
    int rowCount() const override { return rows_ + (hasFooter_ ? 1 : 0); }
    io::Cell cell(int row, int column) const override;

private:
    io::Cell value(int row, int modelColumn) const;

    const widgets::GridView& view_;
    std::vector<int> modelColumns_;
    std::vector<io::Column> columns_;
    int rows_ = 0;
    bool hasFooter_ = false;
};

// An Excel number format for a pattern of the grid (",0.00" gives "#,##0.00");
// the first section only, negatives keeping Excel's minus sign.
QString excelNumberFormat(const QString& pattern);

} // namespace forms
