#pragma once

#include "io/workbookformat.h"
#include "io/worksheet.h"

#include <QIODevice>
#include <QString>

#include <memory>

namespace io {

// The first worksheet of each kind of workbook that is not hidden (the first
// one when all are), its wanted cells; WorkbookError when the device holds no
// readable workbook of that kind or one that goes past what a reader takes.
std::unique_ptr<Worksheet> readXls(QIODevice& device, const CellSelection& wanted = {});
std::unique_ptr<Worksheet> readXlsx(QIODevice& device, const CellSelection& wanted = {});
std::unique_ptr<Worksheet> readOds(QIODevice& device, const CellSelection& wanted = {});

// The format of a workbook told by its content, whatever its name says: an
// OLE2 compound document is .xls, a zip archive .ods by the first bytes of its
// "mimetype" member or .xlsx by having an "xl/workbook.xml". Null for anything
// else. Reads from the device's start and leaves it there.
const WorkbookFormat* formatOfContent(QIODevice& device);

// Opens the file and reads the wanted cells of its first worksheet in the
// format its content tells; throws WorkbookError with a Turkish text naming the file.
std::unique_ptr<Worksheet> readWorkbookFile(const QString& path, const CellSelection& wanted = {});

} // namespace io
