/*
 * Lists the workbook formats the program knows and finds one by dialog filter or by file
 * extension. kFormats pairs each description and extension with its writer and reader. Only .ods
 * has no writer, so it appears among the read filters but not the write filters. Lookups return
 * pointers into the static array.
 */
#include "io/workbookformat.h"

#include "io/workbookreader.h"
#include "io/xlsworkbook.h"
#include "io/xlsxworkbook.h"

#include <QFileInfo>

#include <array>

namespace io {

namespace {

const std::array<WorkbookFormat, 3> kFormats{{
    {QStringLiteral("Microsoft Excel Belgesi"), QStringLiteral("xls"), &writeXls, &readXls},
    {QStringLiteral("Excel Çalışma Kitabı"), QStringLiteral("xlsx"), &writeXlsx, &readXlsx},
    {QStringLiteral("OpenDocument Hesap Tablosu"), QStringLiteral("ods"), nullptr, &readOds},
}};

// can is either canWrite or canRead, so one loop serves both filter lists, in the array's order.
QStringList filters(bool (WorkbookFormat::*can)() const) {
    QStringList out;
    for (const WorkbookFormat& f : kFormats)
        if ((f.*can)())
            out << f.filter();
    return out;
}

} // namespace

WorkbookError WorkbookError::writeFailed(const QIODevice& device) {
    return WorkbookError(QStringLiteral("Dosyaya yazılamadı: %1").arg(device.errorString()).toStdString());
}

QString WorkbookFormat::filter() const {
    // For example, "ods" gives "OpenDocument Hesap Tablosu (*.ods)".
    return QStringLiteral("%1 (*.%2)").arg(description, extension);
}

std::span<const WorkbookFormat> workbookFormats() {
    return kFormats;
}

QStringList writeFilters() {
    return filters(&WorkbookFormat::canWrite);
}

QStringList readFilters() {
    return filters(&WorkbookFormat::canRead);
}

const WorkbookFormat* formatOfFilter(const QString& filter) {
    for (const WorkbookFormat& f : kFormats)
        if (f.filter() == filter)
            return &f;
    return nullptr;
}

const WorkbookFormat* formatOfFile(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    // The suffix is matched without its dot and regardless of case, so "Book.XLSX" finds xlsx. A
    // name with no suffix finds nothing.
    for (const WorkbookFormat& f : kFormats)
        if (suffix.compare(f.extension, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace io
