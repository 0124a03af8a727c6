/*
 * Builds the real desktop services from Qt's screen, keyboard and URL calls and the X11 Caps Lock
 * functions.
 */
#include "platform/desktop.h"

#include "platform/capslock.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

Desktop systemDesktop() {
    return {
        [] {
            const QScreen* screen = QGuiApplication::primaryScreen();
            return screen ? screen->availableGeometry() : QRect();
        },
        [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); },
        capsLockOn,
        switchCapsLockOn,
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
    };
}

Desktop& desktop() {
    // One shared Desktop; tests replace its members through the reference.
    static Desktop current = systemDesktop();
    return current;
}

} // namespace platform
