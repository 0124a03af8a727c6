#pragma once

#include "widgets/grid/cellfilter.h"

#include <QAbstractTableModel>
#include <QHash>
#include <map>
#include <vector>

namespace widgets {

class DataSetModel;

// The rows a grid view shows: the data set's rows sorted by the view's sort
// columns and narrowed by its filter row, as a list of source row numbers.
// Folded cell texts of filtered columns are kept once for each distinct
// text, so that a change of the filter compares each text once and then
// passes over the rows.
class GridRows : public QAbstractTableModel {
    Q_OBJECT
public:
    struct SortKey {
        int column = 0;
        bool descending = false;
    };
    // A number, date or time cell as a key that orders as they do.
    struct NumberCell {
        quint64 key;
        int row;
    };

    explicit GridRows(DataSetModel& source, QObject* parent = nullptr);

    DataSetModel& source() const { return source_; }
    int sourceRow(int row) const { return rows_[static_cast<size_t>(row)]; }
    // The shown row of a data set row; -1 when the filter hides it.
    int rowOf(int sourceRow) const;
    const std::vector<int>& shownRows() const { return rows_; }

    // An empty text drops the column's condition.
    void setFilter(int column, const QString& text);
    QString filter(int column) const;
    bool hasFilter() const { return !filters_.empty(); }
    void clearFilters();

    void setSort(std::vector<SortKey> keys);
    const std::vector<SortKey>& sort() const { return sort_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The rows shown or their values changed, not just their order.
    void rowSetChanged();

private:
    struct Condition {
        QString typed;
        CellFilter filter;
        std::vector<char> matching; // for each distinct folded text of the column
    };
    // A column's folded cell texts: each distinct one once, and a row's by its number.
    struct Folded {
        std::vector<QString> texts;
        QHash<QString, int> numbers;
        std::vector<int> rows;
        int numberOf(const QString& text);
    };

    void sourceReset();
    void sourceInserted(const QModelIndex& parent, int first, int last);
    void sourceRemoved(const QModelIndex& parent, int first, int last);
    void sourceChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void replace(int sourceRow);
    // Where a source row goes among `order` (rows in sort order, without it).
    size_t placeOf(const std::vector<int>& order, int sourceRow) const;
    // As the sort orders two source rows: equal keys in the data set's order.
    bool sortsBefore(int a, int b) const;
    void resort();
    bool isNumberColumn(int column) const;
    // The column's cells with a number, by key; the rows of the others go to `empty`.
    std::vector<NumberCell> sortedNumbers(int column, std::vector<int>& empty) const;
    // Each row's place among the column's distinct values, from 0.
    std::vector<int> numberRanks(int column) const;
    // Every row, ordered by one number column.
    std::vector<int> numberOrder(const SortKey& key) const;
    std::vector<int> textRanks(int column) const;
    void refilter();
    static void match(Condition& condition, const Folded& texts);
    bool passes(int sourceRow);
    const Folded& folded(int column);
    QModelIndex toSource(const QModelIndex& index) const;

    DataSetModel& source_;
    std::vector<SortKey> sort_;
    std::map<int, Condition> filters_;
    std::map<int, Folded> folded_;
    std::vector<int> sorted_; // every source row, in sort order
    std::vector<int> rows_;   // the shown ones
    mutable std::vector<int> positions_;
};

} // namespace widgets
