/*
 * Reads the first worksheet of an .xlsx or .ods workbook, held in a zip archive, into a Worksheet,
 * and tells the workbook formats apart by their first bytes and members. Zip opens the device's
 * bytes in memory and reads named members whole. The .xlsx path finds the first sheet through
 * workbook.xml and its relationships, then loads styles and shared strings before walking the
 * sheet's cells. The .ods path walks content.xml until its first table ends. Malformed XML, a
 * missing required member or an unparsable value ends the read with a WorkbookError through
 * damaged().
 */
#include "io/workbookreader.h"

#include "io/numberformat.h"

#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace io {

namespace {

// Both readers size the Worksheet to these limits; .xlsx references beyond them are refused as
// damaged, while .ods cells and rows beyond them are dropped.
constexpr int kMaxRows = 1'048'576;
constexpr int kMaxColumns = 16'384;

// Texts are looked up under the "io" context, so an installed translator may replace them.
QString tr(const char* text) {
    return QCoreApplication::translate("io", text);
}

[[noreturn]] void damaged() {
    throw WorkbookError(tr("Çalışma kitabı bozuk ya da okunamıyor.").toStdString());
}

// A zip archive held in memory; members are read whole.
class Zip {
public:
    // The memory input reads bytes_ in place and is not asked to free it, so bytes_ must live as
    // long as zip_; declaring bytes_ before zip_ keeps that order. The error is discarded: an
    // archive gsf cannot open leaves zip_ null, which valid() reports and each reader turns into
    // damaged().
    explicit Zip(QByteArray bytes) : bytes_(std::move(bytes)) {
        GsfInput* input =
            gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes_.constData()), bytes_.size(), FALSE);
        GError* error = nullptr;
        zip_ = gsf_infile_zip_new(input, &error);
        g_object_unref(input);
        g_clear_error(&error);
    }
    ~Zip() {
        if (zip_)
            g_object_unref(zip_);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    bool valid() const { return zip_ != nullptr; }

    // The member's bytes; empty, and found false, when it is missing.
    QByteArray read(const QString& path, bool* found = nullptr) const {
        // found is set before reading, so a member that is present but unreadable still reports
        // found before damaged() throws.
        GsfInput* input = open(path);
        if (found)
            *found = input != nullptr;
        if (!input)
            return {};
        const auto size = gsf_input_size(input);
        QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
        // An empty member skips the read and gives an empty array; any other failed read is
        // treated as a damaged archive.
        const bool ok = size == 0 || gsf_input_read(input, static_cast<size_t>(size),
                                                    reinterpret_cast<guint8*>(out.data())) != nullptr;
        g_object_unref(input);
        if (!ok)
            damaged();
        return out;
    }

private:
    GsfInput* open(const QString& path) const {
        if (!zip_)
            return nullptr;
        // The extra reference on zip_ lets every step release the node it leaves in the same way;
        // the input returned is the caller's to release. "xl/workbook.xml" walks child "xl", then
        // its child "workbook.xml". Empty parts are skipped, so a leading slash changes nothing,
        // and a child that is not itself a directory ends the walk with null.
        GsfInput* at = GSF_INPUT(g_object_ref(zip_));
        for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            GsfInput* next = GSF_IS_INFILE(at)
                                 ? gsf_infile_child_by_name(GSF_INFILE(at), part.toUtf8().constData())
                                 : nullptr;
            g_object_unref(at);
            if (!next)
                return nullptr;
            at = next;
        }
        return at;
    }

    QByteArray bytes_; // gsf reads the archive in place
    GsfInfile* zip_ = nullptr;
};

// Unlike read, a missing member is an error; a member that is present but empty still comes back
// empty.
QByteArray required(const Zip& zip, const QString& path) {
    bool found = false;
    QByteArray bytes = zip.read(path, &found);
    if (!found)
        damaged();
    return bytes;
}

void checkXml(const QXmlStreamReader& xml) {
    if (xml.hasError())
        damaged();
}

// --- .xlsx ---------------------------------------------------------------

// Whether each cell style shows dates, by its index.
std::vector<bool> dateStyles(const QByteArray& styles) {
    // numFmt entries, which come before cellXfs, give custom codes by id. Each xf of cellXfs then
    // adds one flag, so a cell's s attribute indexes the result directly. An id with no numFmt
    // entry reaches isDateFormat with an empty code.
    std::map<int, QString> codes;
    std::vector<bool> out;
    if (styles.isEmpty())
        return out;
    QXmlStreamReader xml(styles);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt") {
            codes[xml.attributes().value(QLatin1String("numFmtId")).toInt()] =
                xml.attributes().value(QLatin1String("formatCode")).toString();
        } else if (xml.name() == u"cellXfs") {
            // This branch also takes </cellXfs>, where isStartElement() is false, and so ends the
            // section; xf elements outside cellXfs are not counted.
            inCellXfs = xml.isStartElement();
        } else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf") {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            out.push_back(isDateFormat(id, codes[id]));
        }
    }
    checkXml(xml);
    return out;
}

