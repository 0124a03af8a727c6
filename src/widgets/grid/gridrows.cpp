/*
 * Presents a DataSetModel's rows sorted and filtered, as a flat table model whose data, flags and
 * setData go through to the matching source row. sorted_ holds every source row in sort order and
 * rows_ the ones that pass all filters, still in that order. resort sorts everything, either with
 * one stable counting sort for each key over ranks or with a radix sort on packed keys when a
 * single number column is the sort. Filtering reads folded_, which numbers each distinct
 * case-folded text of a filtered column so that a condition tests each text only once. Source
 * inserts, removals and edits update sorted_, rows_ and folded_ in place and send row signals
 * instead of a reset; positions_ caches the inverse of rows_ and is cleared whenever rows_
 * changes.
 */
#include "widgets/grid/gridrows.h"

#include "core/formats.h"
#include "core/turkishcase.h"
#include "widgets/grid/datasetmodel.h"
#include "widgets/grid/radixsort.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <numeric>

namespace widgets {

namespace {

// Empty cells come first in ascending order.
int compareKeys(const std::optional<quint64>& x, const std::optional<quint64>& y) {
    // std::optional orders nullopt below every value, so an empty cell compares smallest; for
    // example nullopt against 5 gives -1.
    return x < y ? -1 : y < x ? 1 : 0;
}

} // namespace

GridRows::GridRows(DataSetModel& source, QObject* parent) : QAbstractTableModel(parent), source_(source) {
    connect(&source_, &QAbstractItemModel::modelReset, this, &GridRows::sourceReset);
    connect(&source_, &QAbstractItemModel::rowsInserted, this, &GridRows::sourceInserted);
    connect(&source_, &QAbstractItemModel::rowsRemoved, this, &GridRows::sourceRemoved);
    connect(&source_, &QAbstractItemModel::dataChanged, this, &GridRows::sourceChanged);
    // The first sort runs inside a reset so that views attached later already find rows_ filled.
    beginResetModel();
    resort();
    endResetModel();
}

void GridRows::sourceReset() {
    beginResetModel();
    // Folded texts are dropped because any row may now hold other text; the refilter that resort
    // runs rebuilds them for the filtered columns.
    folded_.clear();
    resort();
    endResetModel();
    emit rowSetChanged();
}

// Keys are compared in turn: number and date columns by sortKey, others by collation key. When all
// keys tie, the lower source row comes first, which is the order resort's stable passes give too.
// For example c = -1 on a descending key returns false.
bool GridRows::sortsBefore(int a, int b) const {
    for (const SortKey& k : sort_) {
        const int c = isNumberColumn(k.column)
                          ? compareKeys(source_.sortKey(a, k.column), source_.sortKey(b, k.column))
                          : core::collationKey(source_.text(a, k.column))
                                .compare(core::collationKey(source_.text(b, k.column)));
        if (c != 0)
            return k.descending ? c > 0 : c < 0;
    }
    return a < b;
}

size_t GridRows::placeOf(const std::vector<int>& order, int sourceRow) const {
    // lower_bound needs `order` already sorted by sortsBefore; since ties break on row number,
    // every row has exactly one place.
    const auto at = std::lower_bound(order.begin(), order.end(), sourceRow,
                                     [this](int a, int b) { return sortsBefore(a, b); });
    return static_cast<size_t>(at - order.begin());
}

// Rows added to the data set take their place in the sort, and show when the
// filter lets them, without the rows around them being sorted again.
void GridRows::sourceInserted(const QModelIndex&, int first, int last) {
    // Stored row numbers at or past `first` move up by count so they still name the same data; for
    // example after rows 3 to 4 are inserted, old row 5 becomes 7.
    const int count = last - first + 1;
    for (int& r : sorted_)
        if (r >= first)
            r += count;
    for (int& r : rows_)
        if (r >= first)
            r += count;
    positions_.clear();
    // Folded rows are indexed by source row, so new entries go in at their own row numbers;
    // ascending order makes every such index exist when it is used.
    for (auto& [column, texts] : folded_)
        for (int row = first; row <= last; ++row)
            texts.rows.insert(texts.rows.begin() + row,
                              texts.numberOf(core::foldCase(source_.text(row, column))));
    // Each new row enters sorted_; only rows the filter passes enter rows_, each with its own
    // insert signal, so views keep their state.
    for (int row = first; row <= last; ++row) {
        sorted_.insert(sorted_.begin() + static_cast<std::ptrdiff_t>(placeOf(sorted_, row)), row);
        if (!passes(row))
            continue;
        const int at = static_cast<int>(placeOf(rows_, row));
        beginInsertRows({}, at, at);
        rows_.insert(rows_.begin() + at, row);
        positions_.clear();
        endInsertRows();
    }
    emit rowSetChanged();
}

void GridRows::sourceRemoved(const QModelIndex&, int first, int last) {
    const int count = last - first + 1;
    // Entries of the removed rows leave the folded lists, so the later rows' entries keep lining
    // up with their new row numbers.
    for (auto& [column, texts] : folded_)
        texts.rows.erase(texts.rows.begin() + first, texts.rows.begin() + last + 1);
    // Removed rows leave sorted_ first; the rows after them then move down by count.
    std::erase_if(sorted_, [&](int r) { return r >= first && r <= last; });
    for (int& r : sorted_)
        if (r > last)
            r -= count;
    positions_.clear();
    std::vector<int> gone;
    // Shown rows past the removed range are renumbered in place, and the places of removed ones
    // are collected.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i] > last)
            rows_[i] -= count;
        else if (rows_[i] >= first)
            gone.push_back(static_cast<int>(i));
    }
    // Places are removed from the back so the places still to come stay valid; for example gone
    // {2, 5} removes 5, then 2.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        beginRemoveRows({}, *it, *it);
        rows_.erase(rows_.begin() + *it);
        endRemoveRows();
    }
    emit rowSetChanged();
}

