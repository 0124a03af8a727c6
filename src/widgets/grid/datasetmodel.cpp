/*
 * Presents a data set as a flat Qt table model for a grid. Each grid column is resolved to a data
 * set field on reload. The data set's signals become the model's reset, insert, remove and change
 * notifications, and the row count is cached in rows_ so views always see a count that agrees with
 * those notifications. Besides the display and edit roles, it gives per-cell sort keys whose
 * unsigned order follows the values' order. It also gives exact decimal totals of scaled columns,
 * so sorting and sums avoid formatting and floating point.
 */
#include "widgets/grid/datasetmodel.h"

#include "core/formats.h"
#include "db/dataset.h"
#include "platform/errors.h"
#include "widgets/dbedits.h"

#include <QDateTime>
#include <bit>

namespace widgets {

namespace {

// Amounts with cents as everywhere else; other scales with thousands and their own decimals.
QString amountFormat(int scale) {
    // A scale of -2 uses the shared card format. Otherwise, for example, scale -3 gives ",0.000",
    // and scale 0 or above gives ",0".
    if (scale == -2)
        return QString::fromLatin1(kAmountFormat);
    const int decimals = scale < 0 ? -scale : 0;
    return decimals ? QStringLiteral(",0.") + QString(decimals, u'0') : QStringLiteral(",0");
}

constexpr quint64 kSignBit = quint64{1} << 63;

quint64 signedKey(qint64 v) {
    // Flipping the top bit maps signed order onto unsigned order: -1 becomes 0x7FFF…FFFF and 0
    // becomes 0x8000…0000, so negatives sort below the rest.
    return static_cast<quint64>(v) ^ kSignBit;
}

// Negative numbers' bits order backwards; zero has one key.
quint64 doubleKey(double x) {
    // -0.0 is folded into 0.0. Negative doubles have all bits inverted, so a larger magnitude
    // sorts lower. The rest get the top bit set, so they sort above every negative.
    const auto bits = std::bit_cast<quint64>(x == 0 ? 0.0 : x);
    return bits >> 63 ? ~bits : bits | kSignBit;
}

qint64 timestampKey(const QDate& date, int msecs) {
    // One day is 86,400,000 ms; for example, Julian day 2 at 1 s gives 172,801,000. Present-day
    // Julian days near 2.5 million keep the result far inside 64 bits.
    return date.toJulianDay() * 86400000 + msecs;
}

// As sortKey, from a value (the pending edit of the row being edited).
std::optional<quint64> keyOf(const db::ColumnInfo& column, const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    switch (column.kind) {
    case db::Kind::Int:
    case db::Kind::Int64:
    case db::Kind::Scaled:
        // Integers and scaled amounts key by their stored units, so scaled values compare exactly
        // without passing through double.
        return signedKey(db::storedUnits(column, v));
    case db::Kind::Date:
        return signedKey(v.toDate().toJulianDay());
    case db::Kind::Time:
        return signedKey(v.toTime().msecsSinceStartOfDay());
    case db::Kind::Timestamp: {
        const QDateTime dt = v.toDateTime();
        return signedKey(timestampKey(dt.date(), dt.time().msecsSinceStartOfDay()));
    }
    default:
        return doubleKey(v.toDouble());
    }
}

} // namespace

DataSetModel::DataSetModel(db::DataSet& dataSet, const std::vector<GridColumn>& columns, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet) {
    // Each column starts unresolved: index -1, kind Text and no number format. resolveFields fills
    // these in once the data set is open.
    for (const GridColumn& c : columns)
        columns_.push_back(
            {c.field, c.buttonText, c.caption, c.editable, -1, db::Kind::Text, {}, c.image, c.masked});
    connect(&dataSet_, &db::DataSet::reset, this, &DataSetModel::reload);
    connect(&dataSet_, &db::DataSet::rowsAppended, this, &DataSetModel::appended);
    connect(&dataSet_, &db::DataSet::rowInserted, this, &DataSetModel::inserted);
    connect(&dataSet_, &db::DataSet::rowRemoved, this, &DataSetModel::removed);
    connect(&dataSet_, &db::DataSet::rowChanged, this, &DataSetModel::changed);
    // Otherwise the model stays empty until the data set emits reset.
    if (dataSet_.isOpen())
        reload();
}

void DataSetModel::reload() {
    beginResetModel();
    // While set, appended ignores the rowsAppended signals fetchAll may raise, since the reset
    // already covers those rows.
    reloading_ = true;
    QString error;
    if (dataSet_.isOpen()) {
        try {
            dataSet_.fetchAll();
        } catch (const std::exception& e) {
            error = platform::errorText(e);
        }
    }
    reloading_ = false;
    rows_ = dataSet_.isOpen() ? dataSet_.recordCount() : 0;
    resolveFields();
    endResetModel();
    // A fetch error is reported only after endResetModel, so the view first sees a finished reset
    // holding the rows that were fetched.
    if (!error.isEmpty())
        emit failed(error);
}

void DataSetModel::resolveFields() {
    for (Column& c : columns_) {
        // Unnamed, masked or missing fields get index -1, so value, sortKey and decimalSum treat
        // the column as empty. A masked field is never read.
        c.index = c.field.isEmpty() || c.masked || !dataSet_.isOpen() ? -1 : dataSet_.fieldIndex(c.field);
        if (c.index < 0)
            continue;
        const db::ColumnInfo& info = dataSet_.columns()[static_cast<size_t>(c.index)];
        c.kind = info.kind;
        c.numberFormat = c.kind == db::Kind::Scaled   ? amountFormat(info.scale)
                         : c.kind == db::Kind::Double ? QStringLiteral(",0.##########")
                                                      : QString();
    }
}

void DataSetModel::appended(int first, int last) {
    if (reloading_)
        return;
    // rows_ is updated between begin and end in each of these handlers, so rowCount matches what
    // the view was told.
    beginInsertRows({}, first, last);
    rows_ = dataSet_.recordCount();
    endInsertRows();
}

void DataSetModel::inserted(int row) {
    beginInsertRows({}, row, row);
    rows_ = dataSet_.recordCount();
    endInsertRows();
}

void DataSetModel::removed(int row) {
    beginRemoveRows({}, row, row);
    rows_ = dataSet_.recordCount();
    endRemoveRows();
}

void DataSetModel::changed(int row) {
    // A row beyond the cached count has not been announced yet and is skipped. Otherwise every
    // column of the row repaints.
    if (row >= 0 && row < rows_)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::value(int row, int column) const {
    const Column& c = columns_[static_cast<size_t>(column)];
    if (c.index < 0 || row < 0 || row >= rows_)
        return {};
    return dataSet_.valueAt(row, c.index);
}

std::optional<quint64> DataSetModel::sortKey(int row, int column) const {
    const Column& c = columns_[static_cast<size_t>(column)];
    if (c.index < 0 || row < 0 || row >= rows_)
        return std::nullopt;
    db::PlainCell cell;
    // When plainCell declines (the row being edited), the key is built from the pending value
    // through keyOf instead.
    if (!dataSet_.plainCell(row, c.index, cell))
        return keyOf(dataSet_.columns()[static_cast<size_t>(c.index)], dataSet_.valueAt(row, c.index));
    if (cell.null)
        return std::nullopt;
    switch (c.kind) {
    case db::Kind::Int:
    case db::Kind::Int64:
    case db::Kind::Scaled:
        return signedKey(cell.units);
    case db::Kind::Date:
        return signedKey(cell.date.toJulianDay());
    case db::Kind::Time:
        return signedKey(cell.msecs);
    case db::Kind::Timestamp:
        return signedKey(timestampKey(cell.date, cell.msecs));
    default:
        return doubleKey(cell.number);
    }
}

std::optional<core::Decimal> DataSetModel::decimalSum(const std::vector<int>& rows, int column) const {
    const Column& c = columns_[static_cast<size_t>(column)];
    if (c.index < 0 || c.kind != db::Kind::Scaled)
        return std::nullopt;
    // A column scale of -2 becomes 2 here, the decimals the Decimal values carry, so the total
    // starts as zero at that precision.
    const int scale = -dataSet_.columns()[static_cast<size_t>(c.index)].scale;
    std::optional<core::Decimal> total = core::Decimal(0, scale);
    db::PlainCell cell;
    for (const int row : rows) {
        if (row < 0 || row >= rows_)
            continue;
        if (dataSet_.plainCell(row, c.index, cell)) {
            if (!cell.null)
                total = sum(*total, core::Decimal(cell.units, scale));
        } else if (const QVariant typed = dataSet_.valueAt(row, c.index); !typed.isNull()) {
            // The row being edited counts with what is typed in it.
            const std::optional<core::Decimal> decimal = core::decimalIn(typed);
            // A typed value that is not a decimal makes the total unknown.
            total = decimal ? sum(*total, *decimal) : std::nullopt;
        }
        if (!total)
            return std::nullopt;
    }
    return total;
}

bool DataSetModel::isNumeric(int column) const {
    switch (columns_[static_cast<size_t>(column)].kind) {
    case db::Kind::Int:
    case db::Kind::Int64:
    case db::Kind::Scaled:
    case db::Kind::Double:
        // resolveFields leaves the old kind on a column whose field is no longer found, so the
        // index check is what decides.
        return columns_[static_cast<size_t>(column)].index >= 0;
    default:
        return false;
    }
}

bool DataSetModel::isDateLike(int column) const {
    const db::Kind k = columns_[static_cast<size_t>(column)].kind;
    return columns_[static_cast<size_t>(column)].index >= 0 &&
           (k == db::Kind::Date || k == db::Kind::Time || k == db::Kind::Timestamp);
}

QString DataSetModel::text(int row, int column) const {
    const Column& c = columns_[static_cast<size_t>(column)];
    if (c.masked)
        return QString(8, QChar(0x25CF));
    return c.button.isEmpty() ? format(column, value(row, column)) : c.button;
}

QString DataSetModel::format(int column, const QVariant& v) const {
    if (v.isNull())
        return {};
    const Column& c = columns_[static_cast<size_t>(column)];
    switch (c.kind) {
    case db::Kind::Date:
        return core::formatDate(v.toDate());
    case db::Kind::Timestamp:
        return core::formatDateTime(v.toDateTime());
    case db::Kind::Time:
        return v.toTime().toString(core::formats().longTimeFormat);
    case db::Kind::Scaled:
    case db::Kind::Double:
        // The column's number format from resolveFields is used, with cents or the field's own
        // decimals.
        return core::formatNumber(c.numberFormat, v);
    default:
        return v.toString();
    }
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Display gives formatted text, while the edit role hands the editor the raw value.
        return text(index.row(), index.column());
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::DecorationRole: {
        const QIcon& image = columns_[static_cast<size_t>(index.column())].image;
        return image.isNull() ? QVariant() : QVariant(image);
    }
    case Qt::TextAlignmentRole:
        return isNumeric(index.column()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                         : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Column& c = columns_[static_cast<size_t>(index.column())];
    // Only a column marked editable with a resolved field can be edited.
    if (c.editable && c.index >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const Column& c = columns_[static_cast<size_t>(index.column())];
    try {
        // Moving posts an edit pending on another row, as leaving a row does.
        if (!dataSet_.moveTo(index.row()))
            return false;
        // Comparing as text means confirming an unchanged cell writes nothing into the row.
        if (dataSet_.value(c.field).toString() == value.toString())
            return true;
        dataSet_.setValue(c.field, value);
    } catch (const std::exception& e) {
        // Errors are reported through failed rather than thrown into the view.
        emit failed(platform::errorText(e));
        return false;
    }
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return columns_[static_cast<size_t>(section)].caption;
    return {};
}

} // namespace widgets
