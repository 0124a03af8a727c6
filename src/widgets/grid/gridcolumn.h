#pragma once

#include <QIcon>
#include <QString>

namespace widgets {

enum class SortOrder { None, Ascending, Descending };
enum class Summary { None, Sum, Count };

// A band groups columns side by side; a pinned band stays at the view's right
// edge while the other bands scroll.
struct GridBand {
    QString name;
    bool visible = true;
    bool pinnedRight = false;
};

// One column of a grid view: the data set column it shows or, with a button
// text, a command button in every row.
struct GridColumn {
    QString name;       // stable name, used by the layout file
    QString caption;    // header text and accessible name
    QString field;      // data set column; empty for a button column
    QString buttonText; // set for a command column
    int band = 0;
    int position = 0; // place among the band's columns, left to right
    int width = 64;
    bool visible = true;
    bool focusable = true;
    bool editable = false;
    bool sortable = true;
    bool filterable = true;
    bool sizable = true;
    QIcon image; // shown on every row
    // Shows the same row of password characters on every row and never reads
    // the field, so neither a value nor its length can be seen or copied.
    bool masked = false;
    Summary summary = Summary::None;
    QString summaryFormat; // Delphi pattern such as ",0.00"

    SortOrder sortOrder = SortOrder::None;
    int sortIndex = -1; // rank among the sorted columns

    bool isButton() const { return !buttonText.isEmpty(); }
};

} // namespace widgets
