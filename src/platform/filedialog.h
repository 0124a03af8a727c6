#pragma once

#include <QString>

#include <deque>
#include <vector>

class QWidget;

namespace platform {

// A question for the name of a file to write: the caption, the proposed path
// and the filter of the file types offered.
struct SaveFileRequest {
    QString caption;
    QString proposed;
    QString filter;

    bool operator==(const SaveFileRequest&) const = default;
};

// Shows the save dialog; empty when the user cancels.
QString saveFileName(QWidget* parent, const SaveFileRequest& request);

// The seam for tests: while a script exists no dialog is shown. Each question is
// recorded and answered with the next scripted name, or empty (cancelled) when
// none is left.
class FileDialogScript {
public:
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void setNextAnswer(const QString& path) { answers_.push_back(path); }
    const std::vector<SaveFileRequest>& asked() const { return asked_; }

private:
    friend QString saveFileName(QWidget*, const SaveFileRequest&);
    QString answer(const SaveFileRequest& request);

    std::deque<QString> answers_;
    std::vector<SaveFileRequest> asked_;
    FileDialogScript* previous_;
};

} // namespace platform
