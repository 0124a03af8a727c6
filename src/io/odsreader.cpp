/*
 * Reads the first visible table of an OpenDocument spreadsheet's content.xml into a Worksheet.
 * readOds opens the zip and calls readFirstTable. That streams the XML, collects the hidden table
 * styles from automatic-styles, and hands the chosen table to readTable. readTable reads each
 * row's cells through odsCell and paragraphText, then copies them into every repeated row and
 * wanted column. The Worksheet checks its limits before the cells are stored.
 */
#include "io/numberformat.h"
#include "io/workbookreader.h"
#include "io/ziparchive.h"

#include <QCoreApplication>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>
#include <vector>

// OpenDocument spreadsheets: the first table of content.xml. Runs of
// repeated rows and cells are read once; empty ones only move the place on.
namespace io {

namespace {

// Adds to a cell's text, never past what a cell keeps.
void append(QString& text, QStringView more) {
    // The room left is clamped at zero once the text is full. For example, with 32760 characters
    // held and 10 more offered, 7 are kept.
    text += more.first(std::min<qsizetype>(more.size(), std::max<qsizetype>(0, kMaxCellText - text.size())));
}

// The text of a <text:p>: spans nested, runs of blanks and tabs spelled out.
void paragraphText(QXmlStreamReader& xml, QString& text) {
    // depth counts the open elements from the <text:p> itself, so the loop ends on its matching
    // end tag even past nested spans.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            append(text, xml.text());
        } else if (xml.isStartElement()) {
            if (xml.name() == u"s") {
                // <text:s text:c="3"/> stands for three blanks. A missing or zero count means one
                // blank, and the blanks are cut to the room left.
                const qint64 blanks = xmlCount(xml.attributes().value(QLatin1String("text:c")));
                const qsizetype room = std::max<qsizetype>(0, kMaxCellText - text.size());
                text += QString(static_cast<qsizetype>(std::min<qint64>(std::max<qint64>(blanks, 1), room)),
                                QLatin1Char(' '));
            } else if (xml.name() == u"tab") {
                append(text, u"\t");
            } else if (xml.name() == u"line-break") {
                append(text, u"\n");
            }
            // Every start element is counted, including s, tab and line-break, so that its end tag
            // brings depth back down.
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
}

// "PT14H30M00S", "-P1DT2H" as days.
double odsDuration(QStringView text) {
    // Digits gather until a letter takes their value. In "PT14H30M00S" that gives 14/24 + 30/1440
    // + 0, about 0.604 days. H, M and S count only after T, so a month M before T is dropped, and
    // P and T only clear the digits.
    const bool negative = text.startsWith(u'-');
    double days = 0;
    bool time = false;
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit() || c == u'.') {
            digits += c;
            continue;
        }
        const double value = digits.toDouble();
        digits.clear();
        if (c == u'T')
            time = true;
        else if (c == u'D')
            days += value;
        else if (c == u'H' && time)
            days += value / 24;
        else if (c == u'M' && time)
            days += value / 1440;
        else if (c == u'S' && time)
            days += value / 86'400;
    }
    return negative ? -days : days;
}

