#pragma once

namespace platform {

// The keyboard's Caps Lock through XKB on an X11 desktop. Elsewhere (Wayland,
// offscreen) a program may not change the keyboard state, so these do nothing.
bool capsLockOn();
void switchCapsLockOn();

} // namespace platform
