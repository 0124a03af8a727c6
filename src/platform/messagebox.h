#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// One question or notice: its text, the caption, the icon and the buttons.
struct MessageBoxRequest {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Captions in place of the buttons' own, and the button Enter presses
    // (NoButton: the box's own choice).
    QList<std::pair<QMessageBox::StandardButton, QString>> captions = {};
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;

    bool operator==(const MessageBoxRequest&) const = default;
};

// Shows a modal message box and returns the button pressed.
QMessageBox::StandardButton messageBox(QWidget* parent, const MessageBoxRequest& request);

// The framework's plain message: the application title as caption, no icon, OK.
void showMessage(QWidget* parent, const QString& text);

// The seam for tests: while a script exists no box is shown. Each box is
// recorded and answered with the next scripted answer; with none left it is
// answered with its only button, or NoButton when it has several.
class MessageBoxScript {
public:
    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void setNextAnswer(QMessageBox::StandardButton answer) { answers_.push_back(answer); }
    // Runs while each box is up, before it is answered: what the window shows then.
    void whenAsked(std::function<void(const MessageBoxRequest&)> look) { look_ = std::move(look); }
    const std::vector<MessageBoxRequest>& asked() const { return asked_; }
    void clear() { asked_.clear(); }

private:
    friend QMessageBox::StandardButton messageBox(QWidget*, const MessageBoxRequest&);
    QMessageBox::StandardButton answer(const MessageBoxRequest& request);

    std::deque<QMessageBox::StandardButton> answers_;
    std::vector<MessageBoxRequest> asked_;
    std::function<void(const MessageBoxRequest&)> look_;
    MessageBoxScript* previous_;
};

} // namespace platform
