/*
 * Feeds files of a few hundred bytes that declare huge sizes, counts or positions to
 * io::readWorkbookFile. Each must either be refused with a message that names the file and the
 * limit, or be read correctly when its real content is small. The files are built on disk by the
 * test helpers rawZip, xlsxFile, odsFile, oleFile and biffBook. expectError takes a file's message
 * from errorOf and looks for the given fragments in it. The last test checks io::Worksheet's own
 * cell storage.
 */
#include "io/celltext.h"
#include "io/workbookfiles.h"
#include "io/workbookreader.h"

#include <gtest/gtest.h>

#include <utility>

// Files of a few hundred bytes that ask a reader for gigabytes or for cells
// past the sheet: each ends at once, with its cells or with an error saying
// what is too large.
namespace {

using io::Cell;

// The message must hold the "Çalışma kitabı açılamadı: " prefix followed by the file's base name,
// the part after the last '/', and then each fragment in parts. For /tmp/huge.xlsx it looks for
// that prefix followed by "huge.xlsx".
void expectError(const QString& path, std::initializer_list<const char*> parts) {
    const std::string message = errorOf(path);
    EXPECT_NE(message.find("Çalışma kitabı açılamadı: " + path.section(QLatin1Char('/'), -1).toStdString()),
              std::string::npos)
        << message;
    for (const char* part : parts)
        EXPECT_NE(message.find(part), std::string::npos) << part << " / " << message;
}

// This workbook adds sheetId to the one the fuzz targets use.
const QByteArray kWorkbook =
    "<workbook xmlns:r='r'><sheets><sheet name='a' sheetId='1' r:id='rId1'/></sheets></workbook>";
const QByteArray kRels =
    "<Relationships><Relationship Id='rId1' Target='worksheets/sheet1.xml'/></Relationships>";

TEST(ReaderLimits, ZipMembersAreReadAsTheyReallyComeAndNeverPastTheCap) {
    const QByteArray sheet = "<worksheet><sheetData><row r='1'><c r='A1'><v>5</v></c></row>" +
                             QByteArray(900, ' ') + "</sheetData></worksheet>";
    // rawZip's third field is the size written in the archive for that member, apart from its real
    // data. Padding with 900 spaces makes the sheet about a thousand bytes long.
    const auto xlsx = [&](const char* name, quint32 sheetSize) {
        return writeFile(QLatin1String(name),
                         rawZip({{"xl/workbook.xml", kWorkbook, quint32(kWorkbook.size())},
                                 {"xl/_rels/workbook.xml.rels", kRels, quint32(kRels.size())},
                                 {"xl/worksheets/sheet1.xml", sheet, sheetSize}}));
    };
    // The real sizes read.
    EXPECT_EQ(io::cellText(io::readWorkbookFile(xlsx("true.xlsx", quint32(sheet.size())))->cell(0, 0)),
              QStringLiteral("5"));
    // A declared 3,000,000,000 bytes is refused, naming the member and the 256 MB cap.
    expectError(xlsx("huge.xlsx", 3'000'000'000u), {"xl/worksheets/sheet1.xml", "256 MB"});
    // A member ending before its declared size is no sheet with an unwritten tail.
    for (const quint32 more : {1u, 10u, 4000u})
        expectError(xlsx("short.xlsx", quint32(sheet.size()) + more), {"bozuk"});

    // Telling the format reads the first bytes of "mimetype" only.
    const QByteArray mime = "application/vnd.oasis.opendocument.spreadsheet";
    const QByteArray content = "<office:document-content xmlns:office='o' xmlns:table='t'><office:body>"
                               "<office:spreadsheet><table:table><table:table-row><table:table-cell "
                               "office:value-type='float' office:value='8'/></table:table-row></table:table>"
                               "</office:spreadsheet></office:body></office:document-content>";
    // mimetype declares 3,000,000,000 bytes, yet the file still opens and reads 8 from
    // content.xml.
    const QString ods = writeFile(
        QStringLiteral("mime.ods"),
        rawZip({{"mimetype", mime, 3'000'000'000u}, {"content.xml", content, quint32(content.size())}}));
    EXPECT_EQ(io::cellText(io::readWorkbookFile(ods)->cell(0, 0)), QStringLiteral("8"));
}

TEST(ReaderLimits, XlsxRowsAndReferencesAreCheckedBeforeUse) {
    // The limits are 1048576 rows and 16384 columns, and each message quotes both the number
    // reached and the limit. XFE is column 16385, one past XFD. Numbers too long for an integer
    // report only "Satır numarası" or "Kolon numarası". A row without r after row 1048576 becomes
    // 1048577, and a cell without r after XFD becomes 16385.
    const std::pair<QByteArray, std::initializer_list<const char*>> cases[] = {
        {"<row r='200000000'><c><v>1</v></c></row>", {"200000000", "1048576"}},
        {"<row r='99999999999999999999999'><c><v>1</v></c></row>", {"Satır numarası"}},
        // Rows without their number count on from the one before.
        {"<row r='1048576'/><row><c><v>1</v></c></row>", {"1048577"}},
        {"<row r='1'><c r='XFE1'><v>1</v></c></row>", {"16385", "16384"}},
        {"<row r='1'><c r='ZZZZZZZZZZZZZZZZZZ1'><v>1</v></c></row>", {"Kolon numarası"}},
        {"<row r='1'><c r='A99999999999999999999'><v>1</v></c></row>", {"Satır numarası"}},
        {"<row r='1'><c r='XFD1'><v>1</v></c><c><v>2</v></c></row>", {"16385"}},
    };
    int n = 0;
    for (const auto& [rows, parts] : cases)
        expectError(xlsxFile(QStringLiteral("limit%1.xlsx").arg(++n), rows), parts);
}

TEST(ReaderLimits, OdsRepeatsAreCheckedAndEmptyRunsCostNothing) {
    // Repeats alone describe every cell of a full sheet, 1048576 × 16384, about 1.7 × 10^10 cells;
    // reading the whole file is refused with "fazla hücre".
    const QByteArray everything =
        "<table:table><table:table-row table:number-rows-repeated='1048576'>"
        "<table:table-cell table:number-columns-repeated='16384' office:value-type='float' office:value='7'/>"
        "</table:table-row></table:table>";
    const QString all = odsFile(QStringLiteral("everything.ods"), everything);
    expectError(all, {"fazla hücre"});
    // A caller reading a few columns of a few rows gets them.
    const auto some = io::readWorkbookFile(all, {std::vector<int>{3, 16'383}, 5});
    EXPECT_EQ(io::cellText(some->cell(4, 16'383)), QStringLiteral("7"));
    EXPECT_EQ(io::cellText(some->cell(0, 3)), QStringLiteral("7"));
    EXPECT_EQ(some->cell(0, 2).type, Cell::Type::Empty);
    EXPECT_EQ(some->rowCount(), 5);

    // Each case passes a limit only through the sum of its repeats: an overflowing row count,
    // 16380 + 10 = 16390 columns, and 1048570 + 7 = 1048577 rows.
    const std::pair<QByteArray, std::initializer_list<const char*>> cases[] = {
        {"<table:table-row table:number-rows-repeated='99999999999999999999'/>"
         "<table:table-row><table:table-cell office:value-type='float' office:value='1'/></table:table-row>",
         {"Satır numarası", "1048576"}},
        {"<table:table-row><table:table-cell table:number-columns-repeated='16380'/>"
         "<table:table-cell table:number-columns-repeated='10' office:value-type='float' office:value='1'/>"
         "</table:table-row>",
         {"Kolon numarası", "16390"}},
        {"<table:table-row table:number-rows-repeated='1048570'/><table:table-row "
         "table:number-rows-repeated='7'><table:table-cell office:value-type='float' office:value='1'/>"
         "</table:table-row>",
         {"Satır numarası", "1048577"}},
    };
    int n = 0;
    for (const auto& [rows, parts] : cases)
        expectError(
            odsFile(QStringLiteral("repeat%1.ods").arg(++n), "<table:table>" + rows + "</table:table>"),
            parts);

    // Blanks are spelled out no further than a cell holds.
    const auto blanks = io::readWorkbookFile(
        odsFile(QStringLiteral("blanks.ods"),
                "<table:table><table:table-row><table:table-cell office:value-type='string'><text:p>a<text:s "
                "text:c='2147483647'/><text:s text:c='99999999999999999999'/>b</text:p></table:table-cell>"
                "</table:table-row></table:table>"));
    const QString text = blanks->cell(0, 0).text;
    EXPECT_EQ(text.size(), io::kMaxCellText);
    EXPECT_TRUE(text.startsWith(QStringLiteral("a ")));
}

TEST(ReaderLimits, XlsRecordsShorterThanTheirContentAreErrors) {
    // Record ids and payloads are built with Biff; biffBook joins a globals stream with sheets,
    // and oleFile stores the result as a compound document. Each case appends one record to the
    // globals whose payload is shorter than its own counts claim, and every case must fail with
    // "okunamadı".
    const Biff bof = Biff().record(0x0809, Biff::data(quint16(0x0600), quint16(5)));
    const Biff sheet = Biff()
                           .record(0x0809, Biff::data(quint16(0x0600), quint16(0x10)))
                           .record(0x0203, Biff::data(quint16(0), quint16(0), quint16(0), 1.5))
                           .record(0x000A, {});
    // One string of one letter whose rich-text runs and extra bytes together wrap a 32-bit count.
    const QByteArray wrapping =
        Biff::data(quint16(1), quint8(0x0C), quint16(1), quint32(0xFFFFFFFC)) + QByteArray("a");
    const Biff cases[] = {
        Biff(bof).record(0x041E, QByteArray(1, '\0')),
        Biff(bof).record(0x00FC, Biff::data(quint32(1))),
        Biff(bof).record(0x00FC,
                         Biff::data(quint32(1), quint32(0xFFFFFFFF)) + Biff::text(QStringLiteral("a"))),
        Biff(bof).record(0x00FC, Biff::data(quint32(1), quint32(1)) + wrapping),
        Biff(bof).record(0x041E, Biff::data(quint16(164)) + wrapping),
    };
    // The same workbook with whole records reads.
    EXPECT_EQ(
        io::cellText(io::readWorkbookFile(oleFile(QStringLiteral("whole.xls"), biffBook(bof, {{0, sheet}})))
                         ->cell(0, 0)),
        QStringLiteral("1,5"));
    int n = 0;
    for (const Biff& globals : cases)
        expectError(oleFile(QStringLiteral("short%1.xls").arg(++n), biffBook(globals, {{0, sheet}})),
                    {"okunamadı"});
}

// The grid holds the cells present: one far out or rows reaching the last
// column cost no more than the same cells at the sheet's start.
TEST(ReaderLimits, FarCellsReadAsTheyAre) {
    // One cell at XFD1048576 makes the sheet report 1048576 × 16384, and the empty cell beside it
    // stays empty.
    const auto corner = io::readWorkbookFile(
        xlsxFile(QStringLiteral("corner.xlsx"), "<row r='1048576'><c r='XFD1048576'><v>9</v></c></row>"));
    EXPECT_EQ(io::cellText(corner->cell(1'048'575, 16'383)), QStringLiteral("9"));
    EXPECT_EQ(std::pair(corner->rowCount(), corner->columnCount()), std::pair(1'048'576, 16'384));
    EXPECT_EQ(corner->cell(1'048'575, 16'382).type, Cell::Type::Empty);

    QByteArray rows;
    // 3000 rows, each with a number in A and inline text in XFD, the last column.
    for (int r = 1; r <= 3000; ++r)
        rows += QByteArray("<row r='%1'><c r='A%1'><v>%1</v></c><c r='XFD%1' "
                           "t='inlineStr'><is><t>son</t></is></c></row>")
                    .replace("%1", QByteArray::number(r));
    const auto wide = io::readWorkbookFile(xlsxFile(QStringLiteral("wide.xlsx"), rows));
    EXPECT_EQ(io::cellText(wide->cell(2999, 0)), QStringLiteral("3000"));
    EXPECT_EQ(wide->cell(1234, 16'383).text, QStringLiteral("son"));
    EXPECT_EQ(wide->cell(1234, 16'382).type, Cell::Type::Empty);
}

// set takes positions in any order. The second set at (1,1) replaces 2 with 4, and setting an
// empty cell on (5,5) keeps 1. Reads at unset, negative or out-of-range positions return empty.
// rowCount is 10, one past the highest row set (9), while columnCount keeps the 50 given at
// construction.
TEST(Worksheet, CellsSetInAnyOrderReadBackAndAreReplaced) {
    io::Worksheet sheet(100, 50);
    const std::pair<std::pair<int, int>, double> set[] = {{{5, 5}, 1}, {{1, 1}, 2}, {{5, 2}, 3}, {{1, 1}, 4},
                                                          {{9, 0}, 5}, {{1, 0}, 6}, {{5, 49}, 7}};
    for (const auto& [at, value] : set)
        sheet.set(at.first, at.second, Cell::ofNumber(value));
    sheet.set(5, 5, Cell::empty()); // an empty cell changes nothing
    const std::pair<std::pair<int, int>, double> expected[] = {{{5, 5}, 1}, {{1, 1}, 4}, {{5, 2}, 3},
                                                               {{9, 0}, 5}, {{1, 0}, 6}, {{5, 49}, 7}};
    for (const auto& [at, value] : expected)
        EXPECT_EQ(sheet.cell(at.first, at.second), Cell::ofNumber(value)) << at.first << "," << at.second;
    for (const auto& at :
         {std::pair(0, 0), std::pair(5, 3), std::pair(2, 1), std::pair(10, 0), std::pair(-1, 0)})
        EXPECT_EQ(sheet.cell(at.first, at.second).type, Cell::Type::Empty) << at.first << "," << at.second;
    EXPECT_EQ(std::pair(sheet.rowCount(), sheet.columnCount()), std::pair(10, 50));
}

} // namespace
