/*
 * Reads an .xlsx workbook held in memory into a Worksheet. readXlsx opens the zip, picks the first
 * visible worksheet through workbook.xml and its relationships, then loads the styles' date flags
 * and the shared strings before it streams the sheet's XML. Each <c> element takes its place from
 * its r attribute or from the cell and row before it. That place is checked against the sheet's
 * limits, and the cell is skipped unless the selection wants it. The type attribute, style and
 * value then go to xlsxCell to become a Cell, while inline strings bypass it. Bad XML, missing
 * parts or bad values end in zipDamaged, which throws.
 */
#include "io/numberformat.h"
#include "io/workbookreader.h"
#include "io/ziparchive.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <map>
#include <vector>

// Office Open XML workbooks: the first worksheet's XML with the shared
// strings and the cell formats that show dates.
namespace io {

namespace {

// Whether each cell style shows dates, by its index.
std::vector<bool> dateStyles(const QByteArray& styles) {
    // Custom format codes by numFmtId; a built-in id not listed here reads as an empty code
    // through operator[], leaving isDateFormat to judge it by id alone.
    std::map<int, QString> codes;
    std::vector<bool> out;
    if (styles.isEmpty())
        return out;
    QXmlStreamReader xml(styles);
    // Keeps the xf elements of cellStyleXfs out; only those inside cellXfs are styles that cells
    // name with s.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt") {
            codes[xml.attributes().value(QLatin1String("numFmtId")).toInt()] =
                xml.attributes().value(QLatin1String("formatCode")).toString();
        } else if (xml.name() == u"cellXfs") {
            // Reached for both the start and the end tag of cellXfs, so the flag is set on entry
            // and cleared on exit.
            inCellXfs = xml.isStartElement();
        } else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf") {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            // Position in out is the xf's index, the value a cell's s attribute gives; a code
            // listed after cellXfs would not be seen here.
            out.push_back(isDateFormat(id, codes[id]));
        }
    }
    checkXml(xml);
    return out;
}