void GridRows::sourceChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        // The folded text is refreshed before replace, because passes reads it.
        for (auto& [column, texts] : folded_)
            texts.rows[static_cast<size_t>(row)] = texts.numberOf(core::foldCase(source_.text(row, column)));
        replace(row);
        // rowOf, asked after replace, gives the row's new place; a hidden row sends no
        // dataChanged.
        if (const int shown = rowOf(row); shown >= 0)
            emit dataChanged(index(shown, topLeft.column()), index(shown, bottomRight.column()));
    }
    emit rowSetChanged();
}

// A changed row moves to where its new values sort, and shows or hides as the
// filter now takes it; the views keep their current row through the move.
void GridRows::replace(int sourceRow) {
    const auto was = std::find(sorted_.begin(), sorted_.end(), sourceRow);
    if (was == sorted_.end())
        return;
    sorted_.erase(was);
    // The row is taken out and placed again by its new values.
    sorted_.insert(sorted_.begin() + static_cast<std::ptrdiff_t>(placeOf(sorted_, sourceRow)), sourceRow);

    const auto shown = std::find(rows_.begin(), rows_.end(), sourceRow);
    const int from = shown == rows_.end() ? -1 : static_cast<int>(shown - rows_.begin());
    const bool show = passes(sourceRow);
    // The row leaves rows_ only to find its target among the others and is put back at `from`, so
    // rows_ stays unchanged until the signal below begins.
    if (from >= 0)
        rows_.erase(shown);
    const int to = show ? static_cast<int>(placeOf(rows_, sourceRow)) : -1;
    if (from >= 0)
        rows_.insert(rows_.begin() + from, sourceRow);
    // Equal means no change: the same place, or hidden before and after (both -1).
    if (from == to)
        return;
    positions_.clear();
    if (from >= 0 && to >= 0) {
        // beginMoveRows counts its destination before the removal, so a move down passes to + 1;
        // for example moving from 2 to 5 passes 6.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        rows_.erase(rows_.begin() + from);
        rows_.insert(rows_.begin() + to, sourceRow);
        endMoveRows();
    } else if (from >= 0) {
        beginRemoveRows({}, from, from);
        rows_.erase(rows_.begin() + from);
        endRemoveRows();
    } else {
        beginInsertRows({}, to, to);
        rows_.insert(rows_.begin() + to, sourceRow);
        endInsertRows();
    }
    positions_.clear();
}

int GridRows::rowOf(int sourceRow) const {
    // Built on first use after a change: positions_[source row] is the shown row, or -1. It is
    // sized to sorted_, which holds every source row; with rows_ empty it stays empty and every
    // row gives -1.
    if (positions_.empty() && !rows_.empty()) {
        positions_.assign(sorted_.size(), -1);
        for (size_t i = 0; i < rows_.size(); ++i)
            positions_[static_cast<size_t>(rows_[i])] = static_cast<int>(i);
    }
    if (sourceRow < 0 || static_cast<size_t>(sourceRow) >= positions_.size())
        return -1;
    return positions_[static_cast<size_t>(sourceRow)];
}

