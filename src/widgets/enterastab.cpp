/*
 * Turns Enter into Tab and Shift+Enter into Backtab for the focused control of one window. An
 * application-wide event filter swallows the Enter key and sends a Tab key press, with the same
 * modifiers, straight to that control. Text editors that keep Tab for themselves get Enter
 * unchanged.
 */
#include "widgets/enterastab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace widgets {

namespace {

// True only for the two text edit classes, and only when Tab does not move the focus. Every other
// widget gives false.
bool takesTab(const QWidget* widget) {
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->tabChangesFocus();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->tabChangesFocus();
    return false;
}

} // namespace

EnterAsTab::EnterAsTab(QWidget* window) : QObject(window), window_(window) {
    // Installed on the application, so the window sees a key before the focused control does.
    qApp->installEventFilter(this);
}

EnterAsTab::~EnterAsTab() {
    qApp->removeEventFilter(this);
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // With an application filter, each parent on the key's path also passes through here, so only
    // the focus widget reacts. Keys in other windows, or after the window is gone, pass through
    // untouched.
    if (!widget || !window_ || widget != QApplication::focusWidget() || widget->window() != window_ ||
        takesTab(widget))
        return false;
    const bool back = key->modifiers().testFlag(Qt::ShiftModifier);
    QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, key->modifiers());
    QCoreApplication::sendEvent(widget, &tab);
    return true;
}

} // namespace widgets
