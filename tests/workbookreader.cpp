/*
 * Reads .xls and .xlsx workbooks back into ReadSheet and ReadCell values that tests can inspect.
 * readXls asks FreeXL for each sheet's dimensions and then for every cell. readXlsx opens the zip
 * with libgsf and reads four kinds of parts with QXmlStreamReader: styles.xml for each cell
 * style's number format, sharedStrings.xml, workbook.xml for sheet names, and each sheet's XML. It
 * then turns cells with date formats into text through serialText. readWorkbook chooses by
 * extension, and xlsStringCounts scans the BIFF Workbook stream for its shared string record.
 */
#include "workbookreader.h"

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace {

// A spreadsheet serial counts days from 1899-12-30, with the fraction being the time of day. For
// example, 1.25 gives one day plus 0.25 × 86,400,000 = 21,600,000 ms, which is 1899-12-31
// 06:00:00. floor keeps the fraction non-negative for negative serials.
QString serialText(double serial, bool withTime) {
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    const auto days = static_cast<qint64>(std::floor(serial));
    const auto ms = std::llround((serial - static_cast<double>(days)) * 86'400'000.0);
    const QDateTime when(epoch.date().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
    return when.toString(withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Number cells are formatted with QString::number. Text, Date and DateTime cells give their text,
// and Empty cells give an empty string.
QStringList ReadSheet::row(size_t r) const {
    QStringList out;
    for (const ReadCell& c : rows.at(r))
        out << (c.type == ReadCell::Type::Number ? QString::number(c.number) : c.text);
    return out;
}

// Throws if FreeXL cannot open the file or read any cell. Every row gets exactly `columns` cells,
// so all rows of a sheet have the same width.
std::vector<ReadSheet> readXls(const QString& path) {
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK)
        throw std::runtime_error("FreeXL cannot open " + path.toStdString());
    std::vector<ReadSheet> sheets;
    unsigned int count = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short s = 0; s < count; ++s) {
        ReadSheet sheet;
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, s, &name);
        sheet.name = QString::fromUtf8(name);
        // Dimensions and cell values refer to the active worksheet, so it must be selected before
        // they are read.
        freexl_select_active_worksheet(handle, s);
        unsigned int rows = 0;
        unsigned short columns = 0;
        freexl_worksheet_dimensions(handle, &rows, &columns);
        for (unsigned int r = 0; r < rows; ++r) {
            std::vector<ReadCell>& out = sheet.rows.emplace_back();
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                    throw std::runtime_error("FreeXL cannot read a cell");
                ReadCell cell;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    cell.type = ReadCell::Type::Number;
                    cell.number = v.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.type = ReadCell::Type::Number;
                    cell.number = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    cell.type = ReadCell::Type::Text;
                    cell.text = QString::fromUtf8(v.value.text_value);
                    break;
                // FreeXL supplies date and date-time cells as text, and that text is kept as
                // given.
                case FREEXL_CELL_DATE:
                    cell.type = ReadCell::Type::Date;
                    cell.text = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_DATETIME:
                    cell.type = ReadCell::Type::DateTime;
                    cell.text = QString::fromUtf8(v.value.text_value);
                    break;
                // Any other cell type leaves the cell Empty, but it still takes its place in the
                // row.
                default:
                    break;
                }
                out.push_back(cell);
            }
        }
        sheets.push_back(std::move(sheet));
    }
    freexl_close(handle);
    return sheets;
}

