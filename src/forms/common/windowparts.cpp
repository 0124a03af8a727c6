/*
 * Small helpers the windows share: a replaceable clock, centring over the main window, labels and
 * buttons named for screen readers, coloured panels and command bars, and the common message
 * boxes. Each widget factory returns a widget without a parent, which the caller owns until a
 * layout or parent takes it.
 */
#include "forms/common/windowparts.h"

#include "platform/messagebox.h"
#include "widgets/accessible.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <algorithm>

namespace forms {

std::function<QDateTime()>& clock() {
    // Built on first use; the returned reference lets tests replace it, and every later read sees
    // the replacement.
    static std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    return now;
}

QDateTime nowToTheSecond() {
    const QDateTime now = clock()();
    const QTime time = now.time();
    // Milliseconds are dropped by rebuilding the time from its hour, minute and second:
    // 10:15:42.731 gives 10:15:42.
    return {now.date(), QTime(time.hour(), time.minute(), time.second())};
}

void centreOverMainWindow(QWidget* window) {
    // The main window is the program's one QMainWindow.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The first top-level widget that is a QMainWindow; with none the window stays where it is.
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [](const QWidget* w) { return qobject_cast<const QMainWindow*>(w); });
    if (found == windows.end())
        return;
    const QRect main = (*found)->frameGeometry();
    const QRect own = window->frameGeometry();
    // With the main window at left 100 and width 1200 and this one 400 wide, the left edge is 100
    // + 400 = 500; std::max keeps a window larger than the main one from going past the screen's
    // top or left.
    window->move(std::max(0, main.left() + (main.width() - own.width()) / 2),
                 std::max(0, main.top() + (main.height() - own.height()) / 2));
}

QLabel* namedLabel(const QString& caption) {
    auto* label = new QLabel(caption);
    label->setAccessibleName(widgets::accessibleText(caption));
    return label;
}

QLabel* labelFor(const QString& caption, QWidget* editor) {
    QLabel* label = namedLabel(caption);
    label->setBuddy(editor);
    // The editor takes the same accessible name, and the buddy lets the label's shortcut move
    // focus to it.
    editor->setAccessibleName(widgets::accessibleText(caption));
    return label;
}

QPushButton* plainButton(const QString& caption, const char* name, int width, int height) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(widgets::accessibleText(caption));
    button->setFixedSize(width, height);
    button->setCursor(Qt::PointingHandCursor);
    // Without auto-default, Enter in a dialog does not press this button.
    button->setAutoDefault(false);
    return button;
}

QPushButton* commandButton(const QString& caption, const char* name, int width, int height) {
    QPushButton* button = plainButton(caption, name, width, height);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

QWidget* filledPanel(const QColor& colour) {
    auto* panel = new QWidget;
    // Filling its own background with its own Window colour paints the panel whatever its parent
    // shows.
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Window);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    return panel;
}

QWidget* buttonBar(const QColor& colour, int height, QHBoxLayout*& commands) {
    QWidget* bar = filledPanel(colour);
    bar->setFixedHeight(height);
    // The layout is created on the bar and handed back through commands; margins are 7 left and
    // right, none above and below.
    commands = new QHBoxLayout(bar);
    commands->setContentsMargins(7, 0, 7, 0);
    return bar;
}

void inform(QWidget* parent, const QString& text) {
    platform::messageBox(parent, {text, QStringLiteral("Bilgi"), QMessageBox::Information, QMessageBox::Ok});
}

bool askYesNo(QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon) {
    // Any answer other than Yes gives false.
    return platform::messageBox(parent, {text, caption, icon, QMessageBox::Yes | QMessageBox::No}) ==
           QMessageBox::Yes;
}

void showNoRecord(QWidget* parent) {
    inform(parent, QStringLiteral("Kayıt bulunumadı !"));
}

bool confirmDelete(QWidget* parent) {
    return askYesNo(parent, QStringLiteral("Seçili kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat"),
                    QMessageBox::Warning);
}

} // namespace forms
