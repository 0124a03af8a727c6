#include "platform/capslock.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <X11/XKBlib.h>
#include <dlfcn.h>

namespace platform {
namespace {

// libX11 is looked up at run time, so the program also starts where it is missing.
struct Xkb {
    decltype(&XkbGetState) getState = nullptr;
    decltype(&XkbLockModifiers) lockModifiers = nullptr;
    decltype(&XFlush) flush = nullptr;
};

const Xkb* xkb() {
    static const Xkb loaded = [] {
        Xkb functions;
        // Kept open for the rest of the process, as the functions stay in use.
        void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return functions;
        functions.getState = reinterpret_cast<decltype(&XkbGetState)>(dlsym(library, "XkbGetState"));
        functions.lockModifiers =
            reinterpret_cast<decltype(&XkbLockModifiers)>(dlsym(library, "XkbLockModifiers"));
        functions.flush = reinterpret_cast<decltype(&XFlush)>(dlsym(library, "XFlush"));
        return functions;
    }();
    return loaded.getState && loaded.lockModifiers && loaded.flush ? &loaded : nullptr;
}

// The X server the windows are on; none on other platforms.
Display* display() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

bool capsLockOn() {
    Display* dpy = display();
    const Xkb* x = dpy ? xkb() : nullptr;
    if (!x)
        return false;
    XkbStateRec state{};
    return x->getState(dpy, XkbUseCoreKbd, &state) == Success && (state.locked_mods & LockMask) != 0;
}

void switchCapsLockOn() {
    Display* dpy = display();
    const Xkb* x = dpy ? xkb() : nullptr;
    if (!x)
        return;
    x->lockModifiers(dpy, XkbUseCoreKbd, LockMask, LockMask);
    x->flush(dpy);
}

} // namespace platform
