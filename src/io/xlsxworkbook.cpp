/*
 * Writes a Table as a one-sheet .xlsx through libgsf's zip writer onto a QIODevice. writeXlsx
 * emits the content types, the package and workbook relationships and the workbook as fixed parts,
 * then the style sheet built from CellStyles, then the sheet. Each part is a Member that gathers
 * text in a std::string and hands it to its zip child. The sheet is written row by row, with
 * spill() after each row keeping the buffer near kFlushAt bytes, and text goes inline so no shared
 * string table is built. Any failed write of a member, the archive or the device throws
 * WorkbookError::writeFailed; a stop from progress only makes writeXlsx return false once the
 * archive is closed.
 */
#include "io/xlsxworkbook.h"

#include "io/cellstyles.h"
#include "io/excelerrors.h"
#include "io/gsfdevice.h"

#include <gsf/gsf-outfile-zip.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <charconv>
#include <string>
#include <string_view>
#include <utility>

namespace io {

namespace {

// The fastest deflate: the sheet's XML repeats itself so much that stronger
// levels gain little space for much time.
constexpr int kDeflateLevel = 1;
// Buffer size, in bytes, at which spill() hands the text to the zip.
constexpr size_t kFlushAt = 1 << 16;

// "A".."XFD" for columns counted from 0.
std::string columnName(int column) {
    std::string name;
    // Bijective base 26: column 27 gives c = 28, first 'B' from 27 % 26, then c = 1 gives 'A', so
    // "AB"; column 0 gives "A".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

// Width in characters of a column the list showed so many pixels wide, for
// the default font whose digits are 7 pixels wide with 5 pixels of padding.
double columnWidth(int pixels) {
    // Up to 12 pixels is a fraction of one character (6 px gives 0.5); beyond that padding comes
    // off first, so 82 px gives (82 - 5) / 7 = 11.
    return pixels <= 12 ? pixels / 12.0 : (pixels - 5) / 7.0;
}

// One member of the archive, written through a buffer.
class Member {
public:
    // Each member is its own deflated zip child, compressed at kDeflateLevel.
    Member(GsfOutfile* zip, const char* name, GsfOutput* sink, QIODevice& device)
        : out_(gsf_outfile_new_child_full(zip, name, FALSE, "compression-level", GSF_ZIP_DEFLATED,
                                          "deflate-level", kDeflateLevel, nullptr)),
          sink_(sink), device_(device) {
        if (!out_)
            throw WorkbookError::writeFailed(device_);
        // Headroom past kFlushAt, as spill only runs between rows and one row can push the buffer
        // beyond it.
        buffer_.reserve(kFlushAt + 1024);
    }

    // Appends only; nothing reaches the zip until spill() or close().
    Member& operator<<(std::string_view text) {
        buffer_ += text;
        return *this;
    }
    Member& operator<<(char c) {
        buffer_ += c;
        return *this;
    }
    // Numbers are written with std::to_chars, so doubles get the shortest form that reads back to
    // the same value.
    Member& operator<<(int value) { return number(value); }
    Member& operator<<(double value) { return number(value); }

    // Text as element content or attribute value: UTF-8, with what XML
    // reserves escaped; control characters and U+FFFE/U+FFFF, which XML
    // cannot carry, are left out and a lone surrogate becomes U+FFFD.
    Member& escaped(QStringView text) {
        // Walks UTF-16 units and encodes UTF-8 by hand, joining surrogate pairs itself.
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < 0x80) {
                switch (c) {
                case u'&':
                    buffer_ += "&amp;";
                    break;
                case u'<':
                    buffer_ += "&lt;";
                    break;
                case u'>':
                    buffer_ += "&gt;";
                    break;
                case u'"':
                    buffer_ += "&quot;";
                    break;
                case u'\r':
                    buffer_ += "&#13;"; // a bare one would read back as a line feed
                    break;
                default:
                    // Other control characters below 0x20 are dropped.
                    if (c >= 0x20 || c == u'\t' || c == u'\n')
                        buffer_ += static_cast<char>(c);
                }
            } else if (c < 0x800) {
                // Two bytes cover U+0080 to U+07FF.
                buffer_ += static_cast<char>(0xC0 | (c >> 6));
                buffer_ += static_cast<char>(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
                // A pair becomes four bytes: U+1F600 gives F0 9F 98 80.
                const char32_t u = QChar::surrogateToUcs4(c, text[++i].unicode());
                buffer_ += static_cast<char>(0xF0 | (u >> 18));
                buffer_ += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
                buffer_ += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                buffer_ += static_cast<char>(0x80 | (u & 0x3F));
            } else if (QChar::isSurrogate(c)) {
                // A high surrogate with no low one after it, or a low one alone, becomes U+FFFD.
                buffer_ += "\xEF\xBF\xBD";
            } else if (c < 0xFFFE) {
                // U+FFFE and U+FFFF fail the test above and are dropped.
                buffer_ += static_cast<char>(0xE0 | (c >> 12));
                buffer_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                buffer_ += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return *this;
    }

    // Writes out the buffer once it is full.
    void spill() {
        if (buffer_.size() >= kFlushAt)
            flush();
    }

    void close() {
        // The rest of the buffer goes out first; the device is checked too, as the zip child may
        // report success when the device behind it has failed.
        flush();
        if (!gsf_output_close(out_.get()) || deviceFailed(sink_))
            throw WorkbookError::writeFailed(device_);
    }

private:
    template <typename T> Member& number(T value) {
        char digits[32];
        // 32 bytes hold any int and any shortest-form double.
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        buffer_.append(digits, end);
        return *this;
    }

    void flush() {
        // An empty buffer writes nothing; the buffer is cleared only after a successful write.
        if (!buffer_.empty() &&
            (!gsf_output_write(out_.get(), buffer_.size(), reinterpret_cast<const guint8*>(buffer_.data())) ||
             deviceFailed(sink_)))
            throw WorkbookError::writeFailed(device_);
        buffer_.clear();
    }

    // Owned zip child; sink_ is borrowed and only checked for device failure.
    GPtr<GsfOutput> out_;
    GsfOutput* sink_;
    QIODevice& device_;
    std::string buffer_;
};

constexpr std::string_view kXmlHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                      "\n";
constexpr std::string_view kContentTypes =
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";
constexpr std::string_view kWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<bookViews><workbookView/></bookViews>)"
    R"(<sheets><sheet name="Sayfa1" sheetId="1" r:id="rId1"/></sheets>)"
    R"(</workbook>)";
// A relationships part: each target with its kind, numbered from rId1.
std::string relationships(std::initializer_list<std::pair<std::string_view, std::string_view>> targets) {
    std::string xml =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // Ids follow list order from rId1. The workbook's sheet points at rId1, so the worksheet must
    // stay first in the workbook relationships.
    int id = 0;
    for (const auto& [kind, target] : targets)
        xml.append(R"(<Relationship Id="rId)")
            .append(std::to_string(++id))
            .append(R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)")
            .append(kind)
            .append(R"(" Target=")")
            .append(target)
            .append(R"("/>)");
    return xml + "</Relationships>";
}

void writeFixed(GsfOutfile* zip, const char* name, std::string_view xml, GsfOutput* sink, QIODevice& device) {
    // Each fixed part is the XML head followed by its constant text.
    Member member(zip, name, sink, device);
    member << kXmlHead << xml;
    member.close();
}

void writeStyles(Member& xml, const CellStyles& styles) {
    const std::vector<QString>& codes = styles.codes();
    // The numFmts count is codes.size(), and the entries below index codes from kDate on.
    xml << kXmlHead << R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        << R"(<numFmts count=")" << static_cast<int>(codes.size()) << R"(">)";
    for (int s = CellStyles::kDate; s < styles.count(); ++s)
        (xml << R"(<numFmt numFmtId=")" << CellStyles::numberFormat(s) << R"(" formatCode=")")
                .escaped(codes[static_cast<size_t>(s - CellStyles::kDate)])
            << R"("/>)";
    // Font 0 is the regular one and font 1 the bold one; fill 1, gray125, comes right after the
    // none fill.
    xml << R"(</numFmts>)"
        << R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font>)"
        << R"(<font><b/><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
        << R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
        << R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
        << R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
        << R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
        << R"(<cellXfs count=")" << styles.count() << R"(">)"
        << R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
        << R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>)";
    for (int s = CellStyles::kDate; s < styles.count(); ++s)
        xml << R"(<xf numFmtId=")" << CellStyles::numberFormat(s)
            << R"(" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)";
    xml << R"(</cellXfs>)"
        << R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
        << R"(</styleSheet>)";
}

