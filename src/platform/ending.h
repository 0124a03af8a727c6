#pragma once

#include <functional>

namespace platform {

// The program's end when the system or the display tells it to end. SIGTERM,
// SIGINT and SIGHUP reach the event loop through a pipe; a display that is
// gone is caught when the windowing layer reports it, just before that layer
// ends the process by itself.
struct EndRoutines {
    // Runs once in the event loop on the first signal; windows may still be
    // used. Every event loop is told to end after it, modal ones included.
    std::function<void()> onSignal;
    // Runs with the display gone: it must not touch a window. The process
    // ends right after it.
    std::function<void()> onDisplayLost;
};

// Watches for the end while it exists, made after the application object;
// afterwards the signals end the process at once again.
class EndWatch {
public:
    explicit EndWatch(EndRoutines routines);
    ~EndWatch();
    EndWatch(const EndWatch&) = delete;
    EndWatch& operator=(const EndWatch&) = delete;
};

// Takes the signals back from a library that put handlers of its own in their
// place, as the embedded database engine does when it is loaded.
void takeEndSignalsBack();

// A signal asked the program to end: no box waits for an answer any more.
bool endRequested();

} // namespace platform
