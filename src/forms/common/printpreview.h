#pragma once

#include <QString>

#include <functional>

class QIODevice;
class QPagedPaintDevice;
class QWidget;

namespace forms {

// A report in a print preview, from which it is printed or, through "PDF
// olarak kaydet", saved as a PDF file under the offered name in the documents
// folder. `print` lays the pages out on a printer, `writePdf` writes the same
// pages as a PDF document.
struct PrintJob {
    QString title;
    QString objectName;
    QString pdfFileName;
    std::function<void(QPagedPaintDevice&)> print;
    std::function<void(QIODevice&)> writePdf;
};
void showPrintPreview(QWidget* parent, const PrintJob& job);

} // namespace forms