// The text of a shared or inline string: its runs' <t>, without phonetic hints.
QString stringItem(QXmlStreamReader& xml) {
    QString text;
    // The element the reader stands on, si or is, marks where the item ends.
    const QString end = xml.name().toString();
    // rPh counts as a depth, so every <t> inside it stays out of the text.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"rPh")
            ++phonetic;
        else if (xml.isEndElement() && xml.name() == u"rPh")
            --phonetic;
        else if (xml.isStartElement() && xml.name() == u"t" && phonetic == 0)
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

// A string's position in the result is the index that t="s" cells give as their value.
std::vector<QString> sharedStrings(const QByteArray& bytes) {
    std::vector<QString> out;
    if (bytes.isEmpty())
        return out;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            out.push_back(stringItem(xml));
    checkXml(xml);
    return out;
}

// "C12" as column 2 and row 11; false when the reference is not one.
bool parseReference(QStringView ref, int& row, int& column) {
    qsizetype i = 0;
    long long c = 0, r = 0;
    // Letters count in base 26 with A as 1: "AA" gives 1*26+1 = 27, which becomes column 26 after
    // the shift to zero.
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
    // Refused are no letters, no digits after them, or a column past the limit. "C12" gives c 3
    // and r 12, so row 11 and column 2; "A0" leaves row -1 and fails at the end.
    if (i == 0 || i == ref.size() || c > kMaxColumns)
        return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        r = r * 10 + ref[i].digitValue();
        // Checking after each digit keeps r from growing past the limit, however long the digits
        // run.
        if (r > kMaxRows)
            return false;
    }
    row = static_cast<int>(r) - 1;
    column = static_cast<int>(c) - 1;
    return row >= 0;
}

