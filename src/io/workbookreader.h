#pragma once

#include "io/workbookformat.h"
#include "io/worksheet.h"

#include <QIODevice>
#include <QString>

#include <memory>

namespace io {

// The first worksheet of each kind of workbook; WorkbookError when the device
// holds no readable workbook of that kind.
std::unique_ptr<Worksheet> readXls(QIODevice& device);  // FreeXL
std::unique_ptr<Worksheet> readXlsx(QIODevice& device); // the archive's XML
std::unique_ptr<Worksheet> readOds(QIODevice& device);  // the archive's XML

// The format of a workbook told by its content, whatever its name says: an
// OLE2 compound document is .xls, a zip archive .ods by its "mimetype" member
// or .xlsx by its "xl/workbook.xml". Null for anything else. Reads from the
// device's start and leaves it there.
const WorkbookFormat* formatOfContent(QIODevice& device);

// Opens the file and reads its first worksheet in the format its content tells;
// throws WorkbookError with a Turkish text naming the file.
std::unique_ptr<Worksheet> readWorkbookFile(const QString& path);

} // namespace io
