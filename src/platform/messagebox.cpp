/*
 * Shows a modal box for each MessageBoxRequest, unless a MessageBoxScript is alive, which then
 * answers and records it, or the program is ending, when the text goes to the error output
 * instead. Scripts stack through the file-level pointer, each restoring the one before it when
 * destroyed.
 */
#include "platform/messagebox.h"

#include "platform/ending.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <bit>
#include <cstdio>

namespace platform {
namespace {

MessageBoxScript* script = nullptr;

} // namespace

MessageBoxScript::MessageBoxScript() : previous_(script) {
    script = this;
}

MessageBoxScript::~MessageBoxScript() {
    script = previous_;
}

// Order for each box: it is recorded, then the whenAsked callback runs, then it is answered. With
// no scripted answer left the button flags decide: Ok alone has one bit set and is returned, while
// Yes|No has two and gives NoButton.
QMessageBox::StandardButton MessageBoxScript::answer(const MessageBoxRequest& request) {
    asked_.push_back(request);
    if (look_)
        look_(request);
    if (!answers_.empty()) {
        const QMessageBox::StandardButton next = answers_.front();
        answers_.pop_front();
        return next;
    }
    const auto buttons = static_cast<unsigned>(request.buttons.toInt());
    return std::has_single_bit(buttons) ? static_cast<QMessageBox::StandardButton>(buttons)
                                        : QMessageBox::NoButton;
}

QMessageBox::StandardButton messageBox(QWidget* parent, const MessageBoxRequest& request) {
    if (script)
        return script->answer(request);
    if (endRequested()) {
        // The program is ending and nobody answers any more: the text goes to the error output.
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.caption), qUtf8Printable(request.text));
        return QMessageBox::NoButton;
    }
    QMessageBox box(request.icon, request.caption, request.text, request.buttons, parent);
    // Texts such as "<Filtre Boş>" are shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    // Captions for buttons the box does not have are skipped.
    for (const auto& [button, caption] : request.captions)
        if (QAbstractButton* shown = box.button(button))
            shown->setText(caption);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    // With standard buttons, exec returns the StandardButton that was pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void showMessage(QWidget* parent, const QString& text) {
    messageBox(parent, {text, QCoreApplication::applicationName(), QMessageBox::NoIcon, QMessageBox::Ok});
}

} // namespace platform