// The path inside the archive of the first sheet in the workbook's sheet order.
QString firstSheetPath(const Zip& zip) {
    // Takes the first sheet element and its attribute whose local name is id, the relationship id,
    // whatever its prefix.
    QXmlStreamReader book(required(zip, QStringLiteral("xl/workbook.xml")));
    QString id;
    while (!book.atEnd() && id.isEmpty())
        if (book.readNext() == QXmlStreamReader::StartElement && book.name() == u"sheet")
            for (const QXmlStreamAttribute& a : book.attributes())
                if (a.name() == u"id")
                    id = a.value().toString();
    checkXml(book);
    if (id.isEmpty())
        throw WorkbookError(tr("Çalışma kitabında çalışma sayfası yok.").toStdString());
    QXmlStreamReader rels(required(zip, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship" &&
            rels.attributes().value(QLatin1String("Id")) == id) {
            const QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // An absolute target such as "/xl/worksheets/sheet1.xml" loses its slash; a relative
            // "worksheets/sheet1.xml" is taken against xl/.
            return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    // No relationship carries the sheet's id.
    damaged();
}

// s indexes the shared strings, str is a formula's text, b is a boolean written as 1, and e is an
// error. Anything else is a number, stored through storedNumber with the style's date flag; an
// empty value gives an empty cell.
Cell xlsxCell(QStringView type, const QString& value, bool date, const std::vector<QString>& shared) {
    if (type == u"s") {
        bool ok = false;
        const auto index = value.toULongLong(&ok);
        // A shared index that is not a number, or that lies past the table, is damage rather than
        // a blank.
        if (!ok || index >= shared.size())
            damaged();
        return Cell::ofText(shared[index]);
    }
    if (type == u"str")
        return Cell::ofText(value);
    if (type == u"b")
        return Cell::ofBoolean(value.trimmed() == u"1");
    if (type == u"e")
        return Cell::ofError(value);
    if (value.isEmpty())
        return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        damaged();
    return storedNumber(number, date);
}

// --- .ods ------------------------------------------------------------------

// The text of a <text:p>: spans nested, runs of blanks and tabs spelled out.
void paragraphText(QXmlStreamReader& xml, QString& text) {
    // Depth starts at 1 for the p the reader stands on. Each start element, s, tab and line-break
    // included, adds one and its end takes it away, so text inside nested spans is kept and the
    // loop stops on p's own end.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            // text:c="3" gives three blanks; without c, toInt gives 0 and one blank is written.
            if (xml.name() == u"s")
                text += QString(std::max(1, xml.attributes().value(QLatin1String("text:c")).toInt()),
                                QLatin1Char(' '));
            else if (xml.name() == u"tab")
                text += QLatin1Char('\t');
            else if (xml.name() == u"line-break")
                text += QLatin1Char('\n');
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
}

QDateTime odsDateTime(QStringView text) {
    // The first 19 characters hold the date and time, so fractions of seconds and a zone are cut
    // off; a bare date fails that parse and is read from its first 10 characters as midnight.
    QDateTime when = QDateTime::fromString(text.left(19).toString(), Qt::ISODate);
    if (!when.isValid())
        when = QDate::fromString(text.left(10).toString(), Qt::ISODate).startOfDay();
    return when;
}

// "PT14H30M00S" as a fraction of a day.
double odsTime(QStringView text) {
    double hours = 0, minutes = 0, seconds = 0, value = 0;
    QString digits;
    // Only what follows T is read; a text without T makes indexOf return -1, and the scan starts
    // at 0.
    for (const QChar c : text.mid(text.indexOf(u'T') + 1)) {
        if (c.isDigit() || c == u'.') {
            digits += c;
            continue;
        }
        // Each unit letter closes the digits before it: "14H30M00S" gives 14, 30 and 0, and (50400
        // + 1800 + 0) / 86400 is about 0.604.
        value = digits.toDouble();
        digits.clear();
        if (c == u'H')
            hours = value;
        else if (c == u'M')
            minutes = value;
        else if (c == u'S')
            seconds = value;
    }
    return (hours * 3600 + minutes * 60 + seconds) / 86'400;
}

// One table cell; the reader stands on its start and is left on its end.
Cell odsCell(QXmlStreamReader& xml) {
    // The attributes are copied, as the reader moves past this start element before they are used.
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView type = a.value(QLatin1String("office:value-type"));
    const bool error = a.value(QLatin1String("calcext:value-type")) == u"error";
    QString text;
    bool firstParagraph = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell"))
            break;
        if (xml.isStartElement() && xml.name() == u"p") {
            if (!firstParagraph)
                text += QLatin1Char('\n');
            firstParagraph = false;
            paragraphText(xml, text);
        } else if (xml.isStartElement()) {
            xml.skipCurrentElement(); // annotations and the like
        }
    }
    if (error)
        return Cell::ofError(text);
    if (type == u"float" || type == u"percentage" || type == u"currency")
        return Cell::ofNumber(a.value(QLatin1String("office:value")).toDouble());
    if (type == u"boolean")
        return Cell::ofBoolean(a.value(QLatin1String("office:boolean-value")) == u"true");
    if (type == u"date") {
        const QDateTime when = odsDateTime(a.value(QLatin1String("office:date-value")));
        if (!when.isValid())
            damaged();
        return when.time() == QTime(0, 0) ? Cell::ofDate(when.date()) : Cell::ofDateTime(when);
    }
    if (type == u"time")
        return {Cell::Type::DateTime, odsTime(a.value(QLatin1String("office:time-value"))), {}};
    if (type == u"string" || !text.isEmpty())
        return a.hasAttribute(QLatin1String("office:string-value"))
                   ? Cell::ofText(a.value(QLatin1String("office:string-value")).toString())
                   : Cell::ofText(text);
    return {};
}

int repeat(const QXmlStreamReader& xml, QLatin1String attribute) {
    // A missing, zero or unparsable count reads as 0 and is raised to 1.
    return std::max(1, xml.attributes().value(attribute).toInt());
}

} // namespace