void GridRows::setFilter(int column, const QString& text) {
    const QString old = filter(column);
    // filter() gives back the text as entered, so setting the same text again returns without a
    // reset.
    if (old == text)
        return;
    beginResetModel();
    if (text.isEmpty()) {
        filters_.erase(column);
    } else {
        // A number or a date typed in its own column compares as the cells show it.
        QString typed = text;
        // A text with '%' or '_' is kept as entered; otherwise a text that parses as a number or
        // date is written out as the column shows its cells.
        if (!text.contains(u'%') && !text.contains(u'_')) {
            if (source_.isNumeric(column)) {
                if (const auto number = core::parseFloat(text))
                    typed = source_.format(column, *number);
            } else if (source_.isDateLike(column)) {
                if (const auto date = core::parseDate(text))
                    typed = source_.format(column, *date);
            }
        }
        // The condition keeps the entered text for filter() and builds its CellFilter from the
        // reformatted one; matching is filled by refilter.
        filters_.insert_or_assign(column, Condition{text, CellFilter(typed), {}});
    }
    refilter();
    endResetModel();
    emit rowSetChanged();
}

QString GridRows::filter(int column) const {
    const auto it = filters_.find(column);
    return it == filters_.end() ? QString() : it->second.typed;
}

void GridRows::clearFilters() {
    if (filters_.empty())
        return;
    beginResetModel();
    filters_.clear();
    refilter();
    endResetModel();
    emit rowSetChanged();
}

void GridRows::setSort(std::vector<SortKey> keys) {
    // There is no check for an unchanged sort; each call sorts again.
    beginResetModel();
    sort_ = std::move(keys);
    resort();
    endResetModel();
}

// Gives each distinct text the next free number on first sight; for example "a", "b", "a" get 0,
// 1, 0.
int GridRows::Folded::numberOf(const QString& text) {
    const auto it = numbers.constFind(text);
    if (it != numbers.constEnd())
        return *it;
    const int number = static_cast<int>(texts.size());
    numbers.insert(text, number);
    texts.push_back(text);
    return number;
}

// Built the first time a column is filtered by folding every row's text; after that the source
// handlers keep it in step, and sourceReset drops it.
const GridRows::Folded& GridRows::folded(int column) {
    auto it = folded_.find(column);
    if (it == folded_.end()) {
        Folded texts;
        texts.rows.resize(static_cast<size_t>(source_.rowCount()));
        for (size_t row = 0; row < texts.rows.size(); ++row)
            texts.rows[row] = texts.numberOf(core::foldCase(source_.text(static_cast<int>(row), column)));
        it = folded_.emplace(column, std::move(texts)).first;
    }
    return it->second;
}

void GridRows::resort() {
    // A lone number key goes straight to numberOrder and skips building ranks.
    if (sort_.size() == 1 && isNumberColumn(sort_.front().column)) {
        sorted_ = numberOrder(sort_.front());
        refilter();
        return;
    }
    // One stable counting sort a key, the last key first, over ranks that
    // order the rows by that key: linear in the rows, whatever the sort.
    std::vector<int> order(static_cast<size_t>(source_.rowCount()));
    // The passes start from source order, so rows equal on every key end up in source order, just
    // as sortsBefore breaks ties.
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> next(order.size());
    for (auto k = sort_.rbegin(); k != sort_.rend(); ++k) {
        std::vector<int> ranks = isNumberColumn(k->column) ? numberRanks(k->column) : textRanks(k->column);
        const int top = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end());
        // Descending flips each rank to top - r, so the same ascending counting sort puts the
        // largest value first.
        if (k->descending)
            for (int& r : ranks)
                r = top - r;
        // starts[r + 1] counts rank r and the prefix sums make starts[r] the first slot of rank r.
        // For example ranks [2,0,2,1] give counts [0,1,1,2], starts [0,1,2,4] and next [1,3,0,2].
        std::vector<size_t> starts(static_cast<size_t>(top) + 2, 0);
        for (const int r : ranks)
            ++starts[static_cast<size_t>(r) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (const int row : order)
            next[starts[static_cast<size_t>(ranks[static_cast<size_t>(row)])]++] = row;
        order.swap(next);
    }
    sorted_ = std::move(order);
    refilter();
}

