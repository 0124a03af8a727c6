#pragma once

#include "db/columns.h"

#include <QDate>
#include <QVariant>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {

struct BlobContext;

// A cell decoded without a QVariant, for views that read every row: numbers
// as their nearest double, days and times of day, texts as their cp1254
// bytes in the store.
struct PlainCell {
    bool null = true;
    double number = 0;     // Int, Int64, Scaled, Double; Bool as 0 or 1
    qint64 units = 0;      // Int, Int64, Scaled: the stored integer, in 10^scale for Scaled
    QDate date;            // Date, Timestamp
    int msecs = 0;         // Time, Timestamp: since midnight
    std::string_view text; // Text, FixedText, Blob
};

// The rows a data set has read, packed tightly: per column a null flag and
// the value (numbers and dates fixed-size, text as its cp1254 bytes), in
// large shared blocks. A hundred thousand receivables fit in a few tens of
// megabytes instead of one heap object per cell. Fixed-size cells are packed
// before the texts, so that a number or a date is found past a few bytes of
// its row: a sort reads one of every row.
class RowStore {
public:
    using Encoded = std::string;

    void reset(std::vector<ColumnInfo> columns);
    const std::vector<ColumnInfo>& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // without regard to case; -1 when missing

    size_t size() const { return rows_.size(); }
    void clear();

    // Packs one fetched Firebird message; text blobs are read through `blobs`.
    Encoded encodeMessage(const unsigned char* message, const BlobContext& blobs) const;
    // Packs values given per column (already coerced to the columns' kinds).
    Encoded encodeValues(const std::vector<QVariant>& values) const;

    void append(const Encoded& row);
    void insert(size_t at, const Encoded& row);
    void replace(size_t at, const Encoded& row);
    void erase(size_t at);
    // Rows read to be ordered by a date column: each goes to the rows of its
    // date, stored together, so that views passing over the rows in order
    // find them side by side in memory. orderByDate then puts them after the
    // rows already held, by ascending date, empty first, each date's rows in
    // the order they came.
    void appendForDateOrder(const Encoded& row, int column);
    void orderByDate();

    QVariant value(size_t row, int column) const;
    bool isNull(size_t row, int column) const;
    std::vector<QVariant> values(size_t row) const;
    // Every cell of a row in one pass, one a column.
    void plainRow(size_t row, std::vector<PlainCell>& out) const;
    void plainCell(size_t row, int column, PlainCell& out) const;
    // The packed bytes of one cell, for exact comparisons.
    std::string_view cell(size_t row, int column) const;
    Encoded encoded(size_t row) const;

private:
    // The block rows are being written to.
    struct Shelf {
        char* block = nullptr;
        size_t used = 0;
        size_t size = 0;
    };
    struct DateRows {
        std::vector<const char*> rows;
        Shelf shelf;
    };

    const char* store(const Encoded& row, Shelf& shelf, size_t first, size_t largest);
    const char* store(const Encoded& row);
    const char* cellStart(const char* row, int column) const;
    size_t cellSize(const char* cell, int column) const;
    size_t rowSize(const char* row) const;

    std::vector<ColumnInfo> columns_;
    std::vector<int> packing_; // columns in the order their cells are packed
    std::vector<int> place_;   // each column's place in packing_
    std::vector<int> width_;   // a fixed cell's bytes; -1 for a text
    std::vector<const char*> rows_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    Shelf shelf_;
    std::unordered_map<qint64, DateRows> dates_;
};

} // namespace db