// The text of a shared or inline string: its runs' <t>, without phonetic hints.
QString stringItem(QXmlStreamReader& xml) {
    QString text;
    // The caller must stand on the item's start tag (si or is); reading stops at the first end tag
    // with that name.
    const QString end = xml.name().toString();
    // Counts open rPh elements, so any <t> inside a phonetic run is dropped.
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

// Index in the result is the number a t="s" cell stores; with no part the table is empty, and any
// such cell is then refused.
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

// "C12" as column 2 and row 11; false when the reference is not one. Numbers
// past every limit stay there, for the sheet to refuse.
bool parseReference(QStringView ref, qint64& row, qint64& column) {
    qsizetype i = 0;
    qint64 c = 0;
    // Only ASCII letters, any case. The column saturates at one past the limit, so a long run of
    // letters cannot overflow and still lands beyond the sheet. For "C12", C gives c = 3.
    for (; i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 0x80; ++i)
        c = std::min<qint64>(kZipSheetColumns + 1, c * 26 + (ref[i].toUpper().unicode() - u'A' + 1));
    // The rest must be plain digits: "12" gives r = 12, so row 11 and column 2; no digits or any
    // other character give -1.
    const qint64 r = xmlCount(ref.sliced(i));
    // No letters, or a row of 0 or less, is no reference.
    if (i == 0 || r < 1)
        return false;
    row = r - 1;
    column = c - 1;
    return true;
}

[[noreturn]] void noWorksheet() {
    throw WorkbookError(
        QCoreApplication::translate("io", "Çalışma kitabında çalışma sayfası yok.").toStdString());
}

struct SheetPart {
    QString path;
    bool date1904 = false;
};

// The first worksheet in the workbook's sheet order that is not hidden (the
// first hidden one when all are); chart and dialog sheets are passed over.
SheetPart firstWorksheet(const ZipArchive& zip) {
    struct Entry {
        QString id;
        bool hidden;
    };
    SheetPart part;
    std::vector<Entry> sheets;
    // A workbook without workbook.xml is damaged, not empty.
    QXmlStreamReader book(zip.required(QStringLiteral("xl/workbook.xml")));
    while (!book.atEnd()) {
        if (book.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = book.attributes();
        if (book.name() == u"workbookPr") {
            const QStringView system = a.value(QLatin1String("date1904"));
            // Both "1" and "true" switch to the 1904 date system; any other value leaves the
            // default.
            part.date1904 = system == u"1" || system == u"true";
        } else if (book.name() == u"sheet") {
            Entry e{{},
                    a.value(QLatin1String("state")) == u"hidden" ||
                        a.value(QLatin1String("state")) == u"veryHidden"};
            // Matched by local name only, so the relationship id is found whatever prefix its
            // namespace has.
            for (const QXmlStreamAttribute& at : a)
                if (at.name() == u"id")
                    e.id = at.value().toString();
            sheets.push_back(e);
        }
    }
    checkXml(book);
    if (sheets.empty())
        noWorksheet();

    // Maps each relationship Id to a zip path. Only worksheet relationships are kept, so sheets
    // pointing elsewhere, as chart and dialog sheets do, never match.
    std::map<QString, QString> worksheets; // by relationship id
    QXmlStreamReader rels(zip.required(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        if (rels.readNext() != QXmlStreamReader::StartElement || rels.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = rels.attributes();
        const QStringView type = a.value(QLatin1String("Type"));
        // A Relationship without a Type is taken as a worksheet too.
        if (type.isEmpty() || type.endsWith(u"/worksheet")) {
            const QString target = a.value(QLatin1String("Target")).toString();
            worksheets[a.value(QLatin1String("Id")).toString()] =
                target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    checkXml(rels);

    // First pass takes visible sheets only, second pass hidden ones, each in workbook order.
    for (const bool hidden : {false, true})
        for (const Entry& e : sheets)
            if (e.hidden == hidden && worksheets.contains(e.id)) {
                part.path = worksheets[e.id];
                return part;
            }
    noWorksheet();
}

Cell xlsxCell(QStringView type, const QString& value, bool date, bool date1904,
              const std::vector<QString>& shared) {
    // The value must parse as an index inside the shared string table.
    if (type == u"s") {
        bool ok = false;
        const auto index = value.toULongLong(&ok);
        if (!ok || index >= shared.size())
            zipDamaged();
        return Cell::ofText(shared[index]);
    }
    if (type == u"str")
        return Cell::ofText(value);
    // Only a trimmed "1" is true; any other text is false.
    if (type == u"b")
        return Cell::ofBoolean(value.trimmed() == u"1");
    if (type == u"e")
        return Cell::ofError(value);
    // For the remaining types (numbers, dates or no t at all) an empty value is an empty cell.
    if (value.isEmpty())
        return {};
    if (type == u"d") {
        const Cell cell = isoDateCell(value.trimmed());
        // An empty result means the ISO text did not parse.
        if (cell.type == Cell::Type::Empty)
            zipDamaged();
        return cell;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        zipDamaged();
    // The style's date flag and the workbook's date system decide how storedNumber reads the
    // number.
    return storedNumber(number, date, date1904);
}

} // namespace

std::unique_ptr<Worksheet> readXlsx(QIODevice& device, const CellSelection& wanted) {
    // The whole device is read into memory before anything is parsed.
    const ZipArchive zip(device.readAll());
    if (!zip.valid())
        zipDamaged();
    const SheetPart part = firstWorksheet(zip);
    const std::vector<bool> dates = dateStyles(zip.read(QStringLiteral("xl/styles.xml")));
    const std::vector<QString> shared = sharedStrings(zip.read(QStringLiteral("xl/sharedStrings.xml")));

    auto sheet = std::make_unique<Worksheet>(kZipSheetRows, kZipSheetColumns, wanted);
    QXmlStreamReader xml(zip.required(part.path));
    // Starting at -1 puts a first row without r at row 0 and a first cell without r at column 0.
    qint64 row = -1, column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            // A row without its number follows the one before.
            const QStringView number = xml.attributes().value(QLatin1String("r"));
            // The r attribute counts from 1. A non-number gives -1 and "0" gives 0 from xmlCount,
            // and either ends below 0.
            row = number.isEmpty() ? row + 1 : xmlCount(number) - 1;
            if (row < 0)
                zipDamaged();
            sheet->checkPlace(row, 0);
            // A new row restarts column numbering, so its first cell without r lands in column 0.
            column = -1;
            continue;
        }
        if (xml.name() != u"c")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // A cell without r sits just right of the previous cell in the same row.
        qint64 r = row, c = column + 1;
        if (a.hasAttribute(QLatin1String("r")) && !parseReference(a.value(QLatin1String("r")), r, c))
            zipDamaged();
        sheet->checkPlace(r, c);
        // A cell's own reference also moves the current row, so cells after it follow on from
        // there.
        row = r;
        column = c;
        if (!sheet->wants(static_cast<int>(row), static_cast<int>(column))) {
            // Skips the whole <c>, its value and formula included.
            xml.skipCurrentElement();
            continue;
        }
        const QString type = a.value(QLatin1String("t")).toString();
        // An absent s reads as 0, the default style.
        const auto style = static_cast<size_t>(a.value(QLatin1String("s")).toULongLong());
        QString value;
        bool inlineText = false;
        // Reads the cell's children up to </c>: <v> holds the stored value and <is> an inline
        // string.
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
        // A style index past the table counts as no date.
        const bool date = style < dates.size() && dates[style];
        sheet->set(static_cast<int>(row), static_cast<int>(column),
                   inlineText ? Cell::ofText(value) : xlsxCell(type, value, date, part.date1904, shared));
    }
    checkXml(xml);
    return sheet;
}

} // namespace io
