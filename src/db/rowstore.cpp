/*
 * Packs rows into byte strings and keeps them in growing heap blocks, with rows_ holding one
 * pointer into the blocks per row. reset derives each column's cell width and a packing order that
 * puts fixed-size cells before texts. encodeMessage and encodeValues build a row as, for each
 * packed column, a flag byte and then the value, with text stored as a 4-byte length followed by
 * its bytes. store copies the row into the current shelf's block, and readers reach a column by
 * walking cells from the row start with cellSize. Rows kept for date order wait in per-day shelves
 * until orderByDate appends them.
 */
#include "db/rowstore.h"

#include "core/cp1254.h"
#include "core/decimal.h"
#include "db/error.h"
#include "db/fbcolumns.h"
#include "db/fbtime.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <numeric>

namespace db {

namespace {

// Blocks grow from small (a card holds one row) to large (a list of many thousands).
constexpr size_t kFirstBlockSize = 16 << 10;
// Each new block doubles the last one up to this cap: 16, 32, 64 KiB and on to 1 MiB after six
// doublings.
constexpr size_t kLargestBlockSize = 1 << 20;
// Each date gets its own chain of blocks, so these start and stop smaller to limit the unused tail
// of each chain.
constexpr size_t kFirstDateBlockSize = 4 << 10;
constexpr size_t kLargestDateBlockSize = 64 << 10;

// memcpy reads a value at any alignment, which is needed because packed cells and message fields
// need not be aligned.
template <class T> T get(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Appends the value's raw bytes in host byte order; get reads them back the same way.
template <class T> void add(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The value bytes that follow the flag byte, or 0 for kinds not listed. Every integer kind takes 8
// bytes because it is stored widened to qint64, and Timestamp is a 4-byte date followed by a
// 4-byte time.
size_t fixedSize(Kind k) {
    switch (k) {
    case Kind::Int:
    case Kind::Int64:
    case Kind::Scaled:
    case Kind::Double:
    case Kind::Timestamp:
        return 8;
    case Kind::Date:
    case Kind::Time:
        return 4;
    case Kind::Bool:
        return 1;
    default:
        return 0;
    }
}

bool isText(Kind k) {
    return k == Kind::Text || k == Kind::FixedText || k == Kind::Blob;
}

// A text cell body: a 4-byte length, then the bytes with no terminator; "abc" becomes a length of
// 3 and 3 bytes.
void addText(std::string& out, const char* bytes, size_t length) {
    add(out, static_cast<quint32>(length));
    out.append(bytes, length);
}

// Reads the whole blob into memory, 32 KiB per segment call, until the engine reports no more
// data.
QByteArray readBlob(const BlobContext& blobs, ISC_QUAD id) {
    QByteArray bytes;
    call([&](auto* st) {
        Ref<Firebird::IBlob> blob(blobs.attachment->openBlob(st, blobs.transaction, &id, 0, nullptr));
        char buffer[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(st, sizeof buffer, buffer, &got);
            if (rc == Firebird::IStatus::RESULT_NO_DATA)
                break;
            bytes.append(buffer, got);
        }
        blob->close(st);
        // After a successful close the interface is finished with, so the Ref lets go without
        // releasing it; if any step throws, the Ref releases it instead.
        blob.release();
    });
    return bytes;
}

// The double nearest to a NUMERIC's value, as its exact text would read.
double nearestDouble(qint64 units, int decimals) {
    static constexpr double kPowers[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    // Both exact, so the quotient is rounded once, to the nearest.
    constexpr qint64 kExact = qint64(1) << 53;
    // For example, units 12345 with decimals 2 gives 12345 / 1e2 = 123.45. Units beyond 2^53,
    // negative decimals and more than 18 decimals take the Decimal path instead.
    if (units > -kExact && units < kExact && decimals >= 0 && decimals < int(std::size(kPowers)))
        return static_cast<double>(units) / kPowers[decimals];
    return core::Decimal(units, decimals).toDouble();
}

} // namespace

// Example: columns Int, Text, Date give widths 8, -1, 4; stable_partition keeps fixed columns in
// their declared order, so packing_ is 0, 2, 1 and place_ is 0, 2, 1. width_ must be filled before
// the partition reads it.
void RowStore::reset(std::vector<ColumnInfo> columns) {
    // Rows already held were packed for the old layout, so they are dropped first.
    clear();
    columns_ = std::move(columns);
    width_.clear();
    for (const ColumnInfo& c : columns_)
        width_.push_back(isText(c.kind) ? -1 : static_cast<int>(fixedSize(c.kind)));
    packing_.resize(columns_.size());
    std::iota(packing_.begin(), packing_.end(), 0);
    std::stable_partition(packing_.begin(), packing_.end(),
                          [&](int i) { return width_[static_cast<size_t>(i)] >= 0; });
    place_.assign(columns_.size(), 0);
    for (size_t k = 0; k < packing_.size(); ++k)
        place_[static_cast<size_t>(packing_[k])] = static_cast<int>(k);
}

// Frees every block, so any string_view from cell or PlainCell::text is invalid afterwards; the
// emptied shelf makes the next store start a block of the first size.
void RowStore::clear() {
    rows_.clear();
    dates_.clear();
    blocks_.clear();
    shelf_ = {};
}

// A linear scan in which the first case-insensitive match wins.
int RowStore::columnIndex(const QString& name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Walks the columns in packing order, reading each one's null indicator and value at its offsets
// in the fetched message; integers are widened to qint64 and float to double.
RowStore::Encoded RowStore::encodeMessage(const unsigned char* m, const BlobContext& blobs) const {
    Encoded out;
    out.reserve(64);
    for (const int i : packing_) {
        const ColumnInfo& c = columns_[static_cast<size_t>(i)];
        // A nonzero indicator means NULL, and a null cell is the single byte 0.
        const bool null = get<short>(reinterpret_cast<const char*>(m + c.nullOffset)) != 0;
        out.push_back(null ? 0 : 1);
        if (null)
            continue;
        const char* p = reinterpret_cast<const char*>(m + c.offset);
        switch (c.sqlType) {
        case SQL_SHORT:
            add<qint64>(out, get<short>(p));
            break;
        case SQL_LONG:
            add<qint64>(out, get<int>(p));
            break;
        case SQL_INT64:
            add<qint64>(out, get<qint64>(p));
            break;
        case SQL_FLOAT:
            add<double>(out, get<float>(p));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            add<double>(out, get<double>(p));
            break;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
            // Date and time keep the engine's own 4-byte layout, the same layout that encodeValues
            // writes through ISC_DATE and ISC_TIME.
            out.append(p, 4);
            break;
        case SQL_TIMESTAMP:
            out.append(p, 8);
            break;
        case SQL_BOOLEAN:
            out.push_back(*p ? 1 : 0);
            break;
        // CHAR values arrive padded to the column length; trailing spaces are trimmed, so "AB  "
        // is stored with length 2.
        case SQL_TEXT: {
            size_t n = c.length;
            while (n > 0 && p[n - 1] == ' ')
                --n;
            addText(out, p, n);
            break;
        }
        // A VARCHAR carries a 2-byte length before its bytes.
        case SQL_VARYING:
            addText(out, p + 2, get<unsigned short>(p));
            break;
        // The blob id is resolved here and the whole content is stored inline, like a text.
        case SQL_BLOB: {
            const QByteArray bytes = readBlob(blobs, get<ISC_QUAD>(p));
            addText(out, bytes.constData(), static_cast<size_t>(bytes.size()));
            break;
        }
        default:
            break;
        }
    }
    return out;
}

// Builds the same layout from QVariants, choosing by kind rather than by SQL type; a column past
// the end of values, or an invalid or null variant, becomes a null cell, and text is encoded as
// cp1254.
RowStore::Encoded RowStore::encodeValues(const std::vector<QVariant>& values) const {
    Encoded out;
    for (const int column : packing_) {
        const auto i = static_cast<size_t>(column);
        const ColumnInfo& c = columns_[i];
        const QVariant& v = i < values.size() ? values[i] : QVariant();
        const bool null = v.isNull() || !v.isValid();
        out.push_back(null ? 0 : 1);
        if (null)
            continue;
        switch (c.kind) {
        case Kind::Int:
        case Kind::Int64:
            add<qint64>(out, v.toLongLong());
            break;
        case Kind::Scaled:
            add<qint64>(out, storedUnits(c, v));
            break;
        case Kind::Double:
            add<double>(out, v.toDouble());
            break;
        case Kind::Date:
            add<ISC_DATE>(out, toIscDate(v.toDate()));
            break;
        case Kind::Time:
            add<ISC_TIME>(out, toIscTime(v.toTime()));
            break;
        // Date first, then time, which matches value() reading them at p and p + 4.
        case Kind::Timestamp: {
            const QDateTime dt = v.toDateTime();
            add<ISC_DATE>(out, toIscDate(dt.date()));
            add<ISC_TIME>(out, toIscTime(dt.time()));
            break;
        }
        case Kind::Bool:
            out.push_back(v.toBool() ? 1 : 0);
            break;
        case Kind::Text:
        case Kind::FixedText:
        case Kind::Blob: {
            const QByteArray bytes = core::encodeCp1254(v.toString());
            addText(out, bytes.constData(), static_cast<size_t>(bytes.size()));
            break;
        }
        }
    }
    return out;
}

// Opens a block when there is none or the row does not fit. Its size is double the last, capped at
// largest, but never smaller than the row: with 16 KiB used to 16000, a 500-byte row opens a 32
// KiB block. Old blocks stay in blocks_, so earlier row pointers remain valid, and the unused tail
// is never reused.
const char* RowStore::store(const Encoded& row, Shelf& shelf, size_t first, size_t largest) {
    const size_t n = row.size();
    if (!shelf.block || shelf.used + n > shelf.size) {
        const size_t next = shelf.block ? std::min(shelf.size * 2, largest) : first;
        shelf.size = std::max(next, n);
        blocks_.push_back(std::unique_ptr<char[]>(new char[shelf.size]));
        shelf.block = blocks_.back().get();
        shelf.used = 0;
    }
    char* at = shelf.block + shelf.used;
    std::memcpy(at, row.data(), n);
    shelf.used += n;
    return at;
}

const char* RowStore::store(const Encoded& row) {
    return store(row, shelf_, kFirstBlockSize, kLargestBlockSize);
}

// Throws unless the column is a Date. A null date is keyed by the lowest qint64 so that it sorts
// first.
void RowStore::appendForDateOrder(const Encoded& row, int column) {
    if (columns_[static_cast<size_t>(column)].kind != Kind::Date)
        throw Error(
            QStringLiteral("'%1' alanı tarih değil.").arg(columns_[static_cast<size_t>(column)].name));
    const char* cell = cellStart(row.data(), column);
    const qint64 day = cell[0] ? get<ISC_DATE>(cell + 1) : std::numeric_limits<qint64>::min();
    DateRows& rows = dates_[day];
    // Small blocks a date: the last block of each is partly empty.
    rows.rows.push_back(store(row, rows.shelf, kFirstDateBlockSize, kLargestDateBlockSize));
}

// The unordered_map keeps no order, so its keys are copied out and sorted. Clearing dates_ drops
// only the pointer lists and shelves; the blocks stay in blocks_, so the appended pointers remain
// valid.
void RowStore::orderByDate() {
    std::vector<qint64> days;
    days.reserve(dates_.size());
    for (const auto& [day, rows] : dates_)
        days.push_back(day);
    std::sort(days.begin(), days.end());
    for (const qint64 day : days) {
        const std::vector<const char*>& rows = dates_.at(day).rows;
        rows_.insert(rows_.end(), rows.begin(), rows.end());
    }
    dates_.clear();
}

void RowStore::append(const Encoded& row) {
    rows_.push_back(store(row));
}

void RowStore::insert(size_t at, const Encoded& row) {
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), store(row));
}

// Stores a fresh copy; the old bytes stay in their block, unreferenced, until clear.
void RowStore::replace(size_t at, const Encoded& row) {
    rows_[at] = store(row);
}

// Drops only the pointer; the bytes stay in their block.
void RowStore::erase(size_t at) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
}

// A null cell is 1 byte, a fixed cell 1 + width, a text 1 + 4 + length: a Date takes 5 bytes and
// "abc" takes 8.
size_t RowStore::cellSize(const char* cell, int column) const {
    if (!cell[0])
        return 1;
    const int width = width_[static_cast<size_t>(column)];
    return width >= 0 ? 1 + static_cast<size_t>(width) : 1 + 4 + get<quint32>(cell + 1);
}

// Skips every cell packed before the column, so the cost grows with its place; with fixed cells
// first, a number or date is found after a few fixed hops.
const char* RowStore::cellStart(const char* row, int column) const {
    const int place = place_[static_cast<size_t>(column)];
    const char* p = row;
    for (int k = 0; k < place; ++k)
        p += cellSize(p, packing_[static_cast<size_t>(k)]);
    return p;
}

size_t RowStore::rowSize(const char* row) const {
    const char* p = row;
    for (const int column : packing_)
        p += cellSize(p, column);
    return static_cast<size_t>(p - row);
}

bool RowStore::isNull(size_t row, int column) const {
    return !cellStart(rows_[row], column)[0];
}

// The view includes the flag byte and, for text, the length prefix, so two views are equal only
// when both the null state and the value match.
std::string_view RowStore::cell(size_t row, int column) const {
    const char* p = cellStart(rows_[row], column);
    return {p, cellSize(p, column)};
}

RowStore::Encoded RowStore::encoded(size_t row) const {
    return Encoded(rows_[row], rowSize(rows_[row]));
}

// Int is narrowed from its stored 8 bytes to int, Scaled becomes a Decimal with -scale decimals,
// and text is decoded from cp1254.
QVariant RowStore::value(size_t row, int column) const {
    const char* p = cellStart(rows_[row], column);
    if (!p[0])
        return {};
    ++p;
    const ColumnInfo& c = columns_[static_cast<size_t>(column)];
    switch (c.kind) {
    case Kind::Int:
        return static_cast<int>(get<qint64>(p));
    case Kind::Int64:
        return static_cast<qlonglong>(get<qint64>(p));
    case Kind::Scaled:
        return core::toVariant(core::Decimal(get<qint64>(p), -c.scale));
    case Kind::Double:
        return get<double>(p);
    case Kind::Date:
        return fromIscDate(get<ISC_DATE>(p));
    case Kind::Time:
        return fromIscTime(get<ISC_TIME>(p));
    case Kind::Timestamp:
        return QDateTime(fromIscDate(get<ISC_DATE>(p)), fromIscTime(get<ISC_TIME>(p + 4)));
    case Kind::Bool:
        return *p != 0;
    case Kind::Text:
    case Kind::FixedText:
    case Kind::Blob:
        return core::decodeCp1254(QByteArrayView(p + 4, get<quint32>(p)));
    }
    return {};
}

namespace {

// Resets the cell so that fields belonging to other kinds keep their defaults; text points into
// the block and holds only until clear.
void decodePlain(const char* p, const ColumnInfo& c, PlainCell& cell) {
    cell = {};
    if (!p[0])
        return;
    cell.null = false;
    const char* v = p + 1;
    switch (c.kind) {
    case Kind::Int:
    case Kind::Int64:
        cell.units = get<qint64>(v);
        cell.number = static_cast<double>(cell.units);
        break;
    case Kind::Scaled:
        cell.units = get<qint64>(v);
        cell.number = nearestDouble(cell.units, -c.scale);
        break;
    case Kind::Double:
        cell.number = get<double>(v);
        break;
    case Kind::Date:
        cell.date = fromIscDate(get<ISC_DATE>(v));
        break;
    case Kind::Time:
        cell.msecs = fromIscTime(get<ISC_TIME>(v)).msecsSinceStartOfDay();
        break;
    case Kind::Timestamp:
        cell.date = fromIscDate(get<ISC_DATE>(v));
        cell.msecs = fromIscTime(get<ISC_TIME>(v + 4)).msecsSinceStartOfDay();
        break;
    case Kind::Bool:
        cell.number = *v != 0 ? 1 : 0;
        break;
    case Kind::Text:
    case Kind::FixedText:
    case Kind::Blob:
        cell.text = {v + 4, get<quint32>(v)};
        break;
    }
}

} // namespace

// Walks the row once in packing order and writes each cell at its column index; out is resized to
// the column count and can be reused from call to call.
void RowStore::plainRow(size_t row, std::vector<PlainCell>& out) const {
    out.resize(columns_.size());
    const char* p = rows_[row];
    for (const int column : packing_) {
        const auto i = static_cast<size_t>(column);
        decodePlain(p, columns_[i], out[i]);
        p += cellSize(p, column);
    }
}

void RowStore::plainCell(size_t row, int column, PlainCell& out) const {
    decodePlain(cellStart(rows_[row], column), columns_[static_cast<size_t>(column)], out);
}

// Calls value for each column, and each call walks again from the row start.
std::vector<QVariant> RowStore::values(size_t row) const {
    std::vector<QVariant> out(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i)
        out[i] = value(row, static_cast<int>(i));
    return out;
}

} // namespace db
