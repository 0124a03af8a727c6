#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QWidget;

namespace platform {

// An open or save dialog: its filters in order (the first is chosen) and the
// extension added to a name typed without one.
struct FileDialogRequest {
    bool save = false;
    QStringList filters;
    QString defaultSuffix;

    bool operator==(const FileDialogRequest&) const = default;
};

// Shows a modal file dialog; the chosen file's full path, empty when cancelled.
QString fileDialog(QWidget* parent, const FileDialogRequest& request);

// The seam for tests: while a script exists no dialog is shown. Each request
// is recorded and answered with the next scripted path; with none left it is
// cancelled.
class FileDialogScript {
public:
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void setNextAnswer(const QString& path) { answers_.push_back(path); }
    const std::vector<FileDialogRequest>& asked() const { return asked_; }

private:
    friend QString fileDialog(QWidget*, const FileDialogRequest&);
    QString answer(const FileDialogRequest& request);

    std::deque<QString> answers_;
    std::vector<FileDialogRequest> asked_;
    FileDialogScript* previous_;
};

} // namespace platform
