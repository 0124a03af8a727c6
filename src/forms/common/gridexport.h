#pragma once

#include <QString>

class QWidget;

namespace widgets {
class GridView;
}

namespace forms {

// The grid export command. Asks for a file in the save dialog (".xls" first,
// ".xlsx" beside it) and writes the view to it as the workbook the name asks
// for, through a temporary file beside it that replaces the file only once
// the whole workbook is written: a failed or stopped export leaves any file
// of that name as it was. An export that takes longer than progressDelayMs
// shows its progress with "İptal". Failures throw the grid export's error
// text. Returns the file written; empty when the dialog or the progress was
// cancelled.
QString exportGrid(QWidget* parent, const widgets::GridView& view, int progressDelayMs = 500);

} // namespace forms
