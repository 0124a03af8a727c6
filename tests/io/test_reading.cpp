/*
 * Tests reading workbooks into cells and turning cells into text with comma decimals and
 * day.month.year dates. Workbooks written by this project in xls and xlsx are read back through
 * readWorkbookFile, both whole and limited to chosen rows and columns. Other files are built
 * directly from raw BIFF records, zip parts and ODS table XML. Each check compares cellText of a
 * cell, or the cell itself, with an expected value, so the text rules tested first underpin every
 * later check. Format detection by content rather than by name, and the messages for unreadable
 * files, are checked too.
 */
#include "io/celltext.h"
#include "io/workbookfiles.h"
#include "io/workbookformat.h"
#include "io/workbookreader.h"
#include "io/xlsworkbook.h"
#include "io/xlsxworkbook.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using io::Cell;

// Builds a file name of the form "x.<extension>" so formatOfFile picks the format by extension
// alone. The result is dereferenced, so callers must pass an extension formatOfFile knows.
const io::WorkbookFormat& format(const char* extension) {
    return *io::formatOfFile(QStringLiteral("x.") + QLatin1String(extension));
}

// --- cell text ---------------------------------------------------------------

TEST(CellText, ValuesReadAsTurkishRegionalSettingsWriteThem) {
    const QDate christmas(2010, 12, 25);
    // The cases fix the number layout: full round-trip digits (0.1 + 0.2 keeps its trailing 4),
    // plain form down to 0,00001 and for 123456789012345, and exponent form at 1e-7 and at 1e15
    // and above. Dates with a zero time of day drop the time, and a Date-typed value with hours
    // still shows them.
    const std::pair<Cell, const char*> cases[] = {
        {Cell::empty(), ""},
        {Cell::ofText(QStringLiteral("007")), "007"},
        {Cell::ofText(QStringLiteral("Çağrı Işık")), "Çağrı Işık"},
        {Cell::ofNumber(1234.5), "1234,5"},
        {Cell::ofNumber(1234567.25), "1234567,25"},
        {Cell::ofNumber(-3), "-3"},
        {Cell::ofNumber(0), "0"},
        {Cell::ofNumber(0.1), "0,1"},
        {Cell::ofNumber(0.1 + 0.2), "0,30000000000000004"},
        {Cell::ofNumber(0.00001), "0,00001"},
        {Cell::ofNumber(1e-7), "1E-07"},
        {Cell::ofNumber(-2.5e-6), "-2,5E-06"},
        {Cell::ofNumber(1e20), "1E+20"},
        {Cell::ofNumber(1e15), "1E+15"},
        {Cell::ofNumber(123456789012345), "123456789012345"},
        {Cell::ofNumber(1.5e300), "1,5E+300"},
        {Cell::ofDate(christmas), "25.12.2010"},
        {Cell::ofDateTime(QDateTime(christmas, QTime(14, 30, 5))), "25.12.2010 14:30:05"},
        // A date format over a value with a time of day still shows the time.
        {{Cell::Type::Date, io::excelSerial(QDateTime(christmas, QTime(18, 0))), {}}, "25.12.2010 18:00:00"},
        {Cell::ofDateTime(christmas.startOfDay()), "25.12.2010"},
        {{Cell::Type::DateTime, 0.5, {}}, "12:00:00"},
        {Cell::ofDate(QDate(1900, 1, 1)), "01.01.1900"},
        {Cell::ofBoolean(true), "True"},
        {Cell::ofBoolean(false), "False"},
    };
    // Each failure is tagged with the expected text, so a failing row can be found in the table.
    for (const auto& [cell, text] : cases)
        EXPECT_EQ(io::cellText(cell), QString::fromUtf8(text)) << text;
}

// cellText throws for an error cell rather than returning text. ADD_FAILURE fires if no exception
// comes, and the message must contain the error value itself.
TEST(CellText, AnErrorValueIsAnErrorNamingIt) {
    for (const char* value : {"#DIV/0!", "#N/A"}) {
        try {
            io::cellText(Cell::ofError(QLatin1String(value)));
            ADD_FAILURE() << value;
        } catch (const io::WorkbookError& e) {
            EXPECT_NE(std::string(e.what()).find(value), std::string::npos) << e.what();
        }
    }
}

