#pragma once

#include <QApplication>
#include <QPointer>

namespace platform {

// The application object: the title, the look every window shares, and the
// standard error display for an error that escapes an event handler, after
// which the program goes on; and a double click that acts as one click.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool swallowsDoubleClick(QObject* receiver, const QEvent* event);

    QPointer<QWidget> pressedWindow_; // where the last mouse press went
};

} // namespace platform
