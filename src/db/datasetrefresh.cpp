// Bringing a data set's rows in line with the database: a full re-read that
// finds the remembered row again, and the merge of the rows of some keys
// into the rows read, in place.
#include "db/dataset.h"

#include "db/error.h"
#include "db/fbcolumns.h"
#include "db/transaction.h"

#include <unordered_map>
#include <unordered_set>

namespace db {

void DataSet::fullRefresh() {
    if (!isOpen()) {
        open();
        return;
    }
    postIfEditing();
    std::optional<RowStore::Encoded> remembered;
    if (current_ >= 0)
        remembered = readBack();
    const QVariant masterKeyBefore = keyValue();

    // The new rows are built aside: views keep reading the old ones until the swap.
    Ref<Firebird::IResultSet> cursor;
    RowStore rows;
    int row = -1;
    try {
        closeCursor(cursor_);
        autoCommitWork();
        cursor = select_->open(bind(*select_, Purpose::Select));
        rows.reset(select_->outputColumns());
        placedKey_ = QVariant();
        readFirst(cursor, rows);
        if (rows.size() > 0)
            row = remembered ? std::max(relocate(cursor, rows, *remembered, current_), 0) : 0;
    } catch (...) {
        cursor.reset();
        cursor_.reset();
        discard();
        throw;
    }
    cursor_ = std::move(cursor);
    rows_ = std::move(rows);
    current_ = row;
    emit reset();
    emit currentChanged(current_);
    if (!sameValue(masterKeyBefore, keyValue()))
        for (DataSet* d : details_)
            d->masterMoved();
}

namespace {

// Order of a column's values as an ascending ORDER BY gives it: empty first.
bool before(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

} // namespace

void DataSet::refreshKeys(const QStringList& lines, const std::vector<QVariant>& keys,
                          const QString& orderField) {
    requireOpen();
    if (!allFetched())
        throw Error(QStringLiteral("Veri kümesinin kayıtları okunmadan değişiklikler alınamaz."));
    postIfEditing();
    const int key = column(keyField_);
    const int order = column(orderField);

    const QString text = lines.join(u'\n');
    if (text != keysText_)
        keys_.reset();
    keysText_ = text;
    Statement& s = statement(keys_, lines, "keys");
    RowStore fresh;
    fresh.reset(s.outputColumns());
    if (fresh.columns().size() != rows_.columns().size())
        throw Error(QStringLiteral("Değişikliklerin sorgusu listenin sütunlarını okumuyor."));
    {
        std::vector<QVariant> values(static_cast<size_t>(s.parameterNames().size()));
        for (size_t i = 0; i < values.size() && !keys.empty(); ++i)
            values[i] = keys[std::min(i, keys.size() - 1)];
        auto cursor = s.open(values);
        std::vector<unsigned char> out(s.outputLength());
        while (fetchNext(cursor.get(), out.data()))
            fresh.append(fresh.encodeMessage(out.data(), s.blobContext()));
        closeCursor(cursor);
    }

    // Keys compare as their packed cells: every row is looked at, so without a QVariant each.
    std::unordered_map<std::string, size_t> freshRow;
    for (size_t j = 0; j < fresh.size(); ++j)
        freshRow.emplace(fresh.cell(j, key), j);
    std::unordered_set<std::string> asked;
    {
        RowStore packed;
        packed.reset(rows_.columns());
        std::vector<QVariant> values(rows_.columns().size());
        for (const QVariant& k : keys) {
            values[static_cast<size_t>(key)] = coerce(rows_.columns()[static_cast<size_t>(key)], k);
            packed.append(packed.encodeValues(values));
            asked.emplace(packed.cell(packed.size() - 1, key));
        }
    }
    const QVariant currentKey = keyValue();
    bool currentGone = false;
    bool currentMoved = false;
    emit rowsRefreshing();

    // From the last row back, so that the rows still to visit keep their numbers.
    std::vector<bool> placed(fresh.size(), false);
    for (int row = recordCount() - 1; row >= 0; --row) {
        const std::string k(rows_.cell(static_cast<size_t>(row), key));
        if (!asked.contains(k))
            continue;
        const auto it = freshRow.find(k);
        if (it != freshRow.end() &&
            rows_.cell(static_cast<size_t>(row), order) == fresh.cell(it->second, order)) {
            rows_.replace(static_cast<size_t>(row), fresh.encoded(it->second));
            placed[it->second] = true;
            emit rowChanged(row);
            continue;
        }
        rows_.erase(static_cast<size_t>(row));
        if (row == current_)
            currentGone = true;
        else if (row < current_)
            --current_;
        emit rowRemoved(row);
    }
    for (size_t j = 0; j < fresh.size(); ++j) {
        if (placed[j])
            continue;
        const QVariant value = fresh.value(j, order);
        int lo = 0, hi = recordCount();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (before(value, rows_.value(static_cast<size_t>(mid), order)))
                hi = mid;
            else
                lo = mid + 1;
        }
        rows_.insert(static_cast<size_t>(lo), fresh.encoded(j));
        if (lo <= current_ && !currentGone) {
            ++current_;
        } else if (currentGone && sameValue(currentKey, fresh.value(j, key))) {
            // The current row came back at another place: its order changed.
            current_ = lo;
            currentGone = false;
            currentMoved = true;
        }
        emit rowInserted(lo);
    }
    if (currentGone || current_ < 0 || current_ >= recordCount()) {
        current_ = recordCount() > 0 ? 0 : -1;
        if (currentGone)
            emit currentRowGone();
        emit currentChanged(current_);
    } else if (currentMoved || !sameValue(currentKey, keyValue())) {
        emit currentChanged(current_);
    }
    emit rowsRefreshed();
}

int DataSet::relocate(Ref<Firebird::IResultSet>& cursor, RowStore& rows, const RowStore::Encoded& remembered,
                      int rowBefore) {
    RowStore probe;
    probe.reset(rows.columns());
    probe.append(remembered);
    const int key = keyField_.isEmpty() ? -1 : rows.columnIndex(keyField_);
    const bool byKey = key >= 0 && !probe.isNull(0, key);
    const int count = static_cast<int>(rows.columns().size());
    auto matches = [&](size_t row) {
        if (byKey)
            return rows.cell(row, key) == probe.cell(0, key);
        for (int c = 0; c < count; ++c)
            if (!rows.columns()[static_cast<size_t>(c)].isLargeObject() &&
                rows.cell(row, c) != probe.cell(0, c))
                return false;
        return true;
    };
    // Where the database chooses the order, a row not found up to where it
    // stood keeps its place: reading on for it could mean the whole table.
    const bool place = byKey && !ordered();
    for (size_t row = 0;; ++row) {
        if (place && row > static_cast<size_t>(std::max(rowBefore, 0))) {
            const size_t at = std::min(static_cast<size_t>(rowBefore), rows.size());
            rows.insert(at, remembered);
            placedKey_ = probe.value(0, key);
            return static_cast<int>(at);
        }
        if (row >= rows.size() && !fetchInto(cursor, rows))
            return -1;
        if (matches(row))
            return static_cast<int>(row);
    }
}

} // namespace db
