#include "platform/filedialog.h"

#include <QFileDialog>

namespace platform {
namespace {

FileDialogScript* script = nullptr;

} // namespace

FileDialogScript::FileDialogScript() : previous_(script) {
    script = this;
}

FileDialogScript::~FileDialogScript() {
    script = previous_;
}

QString FileDialogScript::answer(const FileDialogRequest& request) {
    asked_.push_back(request);
    if (answers_.empty())
        return {};
    QString next = answers_.front();
    answers_.pop_front();
    return next;
}

QString fileDialog(QWidget* parent, const FileDialogRequest& request) {
    if (script)
        return script->answer(request);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace platform
