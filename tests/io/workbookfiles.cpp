/*
 * Builds workbook files for the reading tests in one temporary folder that the whole run shares.
 * Zip archives are written through libgsf by writeZip, which odsFile and xlsxFile wrap, or byte by
 * byte by rawZip so that headers can declare sizes that differ from the content. oleFile wraps a
 * stream in a compound document, and biffBook lays out BIFF8 records so that each BOUNDSHEET
 * points at its sheet's offset. Each file writer returns the path in the folder, and writing a
 * name again replaces the earlier file.
 */
#include "io/workbookfiles.h"

#include "io/workbookreader.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile-zip.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Made on first use and removed with its contents when the program exits, so every file of the run
// lands here and tests that need two files at once must give them different names.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Bitwise CRC-32 with the reflected polynomial, as zip headers store it: start from all ones,
// shift out eight bits per byte, then invert. Empty input gives 0.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// Appends the value's bytes as they lie in memory, so a quint16 adds two bytes and a quint32 four.
template <typename T> void put(QByteArray& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

const QByteArray kContentHead =
    "<office:document-content xmlns:office='urn:oasis:names:tc:opendocument:xmlns:office:1.0' "
    "xmlns:table='urn:oasis:names:tc:opendocument:xmlns:table:1.0' "
    "xmlns:text='urn:oasis:names:tc:opendocument:xmlns:text:1.0' "
    "xmlns:style='urn:oasis:names:tc:opendocument:xmlns:style:1.0' "
    "xmlns:calcext='urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0'>";

} // namespace

QString testFolderPath(const QString& name) {
    return folder().filePath(name);
}

QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder().filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

QString writeZip(const QString& name, const std::vector<std::pair<const char*, QByteArray>>& members) {
    const QString path = folder().filePath(name);
    GError* error = nullptr;
    GsfOutput* file = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    EXPECT_NE(file, nullptr);
    GsfOutfile* zip = gsf_outfile_zip_new(file, &error);
    for (const auto& [member, bytes] : members) {
        GsfOutput* out = nullptr;
        // Nested paths as folders, as archivers write them.
        GsfOutfile* dirOf = zip;
        std::vector<GsfOutput*> opened;
        // For "xl/worksheets/sheet1.xml" the parts are xl, worksheets and sheet1.xml: the loop
        // opens the first two as folders, each inside the one before, and the last part becomes
        // the file.
        const QList<QByteArray> parts = QByteArray(member).split('/');
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            GsfOutput* d = gsf_outfile_new_child(dirOf, parts[i].constData(), TRUE);
            opened.push_back(d);
            dirOf = GSF_OUTFILE(d);
        }
        out = gsf_outfile_new_child(dirOf, parts.back().constData(), FALSE);
        gsf_output_write(out, static_cast<size_t>(bytes.size()),
                         reinterpret_cast<const guint8*>(bytes.constData()));
        gsf_output_close(out);
        g_object_unref(out);
        // Folders are closed innermost first and after the file they hold, so each child is
        // finished before its parent.
        for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
            gsf_output_close(*it);
            g_object_unref(*it);
        }
    }
    gsf_output_close(GSF_OUTPUT(zip));
    g_object_unref(zip);
    g_object_unref(file);
    return path;
}

QString written(const io::WorkbookFormat& format, const io::Table& table, const QString& name) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // The table goes through the format's own writer into memory, and the file then holds exactly
    // the bytes that writer produced.
    EXPECT_TRUE(format.write(table, buffer, {}));
    return writeFile(name, buffer.data());
}

