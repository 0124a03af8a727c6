/*
 * Keeps a workbook reader's wanted cells in sparse rows and enforces the sheet's limits. Readers
 * call checkPlace and checkRoom before expanding repeated cells, and use wants, wantedRows and
 * wantedColumns to skip unwanted ones. They store cells through set, which rejects non-finite
 * numbers and dates outside the years 1 to 9999. rows_ stays sorted by row number and each row's
 * cells by column, and cell looks them up fastest when rows are asked in order.
 */
#include "io/worksheet.h"

#include "io/workbookformat.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace io {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("io", text);
}

// The days a date cell may hold: those of the years 1 to 9999, which dates
// are written in everywhere else.
bool holdsADay(double serial) {
    // Both bounds are computed once. A date cell must lie from 1 January of year 1 up to, but not
    // including, the day after 31 December 9999.
    static const double first = excelSerial(QDateTime(QDate(1, 1, 1), QTime(0, 0)));
    static const double end = excelSerial(QDateTime(QDate(9999, 12, 31), QTime(0, 0))) + 1;
    return serial >= first && serial < end;
}

} // namespace

QString columnName(int column) {
    QString letters;
    // The letters are a base-26 count with no zero digit. Column 0 gives A and 25 gives Z. For 26,
    // c is 27, which gives A and then c is 1, which gives another A: "AA".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

QString cellName(int row, int column) {
    // For example, row 0, column 2 gives "C1".
    return columnName(column) + QString::number(row + 1);
}

Worksheet::Worksheet(int maxRows, int maxColumns, CellSelection wanted)
    : maxRows_(maxRows), maxColumns_(maxColumns), wanted_(std::move(wanted)) {
    // The list is sorted once so that wants and wantedColumns can binary-search it.
    if (wanted_.columns)
        std::sort(wanted_.columns->begin(), wanted_.columns->end());
}

Cell Worksheet::cell(int row, int column) const {
    // Callers go row by row: the row asked before, or the next, is tried first.
    auto r = rows_.begin() + static_cast<qsizetype>(std::min(lastRow_, rows_.size()));
    if (r == rows_.end() || r->number != row) {
        const auto next = r == rows_.end() ? r : r + 1;
        r = next != rows_.end() && next->number == row
                ? next
                : std::lower_bound(rows_.begin(), rows_.end(), row,
                                   [](const Row& a, int number) { return a.number < number; });
    }
    // lower_bound finds the first row not before the one asked; a row that is absent reads as an
    // empty cell.
    if (r == rows_.end() || r->number != row)
        return {};
    // The row is remembered only on a hit.
    lastRow_ = static_cast<size_t>(r - rows_.begin());
    const auto c = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                                    [](const auto& a, int number) { return a.first < number; });
    return c != r->cells.end() && c->first == column ? c->second : Cell{};
}

void Worksheet::checkPlace(qint64 row, qint64 column) const {
    // The position is taken as qint64 so that positions from huge repeat counts are checked before
    // being narrowed to int. The messages give 1-based numbers.
    if (row >= maxRows_)
        throw WorkbookError(tr("Satır numarası %1, çalışma sayfasının sınırı olan %2 satırı aşıyor.")
                                .arg(row + 1)
                                .arg(maxRows_)
                                .toStdString());
    if (column >= maxColumns_)
        throw WorkbookError(tr("Kolon numarası %1, çalışma sayfasının sınırı olan %2 kolonu aşıyor.")
                                .arg(column + 1)
                                .arg(maxColumns_)
                                .toStdString());
}

bool Worksheet::wants(int row, int column) const {
    // rowEnd is exclusive, and with no column list every column is wanted.
    return row >= 0 && column >= 0 && row < wanted_.rowEnd &&
           (!wanted_.columns || std::binary_search(wanted_.columns->begin(), wanted_.columns->end(), column));
}

qint64 Worksheet::wantedRows(qint64 first, qint64 count) const {
    // For example, rowEnd 100, first 95 and count 10 keep 5; a first row past rowEnd keeps 0.
    return std::clamp<qint64>(wanted_.rowEnd - first, 0, count);
}

std::vector<int> Worksheet::wantedColumns(int first, qint64 count) const {
    // The range is cut at maxColumns_. With a column list, only its entries from first up to that
    // end are returned, found by binary search.
    const qint64 end = std::min<qint64>(qint64(first) + count, maxColumns_);
    std::vector<int> out;
    if (!wanted_.columns) {
        for (qint64 c = first; c < end; ++c)
            out.push_back(static_cast<int>(c));
        return out;
    }
    for (auto c = std::lower_bound(wanted_.columns->begin(), wanted_.columns->end(), first);
         c != wanted_.columns->end() && *c < end; ++c)
        out.push_back(*c);
    return out;
}

void Worksheet::checkRoom(qint64 more) const {
    // cells_ counts the cells stored. Readers pass the number they are about to add, so a huge
    // repeat is refused before any of it is stored.
    if (cells_ + more > kMaxCells)
        throw WorkbookError(tr("Çalışma sayfasında okunabilecek olandan fazla hücre var (en çok %1).")
                                .arg(kMaxCells)
                                .toStdString());
}

void Worksheet::set(int row, int column, Cell cell) {
    // Empty and unwanted cells are dropped without error; only wanted cells are checked.
    if (cell.type == Cell::Type::Empty || !wants(row, column))
        return;
    checkPlace(row, column);
    const bool number = cell.type == Cell::Type::Number;
    // Only Number, Date and DateTime cells are range-checked; Booleans, texts and errors pass as
    // they are.
    if ((number || cell.type == Cell::Type::Date || cell.type == Cell::Type::DateTime) &&
        !(number ? std::isfinite(cell.number) : holdsADay(cell.number)))
        throw WorkbookError((number ? tr("%1 hücresindeki sayı geçersiz: %2.")
                                    : tr("%1 hücresindeki tarih takvimin dışında: %2."))
                                .arg(cellName(row, column))
                                .arg(cell.number)
                                .toStdString());

    // Readers mostly go row by row, left to right: those cells are appended.
    if (rows_.empty() || rows_.back().number < row)
        rows_.push_back({row, {}});
    // When the row is not the last, binary search finds its place, and a new row is inserted there
    // to keep rows_ sorted.
    auto r = rows_.back().number == row ? rows_.end() - 1
                                        : std::lower_bound(rows_.begin(), rows_.end(), row,
                                                           [](const Row& a, int n) { return a.number < n; });
    if (r->number != row)
        r = rows_.insert(r, {row, {}});
    auto& cells = r->cells;
    auto c = cells.empty() || cells.back().first < column
                 ? cells.end()
                 : std::lower_bound(cells.begin(), cells.end(), column,
                                    [](const auto& a, int n) { return a.first < n; });
    // A cell that is set twice is replaced and does not count again toward the limit.
    if (c != cells.end() && c->first == column) {
        c->second = std::move(cell);
        return;
    }
    // The room is checked before the count grows, so the limit is never passed.
    checkRoom(1);
    ++cells_;
    cells.emplace(c, column, std::move(cell));
    // columns_ is one past the rightmost column stored.
    columns_ = std::max(columns_, column + 1);
}

} // namespace io
