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

QString FileDialogScript::answer(const SaveFileRequest& request) {
    asked_.push_back(request);
    if (answers_.empty())
        return {};
    QString next = answers_.front();
    answers_.pop_front();
    return next;
}

QString saveFileName(QWidget* parent, const SaveFileRequest& request) {
    if (script)
        return script->answer(request);
    return QFileDialog::getSaveFileName(parent, request.caption, request.proposed, request.filter);
}

} // namespace platform