namespace {

// One member of a zip archive, whole; empty when missing.
QByteArray member(GsfInfile* zip, const char* path) {
    // The loop unrefs each input as it steps to the child, including the first, so taking a
    // reference here keeps the caller's zip alive. A path like "xl/styles.xml" is walked part by
    // part. Any missing part returns an empty array, which the XML readers then see as a document
    // with no elements.
    auto* input = GSF_INPUT(g_object_ref(zip));
    for (const QByteArray& part : QByteArray(path).split('/')) {
        GsfInput* next = gsf_infile_child_by_name(GSF_INFILE(input), part.constData());
        g_object_unref(input);
        if (!next)
            return {};
        input = next;
    }
    const auto size = gsf_input_size(input);
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    gsf_input_read(input, static_cast<size_t>(size), reinterpret_cast<guint8*>(bytes.data()));
    g_object_unref(input);
    return bytes;
}

// The text of every <t> inside the element the reader stands on.
QString innerText(QXmlStreamReader& xml) {
    QString text;
    const QString name = xml.name().toString();
    while (xml.readNext() != QXmlStreamReader::EndDocument) {
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == name)
            break;
    }
    return text;
}

// Reads the leading letters of a cell reference as a base-26 number with no zero digit and makes
// it zero-based. "B3" gives 2 − 1 = 1, and "AA10" gives 1 × 26 + 1 − 1 = 26.
int columnOf(QStringView ref) {
    int column = 0;
    for (const QChar c : ref) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

} // namespace

// Opens the file as an OLE compound document and reads its "Workbook" stream whole. Each object is
// released as soon as the next one is taken from it, and the error is cleared before throwing.
StringCounts xlsStringCounts(const QString& path) {
    GError* error = nullptr;
    GsfInput* file = gsf_input_stdio_new(QFile::encodeName(path).constData(), &error);
    GsfInfile* ole = file ? gsf_infile_msole_new(file, &error) : nullptr;
    if (file)
        g_object_unref(file);
    GsfInput* stream = ole ? gsf_infile_child_by_name(ole, "Workbook") : nullptr;
    if (ole)
        g_object_unref(ole);
    if (!stream) {
        g_clear_error(&error);
        throw std::runtime_error("no workbook stream: " + path.toStdString());
    }
    QByteArray bytes(static_cast<qsizetype>(gsf_input_size(stream)), Qt::Uninitialized);
    gsf_input_read(stream, static_cast<size_t>(bytes.size()), reinterpret_cast<guint8*>(bytes.data()));
    g_object_unref(stream);
    // Records: a 16-bit type and a 16-bit length before the data.
    const auto u16 = [&](qsizetype at) {
        // Values are little-endian: the low byte comes first.
        return static_cast<quint16>(static_cast<quint8>(bytes[at]) | static_cast<quint8>(bytes[at + 1]) << 8);
    };
    const auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    // Each record is a 4-byte header followed by its data, so a record of length 10 at offset 0
    // puts the next one at 14. The walk stops when fewer than 4 bytes remain. The first two 32-bit
    // values after the sought record's header are returned as references and entries.
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4 + u16(at + 2))
        if (u16(at) == 0x00FC)
            return {u32(at + 4), u32(at + 8)};
    throw std::runtime_error("no shared string table: " + path.toStdString());
}

