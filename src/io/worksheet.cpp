#include "io/worksheet.h"

#include <utility>

namespace io {

Cell Worksheet::cell(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount())
        return {};
    const auto& cells = rows_[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)] : Cell{};
}

void Worksheet::set(int row, int column, Cell cell) {
    if (cell.type == Cell::Type::Empty || row < 0 || column < 0)
        return;
    if (static_cast<size_t>(row) >= rows_.size())
        rows_.resize(static_cast<size_t>(row) + 1);
    auto& cells = rows_[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= cells.size())
        cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = std::move(cell);
    if (column >= columns_)
        columns_ = column + 1;
}

} // namespace io