// --- our own workbooks read back ----------------------------------------------

io::CellTable sample() {
    // Each column is a caption, a width and a number format; only Tutar carries a format.
    io::CellTable t({{QStringLiteral("Adı"), 100, {}},
                     {QStringLiteral("Kod"), 60, {}},
                     {QStringLiteral("Tutar"), 60, QStringLiteral("#,##0.00")},
                     {QStringLiteral("Vade"), 60, {}},
                     {QStringLiteral("Kayıt"), 60, {}},
                     {QStringLiteral("Açık"), 60, {}}});
    // Leading zeros in "00042" only survive because the code is stored as text, not as a number.
    t.addRow({Cell::ofText(QStringLiteral("Çağrı Şişli ığüşöçİĞÜŞÖÇ")), Cell::ofText(QStringLiteral("00042")),
              Cell::ofNumber(1234.5), Cell::ofDate(QDate(2010, 12, 25)),
              Cell::ofDateTime(QDateTime(QDate(2011, 1, 2), QTime(9, 8, 7))), Cell::ofBoolean(true)});
    // The row has five cells for six columns, so column 5 of this row must read back empty.
    t.addRow({Cell::empty(), Cell::empty(), Cell::empty(), Cell::empty(), Cell::ofNumber(-7)});
    return t;
}

// Runs each test once per extension, "xls" and "xlsx", as instantiated below.
class OwnWorkbook : public ::testing::TestWithParam<const char*> {};

