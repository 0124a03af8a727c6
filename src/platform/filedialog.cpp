/*
 * Shows Qt's own save, open and folder dialogs with a Turkish file list, or, while a
 * FileDialogScript exists, answers them from the script without showing anything. Every save
 * answer, from the dialog or the script, goes through completed, which adds an extension to a bare
 * name, and then through mayReplace, which asks before an existing file is taken. When the clerk
 * refuses, the question comes again on the same name. Scripts stack through the file-level
 * pointer: each new one hides the last and gives it back when destroyed, so they must be destroyed
 * in the reverse order of their making.
 */
#include "platform/filedialog.h"

#include "core/formats.h"
#include "platform/messagebox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>

namespace platform {

namespace {

// The innermost live script, or null when dialogs are really shown; FileDialogScript's constructor
// and destructor keep it.
FileDialogScript* script = nullptr;

// The extension of a filter such as "Excel Çalışma Kitabı (*.xlsx)"; empty for "*" or "*.*".
QString filterSuffix(const QString& filter) {
    // Matches only a single pattern in brackets: "(*.xlsx)" gives "xlsx", while "(*.*)", "(*)" and
    // "(*.xls *.xlsx)" give nothing, since \w takes no star or blank and the closing bracket must
    // follow the word.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)\\)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

// A cancelled answer and a name that already has an extension pass unchanged; otherwise the chosen
// filter's extension is added, or defaultSuffix when that filter has none. Example: "rapor" under
// "(*.xlsx)" becomes "rapor.xlsx", under "(*)" with defaultSuffix "xls" it becomes "rapor.xls",
// and "rapor.eski" stays as it is.
SaveFileAnswer completed(SaveFileAnswer answer, const SaveFileRequest& request) {
    if (answer.fileName.isEmpty() || !QFileInfo(answer.fileName).suffix().isEmpty())
        return answer;
    const QString suffix = filterSuffix(answer.filter);
    answer.fileName += u'.' + (suffix.isEmpty() ? request.defaultSuffix : suffix);
    return answer;
}

// The dialog's list of files with sizes and dates written the Turkish way:
// Qt writes them in the system's locale, which need not be Turkish.
class TurkishFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the display text of a QFileSystemModel source is rewritten; every other role and any
    // other source pass through untouched.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kDateColumn) {
            const QDateTime modified = files->lastModified(source);
            return core::formatDate(modified.date()) + u' ' +
                   modified.time().toString(QStringLiteral("HH:mm"));
        }
        // Folders keep Qt's own text in the size column; files get 1024-based units with two
        // decimals and a Turkish decimal comma.
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale(QLocale::Turkish, QLocale::Turkey)
                .formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    // QFileSystemModel's column order: name, size, type, date modified.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

// Qt's own dialog rather than the desktop's, so that it speaks Turkish whatever the desktop's language.
void prepare(QFileDialog& dialog, const SaveFileRequest& request) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog owns the proxy, and the proxy takes effect only because the native dialog is
    // turned off.
    dialog.setProxyModel(new TurkishFileList(&dialog));
    if (!request.filters.isEmpty())
        dialog.setNameFilters(request.filters);
}

// Whether a name may be written: yes for a new name, only after the clerk's "Evet" for an existing file.
bool mayReplace(QWidget* parent, const QString& fileName) {
    const QFileInfo file(fileName);
    // A folder of that name is not questioned here.
    if (!file.exists() || file.isDir())
        return true;
    return messageBox(parent,
                      {QStringLiteral("%1 zaten var.\nDeğiştirmek istiyor musunuz?").arg(file.fileName()),
                       QStringLiteral("Dikkat"), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No}) ==
           QMessageBox::Yes;
}

} // namespace

// Puts this script over any earlier one, which comes back when this one is destroyed.
FileDialogScript::FileDialogScript() : previous_(script) {
    script = this;
}

FileDialogScript::~FileDialogScript() {
    script = previous_;
}

SaveFileAnswer FileDialogScript::answer(const SaveFileRequest& request) {
    // Every request is recorded, including those that get a cancel because the script has run out.
    asked_.push_back(request);
    if (answers_.empty())
        return {};
    SaveFileAnswer next = answers_.front();
    answers_.pop_front();
    // A scripted answer without a filter takes the first one offered, so completed can still give
    // a bare name its extension.
    if (next.filter.isEmpty() && !request.filters.isEmpty())
        next.filter = request.filters.front();
    return next;
}

SaveFileAnswer saveFileName(QWidget* parent, const SaveFileRequest& request) {
    // Asked once a round of the loop below; a script, when present, answers in place of the
    // dialog, but its name still goes through completed.
    const auto ask = [parent](const SaveFileRequest& shown) -> SaveFileAnswer {
        if (script)
            return completed(script->answer(shown), shown);
        QFileDialog dialog(parent, shown.caption);
        prepare(dialog, shown);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Asked below, once the name has its extension.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!shown.proposed.isEmpty())
            dialog.selectFile(shown.proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return completed({dialog.selectedFiles().front(), dialog.selectedNameFilter()}, shown);
    };
    SaveFileRequest shown = request;
    // Loops until the answer is a cancel, a new name or a file the clerk lets be replaced. After
    // "Hayır" the dialog opens again proposing the completed name, so the clerk can change it.
    for (;;) {
        const SaveFileAnswer answer = ask(shown);
        if (answer.fileName.isEmpty() || mayReplace(parent, answer.fileName))
            return answer;
        shown.proposed = answer.fileName;
    }
}

QString openFileName(QWidget* parent, const OpenFileRequest& request) {
    // Scripted open and folder answers are returned as given, without the extension completion of
    // saves.
    if (script)
        return script->answer(request).fileName;
    QFileDialog dialog(parent, request.caption);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString folderName(QWidget* parent, const OpenFileRequest& request) {
    if (script)
        return script->answer(request).fileName;
    QFileDialog dialog(parent, request.caption);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.proposed.isEmpty())
        dialog.setDirectory(request.proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace platform
