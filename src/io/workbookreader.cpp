#include "io/workbookreader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace io {

std::unique_ptr<Worksheet> readWorkbookFile(const QString& path) {
    const auto fail = [&path](const QString& why) {
        return WorkbookError(QCoreApplication::translate("io", "Çalışma kitabı açılamadı: %1\n%2")
                                 .arg(QFileInfo(path).fileName(), why)
                                 .toStdString());
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fail(file.errorString());
    const WorkbookFormat* format = formatOfContent(file);
    if (!format || !format->canRead())
        throw fail(
            QCoreApplication::translate("io", "Dosya bir Excel ya da OpenDocument çalışma kitabı değil."));
    try {
        return format->read(file);
    } catch (const WorkbookError& error) {
        throw fail(QString::fromStdString(error.what()));
    }
}

} // namespace io