// Writes the sample in the format under test and reads it back. Row 0 must hold the captions,
// shifting the data rows down by one.
TEST_P(OwnWorkbook, ReadsBackAsWrittenWithTheCaptionsAsRowOne) {
    const QString path =
        written(format(GetParam()), sample(), QStringLiteral("own.") + QLatin1String(GetParam()));
    const auto sheet = io::readWorkbookFile(path);
    const QStringList expected[] = {
        {QStringLiteral("Adı"), QStringLiteral("Kod"), QStringLiteral("Tutar"), QStringLiteral("Vade"),
         QStringLiteral("Kayıt"), QStringLiteral("Açık")},
        {QStringLiteral("Çağrı Şişli ığüşöçİĞÜŞÖÇ"), QStringLiteral("00042"), QStringLiteral("1234,5"),
         QStringLiteral("25.12.2010"), QStringLiteral("02.01.2011 09:08:07"), QStringLiteral("True")},
        {{}, {}, {}, {}, QStringLiteral("-7"), {}},
    };
    // Three rows: the captions plus the two data rows.
    ASSERT_EQ(sheet->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(io::cellText(sheet->cell(r, c)), expected[r][c]) << GetParam() << " " << r << "," << c;
    // Outside the used area every cell is empty.
    EXPECT_EQ(sheet->cell(3, 0).type, Cell::Type::Empty);
    EXPECT_EQ(sheet->cell(0, 6).type, Cell::Type::Empty);
    // Far past both formats' limits a cell is still just Empty, so cell() has no range
    // precondition.
    EXPECT_EQ(sheet->cell(1'000'000, 200).type, Cell::Type::Empty);
}

TEST_P(OwnWorkbook, OnlyTheWantedColumnsOfTheWantedRowsAreKept) {
    const QString path =
        written(format(GetParam()), sample(), QStringLiteral("some.") + QLatin1String(GetParam()));
    // Asks for columns 4, 0 and 200 and passes 2 as the second option. Column 200 lies past the
    // data, and only rows 0 and 1 come back, as rowCount 2 and the empty cell (2,4) show.
    const auto sheet = io::readWorkbookFile(path, {std::vector<int>{4, 0, 200}, 2});
    EXPECT_EQ(sheet->cell(0, 0).text, QStringLiteral("Adı"));
    // Kept columns keep their original numbers, so the date-time stays at column 4 rather than
    // moving to 0 or 1.
    EXPECT_EQ(sheet->cell(1, 4), Cell::ofDateTime(QDateTime(QDate(2011, 1, 2), QTime(9, 8, 7))));
    for (const auto& [row, column] : {std::pair(0, 1), std::pair(1, 1), std::pair(1, 5), std::pair(2, 4)})
        EXPECT_EQ(sheet->cell(row, column).type, Cell::Type::Empty) << row << "," << column;
    // Five columns, because the highest kept column is 4; two rows, because row 2 was dropped.
    EXPECT_EQ(std::pair(sheet->rowCount(), sheet->columnCount()), std::pair(2, 5));
}

INSTANTIATE_TEST_SUITE_P(Formats, OwnWorkbook, ::testing::Values("xls", "xlsx"));

// The limits reported are those of the file format, not of the sample's small used area.
TEST(OwnWorkbookLimits, FormatLimitsAreTheFileFormats) {
    const auto xls = io::readWorkbookFile(written(format("xls"), sample(), QStringLiteral("limits.xls")));
    EXPECT_EQ(std::pair(xls->maxRows(), xls->maxColumns()), std::pair(65'536, 256));
    const auto xlsx = io::readWorkbookFile(written(format("xlsx"), sample(), QStringLiteral("limits.xlsx")));
    EXPECT_EQ(std::pair(xlsx->maxRows(), xlsx->maxColumns()), std::pair(1'048'576, 16'384));
}

TEST(XlsReading, ErrorValuesAndBooleansKeepTheirKind) {
    io::CellTable t(
        {{QStringLiteral("a"), 60, {}}, {QStringLiteral("b"), 60, {}}, {QStringLiteral("c"), 60, {}}});
    t.addRow({Cell::ofError(QStringLiteral("#DIV/0!")), Cell::ofError(QStringLiteral("#N/A")),
              Cell::ofBoolean(false)});
    const auto sheet = io::readWorkbookFile(written(format("xls"), t, QStringLiteral("errors.xls")));
    EXPECT_EQ(sheet->cell(1, 0), Cell::ofError(QStringLiteral("#DIV/0!")));
    EXPECT_EQ(sheet->cell(1, 1), Cell::ofError(QStringLiteral("#N/A")));
    EXPECT_EQ(sheet->cell(1, 2), Cell::ofBoolean(false));
}

// Captions and texts with XML-reserved characters must come back unescaped.
TEST(XlsxReading, OwnErrorValuesBooleansAndTextsXmlReservesReadBack) {
    io::CellTable t({{QStringLiteral("a <&> \"b\""), 60, {}},
                     {QStringLiteral("b"), 60, {}},
                     {QStringLiteral("c"), 60, {}},
                     {QStringLiteral("d"), 60, {}}});
    t.addRow({Cell::ofError(QStringLiteral("#DIV/0!")), Cell::ofError(QStringLiteral("#N/A")),
              Cell::ofBoolean(true), Cell::ofBoolean(false)});
    // An error value Excel does not know would not open; it goes in as #VALUE!.
    t.addRow({Cell::ofError(QStringLiteral("#BOZUK")),
              Cell::ofText(QStringLiteral("  Ali & Veli <Ltd> \"Şti\"\r\n\tikinci satır 😀  "))});
    const auto sheet = io::readWorkbookFile(written(format("xlsx"), t, QStringLiteral("errors.xlsx")));
    EXPECT_EQ(sheet->cell(0, 0), Cell::ofText(QStringLiteral("a <&> \"b\"")));
    EXPECT_EQ(sheet->cell(1, 0), Cell::ofError(QStringLiteral("#DIV/0!")));
    EXPECT_EQ(sheet->cell(1, 1), Cell::ofError(QStringLiteral("#N/A")));
    EXPECT_EQ(sheet->cell(1, 2), Cell::ofBoolean(true));
    EXPECT_EQ(sheet->cell(1, 3), Cell::ofBoolean(false));
    EXPECT_EQ(sheet->cell(2, 0), Cell::ofError(QStringLiteral("#VALUE!")));
    EXPECT_EQ(sheet->cell(2, 1),
              Cell::ofText(QStringLiteral("  Ali & Veli <Ltd> \"Şti\"\r\n\tikinci satır 😀  ")));
}

// Both texts are long enough, per the test's name, to span more than one record. Each 'ş' is
// outside Latin-1 and so needs two bytes, while the x text fits one byte per character. The 3000
// distinct texts below make many strings.
TEST(XlsReading, TextsOverRecordBoundariesAndManyStringsReadWhole) {
    io::CellTable t({{QStringLiteral("a"), 60, {}}, {QStringLiteral("b"), 60, {}}});
    const QString wide = QString(5000, QChar(u'ş')) + QStringLiteral("son");
    const QString narrow = QString(9000, QLatin1Char('x')) + QStringLiteral("son");
    t.addRow({Cell::ofText(wide), Cell::ofText(narrow)});
    for (int r = 0; r < 3000; ++r)
        t.addRow({Cell::ofText(QStringLiteral("Müşteri %1").arg(r)), Cell::ofNumber(r * 0.5)});
    const auto sheet = io::readWorkbookFile(written(format("xls"), t, QStringLiteral("long.xls")));
    EXPECT_EQ(sheet->cell(1, 0).text, wide);
    EXPECT_EQ(sheet->cell(1, 1).text, narrow);
    // Row 3001 holds r = 2999: one caption row and one long row come first.
    EXPECT_EQ(sheet->cell(3001, 0).text, QStringLiteral("Müşteri 2999"));
    // 2999 * 0.5 = 1499.5, shown with a comma.
    EXPECT_EQ(io::cellText(sheet->cell(3001, 1)), QStringLiteral("1499,5"));
    // 3002 rows = captions + the long row + 3000 generated rows.
    EXPECT_EQ(sheet->rowCount(), 3002);
}

TEST(XlsReading, RkNumbersFormulaResultsAndDatesOf1904Workbooks) {
    using B = Biff;
    // Packs an integer shifted left by two, sets the bit of value 2, and sets bit 0 for
    // hundredths. As traced by the cases, rk(123450, true) reads as 1234,5 and rk(-42, false)
    // reads as -42.
    const auto rk = [](qint32 whole, bool hundredths) {
        return static_cast<quint32>(whole << 2 | 2 | (hundredths ? 1 : 0));
    };
    B globals;
    // Per the test's name, the globals mark the workbook as 1904-based. The format record adds
    // "dd.mm.yyyy" as format 164, and the second of the two cell-format records uses it.
    globals.record(0x0809, B::data(quint16(0x0600), quint16(0x0005)))
        .record(0x0022, B::data(quint16(1)))
        .record(0x041E, B::data(quint16(164)) + B::text(QStringLiteral("dd.mm.yyyy")))
        .record(0x00E0, B::data(quint16(0), quint16(0)) + QByteArray(16, '\0'))
        .record(0x00E0, B::data(quint16(0), quint16(164)) + QByteArray(16, '\0'));
    // Visible worksheet "A", its name one byte a letter.
    const QByteArray sheetName = B::data(quint8(0), quint8(0), quint8(1), quint8(0)) + QByteArray("A");
    // The sheet stream starts right after the globals end. That is the current size, plus the
    // sheet-list record (4-byte header, 4-byte offset, name), plus the 4-byte end record. The
    // assertion below checks this arithmetic.
    const auto sheetAt =
        static_cast<quint32>(globals.size() + 4 + 4 + sheetName.size() + 4); // after it and EOF
    globals.record(0x0085, B::data(sheetAt) + sheetName);
    globals.record(0x000A, {});
    ASSERT_EQ(globals.size(), sheetAt);
    // The 1.5 of an RK double: the high 30 bits of its IEEE pattern.
    const quint32 rkDouble = 0x3FF80000;
    B sheet;
    // The multi-value record on row 1 gives three values: 1.5 as a double, 0 under the second
    // format, and 7. With the 1904 base, 0 reads as 01.01.1904. The three formula records on row 2
    // carry their results as a string in a following record, as a plain 2.5, and as a boolean.
    sheet.record(0x0809, B::data(quint16(0x0600), quint16(0x0010)))
        .record(0x027E, B::data(quint16(0), quint16(0), quint16(0), rk(-42, false)))
        .record(0x027E, B::data(quint16(0), quint16(1), quint16(0), rk(123450, true)))
        .record(0x00BD, B::data(quint16(1), quint16(0), quint16(0), rkDouble, quint16(1), rk(0, false),
                                quint16(0), rk(7, false), quint16(2)))
        .record(0x0006,
                B::data(quint16(2), quint16(0), quint16(0), quint8(0), quint8(0), quint8(0), quint8(0),
                        quint8(0), quint8(0), quint16(0xFFFF), quint16(0), quint32(0), quint16(0)))
        .record(0x0207, B::data(quint16(1), quint8(0)) + QByteArray("a"))
        .record(0x0006, B::data(quint16(2), quint16(1), quint16(0), 2.5, quint16(0), quint32(0), quint16(0)))
        .record(0x0006,
                B::data(quint16(2), quint16(2), quint16(0), quint8(1), quint8(0), quint8(1), quint8(0),
                        quint8(0), quint8(0), quint16(0xFFFF), quint16(0), quint32(0), quint16(0)))
        .record(0x0204, B::data(quint16(3), quint16(0), quint16(0)) + B::text(QStringLiteral("Işık")))
        .record(0x000A, {});
    // Globals and the one sheet are joined into a single stream inside an OLE file.
    const auto read =
        io::readWorkbookFile(oleFile(QStringLiteral("excel.xls"), globals.bytes() + sheet.bytes()));
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{0, 0}, "-42"}, {{0, 1}, "1234,5"}, {{1, 0}, "1,5"},  {{1, 1}, "01.01.1904"}, {{1, 2}, "7"},
        {{2, 0}, "a"},   {{2, 1}, "2,5"},    {{2, 2}, "True"}, {{3, 0}, "Işık"},
    };
    for (const auto& [at, text] : cases)
        EXPECT_EQ(io::cellText(read->cell(at.first, at.second)), QString::fromUtf8(text)) << text;
}

// --- the content tells the format ---------------------------------------------

TEST(WorkbookContent, TheContentNotTheNameTellsTheFormat) {
    // An xls workbook saved under an .xlsx name.
    QFile xls(written(format("xls"), sample(), QStringLiteral("renamed.xlsx")));
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    EXPECT_EQ(io::formatOfContent(xls)->extension, QStringLiteral("xls"));
    // Detection must rewind the device, so a read can start from the beginning afterwards.
    EXPECT_EQ(xls.pos(), 0);
    // Reading by file name must also follow the content: cell (1,1) is the sample's "00042".
    EXPECT_EQ(io::cellText(io::readWorkbookFile(xls.fileName())->cell(1, 1)), QStringLiteral("00042"));

    QFile xlsx(written(format("xlsx"), sample(), QStringLiteral("renamed.xls")));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    EXPECT_EQ(io::formatOfContent(xlsx)->extension, QStringLiteral("xlsx"));

    // A zip holding no workbook parts is not taken as xlsx; detection returns null.
    QFile other(writeZip(QStringLiteral("other.zip"), {{"readme.txt", "hello"}}));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(io::formatOfContent(other), nullptr);
}

// Valid workbooks are written into memory buffers first, so truncated copies of real files can be
// built from them.
TEST(WorkbookContent, WhatCannotBeReadIsAnErrorNamingTheFile) {
    QBuffer good;
    good.open(QIODevice::ReadWrite);
    ASSERT_TRUE(format("xls").write(sample(), good, {}));
    QBuffer goodX;
    goodX.open(QIODevice::ReadWrite);
    ASSERT_TRUE(format("xlsx").write(sample(), goodX, {}));
    // Each case pairs a file that cannot be read with a fragment its message must contain. That
    // fragment is either the file name or a reason text.
    const std::pair<QString, const char*> cases[] = {
        {testFolderPath(QStringLiteral("missing.xls")), "missing.xls"},
        {writeFile(QStringLiteral("notes.xls"), "Adı;Tutar\nAli;12\n"), "değil"},
        {writeFile(QStringLiteral("empty.xls"), {}), "değil"},
        {writeFile(QStringLiteral("cut.xls"), good.data().left(700)), "cut.xls"},
        {writeFile(QStringLiteral("cut.xlsx"), goodX.data().left(goodX.data().size() / 2)), "cut.xlsx"},
        {oleFile(QStringLiteral("locked.xlsx"), "encrypted", "EncryptedPackage"), "parola"},
        {oleFile(QStringLiteral("locked.xls"), Biff()
                                                   .record(0x0809, Biff::data(quint16(0x0600), quint16(5)))
                                                   .record(0x002F, Biff::data(quint16(1)))
                                                   .bytes()),
         "parola"},
        {writeZip(QStringLiteral("nosheet.xlsx"), {{"xl/workbook.xml", "<workbook><sheets/></workbook>"}}),
         "çalışma sayfası yok"},
        {writeZip(
             QStringLiteral("badxml.xlsx"),
             {{"xl/workbook.xml", "<workbook><sheets><sheet name='a' r:id='rId1'/></sheets></workbook>"},
              {"xl/_rels/workbook.xml.rels",
               "<Relationships><Relationship Id='rId1' Target='worksheets/sheet1.xml'/></Relationships>"},
              {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row><c><v>1</v></c>"}}),
         "bozuk"},
    };
    // Every message must carry the common lead text as well as the case's own fragment.
    for (const auto& [path, part] : cases) {
        const std::string message = errorOf(path);
        EXPECT_NE(message.find("Çalışma kitabı açılamadı"), std::string::npos) << message;
        EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// --- .xlsx written by others ----------------------------------------------------

TEST(XlsxReading, FirstSheetInOrderSharedAndInlineStringsFormulaResultsBooleansAndErrors) {
    // 'Ilk' comes first in the sheet list but has the higher sheetId and points to sheet2.xml.
    // Reading it proves that list order decides, not sheetId or part name. Its target is also
    // absolute while rId1's is relative.
    const QByteArray workbook =
        "<workbook xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'><sheets>"
        "<sheet name='Ilk' sheetId='2' r:id='rId7'/><sheet name='Ikinci' sheetId='1' r:id='rId1'/>"
        "</sheets></workbook>";
    const QByteArray rels = "<Relationships><Relationship Id='rId1' Target='worksheets/sheet1.xml'/>"
                            "<Relationship Id='rId7' Target='/xl/worksheets/sheet2.xml'/></Relationships>";
    // Style 1 uses the custom date format 164. Style 2 uses 165, a quoted literal before 0.00, so
    // 2.5 stays a number. Style 3 uses built-in 22, under which 40537.5 shows a time.
    const QByteArray styles =
        "<styleSheet><numFmts><numFmt numFmtId='164' formatCode='dd\\.mm\\.yyyy'/>"
        "<numFmt numFmtId='165' formatCode='\"d\"0.00'/></numFmts>"
        "<cellXfs><xf numFmtId='0'/><xf numFmtId='164'/><xf numFmtId='165'/><xf numFmtId='22'/>"
        "</cellXfs></styleSheet>";
    // Shared string 1 is made of rich-text runs joined as "Çok parça". The phonetic rPh text "x"
    // must not be appended.
    const QByteArray shared =
        "<sst><si><t>Işık</t></si><si><r><t>Çok </t></r><r><t>parça</t></r><rPh><t>x</t></rPh></si></sst>";
    // Row 2 is absent and so reads empty. The last cell of row 3 has no reference, so it takes
    // column 4, after D3. The row without r follows row 3, and XFD4 is its column 16 383.
    const QByteArray first =
        "<worksheet><sheetData>"
        "<row r='1'><c r='A1' t='s'><v>1</v></c><c r='B1' t='inlineStr'><is><t>0012</t></is></c>"
        "<c r='C1' s='1'><v>40537</v></c><c r='D1' s='2'><v>2.5</v></c><c r='E1' "
        "s='3'><v>40537.5</v></c></row>"
        "<row r='3'><c r='A3'><f>1+1</f><v>2</v></c><c r='B3' t='str'><f>\"a\"&amp;\"b\"</f><v>ab</v></c>"
        "<c r='C3' t='b'><v>0</v></c><c r='D3' t='e'><f>1/0</f><v>#DIV/0!</v></c><c t='s'><v>0</v></c></row>"
        "<row><c r='XFD4'><v>1</v></c></row>"
        "</sheetData></worksheet>";
    const QByteArray second =
        "<worksheet><sheetData><row r='1'><c r='A1'><v>99</v></c></row></sheetData></worksheet>";
    const QString path = writeZip(QStringLiteral("others.xlsx"), {{"xl/workbook.xml", workbook},
                                                                  {"xl/_rels/workbook.xml.rels", rels},
                                                                  {"xl/styles.xml", styles},
                                                                  {"xl/sharedStrings.xml", shared},
                                                                  {"xl/worksheets/sheet1.xml", second},
                                                                  {"xl/worksheets/sheet2.xml", first}});
    const auto sheet = io::readWorkbookFile(path);
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{0, 0}, "Çok parça"},
        {{0, 1}, "0012"},
        {{0, 2}, "25.12.2010"},
        {{0, 3}, "2,5"},
        {{0, 4}, "25.12.2010 12:00:00"},
        {{1, 0}, ""},
        {{2, 0}, "2"},
        {{2, 1}, "ab"},
        {{2, 2}, "False"},
        {{2, 4}, "Işık"},
        {{3, 16'383}, "1"},
    };
    for (const auto& [at, text] : cases)
        EXPECT_EQ(io::cellText(sheet->cell(at.first, at.second)), QString::fromUtf8(text)) << text;
    EXPECT_EQ(sheet->cell(2, 3), Cell::ofError(QStringLiteral("#DIV/0!")));
    // XFD is the last column, so the used area spans 16 384 columns.
    EXPECT_EQ(sheet->columnCount(), 16'384);
}

// --- .ods ---------------------------------------------------------------------

TEST(OdsReading, FirstSheetWithRepeatsDatesBooleansAndErrors) {
    // text:s with c='2' inserts two spaces and the span's text is joined in. Floats come from
    // office:value, not from the shown "1.234,50". A row repeated twice copies its boolean to rows
    // 1 and 2. The error type comes from calcext:value-type despite value-type string. A covered
    // cell repeated twice fills columns 1 and 2 with 3.
    const QByteArray tables =
        "<table:table table:name='Ilk'>"
        "<table:table-column table:number-columns-repeated='5'/>"
        "<table:table-row><table:table-cell office:value-type='string'><text:p>Çağrı<text:s text:c='2'/>"
        "<text:span>Işık</text:span></text:p></table:table-cell>"
        "<table:table-cell office:value-type='string'><text:p>0007</text:p></table:table-cell>"
        "<table:table-cell office:value-type='float' "
        "office:value='1234.5'><text:p>1.234,50</text:p></table:table-cell>"
        "<table:table-cell office:value-type='date' office:date-value='2010-12-25'><text:p>25.12.10</text:p>"
        "</table:table-cell>"
        "<table:table-cell office:value-type='date' "
        "office:date-value='2010-12-25T14:30:00'/></table:table-row>"
        "<table:table-row table:number-rows-repeated='2'><table:table-cell "
        "table:number-columns-repeated='2'/>"
        "<table:table-cell office:value-type='boolean' office:boolean-value='true'><text:p>DOĞRU</text:p>"
        "</table:table-cell></table:table-row>"
        "<table:table-row><table:table-cell table:formula='of:=1/0' office:value-type='string' "
        "office:string-value='' calcext:value-type='error'><text:p>#DIV/0!</text:p></table:table-cell>"
        "<table:covered-table-cell table:number-columns-repeated='2' office:value-type='float' "
        "office:value='3'/>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated='1048570'><table:table-cell "
        "table:number-columns-repeated='1024'/></table:table-row>"
        "</table:table>"
        "<table:table table:name='Ikinci'><table:table-row><table:table-cell office:value-type='float' "
        "office:value='99'/></table:table-row></table:table>";
    QFile file(odsFile(QStringLiteral("sheet.ods"), tables));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The ODS check goes by content as well.
    EXPECT_EQ(io::formatOfContent(file)->extension, QStringLiteral("ods"));
    const auto sheet = io::readWorkbookFile(file.fileName());
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{0, 0}, "Çağrı  Işık"},
        {{0, 1}, "0007"},
        {{0, 2}, "1234,5"},
        {{0, 3}, "25.12.2010"},
        {{0, 4}, "25.12.2010 14:30:00"},
        {{1, 2}, "True"},
        {{2, 2}, "True"},
        {{1, 0}, ""},
        {{3, 1}, "3"},
        {{3, 2}, "3"},
    };
    for (const auto& [at, text] : cases)
        EXPECT_EQ(io::cellText(sheet->cell(at.first, at.second)), QString::fromUtf8(text)) << text;
    EXPECT_EQ(sheet->cell(3, 0), Cell::ofError(QStringLiteral("#DIV/0!")));
    // Trailing blank rows do not widen the used area.
    EXPECT_EQ(sheet->rowCount(), 4);
    // Matches the five cells of the first row.
    EXPECT_EQ(sheet->columnCount(), 5);
}

} // namespace
