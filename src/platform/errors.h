#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace platform {

// The standard error display: the error's own text in an error box with the
// application title as caption, after a sentence for the user where the error
// has one (core::ExplainedError).
void showError(const QString& text);
void showError(const std::exception& error);
// The text showError gives an error, for those who report it later.
QString errorText(const std::exception& error);

// Runs an event handler. An error it raises is shown, the handler stops at the
// failing step and false is returned; nothing is undone.
template <typename Handler> bool guarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& error) {
        showError(error);
    }
    return false;
}

} // namespace platform