namespace {

// Each key less the smallest, above its row in one word when both fit:
// half the bytes to move at every pass, which at a million rows no longer
// stay in the processor's cache.
void sortByKey(std::vector<GridRows::NumberCell>& cells) {
    if (cells.size() < 2)
        return;
    const auto [low, high] = std::minmax_element(cells.begin(), cells.end(),
                                                 [](const auto& a, const auto& b) { return a.key < b.key; });
    const quint64 least = low->key;
    // cells was built by ascending row, so its last row is the largest and sets how many bits a
    // row needs.
    const int rowBits = std::bit_width(static_cast<quint32>(cells.back().row)); // rows come ascending
    // When the key range and the row bits do not fit together in 64 bits, the cells are sorted on
    // their key alone.
    if (std::bit_width(high->key - least) + rowBits > 64) {
        radixSort(
            cells, [](const GridRows::NumberCell& c) { return c.key; }, 0);
        return;
    }
    std::vector<quint64> words;
    words.reserve(cells.size());
    // For example keys 100 and 103 with rowBits 3 give, for row 5, (103 - 100) << 3 | 5 = 29;
    // comparing such words orders by key first and row second.
    for (const GridRows::NumberCell& c : cells)
        words.push_back((c.key - least) << rowBits | static_cast<quint32>(c.row));
    radixSort(
        words, [](quint64 w) { return w; }, rowBits);
    const quint64 rowMask = (quint64{1} << rowBits) - 1;
    // Unpacking adds `least` back and masks out the row.
    for (size_t i = 0; i < words.size(); ++i)
        cells[i] = {(words[i] >> rowBits) + least, static_cast<int>(words[i] & rowMask)};
}

} // namespace

// Equal numbers get equal keys, ordered as the numbers are.
std::vector<GridRows::NumberCell> GridRows::sortedNumbers(int column, std::vector<int>& empty) const {
    std::vector<NumberCell> cells;
    const int rows = source_.rowCount();
    cells.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        // A nullopt key marks an empty cell, which is listed in `empty` in row order instead.
        if (const std::optional<quint64> key = source_.sortKey(row, column))
            cells.push_back({*key, row});
        else
            empty.push_back(row);
    }
    sortByKey(cells);
    return cells;
}

bool GridRows::isNumberColumn(int column) const {
    return source_.isNumeric(column) || source_.isDateLike(column);
}

std::vector<int> GridRows::numberRanks(int column) const {
    // Empty cells rank first; equal numbers share a rank.
    std::vector<int> empty;
    const std::vector<NumberCell> cells = sortedNumbers(column, empty);
    // Empty cells keep rank 0 from the fill; numbered cells start at rank 1.
    std::vector<int> ranks(static_cast<size_t>(source_.rowCount()), 0);
    int rank = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        // The rank rises only when the key differs from the one before, so equal numbers share a
        // rank.
        if (i == 0 || cells[i].key != cells[i - 1].key)
            ++rank;
        ranks[static_cast<size_t>(cells[i].row)] = rank;
    }
    return ranks;
}

// One number column: its sorted cells are the order, equal numbers in the
// data set's order either way, empty cells first ascending and last descending.
std::vector<int> GridRows::numberOrder(const SortKey& key) const {
    std::vector<int> empty;
    const std::vector<NumberCell> cells = sortedNumbers(key.column, empty);
    std::vector<int> order;
    order.reserve(empty.size() + cells.size());
    if (!key.descending) {
        order.insert(order.end(), empty.begin(), empty.end());
        for (const NumberCell& c : cells)
            order.push_back(c.row);
        return order;
    }
    // Equal keys are walked in groups from the largest down, and each group keeps its ascending
    // row order; for example (1,r0), (5,r2), (5,r4), (9,r1) give r1, r2, r4, r0, then the empty
    // rows.
    for (size_t end = cells.size(); end > 0;) {
        size_t begin = end - 1;
        while (begin > 0 && cells[begin - 1].key == cells[end - 1].key)
            --begin;
        for (size_t i = begin; i < end; ++i)
            order.push_back(cells[i].row);
        end = begin;
    }
    order.insert(order.end(), empty.begin(), empty.end());
    return order;
}

