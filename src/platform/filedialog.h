#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QWidget;

namespace platform {

// A save dialog: its filters ("Microsoft Excel Belgesi (*.xls)"), the first
// chosen at the start, the extension a name gets when its filter has none, and
// the path proposed to the user (none: the dialog's own choice).
struct SaveFileRequest {
    QString caption;
    QStringList filters;
    QString defaultSuffix;
    QString proposed = {};

    bool operator==(const SaveFileRequest&) const = default;
};

// The name chosen and the filter it was chosen under; an empty name when the
// dialog was cancelled.
struct SaveFileAnswer {
    QString fileName;
    QString filter;
};

// Shows a modal save dialog. A name typed without an extension gets the chosen
// filter's, as the standard dialog gives it. An existing file of that name is
// chosen only when the clerk agrees to replace it; "Hayır" shows the dialog
// again on that name.
SaveFileAnswer saveFileName(QWidget* parent, const SaveFileRequest& request);

// An open dialog is asked the same: its filters, the first chosen at the start.
using OpenFileRequest = SaveFileRequest;

// Shows a modal dialog that opens an existing file; its name, empty when cancelled.
QString openFileName(QWidget* parent, const OpenFileRequest& request);

// Shows a modal dialog that chooses a folder, starting in `proposed` when it
// exists; the folder's path, empty when cancelled. Filters and suffix unused.
QString folderName(QWidget* parent, const OpenFileRequest& request);

// The seam for tests, as MessageBoxScript is for message boxes: while a script
// exists no dialog is shown; each is recorded and answered with the next
// scripted name and filter (the first filter when none is given), or cancelled
// when no answer is left.
class FileDialogScript {
public:
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void setNextAnswer(const QString& fileName, const QString& filter = {}) {
        answers_.push_back({fileName, filter});
    }
    const std::vector<SaveFileRequest>& asked() const { return asked_; }

private:
    friend SaveFileAnswer saveFileName(QWidget*, const SaveFileRequest&);
    friend QString openFileName(QWidget*, const OpenFileRequest&);
    friend QString folderName(QWidget*, const OpenFileRequest&);
    SaveFileAnswer answer(const SaveFileRequest& request);

    std::deque<SaveFileAnswer> answers_;
    std::vector<SaveFileRequest> asked_;
    FileDialogScript* previous_;
};

} // namespace platform
