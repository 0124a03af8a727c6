/*
 * Shows a report in Qt's print preview dialog, which asks the job to lay its pages out on the
 * printer each time the preview is painted, and adds a "PDF olarak kaydet" action to the dialog's
 * toolbar. The action asks for a file name in the documents folder, or the home folder, and writes
 * the job's PDF through a QSaveFile. Errors from printing and saving go through platform::guarded,
 * so they are shown and the dialog stays open.
 */
#include "forms/common/printpreview.h"

#include "core/systemerrors.h"
#include "platform/errors.h"
#include "platform/filedialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolBar>

#include <cerrno>
#include <stdexcept>

namespace forms {

namespace {

// The documents folder where there is one: a folder that does not exist would make the save fail.
QString proposedFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty location or one that is not a directory falls back to the home folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void savePdf(QWidget* parent, const PrintJob& job) {
    const QString path = platform::saveFileName(parent, {QStringLiteral("PDF olarak kaydet"),
                                                         {QStringLiteral("PDF dosyaları (*.pdf)")},
                                                         QStringLiteral("pdf"),
                                                         QDir(proposedFolder()).filePath(job.pdfFileName)})
                             .fileName;
    // An empty name means the dialog was cancelled and nothing is written.
    if (path.isEmpty())
        return;
    // Written beside the target and put in its place at the end, so a failed write leaves no half file.
    QSaveFile file(path);
    // errno is read when the lambda runs, right after the failed open or commit, so the reason
    // belongs to that call.
    const auto failed = [&] {
        return std::runtime_error(QStringLiteral("%1 dosyası yazılamadı: %2")
                                      .arg(path, core::fileErrorReason(file, errno))
                                      .toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    // If writePdf throws, the QSaveFile is destroyed without a commit and the target is left as it
    // was.
    job.writePdf(file);
    if (!file.commit())
        throw failed();
}

} // namespace

void showPrintPreview(QWidget* parent, const PrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(job.title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(job.objectName);
    preview.setWindowTitle(job.title);
    // The job is captured by reference; exec below blocks until the dialog closes, so the job
    // outlives every paint request.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&job](QPrinter* target) { platform::guarded([&] { job.print(*target); }); });

    auto* save = new QAction(QStringLiteral("PDF olarak kaydet"), &preview);
    save->setObjectName(QStringLiteral("savePdfAction"));
    QObject::connect(save, &QAction::triggered, &preview,
                     [&preview, &job] { platform::guarded([&] { savePdf(&preview, job); }); });
    // The action is added only when the dialog has a toolbar child; without one there is no save
    // command.
    if (auto* bar = preview.findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(save);
    }
    preview.resize(1000, 760);
    preview.exec();
}

} // namespace forms
