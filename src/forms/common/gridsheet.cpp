/*
 * Turns a grid view into rows for a workbook writer. The constructor picks the shown non-button
 * columns once, recording for each its model column, data set field, caption, width, number format
 * and how its cells are read. row then fills one reused set of cell views per call. It reads the
 * data set's packed row directly when it can and goes through the model's value when it cannot.
 * Indexes from the view's row count on give the footer totals. The span returned points into
 * mutable buffers that the next call overwrites, so a caller finishes one row before asking for
 * the next.
 */
#include "forms/common/gridsheet.h"

#include "core/cp1254.h"
#include "db/dataset.h"
#include "widgets/grid/datasetmodel.h"
#include "widgets/grid/gridview.h"

#include <QDateTime>
#include <QRegularExpression>

namespace forms {

// Only the first ';' section is kept, trimmed. Any comma means grouping: every comma is removed
// and "#,##" goes before the first '0' or '#', or at the start when there is none. For ",0.00" the
// section becomes "0.00", the first digit is at 0, and the result is "#,##0.00"; "0.00" comes back
// unchanged.
QString excelNumberFormat(const QString& pattern) {
    QString section = pattern.section(u';', 0, 0).trimmed();
    if (!section.contains(u','))
        return section;
    section.remove(u',');
    const qsizetype digit = section.indexOf(QRegularExpression(QStringLiteral("[0#]")));
    return section.insert(digit < 0 ? 0 : digit, QStringLiteral("#,##"));
}

// The row count is taken once here, so rows the view gains or loses later are not seen.
GridSheet::GridSheet(const widgets::GridView& view) : view_(view), rows_(view.rowCount()) {
    const widgets::DataSetModel& model = view.model();
    for (const int c : view.shownModelColumns()) {
        const widgets::GridColumn& column = view.columnAt(c);
        // Skipping button columns keeps modelColumns_, fields_, columns_ and reads_ parallel, with
        // one entry per written column.
        if (column.isButton())
            continue;
        modelColumns_.push_back(c);
        fields_.push_back(model.fieldIndex(c));
        columns_.push_back({column.caption, column.width, excelNumberFormat(model.numberFormat(c))});
        // One column with a summary is enough for rowCount to add the footer row.
        hasFooter_ |= column.summary != widgets::Summary::None;
        Read read = Read::Value;
        switch (model.kind(c)) {
        case db::Kind::Int:
        case db::Kind::Int64:
        case db::Kind::Scaled:
        case db::Kind::Double:
            read = Read::Number;
            break;
        case db::Kind::Date:
            read = Read::Date;
            break;
        case db::Kind::Timestamp:
            read = Read::DateTime;
            break;
        case db::Kind::Text:
        case db::Kind::FixedText:
            read = Read::Text;
            break;
        default:
            break;
        }
        // A negative field index means the column has no data set field, so its cells stay empty;
        // kinds not listed above stay Value and are written through value().
        reads_.push_back(fields_.back() < 0 ? Read::Nothing : read);
    }
    // Sized once here; row indexes these by position in reads_.
    cells_.resize(columns_.size());
    values_.resize(columns_.size());
}

std::span<const io::CellView> GridSheet::row(int row) const {
    // Every cell is cleared first, so skipped and null cells come out empty instead of keeping the
    // previous row's contents.
    std::fill(cells_.begin(), cells_.end(), io::CellView{});
    if (row >= rows_) {
        readFooter();
        return cells_;
    }
    const int source = view_.dataRow(row);
    // plainRow fills plain_ with the row's packed cells; when it returns false, every column with
    // a field is read through value().
    const bool plain = view_.model().dataSet().plainRow(source, plain_);
    // The row's texts go into one buffer, sized first so that their views stay put.
    size_t length = 0;
    // Each decoded text takes as many UTF-16 units as its source has bytes, as the pointer advance
    // below assumes; resizing after views were taken could move the buffer and leave them
    // dangling.
    for (size_t i = 0; i < reads_.size(); ++i)
        if (plain && reads_[i] == Read::Text)
            length += plain_[static_cast<size_t>(fields_[i])].text.size();
    texts_.resize(length);
    char16_t* text = texts_.data();

    for (size_t i = 0; i < reads_.size(); ++i) {
        io::CellView& cell = cells_[i];
        const Read read = plain || reads_[i] == Read::Nothing ? reads_[i] : Read::Value;
        if (read == Read::Value) {
            // The owning cell is kept in values_ so that the text view in cell stays valid until
            // the next call.
            const io::Cell& v = values_[i] = value(source, modelColumns_[i]);
            cell = {v.type, v.number, v.text};
            continue;
        }
        if (read == Read::Nothing || plain_[static_cast<size_t>(fields_[i])].null)
            continue;
        const db::PlainCell& p = plain_[static_cast<size_t>(fields_[i])];
        switch (read) {
        case Read::Number:
            cell = {io::Cell::Type::Number, p.number, {}};
            break;
        case Read::Date:
            // Dates become Excel serial numbers; timestamps also carry their milliseconds.
            cell = {io::Cell::Type::Date, io::excelSerial(p.date), {}};
            break;
        case Read::DateTime:
            cell = {io::Cell::Type::DateTime, io::excelSerial(p.date, p.msecs), {}};
            break;
        case Read::Text:
            // Decoded straight into the shared buffer; advancing the pointer puts the next text
            // column right after this one.
            core::decodeCp1254(p.text, text);
            cell = {io::Cell::Type::Text, 0, QStringView(text, static_cast<qsizetype>(p.text.size()))};
            text += p.text.size();
            break;
        case Read::Nothing:
        case Read::Value:
            break;
        }
    }
    return cells_;
}

// Only columns with a footer total get a number; the rest stay as the empty cells row cleared.
void GridSheet::readFooter() const {
    for (size_t i = 0; i < modelColumns_.size(); ++i)
        if (const std::optional<double> total = view_.footerTotal(modelColumns_[i]))
            cells_[i] = {io::Cell::Type::Number, *total, {}};
}

// Null gives an empty cell, numeric kinds a number and kinds not listed the model's formatted
// text.
io::Cell GridSheet::value(int row, int modelColumn) const {
    const widgets::DataSetModel& model = view_.model();
    const QVariant v = model.value(row, modelColumn);
    if (v.isNull())
        return io::Cell::empty();
    switch (model.kind(modelColumn)) {
    case db::Kind::Int:
    case db::Kind::Int64:
    case db::Kind::Scaled:
    case db::Kind::Double:
        return io::Cell::ofNumber(v.toDouble());
    case db::Kind::Date:
        return io::Cell::ofDate(v.toDate());
    case db::Kind::Timestamp:
        return io::Cell::ofDateTime(v.toDateTime());
    case db::Kind::Text:
    case db::Kind::FixedText:
        return io::Cell::ofText(v.toString());
    default:
        return io::Cell::ofText(model.format(modelColumn, v));
    }
}

} // namespace forms
