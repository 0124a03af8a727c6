#include "platform/filedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

namespace {

FileDialogScript* script = nullptr;

// The extension of a filter such as "Excel Çalışma Kitabı (*.xlsx)"; empty for "*" or "*.*".
QString filterSuffix(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)\\)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

SaveFileAnswer completed(SaveFileAnswer answer, const SaveFileRequest& request) {
    if (answer.fileName.isEmpty() || !QFileInfo(answer.fileName).suffix().isEmpty())
        return answer;
    const QString suffix = filterSuffix(answer.filter);
    answer.fileName += u'.' + (suffix.isEmpty() ? request.defaultSuffix : suffix);
    return answer;
}

} // namespace

FileDialogScript::FileDialogScript() : previous_(script) {
    script = this;
}

FileDialogScript::~FileDialogScript() {
    script = previous_;
}

SaveFileAnswer FileDialogScript::answer(const SaveFileRequest& request) {
    asked_.push_back(request);
    if (answers_.empty())
        return {};
    SaveFileAnswer next = answers_.front();
    answers_.pop_front();
    if (next.filter.isEmpty() && !request.filters.isEmpty())
        next.filter = request.filters.front();
    return next;
}

SaveFileAnswer saveFileName(QWidget* parent, const SaveFileRequest& request) {
    if (script)
        return completed(script->answer(request), request);
    QFileDialog dialog(parent, request.caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return completed({dialog.selectedFiles().front(), dialog.selectedNameFilter()}, request);
}

QString openFileName(QWidget* parent, const OpenFileRequest& request) {
    if (script)
        return script->answer(request).fileName;
    QFileDialog dialog(parent, request.caption);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace platform
