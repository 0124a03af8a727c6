/*
 * Tells a workbook's format from its bytes and opens a file with the matching reader.
 * readWorkbookFile opens the file and asks formatOfContent, which checks an OLE2 signature or the
 * members of a zip. It then calls the format's reader. Any WorkbookError raised on the way is
 * thrown again with the file's name in front.
 */
#include "io/workbookreader.h"

#include "io/ziparchive.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace io {

namespace {

const WorkbookFormat* formatWithExtension(QLatin1String extension) {
    for (const WorkbookFormat& f : workbookFormats())
        if (f.extension == extension)
            return &f;
    return nullptr;
}

} // namespace

const WorkbookFormat* formatOfContent(QIODevice& device) {
    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    static const QByteArray odsType("application/vnd.oasis.opendocument.spreadsheet");
    device.seek(0);
    // peek does not move the position, so the device still stands at byte 0.
    const QByteArray head = device.peek(8);
    if (head == ole2)
        return formatWithExtension(QLatin1String("xls"));
    if (!head.startsWith("PK\x03\x04"))
        return nullptr;
    // The whole device is read for the zip, then rewound so that the chosen reader starts at the
    // beginning.
    const ZipArchive zip(device.readAll());
    device.seek(0);
    // Only as many bytes of mimetype as the ODS type has are compared.
    if (zip.head(QStringLiteral("mimetype"), odsType.size()) == odsType)
        return formatWithExtension(QLatin1String("ods"));
    return zip.has(QStringLiteral("xl/workbook.xml")) ? formatWithExtension(QLatin1String("xlsx")) : nullptr;
}

std::unique_ptr<Worksheet> readWorkbookFile(const QString& path, const CellSelection& wanted) {
    const auto fail = [&path](const QString& why) {
        return WorkbookError(QCoreApplication::translate("io", "Çalışma kitabı açılamadı: %1\n%2")
                                 .arg(QFileInfo(path).fileName(), why)
                                 .toStdString());
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fail(file.errorString());
    try {
        const WorkbookFormat* format = formatOfContent(file);
        // A known format without a reader is refused in the same way as an unknown one.
        if (!format || !format->canRead())
            throw WorkbookError(
                QCoreApplication::translate("io", "Dosya bir Excel ya da OpenDocument çalışma kitabı değil.")
                    .toStdString());
        return format->read(file, wanted);
    } catch (const WorkbookError& error) {
        // The inner message, whether from this check or from the reader, becomes the second line
        // under the file name. An open failure is outside the try, so it is wrapped only once.
        throw fail(QString::fromStdString(error.what()));
    }
}

} // namespace io
