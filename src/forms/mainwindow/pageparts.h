#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class QHBoxLayout;
class QWidget;

namespace db {
class DataSet;
}

namespace widgets {
class DateEdit;
class GridView;
} // namespace widgets

namespace forms {

// A shown column of a page's grid over a data set column.
struct PageColumn {
    QString field;
    QString caption;
    int width;
    bool summed = false; // its exact sum in the footer
};

// A read-only grid of the main window's pages over `rows`, every column
// sortable, named for screen readers.
widgets::GridView* pageGrid(const QString& name, const QString& accessibleName,
                            const std::vector<PageColumn>& columns, db::DataSet& rows);

// Runs `open` on Enter in the view, as a double click does.
void openOnEnter(widgets::GridView& view, const std::function<void()>& open);

// The bar above a page: "Tarih :" with its editor, today to begin with, then
// room for the page's buttons in `commands`. `changed` runs with each date the
// editor takes.
QWidget* dateBar(widgets::DateEdit*& editor, QHBoxLayout*& commands,
                 const std::function<void(QDate)>& changed);

} // namespace forms
