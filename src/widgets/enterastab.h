#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace widgets {

// Makes Enter act as Tab (Shift+Enter as Shift+Tab) in every control of a
// data-entry window. A control that takes Tab itself, such as a memo that
// wants tabs, gets Enter unchanged and starts a new line.
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    // Watches the window's key presses for as long as the window lives.
    explicit EnterAsTab(QWidget* window);
    ~EnterAsTab() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};

} // namespace widgets
