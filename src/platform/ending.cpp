/*
 * Turns end signals and a lost X11 connection into an orderly end of the event loops. A signal
 * handler only writes a byte to a nonblocking pipe; a notifier on the pipe, inside the event loop,
 * marks the end as requested, runs onSignal and ends the loops. Later EndWatch instances only
 * replace the routines and reinstall the handlers.
 */
#include "platform/ending.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};
bool requested = false;
EndRoutines routines;
QtMessageHandler previousHandler = nullptr;

void onSignal(int) {
    // write may set errno; restoring it keeps the interrupted code's value.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void endEveryLoop() {
    requested = true;
    if (routines.onSignal)
        routines.onSignal();
    // A loop started after this one ended, such as the next modal dialog, ends as well.
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    // It exits again every 50 ms until the process ends.
    timer->start(50);
    QCoreApplication::exit(0);
}

void messages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previousHandler)
        previousHandler(type, context, text);
    // The windowing layer says this and then ends the process at once.
    if (type == QtWarningMsg && routines.onDisplayLost &&
        text.startsWith(QLatin1String("The X11 connection broke"))) {
        requested = true;
        routines.onDisplayLost();
        // std::_Exit runs no destructors or exit handlers, so stderr is flushed by hand first.
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace

EndWatch::EndWatch(EndRoutines endRoutines) {
    routines = std::move(endRoutines);
    if (pipeEnds[0] < 0) {
        if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::runtime_error("Program sonu için sinyal kanalı açılamadı.");
        auto* notifier =
            new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char bytes[16];
            // Drains every byte, so several signals count as one request.
            while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
            }
            if (!requested)
                endEveryLoop();
        });
        previousHandler = qInstallMessageHandler(messages);
    }
    takeEndSignalsBack();
}

EndWatch::~EndWatch() {
    // The pipe and notifier stay; only the signals go back to their default action.
    routines = {};
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
}

void takeEndSignalsBack() {
    // Does nothing until the pipe exists; SA_RESTART lets interrupted system calls resume.
    if (pipeEnds[1] < 0)
        return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

bool endRequested() {
    return requested;
}

} // namespace platform