QByteArray rawZip(const std::vector<RawMember>& members) {
    QByteArray out, directory;
    for (const RawMember& m : members) {
        // qCompress writes a length and a zlib header before the deflate data, a checksum after.
        const QByteArray zlib = qCompress(m.content, 9);
        // Drops the four-byte length and two-byte zlib header in front and the four-byte checksum
        // behind: a 30-byte result leaves 20 bytes of raw deflate data starting at index 6.
        const QByteArray deflated = zlib.mid(6, zlib.size() - 10);
        // Taken before the local header is written; the central directory entry points back to it.
        const auto offset = static_cast<quint32>(out.size());
        // Writes a local header when central is false and a central directory entry when it is
        // true. The central entry adds a version-made-by field and, after the name length, further
        // fields that end with the local header's offset. Method 8 is deflate, the CRC covers the
        // uncompressed content, and declaredSize is copied as the uncompressed size without any
        // check.
        const auto header = [&](QByteArray& to, bool central) {
            put(to, central ? quint32(0x02014B50) : quint32(0x04034B50));
            if (central)
                put(to, quint16(20));
            put(to, quint16(20));
            put(to, quint16(0));
            put(to, quint16(8));
            put(to, quint32(0));
            put(to, crc32(m.content));
            put(to, static_cast<quint32>(deflated.size()));
            put(to, m.declaredSize);
            put(to, static_cast<quint16>(m.name.size()));
            put(to, quint16(0));
            if (central) {
                put(to, quint16(0));
                put(to, quint16(0));
                put(to, quint16(0));
                put(to, quint32(0));
                put(to, offset);
            }
            to += m.name;
        };
        header(out, false);
        out += deflated;
        header(directory, true);
    }
    // The end record gives the entry count twice, the directory's size, and its start, which is
    // right after the last member's data.
    const auto directoryAt = static_cast<quint32>(out.size());
    out += directory;
    put(out, quint32(0x06054B50));
    put(out, quint16(0));
    put(out, quint16(0));
    put(out, static_cast<quint16>(members.size()));
    put(out, static_cast<quint16>(members.size()));
    put(out, static_cast<quint32>(directory.size()));
    put(out, directoryAt);
    put(out, quint16(0));
    return out;
}

QString oleFile(const QString& name, const QByteArray& stream, const char* streamName) {
    const QString path = folder().filePath(name);
    GError* error = nullptr;
    GsfOutput* file = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    GsfOutfile* ole = gsf_outfile_msole_new(file);
    GsfOutput* book = gsf_outfile_new_child(ole, streamName, FALSE);
    gsf_output_write(book, static_cast<size_t>(stream.size()),
                     reinterpret_cast<const guint8*>(stream.constData()));
    gsf_output_close(book);
    g_object_unref(book);
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    g_object_unref(file);
    return path;
}

QString odsFile(const QString& name, const QByteArray& tables) {
    return odsFile(name, {}, tables);
}

// mimetype is the first member. The two-argument form passes empty styles, which leaves
// office:automatic-styles empty.
QString odsFile(const QString& name, const QByteArray& styles, const QByteArray& tables) {
    return writeZip(
        name, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
               {"content.xml", kContentHead + "<office:automatic-styles>" + styles +
                                   "</office:automatic-styles><office:body><office:spreadsheet>" + tables +
                                   "</office:spreadsheet></office:body></office:document-content>"}});
}

QString xlsxFile(const QString& name, const QByteArray& sheetData, const QByteArray& workbookHead,
                 const QByteArray& styles) {
    // The workbook names one sheet 'a', and its relationship rId1 leads to worksheets/sheet1.xml;
    // xl/styles.xml is added only when styles are given.
    std::vector<std::pair<const char*, QByteArray>> members{
        {"xl/workbook.xml",
         "<workbook xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>" +
             workbookHead + "<sheets><sheet name='a' sheetId='1' r:id='rId1'/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id='rId1' Target='worksheets/sheet1.xml'/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"}};
    if (!styles.isEmpty())
        members.emplace_back("xl/styles.xml", styles);
    return writeZip(name, members);
}

// Only WorkbookError is caught; any other exception passes on to the caller.
std::string errorOf(const QString& path) {
    try {
        io::readWorkbookFile(path);
    } catch (const io::WorkbookError& e) {
        return e.what();
    }
    return "no error";
}

QByteArray biffBook(const Biff& globals, const std::vector<std::pair<quint16, Biff>>& sheets) {
    // Each BOUNDSHEET: header, offset, options and the one-letter name "A".
    constexpr qsizetype kBoundSheet = 4 + 4 + 2 + 3;
    // The first sheet starts after the globals, all the BOUNDSHEET records and the four-byte
    // record that closes the globals. With 100 bytes of globals and two sheets it starts at 100 +
    // 26 + 4 = 130, and each later sheet starts where the one before it ends.
    auto at = static_cast<quint32>(globals.size() + kBoundSheet * static_cast<qsizetype>(sheets.size()) + 4);
    Biff book = globals;
    for (const auto& [options, sheet] : sheets) {
        book.record(0x0085, Biff::data(at, options, quint8(1), quint8(0)) + QByteArray("A"));
        at += static_cast<quint32>(sheet.size());
    }
    // Closes the globals with an empty record; its four header bytes are the +4 counted above.
    book.record(0x000A, {});
    QByteArray out = book.bytes();
    for (const auto& sheet : sheets)
        out += sheet.second.bytes();
    return out;
}
