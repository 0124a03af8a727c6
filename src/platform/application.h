#pragma once

#include <QApplication>

namespace platform {

// The application object: the title, the look every window shares, and the
// standard error display for an error that escapes an event handler, after
// which the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
