#pragma once

#include "platform/errors.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QMessageBox>
#include <QString>

#include <functional>

class QColor;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace forms {

// Where the program reads the date and time; tests set a fixed one.
std::function<QDateTime()>& clock();
// The clock's date and time of day, to the second.
QDateTime nowToTheSecond();

// Centres a window over the main window, never past its top or left edge.
void centreOverMainWindow(QWidget* window);

// A label that screen readers name by its caption.
QLabel* namedLabel(const QString& caption);
// The same for an editor: the editor takes its accessible name from it too.
QLabel* labelFor(const QString& caption, QWidget* editor);

// A button with the hand cursor that answers no Enter by itself, named for screen readers.
QPushButton* plainButton(const QString& caption, const char* name, int width, int height = 25);
// The same in bold, as the command bars have them.
QPushButton* commandButton(const QString& caption, const char* name, int width, int height = 25);

// A panel filled with a colour of its own, whatever its parent's background.
QWidget* filledPanel(const QColor& colour);
// A bar of command buttons in a colour of its own; the buttons go into `commands`.
QWidget* buttonBar(const QColor& colour, int height, QHBoxLayout*& commands);

// Runs a button's command when it is clicked; an error stops the command and is shown.
template <typename Handler> void onClick(QAbstractButton* button, Handler handler) {
    QObject::connect(button, &QAbstractButton::clicked, button, [handler] { platform::guarded(handler); });
}

// A notice or a refused command: caption "Bilgi", the information icon.
void inform(QWidget* parent, const QString& text);
// A question with Yes and No; true on Yes.
bool askYesNo(QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon);

// "Kayıt bulunumadı !" when a page has no row to delete.
void showNoRecord(QWidget* parent);
// The question before a receivable, note or promise is deleted; true on Yes.
bool confirmDelete(QWidget* parent);

} // namespace forms
