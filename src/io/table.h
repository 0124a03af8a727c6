#pragma once

#include <QDateTime>
#include <QString>

#include <span>
#include <utility>
#include <vector>

namespace io {

// One cell of a workbook; an empty text is written as an empty cell, as the
// list shows no difference. Dates and date-times are kept as Excel's day numbers
// (1900 system, fractions for the time of day), as workbooks store them.
// Read workbooks also give Boolean cells (number 0 or 1) and Error cells,
// whose text is the error value ("#DIV/0!"); formulas give their stored result.
struct Cell {
    enum class Type : unsigned char { Empty, Text, Number, Date, DateTime, Boolean, Error };

    Type type = Type::Empty;
    double number = 0;
    QString text;

    static Cell empty() { return {}; }
    static Cell ofText(QString text) { return {Type::Text, 0, std::move(text)}; }
    static Cell ofNumber(double value) { return {Type::Number, value, {}}; }
    static Cell ofDate(const QDate& date);
    static Cell ofDateTime(const QDateTime& when);
    static Cell ofBoolean(bool value) { return {Type::Boolean, value ? 1.0 : 0.0, {}}; }
    static Cell ofError(QString value) { return {Type::Error, 0, std::move(value)}; }

    bool operator==(const Cell&) const = default;
};

// One cell as a writer reads it; a text is a view of memory the table keeps
// until it reads its next row.
struct CellView {
    Cell::Type type = Cell::Type::Empty;
    double number = 0;
    QStringView text;
};

// Excel's day number of a moment and back (readers turn date cells into
// dates with it); days before 1 March 1900 follow Excel's count, which has a
// 29 February 1900.
double excelSerial(const QDateTime& when);
double excelSerial(const QDate& date, int msecsOfDay = 0);
QDateTime fromExcelSerial(double serial);

// The characters Excel keeps in a cell; longer texts are cut to them.
inline constexpr int kMaxCellText = 32'767;
QStringView clippedText(QStringView text);

// A column: its caption in the header row, its width in pixels of the list
// that was written and the display format of its Number cells ("#,##0.00";
// empty for the general format).
struct Column {
    QString caption;
    int width = 64;
    QString numberFormat;
};

// What a workbook writer writes: captions and rows of cells. Writers read
// each row once, in order. The list exports through a view over its grid, so
// that nothing is copied.
class Table {
public:
    virtual ~Table() = default;
    virtual const std::vector<Column>& columns() const = 0;
    virtual int rowCount() const = 0;
    // The cells of a row, one a column; they stay valid until the next call.
    virtual std::span<const CellView> row(int row) const = 0;
};

// A table held in memory.
class CellTable : public Table {
public:
    explicit CellTable(std::vector<Column> columns = {}) : columns_(std::move(columns)) {}

    const std::vector<Column>& columns() const override { return columns_; }
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    std::span<const CellView> row(int row) const override;
    Cell cell(int row, int column) const;

    // A row shorter than the columns reads as empty cells at its end.
    void addRow(std::vector<Cell> cells) { rows_.push_back(std::move(cells)); }

private:
    std::vector<Column> columns_;
    std::vector<std::vector<Cell>> rows_;
    mutable std::vector<CellView> row_; // the row read last
};

} // namespace io
