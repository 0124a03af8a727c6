#pragma once

#include "io/table.h"
#include "io/worksheet.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>

namespace io {

// A workbook that cannot be written or read; the text says why, in Turkish.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The device could not be written; its own error text says why.
    static WorkbookError writeFailed(const QIODevice& device);
};

// Told how far the writer is, at its start, every few hundred rows and at the
// end of each pass; returning false stops it.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Writes the table to the device. False when progress stopped it, the device
// then holding part of a workbook; throws WorkbookError when the device fails.
using WriteWorkbook = bool (*)(const Table& table, QIODevice& device, const Progress& progress);
// Reads the wanted cells of the workbook's first worksheet in its sheet
// order; throws WorkbookError when the device holds no readable workbook of
// the format or the sheet goes past what a reader takes.
using ReadWorkbook = std::unique_ptr<Worksheet> (*)(QIODevice& device, const CellSelection& wanted);

// A kind of workbook file: how the file dialogs name it, its extension and
// what we can do with it.
struct WorkbookFormat {
    QString description; // "Microsoft Excel Belgesi"
    QString extension;   // "xls", without the dot
    WriteWorkbook write = nullptr;
    ReadWorkbook read = nullptr;

    bool canWrite() const { return write != nullptr; }
    bool canRead() const { return read != nullptr; }
    // The file dialog's filter: "Microsoft Excel Belgesi (*.xls)".
    QString filter() const;
};

// Every format we know, ".xls" first: file dialogs list them in this order.
std::span<const WorkbookFormat> workbookFormats();

// The filters of the formats that can be written (or read), in the list's order.
QStringList writeFilters();
QStringList readFilters();

// The format of a dialog filter or of a file name's extension; null for none.
const WorkbookFormat* formatOfFilter(const QString& filter);
const WorkbookFormat* formatOfFile(const QString& fileName);

} // namespace io
