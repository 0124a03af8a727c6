#include "forms/common/gridsheet.h"

#include "widgets/datasetmodel.h"
#include "widgets/gridview.h"

#include <QDateTime>
#include <QRegularExpression>

namespace forms {

QString excelNumberFormat(const QString& pattern) {
    QString section = pattern.section(u';', 0, 0).trimmed();
    if (!section.contains(u','))
        return section;
    section.remove(u',');
    const qsizetype digit = section.indexOf(QRegularExpression(QStringLiteral("[0#]")));
    return section.insert(digit < 0 ? 0 : digit, QStringLiteral("#,##"));
}

GridSheet::GridSheet(const widgets::GridView& view) : view_(view), rows_(view.rowCount()) {
    const widgets::DataSetModel& model = view.model();
    for (const int c : view.shownModelColumns()) {
        const widgets::GridColumn& column = view.columnAt(c);
        if (column.isButton())
            continue;
        modelColumns_.push_back(c);
        columns_.push_back({column.caption, column.width, excelNumberFormat(model.numberFormat(c))});
        hasFooter_ |= view.footerTotal(c).has_value();
    }
}

io::Cell GridSheet::cell(int row, int column) const {
    const int c = modelColumns_[static_cast<size_t>(column)];
    if (row < rows_)
        return value(view_.dataRow(row), c);
    const std::optional<double> total = view_.footerTotal(c);
    return total ? io::Cell::ofNumber(*total) : io::Cell::empty();
}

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
