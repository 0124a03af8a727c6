#pragma once

#include "platform/errors.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QString>

class QLabel;
class QPushButton;

namespace db {
class DataSet;
}

namespace widgets {
class GridView;
}

namespace forms {

// The signed-in user's full name, which every receivable, note and promise
// made here carries.
QString currentUserName();

// Today's date with the present time of day, to the second.
QDateTime nowToTheSecond();

// Centres a window over the main window, never past its top or left edge.
void centreOverMainWindow(QWidget* window);

// A label for an editor: the editor takes its accessible name from it.
QLabel* labelFor(const QString& caption, QWidget* editor);

// A bold command button with the hand cursor.
QPushButton* commandButton(const QString& caption, const char* name, int width, int height = 25);

// Runs a button's command when it is clicked; an error stops the command and is shown.
template <typename Handler> void onClick(QAbstractButton* button, Handler handler) {
    QObject::connect(button, &QAbstractButton::clicked, button, [handler] { platform::guarded(handler); });
}

// True when the field that has the focus holds input it refused: the refusal
// was shown as the focus tried to leave it, and a command waits for it.
bool inputRefused(QWidget* window);

// Before a note or promise command re-reads the card row, what was typed into
// the card's fields goes into the row, so that nothing typed is lost; it stays
// uncommitted until "Kaydet". False when a field refuses its input.
bool keepCardEdits(QWidget* card);

// "Kayıt bulunumadı !" when a page has no row to delete.
void showNoRecord(QWidget* parent);
// The question before a note or promise is deleted; true on Yes.
bool confirmDelete(QWidget* parent);

// A card page: a strip with its add button at the top, the grid filling the rest.
void layOutPage(QWidget* page, QPushButton* add, QWidget* grid);

// A notes or promises view: rows 25 and captions 23 pixels high, no footer,
// the visible columns in band 0 and the key ID in a hidden band 1, by which
// the newest row stands first.
widgets::GridView* detailView(const QString& name, const QString& accessibleName);
// Adds the hidden key column, sorts by it and binds the view to the data set.
void finishDetailView(widgets::GridView* view, db::DataSet& dataSet);

} // namespace forms
