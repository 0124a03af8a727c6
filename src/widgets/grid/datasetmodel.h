#pragma once

#include "core/decimal.h"
#include "db/columns.h"
#include "widgets/grid/gridcolumn.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <optional>
#include <vector>

namespace db {
class DataSet;
}

namespace widgets {

// A table over the rows a data set has read. Cells are decoded from the data
// set's packed rows when asked for; nothing is copied. Every row is read from
// the cursor when the data set opens or is refreshed, as the grid's footer
// totals, filter and sorting work on all of them.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DataSetModel(db::DataSet& dataSet, const std::vector<GridColumn>& columns, QObject* parent = nullptr);

    db::DataSet& dataSet() const { return dataSet_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The raw value of a cell; null for a button column or a missing field.
    QVariant value(int row, int column) const;
    // A number, date or time cell as a key that orders the column's cells as
    // their values do: whole numbers and amounts by their stored units (one
    // scale a column), so that a sort's digits are few; none when empty. Read
    // without a QVariant: a sort asks it of every row.
    std::optional<quint64> sortKey(int row, int column) const;
    // The exact sum of a decimal column over `rows`, empty cells left out,
    // read without a QVariant a cell; nullopt for another kind of column or
    // a sum that does not fit.
    std::optional<core::Decimal> decimalSum(const std::vector<int>& rows, int column) const;
    // What the cell shows: dates as day.month.year, amounts with thousands
    // separators and their decimals.
    QString text(int row, int column) const;
    // A value shown as a cell of the column would show it.
    QString format(int column, const QVariant& value) const;
    bool isNumeric(int column) const;
    // The field's kind, and the pattern of its numbers (",0.00"; empty for whole numbers).
    db::Kind kind(int column) const { return columns_[static_cast<size_t>(column)].kind; }
    const QString& numberFormat(int column) const {
        return columns_[static_cast<size_t>(column)].numberFormat;
    }
    bool isDateLike(int column) const;
    // The data set column a column shows; -1 for a button, a masked or a missing field.
    int fieldIndex(int column) const { return columns_[static_cast<size_t>(column)].index; }

signals:
    // A data set operation started from the grid failed; the text is the error's own.
    void failed(const QString& text);

private:
    struct Column {
        QString field;
        QString button;
        QString caption;
        bool editable = false;
        int index = -1; // in the data set's columns
        db::Kind kind = db::Kind::Text;
        QString numberFormat;
        QIcon image;
        bool masked = false;
    };

    void reload();
    void resolveFields();
    void appended(int first, int last);
    void inserted(int row);
    void removed(int row);
    void changed(int row);

    db::DataSet& dataSet_;
    std::vector<Column> columns_;
    int rows_ = 0;
    bool reloading_ = false;
};

} // namespace widgets