std::unique_ptr<Worksheet> readXlsx(QIODevice& device) {
    const Zip zip(device.readAll());
    if (!zip.valid())
        damaged();
    const QString sheetPath = firstSheetPath(zip);
    // Styles and shared strings may be absent: read gives an empty array, and both parsers then
    // return empty tables.
    const std::vector<bool> dates = dateStyles(zip.read(QStringLiteral("xl/styles.xml")));
    const std::vector<QString> shared = sharedStrings(zip.read(QStringLiteral("xl/sharedStrings.xml")));

    auto sheet = std::make_unique<Worksheet>(kMaxRows, kMaxColumns);
    QXmlStreamReader xml(required(zip, sheetPath));
    int row = -1, column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            // A row without r follows the previous one; column is reset so that the row's first
            // unreferenced cell lands in column 0.
            row = r > 0 ? r - 1 : row + 1;
            column = -1;
            continue;
        }
        if (xml.name() != u"c")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // A cell without r goes one column right of the last one on the current row: after <row
        // r="3">, <c r="B3"> gives row 2, column 1, and a following bare <c> gives column 2.
        int r = row, c = column + 1;
        if (a.hasAttribute(QLatin1String("r")) && !parseReference(a.value(QLatin1String("r")), r, c))
            damaged();
        row = r;
        column = c;
        const QString type = a.value(QLatin1String("t")).toString();
        // A missing s gives 0; a style past the date table counts as not a date.
        const auto style = static_cast<size_t>(a.value(QLatin1String("s")).toULongLong());
        QString value;
        bool inlineText = false;
        // Reads up to this cell's </c>; stringItem stops at </is>, so the loop continues from
        // there.
        while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"c")) {
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"v") {
                value = xml.readElementText();
            } else if (xml.name() == u"is") {
                value = stringItem(xml);
                inlineText = true;
            } else {
                xml.skipCurrentElement(); // the formula's own text
            }
        }
        sheet->set(row, column,
                   inlineText ? Cell::ofText(value)
                              : xlsxCell(type, value, style < dates.size() && dates[style], shared));
    }
    checkXml(xml);
    return sheet;
}

std::unique_ptr<Worksheet> readOds(QIODevice& device) {
    const Zip zip(device.readAll());
    if (!zip.valid())
        damaged();
    auto sheet = std::make_unique<Worksheet>(kMaxRows, kMaxColumns);
    QXmlStreamReader xml(required(zip, QStringLiteral("content.xml")));
    int tables = 0, row = 0, column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"table")
            break; // only the first sheet
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"table") {
            ++tables;
        } else if (xml.name() == u"table-row") {
            const int rows = repeat(xml, QLatin1String("table:number-rows-repeated"));
            // A repeated row is read once and copied; blank runs at the end only move on.
            std::vector<std::pair<int, Cell>> cells;
            column = 0;
            while (!xml.atEnd() &&
                   !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"table-row")) {
                if (!xml.isStartElement())
                    continue;
                if (xml.name() != u"table-cell" && xml.name() != u"covered-table-cell") {
                    xml.skipCurrentElement();
                    continue;
                }
                const int columns = repeat(xml, QLatin1String("table:number-columns-repeated"));
                const Cell cell = odsCell(xml);
                // Empty cells only advance column; a cell repeated 3 times from column 2 fills
                // columns 2, 3 and 4, clipped at kMaxColumns.
                for (int i = 0; cell.type != Cell::Type::Empty && i < columns && column + i < kMaxColumns;
                     ++i)
                    cells.emplace_back(column + i, cell);
                column += columns;
            }
            // A row repeated twice with cells at columns 0 and 1 makes four set calls; rows past
            // kMaxRows are dropped.
            for (int i = 0; !cells.empty() && i < rows && row + i < kMaxRows; ++i)
                for (const auto& [c, cell] : cells)
                    sheet->set(row + i, c, cell);
            row += rows;
        }
    }
    checkXml(xml);
    if (tables == 0)
        throw WorkbookError(tr("Çalışma kitabında çalışma sayfası yok.").toStdString());
    return sheet;
}

const WorkbookFormat* formatOfContent(QIODevice& device) {
    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Gives the registered format with that extension, or null when none has it.
    const auto extension = [](const char* ext) {
        for (const WorkbookFormat& f : workbookFormats())
            if (f.extension == QLatin1String(ext))
                return &f;
        return static_cast<const WorkbookFormat*>(nullptr);
    };
    device.seek(0);
    // peek leaves the position where it was, so the later readAll starts from the first byte.
    const QByteArray head = device.peek(8);
    if (head == ole2)
        return extension("xls");
    if (!head.startsWith("PK\x03\x04"))
        return nullptr;
    const Zip zip(device.readAll());
    // readAll moves the device to its end; seeking back lets the chosen reader start from the
    // first byte.
    device.seek(0);
    // An OpenDocument spreadsheet names its type in a mimetype member. An archive with
    // xl/workbook.xml is taken as .xlsx, and any other zip has no format.
    if (zip.read(QStringLiteral("mimetype")).trimmed() == "application/vnd.oasis.opendocument.spreadsheet")
        return extension("ods");
    bool found = false;
    zip.read(QStringLiteral("xl/workbook.xml"), &found);
    return found ? extension("xlsx") : nullptr;
}

} // namespace io
