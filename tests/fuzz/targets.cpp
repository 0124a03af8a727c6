/*
 * Builds fuzz inputs into whole workbook containers in memory and hands them to the io readers,
 * where an io::WorkbookError is an accepted end. Each entry point calls gsf_init first. It then
 * wraps the fuzz bytes in one of three ways: as the "Workbook" stream of a compound document, as a
 * complete file, or as one XML member of a zip package whose other members are fixed and valid.
 * readWith runs the chosen reader over a read-only QBuffer and then asks for cells, so that both
 * opening and cell access are exercised. The container helpers share one order: a memory output,
 * an outfile over it, members added through write, then closed to collect the finished bytes.
 */
#include "targets.h"

#include "io/gsfdevice.h"
#include "io/workbookformat.h"
#include "io/workbookreader.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile-zip.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <QBuffer>

#include <utility>
#include <vector>

namespace fuzz {

namespace {

// Copies the fuzzer's bytes into a QByteArray; the caller keeps ownership of data, and nothing
// here points back into it.
QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Takes the bytes by value so the QBuffer points at a local array that lives for the whole read.
// Only WorkbookError is caught, so any other exception leaves the function and is reported by the
// fuzzer.
void readWith(io::ReadWorkbook read, QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        // Every cell a caller may ask for, as the import reads them.
        const auto sheet = read(buffer, {});
        // The 64 cap bounds each run even when a sheet reports the largest size: 1048576 rows by
        // 16384 columns still means at most 64 × 64 = 4096 cell calls.
        for (int r = 0; r < std::min(sheet->rowCount(), 64); ++r)
            for (int c = 0; c < std::min(sheet->columnCount(), 64); ++c)
                sheet->cell(r, c);
    } catch (const io::WorkbookError&) {
    }
}

// Adds one member holding all of bytes. Zip members are stored uncompressed through
// GSF_ZIP_STORED, which only the zip outfile accepts; OLE children take no options. Each member is
// closed here, before the next one is opened or the container is closed.
void write(GsfOutfile* container, const char* name, const QByteArray& bytes, bool zip) {
    io::GPtr<GsfOutput> out(
        zip ? gsf_outfile_new_child_full(container, name, FALSE, "compression-level", GSF_ZIP_STORED, nullptr)
            : gsf_outfile_new_child(container, name, FALSE));
    gsf_output_write(out.get(), static_cast<size_t>(bytes.size()),
                     reinterpret_cast<const guint8*>(bytes.constData()));
    gsf_output_close(out.get());
}

// The container's bytes once every member is written.
QByteArray closed(GsfOutfile* container, GsfOutput* memory) {
    // The container must be closed first; the memory output's buffer and size are read only
    // afterwards, and the size comes from gsf_output_size rather than the buffer.
    gsf_output_close(GSF_OUTPUT(container));
    auto* m = GSF_OUTPUT_MEMORY(memory);
    return QByteArray(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(m)),
                      static_cast<qsizetype>(gsf_output_size(memory)));
}

// Members go into the archive in the order given, which puts mimetype first in the .ods case.
QByteArray zipOf(const std::vector<std::pair<const char*, QByteArray>>& members) {
    io::GPtr<GsfOutput> memory(gsf_output_memory_new());
    io::GPtr<GsfOutfile> zip(gsf_outfile_zip_new(memory.get(), nullptr));
    for (const auto& [name, bytes] : members)
        write(zip.get(), name, bytes, true);
    return closed(zip.get(), memory.get());
}

// The fixed package: sheet 'a' points through rId1 to worksheets/sheet1.xml. There, A1 is shared
// string 0 ("a") and B1 is the number 40000. Both cells use style 1, which cellXfs gives numFmtId
// 14.
const QByteArray kWorkbook =
    "<workbook xmlns:r='r'><sheets><sheet name='a' r:id='rId1'/></sheets></workbook>";
const QByteArray kRels =
    "<Relationships><Relationship Id='rId1' Target='worksheets/sheet1.xml'/></Relationships>";
const QByteArray kSheet = "<worksheet><sheetData><row r='1'><c r='A1' t='s' s='1'><v>0</v></c>"
                          "<c r='B1' s='1'><v>40000</v></c></row></sheetData></worksheet>";
const QByteArray kStrings = "<sst><si><t>a</t></si></sst>";
const QByteArray kStyles =
    "<styleSheet><cellXfs><xf numFmtId='0'/><xf numFmtId='14'/></cellXfs></styleSheet>";

} // namespace

// Only the stream's content comes from the fuzzer; the compound document around it is always built
// fresh here.
void xlsStream(const std::uint8_t* data, std::size_t size) {
    gsf_init();
    io::GPtr<GsfOutput> memory(gsf_output_memory_new());
    io::GPtr<GsfOutfile> ole(gsf_outfile_msole_new(memory.get()));
    write(ole.get(), "Workbook", bytesOf(data, size), false);
    readWith(&io::readXls, closed(ole.get(), memory.get()));
}

// formatOfContent picks the reader from the bytes alone. A detection error, an unknown format
// (null) or a format that cannot read all end the run without reading.
void workbookFile(const std::uint8_t* data, std::size_t size) {
    gsf_init();
    QByteArray bytes = bytesOf(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const io::WorkbookFormat* format = nullptr;
    try {
        format = io::formatOfContent(buffer);
    } catch (const io::WorkbookError&) {
        return;
    }
    if (format && format->canRead())
        readWith(format->read, bytes);
}

// Empty input is skipped because the first byte is the selector. data[0] % 5 chooses the member
// the rest replaces: 0 sheet, 1 shared strings, 2 styles, 3 workbook, 4 the .ods content.xml. For
// example, a first byte of 7 gives 2, so xl/styles.xml becomes the fuzz text and the other four
// parts stay fixed.
void packageXml(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return;
    gsf_init();
    const QByteArray xml = bytesOf(data + 1, size - 1);
    const int member = data[0] % 5;
    if (member == 4) {
        readWith(&io::readOds, zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                      {"content.xml", xml}}));
        return;
    }
    readWith(&io::readXlsx, zipOf({{"xl/workbook.xml", member == 3 ? xml : kWorkbook},
                                   {"xl/_rels/workbook.xml.rels", kRels},
                                   {"xl/worksheets/sheet1.xml", member == 0 ? xml : kSheet},
                                   {"xl/sharedStrings.xml", member == 1 ? xml : kStrings},
                                   {"xl/styles.xml", member == 2 ? xml : kStyles}}));
}

} // namespace fuzz
