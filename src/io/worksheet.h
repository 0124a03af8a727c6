#pragma once

#include "io/table.h"

#include <QString>

#include <vector>

namespace io {

// The first worksheet of a read workbook, every row from the first, with the
// limits of its file format. Rows and columns count from 0.
class Worksheet {
public:
    Worksheet(int maxRows, int maxColumns) : maxRows_(maxRows), maxColumns_(maxColumns) {}

    int maxRows() const { return maxRows_; }
    int maxColumns() const { return maxColumns_; }
    // The used area: one past the last row and column that hold a cell.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return columns_; }

    // A cell outside the used area reads as empty, as Excel gives it.
    Cell cell(int row, int column) const;
    // Empty cells are not kept, so that they do not widen the used area.
    void set(int row, int column, Cell cell);

private:
    int maxRows_;
    int maxColumns_;
    int columns_ = 0;
    std::vector<std::vector<Cell>> rows_;
};

} // namespace io
