#pragma once

#include "io/table.h"

#include <QString>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace io {

// The cells a reader keeps: the rows before rowEnd and the given columns
// (counted from 0; every column when not given). A caller that needs a few
// columns of a big sheet keeps memory to them.
struct CellSelection {
    std::optional<std::vector<int>> columns;
    int rowEnd = std::numeric_limits<int>::max();
};

// The first worksheet of a read workbook, every row from the first, with the
// limits of its file format. Rows and columns count from 0. Only the cells
// present are held, so a cell far out costs no more than one at A1.
class Worksheet {
public:
    // A sheet never keeps more cells than this, whatever its file asks.
    static constexpr int kMaxCells = 1 << 23;

    Worksheet(int maxRows, int maxColumns, CellSelection wanted = {});

    int maxRows() const { return maxRows_; }
    int maxColumns() const { return maxColumns_; }
    // The used area: one past the last row and column that hold a cell.
    int rowCount() const { return rows_.empty() ? 0 : rows_.back().number + 1; }
    int columnCount() const { return columns_; }

    // A cell outside the used area reads as empty, as Excel gives it.
    Cell cell(int row, int column) const;

    // Throws WorkbookError, saying what is too large, for a place beyond the
    // format's limits; readers check the file's numbers with it before use.
    void checkPlace(qint64 row, qint64 column) const;
    // Whether set() would keep a cell there.
    bool wants(int row, int column) const;
    // How many of `count` rows from `first` are kept.
    qint64 wantedRows(qint64 first, qint64 count) const;
    // The kept columns among `count` from `first`, in order.
    std::vector<int> wantedColumns(int first, qint64 count) const;
    // Throws WorkbookError when `more` cells would not fit in kMaxCells.
    void checkRoom(qint64 more) const;
    // Keeps a wanted cell that is not empty. Throws WorkbookError naming the
    // cell for a number that is no number or a date no calendar holds, and
    // when the sheet would hold more than kMaxCells.
    void set(int row, int column, Cell cell);

private:
    struct Row {
        int number;
        std::vector<std::pair<int, Cell>> cells; // by column
    };

    int maxRows_;
    int maxColumns_;
    CellSelection wanted_;
    int columns_ = 0;
    qint64 cells_ = 0;
    std::vector<Row> rows_;      // by number
    mutable size_t lastRow_ = 0; // where cell() found its row last
};

// "C" for column 2, as Excel names a column.
QString columnName(int column);
// "C12" for row 11 and column 2, as Excel names a cell.
QString cellName(int row, int column);

} // namespace io
