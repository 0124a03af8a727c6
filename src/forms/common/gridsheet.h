#pragma once

#include "db/rowstore.h"
#include "io/table.h"

#include <string>

namespace widgets {
class GridView;
}

namespace forms {

// A grid view as a workbook table: its shown data columns in their order with
// their captions and widths, its rows in the order and filter it shows them,
// each cell as the data set's value, and a last row of the footer totals when
// a shown column has one. Each row is read from the data set as the writer
// asks for it, in one pass over its packed cells.
class GridSheet : public io::Table {
public:
    explicit GridSheet(const widgets::GridView& view);

    const std::vector<io::Column>& columns() const override { return columns_; }
    int rowCount() const override { return rows_ + (hasFooter_ ? 1 : 0); }
    std::span<const io::CellView> row(int row) const override;

private:
    // How a shown column's cells are read.
    enum class Read { Nothing, Number, Date, DateTime, Text, Value };

    void readFooter() const;
    // A cell through the model's value: the row being edited, and kinds written as their text.
    io::Cell value(int row, int modelColumn) const;

    const widgets::GridView& view_;
    std::vector<int> modelColumns_;
    std::vector<int> fields_; // the data set column of each shown one
    std::vector<Read> reads_;
    std::vector<io::Column> columns_;
    int rows_ = 0;
    bool hasFooter_ = false;

    // The row read last: its cells, the texts they show and what they were read from.
    mutable std::vector<io::CellView> cells_;
    mutable std::u16string texts_;
    mutable std::vector<io::Cell> values_;
    mutable std::vector<db::PlainCell> plain_;
};

// An Excel number format for a pattern of the grid (",0.00" gives "#,##0.00");
// the first section only, negatives keeping Excel's minus sign.
QString excelNumberFormat(const QString& pattern);

} // namespace forms