// The sheet, row by row; false when progress stopped it.
bool writeSheet(Member& xml, const Table& table, const CellStyles& styles, const Progress& progress) {
    const std::vector<Column>& columns = table.columns();
    const auto width = static_cast<int>(columns.size());
    const int rows = table.rowCount();
    // Column letters are worked out once, not for every cell.
    std::vector<std::string> names;
    for (int c = 0; c < width; ++c)
        names.push_back(columnName(c));

    xml << kXmlHead << R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    if (width > 0)
        xml << R"(<dimension ref="A1:)" << names.back() << rows + 1 << R"("/>)";
    xml << R"(<sheetViews><sheetView workbookViewId="0"/></sheetViews>)"
        << R"(<sheetFormatPr defaultRowHeight="15"/>)";
    if (width > 0) {
        xml << "<cols>";
        for (int c = 0; c < width; ++c)
            xml << R"(<col min=")" << c + 1 << R"(" max=")" << c + 1 << R"(" width=")"
                << columnWidth(columns[static_cast<size_t>(c)].width) << R"(" customWidth="1"/>)";
        xml << "</cols>";
    }
    xml << "<sheetData>";

    // A text cell: inline, so that nothing is gathered for a string table.
    const auto text = [&](QStringView value) {
        xml << R"( t="inlineStr"><is><t)";
        if (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()))
            xml << R"( xml:space="preserve")";
        xml << '>';
        xml.escaped(value) << "</t></is></c>";
    };
    xml << R"(<row r="1">)";
    for (int c = 0; c < width; ++c) {
        // An empty caption is no cell, as an empty text in the rows.
        const QString& caption = columns[static_cast<size_t>(c)].caption;
        if (caption.isEmpty())
            continue;
        xml << R"(<c r=")" << names[static_cast<size_t>(c)] << R"(1" s=")" << CellStyles::kHeader << '"';
        text(clippedText(caption));
    }
    xml << "</row>";

    for (int r = 0; r < rows; ++r) {
        // Asked every 512 rows, row 0 included; a false answer stops the sheet unfinished.
        if (progress && r % 512 == 0 && !progress(r, rows))
            return false;
        // Row 1 is the header, so data row 0 is sheet row 2.
        const int at = r + 2;
        xml << R"(<row r=")" << at << R"(">)";
        const std::span<const CellView> cells = table.row(r);
        for (int c = 0; c < width; ++c) {
            const CellView& cell = cells[static_cast<size_t>(c)];
            // Empty cells and empty texts are left out, so rows may have gaps.
            if (cell.type == Cell::Type::Empty || (cell.type == Cell::Type::Text && cell.text.isEmpty()))
                continue;
            xml << R"(<c r=")" << names[static_cast<size_t>(c)] << at << '"';
            switch (cell.type) {
            // Never reached after the filter above.
            case Cell::Type::Empty:
                break;
            case Cell::Type::Text:
                text(clippedText(cell.text));
                break;
            case Cell::Type::Number:
                // The plain style is left out, so such numbers fall back to xf 0.
                if (const int style = styles.ofColumn(c); style != CellStyles::kPlain)
                    xml << R"( s=")" << style << '"';
                xml << "><v>" << cell.number << "</v></c>";
                break;
            case Cell::Type::Date:
                xml << R"( s=")" << CellStyles::kDate << R"("><v>)" << cell.number << "</v></c>";
                break;
            case Cell::Type::DateTime:
                xml << R"( s=")" << CellStyles::kDateTime << R"("><v>)" << cell.number << "</v></c>";
                break;
            case Cell::Type::Boolean:
                xml << R"( t="b"><v>)" << (cell.number != 0 ? '1' : '0') << "</v></c>";
                break;
            case Cell::Type::Error:
                // Only Excel's own error values open; an unknown one shows as #VALUE!.
                (xml << R"( t="e"><v>)").escaped(excelErrorText(excelErrorCode(cell.text))) << "</v></c>";
                break;
            }
        }
        xml << "</row>";
        // Checked only between rows, so a row is never split across writes.
        xml.spill();
    }
    xml << "</sheetData></worksheet>";
    return true;
}

} // namespace