// Reads the archive's XML itself: the unzipping is libgsf's, the parsing Qt's.
std::vector<ReadSheet> readXlsx(const QString& path) {
    GError* error = nullptr;
    GsfInput* file = gsf_input_stdio_new(QFile::encodeName(path).constData(), &error);
    GsfInfile* zip = file ? gsf_infile_zip_new(file, &error) : nullptr;
    if (file)
        g_object_unref(file);
    if (!zip) {
        g_clear_error(&error);
        throw std::runtime_error("not a zip archive: " + path.toStdString());
    }

    // Formats 3 and 4 are known before styles.xml is read, and numFmt elements add ids or override
    // them. Each xf inside cellXfs appends its format, so the index into xfFormats is a cell's s
    // attribute. An id found nowhere maps to an empty format, and such a cell reads as a Number.
    std::map<int, QString> formats{{3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}};
    std::vector<QString> xfFormats;
    QXmlStreamReader styles(member(zip, "xl/styles.xml"));
    // xf elements also appear outside cellXfs, and those must not shift the indices.
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement() && styles.name() == u"numFmt")
            formats[styles.attributes().value(QLatin1String("numFmtId")).toInt()] =
                styles.attributes().value(QLatin1String("formatCode")).toString();
        else if (styles.isStartElement() && styles.name() == u"cellXfs")
            inCellXfs = true;
        else if (styles.isEndElement() && styles.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && styles.isStartElement() && styles.name() == u"xf")
            xfFormats.push_back(formats[styles.attributes().value(QLatin1String("numFmtId")).toInt()]);
    }

    std::vector<QString> shared;
    QXmlStreamReader strings(member(zip, "xl/sharedStrings.xml"));
    // Each si adds one entry, at the index a t="s" cell's value names.
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"si")
            shared.push_back(innerText(strings));

    std::vector<ReadSheet> sheets;
    QXmlStreamReader book(member(zip, "xl/workbook.xml"));
    while (!book.atEnd())
        if (book.readNext() == QXmlStreamReader::StartElement && book.name() == u"sheet")
            sheets.push_back(ReadSheet{book.attributes().value(QLatin1String("name")).toString(), {}});

    // Sheet s is read from sheet{s+1}.xml, pairing names with files by their position in
    // workbook.xml.
    for (size_t s = 0; s < sheets.size(); ++s) {
        const QByteArray name =
            "xl/worksheets/sheet" + QByteArray::number(static_cast<qulonglong>(s + 1)) + ".xml";
        QXmlStreamReader xml(member(zip, name.constData()));
        auto& rows = sheets[s].rows;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"row") {
                // A row's r attribute is 1-based, so resizing to r makes rows.back() this row.
                // Rows the file skips stay empty: r=1 followed by r=4 leaves rows 2 and 3 with no
                // cells.
                rows.resize(static_cast<size_t>(xml.attributes().value(QLatin1String("r")).toInt()));
                continue;
            }
            if (xml.name() != u"c")
                continue;
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            const auto style = static_cast<size_t>(xml.attributes().value(QLatin1String("s")).toInt());
            const int column = columnOf(xml.attributes().value(QLatin1String("r")));
            ReadCell cell;
            if (type == u"inlineStr") {
                cell.type = ReadCell::Type::Text;
                cell.text = innerText(xml);
            } else {
                QString value;
                // Reads up to the cell's end tag and keeps the last <v>, so other children such as
                // formulas are passed over.
                while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"c"))
                    if (xml.isStartElement() && xml.name() == u"v")
                        value = xml.readElementText();
                if (type == u"s") {
                    cell.type = ReadCell::Type::Text;
                    cell.text = shared.at(static_cast<size_t>(value.toInt()));
                } else {
                    cell.number = value.toDouble();
                    cell.format = style < xfFormats.size() ? xfFormats[style] : QString();
                    // The format text decides the type. "dd.mm.yyyy hh:mm" holds both "yy" and
                    // "hh", giving DateTime. "#,##0.00" holds neither, giving Number with the
                    // format kept.
                    const bool date = cell.format.contains(QLatin1String("yy"));
                    const bool time = cell.format.contains(QLatin1String("hh"));
                    cell.type = date ? (time ? ReadCell::Type::DateTime : ReadCell::Type::Date)
                                     : ReadCell::Type::Number;
                    if (date)
                        cell.text = serialText(cell.number, time);
                }
            }
            auto& row = rows.back();
            // The row widens to reach this column, and any cells it skips stay Empty.
            if (row.size() <= static_cast<size_t>(column))
                row.resize(static_cast<size_t>(column) + 1);
            row[static_cast<size_t>(column)] = cell;
        }
    }
    g_object_unref(zip);
    // Rows as wide as the widest, as the .xls reader gives them.
    for (ReadSheet& sheet : sheets) {
        size_t width = 0;
        for (const auto& row : sheet.rows)
            width = std::max(width, row.size());
        for (auto& row : sheet.rows)
            row.resize(width);
    }
    return sheets;
}

// The extension test ignores case. Any path not ending in .xlsx goes to FreeXL.
std::vector<ReadSheet> readWorkbook(const QString& path) {
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? readXlsx(path) : readXls(path);
}