std::vector<int> GridRows::textRanks(int column) const {
    // Each distinct text is keyed and sorted once: names, towns and clerks repeat.
    QHash<QString, int> ids;
    std::vector<QString> texts;
    std::vector<int> rowIds(static_cast<size_t>(source_.rowCount()));
    // Each row's text gets an id, and a text met again reuses its id.
    for (size_t row = 0; row < rowIds.size(); ++row) {
        QString text = source_.text(static_cast<int>(row), column);
        const auto it = ids.constFind(text);
        if (it != ids.constEnd()) {
            rowIds[row] = *it;
            continue;
        }
        rowIds[row] = static_cast<int>(texts.size());
        ids.insert(text, rowIds[row]);
        texts.push_back(std::move(text));
    }
    std::vector<std::u32string> keys;
    keys.reserve(texts.size());
    for (const QString& text : texts)
        keys.push_back(core::collationKey(text));
    std::vector<int> byKey(keys.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    // Ids are sorted by collation key, so ranks follow the same comparison that sortsBefore uses.
    std::sort(byKey.begin(), byKey.end(),
              [&](int a, int b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    // Texts that differ only in case share a key and so a rank.
    std::vector<int> rankOf(keys.size());
    int rank = 0;
    for (size_t i = 0; i < byKey.size(); ++i) {
        // Ranks start at 0 and rise only between unequal keys.
        if (i > 0 && keys[static_cast<size_t>(byKey[i])] != keys[static_cast<size_t>(byKey[i - 1])])
            ++rank;
        rankOf[static_cast<size_t>(byKey[i])] = rank;
    }
    // Each row's text id turns into that text's rank, which is what resort counts on.
    for (int& id : rowIds)
        id = rankOf[static_cast<size_t>(id)];
    return rowIds;
}

// Which of the column's distinct texts pass, for texts first seen since last asked too.
void GridRows::match(Condition& condition, const Folded& texts) {
    // Testing starts at matching.size(): numberOf only appends, so only texts numbered since the
    // last call are new.
    for (size_t i = condition.matching.size(); i < texts.texts.size(); ++i)
        condition.matching.push_back(condition.filter.matches(texts.texts[i]) ? 1 : 0);
}

bool GridRows::passes(int sourceRow) {
    for (auto& [column, condition] : filters_) {
        // at() needs the column's folded texts, which refilter built when the filter was set and
        // the source handlers keep in step.
        const Folded& texts = folded_.at(column);
        match(condition, texts);
        if (!condition.matching[static_cast<size_t>(texts.rows[static_cast<size_t>(sourceRow)])])
            return false;
    }
    return true;
}

void GridRows::refilter() {
    positions_.clear();
    if (filters_.empty()) {
        rows_ = sorted_;
        return;
    }
    // Each filtered column: its rows' text numbers and which of its texts pass.
    std::vector<std::pair<const std::vector<int>*, const std::vector<char>*>> tests;
    for (auto& [column, condition] : filters_) {
        const Folded& texts = folded(column);
        condition.matching.clear(); // the texts may have been numbered afresh
        match(condition, texts);
        tests.emplace_back(&texts.rows, &condition.matching);
    }
    rows_.clear();
    // Walking sorted_ keeps rows_ in sort order.
    for (const int row : sorted_) {
        const auto pass = [row](const auto& test) {
            return (*test.second)[static_cast<size_t>((*test.first)[static_cast<size_t>(row)])] != 0;
        };
        if (std::all_of(tests.begin(), tests.end(), pass))
            rows_.push_back(row);
    }
}

QModelIndex GridRows::toSource(const QModelIndex& index) const {
    // An invalid index stays invalid; a valid one maps its shown row to the source row in the same
    // column.
    return index.isValid() ? source_.index(sourceRow(index.row()), index.column()) : QModelIndex();
}

int GridRows::rowCount(const QModelIndex& parent) const {
    // The rows form a flat table, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GridRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : source_.columnCount();
}

QVariant GridRows::data(const QModelIndex& index, int role) const {
    return source_.data(toSource(index), role);
}

bool GridRows::setData(const QModelIndex& index, const QVariant& value, int role) {
    return source_.setData(toSource(index), value, role);
}

Qt::ItemFlags GridRows::flags(const QModelIndex& index) const {
    return source_.flags(toSource(index));
}

QVariant GridRows::headerData(int section, Qt::Orientation orientation, int role) const {
    return source_.headerData(section, orientation, role);
}

} // namespace widgets
