/*
 * Converts between dates and Excel's 1900-system day numbers, and serves CellTable rows as views.
 * excelSerial counts days from 30 December 1899, and fromExcelSerial reverses it. Both shift by
 * one day before 1 March 1900 to match Excel's phantom 29 February. CellTable::row fills one
 * shared buffer on each call, so each span it returns lasts only until the next call.
 */
#include "io/table.h"

#include <algorithm>
#include <cmath>

namespace io {

namespace {

// Day 0 of the count; Excel's day 60 is the 29 February 1900 that never was.
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86'400'000.0;

} // namespace

QStringView clippedText(QStringView text) {
    return text.first(std::min<qsizetype>(text.size(), kMaxCellText));
}

Cell Cell::ofDate(const QDate& date) {
    return {Type::Date, excelSerial(date), {}};
}

Cell Cell::ofDateTime(const QDateTime& when) {
    return {Type::DateTime, excelSerial(when), {}};
}

double excelSerial(const QDateTime& when) {
    return excelSerial(when.date(), when.time().msecsSinceStartOfDay());
}

double excelSerial(const QDate& date, int msecsOfDay) {
    auto days = static_cast<double>(kEpoch.daysTo(date));
    // For example, 1 March 1900 is 61 days from the epoch and stays 61. 28 February 1900 is 60
    // days and becomes 59, which leaves 60 for the missing 29th.
    if (days < 61)
        days -= 1;
    return days + msecsOfDay / kMsPerDay;
}

QDateTime fromExcelSerial(double serial) {
    auto days = static_cast<qint64>(std::floor(serial));
    // The fraction of the day is rounded to whole milliseconds.
    auto ms = std::lround((serial - static_cast<double>(days)) * kMsPerDay);
    // Rounding may reach the next midnight.
    if (ms >= static_cast<long>(kMsPerDay)) {
        ++days;
        ms = 0;
    }
    // Serial 60, Excel's 29 February, maps to day 61, which is 1 March 1900; serial 59 maps to 28
    // February.
    if (days < 61)
        days += 1;
    return {kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))};
}

std::span<const CellView> CellTable::row(int row) const {
    const auto& cells = rows_[static_cast<size_t>(row)];
    // Cells past the columns are dropped and missing ones read as empty. The text views point into
    // rows_.
    row_.assign(columns_.size(), {});
    for (size_t c = 0; c < std::min(cells.size(), row_.size()); ++c)
        row_[c] = {cells[c].type, cells[c].number, cells[c].text};
    return row_;
}

Cell CellTable::cell(int row, int column) const {
    const auto& cells = rows_[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)] : Cell{};
}

} // namespace io
