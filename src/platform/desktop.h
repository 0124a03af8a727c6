#pragma once

#include <QRect>
#include <QUrl>

#include <functional>

namespace platform {

// The desktop services the windows use, each replaceable by a test through
// desktop(); systemDesktop() gives the real ones.
struct Desktop {
    // The primary screen's area without task bars and docks.
    std::function<QRect()> workArea;
    std::function<bool()> shiftDown;
    std::function<bool()> capsLockOn;
    std::function<void()> switchCapsLockOn;
    // Opens a web or mailto: link in the user's default program; false when none took it.
    std::function<bool(const QUrl&)> openUrl;
};

Desktop systemDesktop();
Desktop& desktop();

} // namespace platform
