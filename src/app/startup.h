#pragma once

#include <QString>

namespace app {

// The program from the sign-in to the end: runs the sign-in dialog modally and,
// when it made a main window, the message loop until that window closes.
// appDir is the executable's folder, where a portable copy keeps its settings.
// Returns the loop's exit code.
int run(const QString& appDir);

} // namespace app
