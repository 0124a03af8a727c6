/*
 * Tests values whose reading needs more than the common case. These are ISO date cells and the
 * 1904 date system in xlsx and xls, and non-finite or out-of-calendar numbers that must fail
 * naming file and cell. ODS durations must keep their sign and days, and the first visible
 * worksheet must be chosen in all three formats. An error raised while detecting the format must
 * also name the file. Workbooks are built by helpers from XML fragments, BIFF records or raw zip
 * bytes, read with readWorkbookFile, and compared as text through expectTexts.
 */
#include "io/celltext.h"
#include "io/workbookfiles.h"
#include "io/workbookreader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

// Valid workbooks whose values need more than the common case.
namespace {

using io::Cell;

using Expected = std::pair<std::pair<int, int>, const char*>;

// Each expected text also tags its own failure.
void expectTexts(const io::Worksheet& sheet, std::initializer_list<Expected> cases) {
    for (const auto& [at, text] : cases)
        EXPECT_EQ(io::cellText(sheet.cell(at.first, at.second)), QString::fromUtf8(text)) << text;
}

// Style index 1 is the one cells pick with s='1' to read as dates, as the expectations below show.
const QByteArray kDateStyles =
    "<styleSheet><cellXfs><xf numFmtId='0'/><xf numFmtId='14'/></cellXfs></styleSheet>";

// t='d' cells hold ISO text and read the same under either date system. Styled serials shift with
// it: 1.5 is 01.01.1900 12:00:00 under 1900 but 02.01.1904 12:00:00 under 1904. The unstyled 0
// stays the number 0.
TEST(XlsxValues, IsoDateCellsAndThe1904DateSystem) {
    const QByteArray cells =
        "<row r='1'><c r='A1' t='d'><v>2010-12-25</v></c>"
        "<c r='B1' t='d'><v>2010-12-25T14:30:00</v></c>"
        "<c r='C1' s='1'><v>0</v></c><c r='D1' s='1'><v>1.5</v></c><c r='E1'><v>0</v></c></row>";
    const auto of1900 = io::readWorkbookFile(xlsxFile(QStringLiteral("d1900.xlsx"), cells, {}, kDateStyles));
    expectTexts(*of1900,
                {{{0, 0}, "25.12.2010"}, {{0, 1}, "25.12.2010 14:30:00"}, {{0, 3}, "01.01.1900 12:00:00"}});
    // Both spellings of the attribute must switch the workbook to 1904.
    for (const char* system : {"1", "true"}) {
        const auto of1904 = io::readWorkbookFile(
            xlsxFile(QStringLiteral("d1904.xlsx"), cells,
                     QByteArray("<workbookPr date1904='") + system + "'/>", kDateStyles));
        expectTexts(*of1904, {{{0, 0}, "25.12.2010"},
                              {{0, 1}, "25.12.2010 14:30:00"},
                              {{0, 2}, "01.01.1904"},
                              {{0, 3}, "02.01.1904 12:00:00"},
                              {{0, 4}, "0"}});
    }
}

// Serials count days from 01.01.1904, so -1402 reads as 28.02.1900 and -1401 as 01.03.1900. These
// are neighbouring days with no 29 February 1900 between them.
TEST(XlsValues, DatesOf1904WorkbooksBeforeMarch1900LandOnTheirDay) {
    Biff globals;
    globals.record(0x0809, Biff::data(quint16(0x0600), quint16(5)))
        .record(0x0022, Biff::data(quint16(1)))
        .record(0x00E0, Biff::data(quint16(0), quint16(14)) + QByteArray(16, '\0'));
    Biff sheet;
    sheet.record(0x0809, Biff::data(quint16(0x0600), quint16(0x10)));
    // Days from 1 January 1904, back to before the 29 February 1900 of the other count.
    const double days[] = {-1430, -1403, -1402, -1401, -1400, 0};
    // One number record per column of row 0, holding the serials in the order of days[].
    for (quint16 c = 0; c < std::size(days); ++c)
        sheet.record(0x0203, Biff::data(quint16(0), c, quint16(0), days[c]));
    sheet.record(0x000A, {});
    const auto read =
        io::readWorkbookFile(oleFile(QStringLiteral("d1904.xls"), biffBook(globals, {{0, sheet}})));
    expectTexts(*read, {{{0, 0}, "31.01.1900"},
                        {{0, 1}, "27.02.1900"},
                        {{0, 2}, "28.02.1900"},
                        {{0, 3}, "01.03.1900"},
                        {{0, 4}, "02.03.1900"},
                        {{0, 5}, "01.01.1904"}});
}

// A number that is none or a date no calendar has stops the reading at its cell.
TEST(ReaderValues, NoNumberAndNoDayAreErrorsNamingTheCell) {
    // NaN, -INF, a date serial of 1e10 and one of -1e9 in xlsx, an infinite float in ODS, and a
    // NaN in xls. The ODS value sits in the second cell, so it is B1. The xls record at row 2,
    // column 1 (zero-based) is B3.
    const std::pair<QString, const char*> cases[] = {
        {xlsxFile(QStringLiteral("nan.xlsx"), "<row r='3'><c r='B3'><v>NaN</v></c></row>"), "B3"},
        {xlsxFile(QStringLiteral("inf.xlsx"), "<row r='2'><c r='C2'><v>-INF</v></c></row>"), "C2"},
        {xlsxFile(QStringLiteral("serial.xlsx"), "<row r='4'><c r='D4' s='1'><v>1e10</v></c></row>", {},
                  kDateStyles),
         "D4"},
        {xlsxFile(QStringLiteral("before.xlsx"), "<row r='1'><c r='A1' s='1'><v>-1e9</v></c></row>", {},
                  kDateStyles),
         "A1"},
        {odsFile(QStringLiteral("inf.ods"),
                 "<table:table><table:table-row><table:table-cell/><table:table-cell "
                 "office:value-type='float' office:value='inf'/></table:table-row>"
                 "</table:table>"),
         "B1"},
        {oleFile(QStringLiteral("nan.xls"),
                 biffBook(Biff().record(0x0809, Biff::data(quint16(0x0600), quint16(5))),
                          {{0, Biff()
                                   .record(0x0809, Biff::data(quint16(0x0600), quint16(0x10)))
                                   .record(0x0203, Biff::data(quint16(2), quint16(1), quint16(0),
                                                              std::numeric_limits<double>::quiet_NaN()))
                                   .record(0x000A, {})}})),
         "B3"},
    };
    // The message must name the file by its last path segment and name the cell, followed by the
    // fixed word.
    for (const auto& [path, cell] : cases) {
        const std::string message = errorOf(path);
        EXPECT_NE(message.find(path.section(QLatin1Char('/'), -1).toStdString()), std::string::npos)
            << message;
        EXPECT_NE(message.find(std::string(cell) + " hücresindeki"), std::string::npos) << message;
    }
}

TEST(OdsValues, DurationsKeepTheirSignAndDays) {
    // Hours become fractions of a day: PT14H30M00S is 14.5/24. P1DT12H and PT36H both make 1.5
    // days, and a leading minus negates the whole value.
    const std::pair<const char*, double> cases[] = {{"PT14H30M00S", 14.5 / 24},
                                                    {"-PT2H", -2.0 / 24},
                                                    {"P1DT12H", 1.5},
                                                    {"PT36H", 1.5},
                                                    {"-P0DT0H30M", -0.5 / 24}};
    QByteArray cells;
    for (const auto& [value, days] : cases)
        cells += QByteArray("<table:table-cell office:value-type='time' office:time-value='") + value + "'/>";
    const auto sheet =
        io::readWorkbookFile(odsFile(QStringLiteral("times.ods"), "<table:table><table:table-row>" + cells +
                                                                      "</table:table-row></table:table>"));
    // c walks the cells left to right, in the same order the cases were written.
    int c = 0;
    for (const auto& [value, days] : cases) {
        const Cell cell = sheet->cell(0, c++);
        EXPECT_EQ(cell.type, Cell::Type::DateTime) << value;
        EXPECT_NEAR(cell.number, days, 1e-9) << value;
    }
}

// The first worksheet a clerk sees: chart sheets and hidden sheets before it
// are passed over; when every worksheet is hidden, the first is read.
TEST(FirstWorksheet, ChartAndHiddenSheetsBeforeItArePassedOver) {
    // Builds an xlsx whose relationships map rId1 to a chart sheet and rId2 and rId3 to the two
    // worksheets. The caller's sheet list decides order and visibility.
    const auto xlsx = [](const QString& name, const QByteArray& sheets) {
        const QByteArray rels =
            "<Relationships>"
            "<Relationship Id='rId1' "
            "Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet' "
            "Target='chartsheets/sheet1.xml'/>"
            "<Relationship Id='rId2' "
            "Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' "
            "Target='worksheets/sheet1.xml'/>"
            "<Relationship Id='rId3' "
            "Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' "
            "Target='worksheets/sheet2.xml'/></Relationships>";
        const auto sheet = [](const char* value) {
            return QByteArray("<worksheet><sheetData><row r='1'><c r='A1' t='inlineStr'><is><t>") + value +
                   "</t></is></c></row></sheetData></worksheet>";
        };
        return io::readWorkbookFile(writeZip(
            name, {{"xl/workbook.xml", "<workbook xmlns:r='r'><sheets>" + sheets + "</sheets></workbook>"},
                   {"xl/_rels/workbook.xml.rels", rels},
                   {"xl/chartsheets/sheet1.xml", "<chartsheet/>"},
                   {"xl/worksheets/sheet1.xml", sheet("gizli")},
                   {"xl/worksheets/sheet2.xml", sheet("görünen")}}));
    };
    // The chart sheet and the hidden worksheet before 'v' are both passed over.
    EXPECT_EQ(xlsx(QStringLiteral("chart.xlsx"),
                   "<sheet name='g' r:id='rId1'/><sheet name='h' state='hidden' "
                   "r:id='rId2'/><sheet name='v' r:id='rId3'/>")
                  ->cell(0, 0)
                  .text,
              QStringLiteral("görünen"));
    // With every worksheet hidden, the first worksheet is read. The chart sheet is still passed
    // over, even though it is listed first.
    EXPECT_EQ(xlsx(QStringLiteral("hidden.xlsx"),
                   "<sheet name='g' r:id='rId1'/><sheet name='h' "
                   "state='veryHidden' r:id='rId2'/><sheet name='v' state='hidden' "
                   "r:id='rId3'/>")
                  ->cell(0, 0)
                  .text,
              QStringLiteral("gizli"));

    const Biff globals = Biff().record(0x0809, Biff::data(quint16(0x0600), quint16(5)));
    const auto biffSheet = [](const QString& text) {
        return Biff()
            .record(0x0809, Biff::data(quint16(0x0600), quint16(0x10)))
            .record(0x0204, Biff::data(quint16(0), quint16(0), quint16(0)) + Biff::text(text))
            .record(0x000A, {});
    };
    // The first two sheets are passed over and the third, with option 0, is read.
    const auto xls = io::readWorkbookFile(oleFile(
        QStringLiteral("chart.xls"), biffBook(globals, {{0x0200, biffSheet(QStringLiteral("grafik"))},
                                                        {0x0001, biffSheet(QStringLiteral("gizli"))},
                                                        {0x0000, biffSheet(QStringLiteral("görünen"))}})));
    EXPECT_EQ(xls->cell(0, 0).text, QStringLiteral("görünen"));

    const auto table = [](const char* style, const char* value) {
        return QByteArray("<table:table table:style-name='") + style +
               "'><table:table-row><table:table-cell office:value-type='string'><text:p>" + value +
               "</text:p></table:table-cell></table:table-row></table:table>";
    };
    // Table style ta1 is displayed and ta2 is not; the tables below pick one each.
    const QByteArray styles =
        "<style:style style:name='ta1' style:family='table'><style:table-properties "
        "table:display='true'/></style:style><style:style style:name='ta2' "
        "style:family='table'><style:table-properties table:display='false'/></style:style>";
    EXPECT_EQ(io::readWorkbookFile(odsFile(QStringLiteral("hidden.ods"), styles,
                                           table("ta2", "gizli") + table("ta1", "görünen")))
                  ->cell(0, 0)
                  .text,
              QStringLiteral("görünen"));
    // When no table is displayed, the first one is read.
    EXPECT_EQ(io::readWorkbookFile(odsFile(QStringLiteral("allhidden.ods"), styles,
                                           table("ta2", "gizli") + table("ta2", "öteki")))
                  ->cell(0, 0)
                  .text,
              QStringLiteral("gizli"));
}

TEST(WorkbookContent, AnErrorWhileTellingTheFormatNamesTheFile) {
    // A "mimetype" whose compressed data is no deflate stream: its first
    // block, after the 30-byte header and the name, of a kind that does not exist.
    const QByteArray mime = "application/vnd.oasis.opendocument.spreadsheet";
    // The stored size given is the text's own length, while the data itself is replaced below.
    QByteArray zip = rawZip({{"mimetype", mime, static_cast<quint32>(mime.size())}});
    // 8 is the length of the name "mimetype", so index 38 is the first byte of its data.
    zip[30 + 8] = '\xFF';
    const QString path = writeFile(QStringLiteral("onlymime.ods"), zip);
    const std::string message = errorOf(path);
    // The failure comes from format detection, and its message must still carry the lead text and
    // the file name.
    EXPECT_NE(message.find("Çalışma kitabı açılamadı: onlymime.ods"), std::string::npos) << message;
}

} // namespace