// One table cell; the reader stands on its start and is left on its end.
Cell odsCell(QXmlStreamReader& xml) {
    // The attributes are copied first, since reading on moves the reader off this start element.
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView type = a.value(QLatin1String("office:value-type"));
    const bool error = a.value(QLatin1String("calcext:value-type")) == u"error";
    QString text;
    bool firstParagraph = true;
    while (!xml.atEnd()) {
        xml.readNext();
        // Nested elements are consumed by paragraphText or skipped, so the first end tag of these
        // names met here is the cell's own.
        if (xml.isEndElement() && (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell"))
            break;
        if (xml.isStartElement() && xml.name() == u"p") {
            // Paragraphs after the first are joined with a line break.
            if (!firstParagraph)
                append(text, u"\n");
            firstParagraph = false;
            paragraphText(xml, text);
        } else if (xml.isStartElement()) {
            xml.skipCurrentElement(); // annotations and the like
        }
    }
    // An error cell keeps its shown text, such as "#DIV/0!", whatever its value type says.
    if (error)
        return Cell::ofError(text);
    if (type == u"float" || type == u"percentage" || type == u"currency") {
        bool ok = false;
        const double value = a.value(QLatin1String("office:value")).toDouble(&ok);
        // A numeric type without a parseable office:value is taken as a damaged file.
        if (!ok)
            zipDamaged();
        return Cell::ofNumber(value);
    }
    if (type == u"boolean")
        return Cell::ofBoolean(a.value(QLatin1String("office:boolean-value")) == u"true");
    if (type == u"date") {
        const Cell cell = isoDateCell(a.value(QLatin1String("office:date-value")));
        if (cell.type == Cell::Type::Empty)
            zipDamaged();
        return cell;
    }
    // A time value is a duration, stored as a fraction of days with no date part; PT12H gives 0.5.
    if (type == u"time")
        return {Cell::Type::DateTime, odsDuration(a.value(QLatin1String("office:time-value"))), {}};
    // office:string-value, when present, wins over the paragraph text. A cell with no type but
    // some text is still a Text cell; anything else is empty.
    if (type == u"string" || !text.isEmpty())
        return a.hasAttribute(QLatin1String("office:string-value"))
                   ? Cell::ofText(a.value(QLatin1String("office:string-value")).toString())
                   : Cell::ofText(text);
    return {};
}

qint64 repeat(const QXmlStreamReader& xml, QLatin1String attribute) {
    // A count below one, or a missing count, reads as one.
    return std::max<qint64>(1, xmlCount(xml.attributes().value(attribute)));
}

// The rows of the table the reader stands on, up to its end.
void readTable(QXmlStreamReader& xml, Worksheet& sheet) {
    qint64 row = 0;
    // depth starts at one for the table element the reader stands on. Any start element other than
    // a row, such as a row group, raises it, so the loop ends at the table's own end.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            --depth;
        if (!xml.isStartElement())
            continue;
        if (xml.name() != u"table-row") {
            ++depth; // rows may stand in row groups and header rows
            continue;
        }
        const qint64 rows = repeat(xml, QLatin1String("table:number-rows-repeated"));
        // The row's cells that are kept, read once for every repeat.
        std::vector<std::pair<int, Cell>> cells;
        qint64 column = 0;
        while (!xml.atEnd() &&
               !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"table-row")) {
            if (!xml.isStartElement())
                continue;
            // Other children of a row are skipped whole.
            if (xml.name() != u"table-cell" && xml.name() != u"covered-table-cell") {
                xml.skipCurrentElement();
                continue;
            }
            const qint64 columns = repeat(xml, QLatin1String("table:number-columns-repeated"));
            const Cell cell = odsCell(xml);
            // Empty cells only move the column on, so long runs of repeated blanks store nothing.
            if (cell.type != Cell::Type::Empty) {
                // The last repeated column is checked before expanding, so a cell repeated past
                // the sheet's limit throws instead of being cut.
                sheet.checkPlace(row, column + columns - 1);
                for (const int c : sheet.wantedColumns(static_cast<int>(column), columns))
                    cells.emplace_back(c, cell);
            }
            // The position is capped at 2^40 so that huge repeat counts cannot overflow qint64.
            // checkPlace still rejects any cell that stands that far out.
            column = std::min<qint64>(column + columns, qint64(1) << 40);
        }
        if (!cells.empty()) {
            // The last repeated row must fit the sheet even when only the first rows are wanted.
            // kept counts the repeats below the wanted end, and checkRoom refuses the total before
            // anything is stored.
            sheet.checkPlace(row + rows - 1, 0);
            const qint64 kept = sheet.wantedRows(row, rows);
            sheet.checkRoom(kept * static_cast<qint64>(cells.size()));
            for (qint64 r = row; r < row + kept; ++r)
                for (const auto& [c, cell] : cells)
                    sheet.set(static_cast<int>(r), c, cell);
        }
        row = std::min<qint64>(row + rows, qint64(1) << 40);
    }
}

// The names of the table styles that hide their sheet.
QSet<QString> hiddenTableStyles(QXmlStreamReader& xml) {
    // style holds the name of the last <style:style> opened, so a table-properties inside it with
    // table:display="false" marks that name as hidden.
    QSet<QString> out;
    QString style;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"automatic-styles")
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"style")
            style = xml.attributes().value(QLatin1String("style:name")).toString();
        else if (xml.name() == u"table-properties" &&
                 xml.attributes().value(QLatin1String("table:display")) == u"false")
            out.insert(style);
    }
    return out;
}

// Reads the first table that is not hidden or, with `hiddenToo`, the first
// table; false when there is none to read.
bool readFirstTable(const QByteArray& content, bool hiddenToo, Worksheet& sheet) {
    QXmlStreamReader xml(content);
    QSet<QString> hidden;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"automatic-styles") {
            hidden = hiddenTableStyles(xml);
        } else if (xml.name() == u"table") {
            // A table whose style hides it is skipped whole, and the search goes on to the next
            // table.
            if (!hiddenToo &&
                hidden.contains(xml.attributes().value(QLatin1String("table:style-name")).toString())) {
                xml.skipCurrentElement();
                continue;
            }
            readTable(xml, sheet);
            checkXml(xml);
            return true;
        }
    }
    checkXml(xml);
    return false;
}

} // namespace

std::unique_ptr<Worksheet> readOds(QIODevice& device, const CellSelection& wanted) {
    const ZipArchive zip(device.readAll());
    if (!zip.valid())
        zipDamaged();
    const QByteArray content = zip.required(QStringLiteral("content.xml"));
    auto sheet = std::make_unique<Worksheet>(kZipSheetRows, kZipSheetColumns, wanted);
    // The second pass, with hidden tables allowed, runs only when the first pass found no visible
    // table; it reads the first table of the document.
    if (!readFirstTable(content, false, *sheet) && !readFirstTable(content, true, *sheet))
        throw WorkbookError(
            QCoreApplication::translate("io", "Çalışma kitabında çalışma sayfası yok.").toStdString());
    return sheet;
}

} // namespace io