bool writeXlsx(const Table& table, QIODevice& device, const Progress& progress) {
    // libgsf must be set up before any of its objects are made.
    gsf_init();
    GPtr<GsfOutput> sink(gsfOutputOn(device));
    GError* error = nullptr;
    GPtr<GsfOutfile> zip(gsf_outfile_zip_new(sink.get(), &error));
    if (!zip) {
        g_clear_error(&error);
        throw WorkbookError::writeFailed(device);
    }
    GsfOutput* out = sink.get();
    // The four fixed parts describe the archive and point the workbook at sheet1.xml and
    // styles.xml.
    writeFixed(zip.get(), "[Content_Types].xml", kContentTypes, out, device);
    writeFixed(zip.get(), "_rels/.rels", relationships({{"officeDocument", "xl/workbook.xml"}}), out, device);
    writeFixed(zip.get(), "xl/workbook.xml", kWorkbook, out, device);
    writeFixed(zip.get(), "xl/_rels/workbook.xml.rels",
               relationships({{"worksheet", "worksheets/sheet1.xml"}, {"styles", "styles.xml"}}), out,
               device);

    // One CellStyles serves both parts, so the sheet's s values match the styles' xf positions.
    const CellStyles styles(table.columns());
    Member stylesXml(zip.get(), "xl/styles.xml", out, device);
    writeStyles(stylesXml, styles);
    stylesXml.close();

    Member sheet(zip.get(), "xl/worksheets/sheet1.xml", out, device);
    bool done = writeSheet(sheet, table, styles, progress);
    // Closed even after a stop, so the archive is finished before writeXlsx returns.
    sheet.close();
    if (!gsf_output_close(GSF_OUTPUT(zip.get())) || deviceFailed(out))
        throw WorkbookError::writeFailed(device);
    // A finished sheet still needs the last progress report, at the full row count, to accept it.
    return done && (!progress || progress(table.rowCount(), table.rowCount()));
}

} // namespace io
