#pragma once

#include "db/dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace widgets {

// Ties one editor to one column of a data set: the editor shows the current
// row's value whenever the data set moves, changes or reopens, and what the
// user types goes into the row, starting an edit when the data set browses.
class FieldLink : public QObject {
    Q_OBJECT
public:
    using Show = std::function<void(const QVariant& value)>;

    FieldLink(db::DataSet& dataSet, QString column, QWidget* editor, Show show);

    // The current row's value; null without an open data set, a row or the column.
    QVariant value() const;
    bool hasRow() const;

    // The user changed the editor. A value goes into the row at once; nullopt
    // (text that is not a value yet) only starts the edit. A value the row
    // refuses is reported and the editor shows the row's value again.
    void userChanged(const std::optional<QVariant>& value);

    // Shows the current value in the editor.
    void refresh();

private:
    QPointer<db::DataSet> dataSet_;
    QString column_;
    Show show_;
    bool writing_ = false;
};

} // namespace widgets
