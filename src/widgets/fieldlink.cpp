/*
 * Keeps one editor in step with one column of a data set's current row. The data set's reset,
 * move, state and current-row change signals call refresh, which hands the row's value to the
 * editor's show callback. userChanged writes the editor's value back into the row. The writing_
 * flag stops the signals raised by that write from pushing the stored value back into the editor
 * while the user types.
 */
#include "widgets/fieldlink.h"

#include "platform/errors.h"

#include <QWidget>

namespace widgets {

FieldLink::FieldLink(db::DataSet& dataSet, QString column, QWidget* editor, Show show)
    : QObject(editor), dataSet_(&dataSet), column_(std::move(column)), show_(std::move(show)) {
    // A rowChanged signal only matters when it concerns the current row.
    const auto onRow = [this](int row) {
        if (dataSet_ && row == dataSet_->currentRow())
            refresh();
    };
    connect(&dataSet, &db::DataSet::reset, this, &FieldLink::refresh);
    connect(&dataSet, &db::DataSet::currentChanged, this, &FieldLink::refresh);
    connect(&dataSet, &db::DataSet::stateChanged, this, &FieldLink::refresh);
    connect(&dataSet, &db::DataSet::rowChanged, this, onRow);
    refresh();
}

bool FieldLink::hasRow() const {
    return dataSet_ && dataSet_->isOpen() && dataSet_->currentRow() >= 0 && dataSet_->hasField(column_);
}

QVariant FieldLink::value() const {
    return hasRow() ? dataSet_->value(column_) : QVariant();
}

void FieldLink::refresh() {
    if (!writing_)
        show_(value());
}

void FieldLink::userChanged(const std::optional<QVariant>& value) {
    // With no open row there is nothing to write, so the editor just shows null again.
    if (!hasRow()) {
        refresh();
        return;
    }
    writing_ = true;
    try {
        if (value)
            dataSet_->setValue(column_, *value);
        else
            dataSet_->edit();
        writing_ = false;
    } catch (const std::exception& e) {
        // Text the code page cannot hold, or a value the column cannot take.
        writing_ = false;
        // writing_ is cleared before refresh, or the editor would keep the refused value.
        refresh();
        platform::showError(e);
    }
}

} // namespace widgets
