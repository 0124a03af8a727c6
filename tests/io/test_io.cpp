/*
 * Tests the workbook writers and readers end to end. Tables are written through an
 * io::WorkbookFormat, read back with the test helpers or io::readXls, and compared cell by cell.
 * WorkbookTest runs each shared case for both "xls" and "xlsx". The other tests cover a single
 * format, the style numbering shared by the writers, the format lookup behind the dialogs, or date
 * serial conversion. RecordingTable and FullDevice replace the table or the device, either to
 * watch which rows a writer reads or to make writing fail.
 */
#include "io/cellstyles.h"
#include "io/table.h"
#include "io/workbookformat.h"
#include "io/workbookreader.h"
#include "io/xlsworkbook.h"
#include "workbookfiles.h"
#include "workbookreader.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <bit>
#include <numeric>

namespace {

using io::Cell;
using Type = ReadCell::Type;

// Writes through the format's writer into a buffer, saves the bytes and reads them back.
std::vector<ReadSheet> roundTrip(const io::WorkbookFormat& format, const io::Table& table) {
    // Writes into memory first and then copies to a file, because readWorkbook takes a path. A
    // failed write or open is recorded as a test failure, but the read still runs.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EXPECT_TRUE(format.write(table, buffer, {}));
    // Static, so the directory outlives each call. Every round trip of one format overwrites the
    // same out.xls or out.xlsx.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.") + format.extension);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(buffer.data());
    file.close();
    return readWorkbook(path);
}

// Precondition: the extension must be one formatOfFile knows, because the result is dereferenced
// directly.
const io::WorkbookFormat& format(const char* extension) {
    return *io::formatOfFile(QStringLiteral("x.") + QLatin1String(extension));
}

// Five columns: text, a number with a format code, a date, a date-time and a number. Row 1 fills
// every type and uses dotted and dotless Turkish letters. Row 2 leaves three cells empty. Row 3
// gives only two cells, and 0.1 + 0.2 is stored as 0.30000000000000004, not 0.3.
io::CellTable sample() {
    io::CellTable t({{QStringLiteral("Adı/Ünvanı"), 150, {}},
                     {QStringLiteral("Tutar"), 85, QStringLiteral("#,##0.00")},
                     {QStringLiteral("Vade Tarihi"), 65, {}},
                     {QStringLiteral("Kayıt"), 120, {}},
                     {QStringLiteral("Adet"), 40, {}}});
    t.addRow({Cell::ofText(QStringLiteral("Çağrı Şişli İğdır Gök Öz Ünal ığüşöçİĞÜŞÖÇ")),
              Cell::ofNumber(1234.56), Cell::ofDate(QDate(2024, 2, 29)),
              Cell::ofDateTime(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58))), Cell::ofNumber(7)});
    t.addRow({Cell::ofText(QStringLiteral("plain")), Cell::empty(), Cell::empty(), Cell::empty(),
              Cell::ofNumber(-0.5)});
    t.addRow({Cell::empty(), Cell::ofNumber(0.1 + 0.2)});
    return t;
}

class WorkbookTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WorkbookTest, CellsReadBackAsTheirTypesWithTurkishLettersAndEmptyNulls) {
    const auto sheets = roundTrip(format(GetParam()), sample());
    // The default sheet name Sayfa1, and one caption row plus the three data rows.
    ASSERT_EQ(sheets.size(), 1u);
    const ReadSheet& s = sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("Sayfa1"));
    ASSERT_GE(s.rows.size(), 4u);
    EXPECT_EQ(s.row(0),
              (QStringList{QStringLiteral("Adı/Ünvanı"), QStringLiteral("Tutar"),
                           QStringLiteral("Vade Tarihi"), QStringLiteral("Kayıt"), QStringLiteral("Adet")}));
    // Every caption must come back as text, not only with the right letters.
    for (const ReadCell& caption : s.rows[0])
        EXPECT_EQ(caption.type, Type::Text);

    EXPECT_EQ(s.at(1, 0).type, Type::Text);
    EXPECT_EQ(s.at(1, 0).text, QStringLiteral("Çağrı Şişli İğdır Gök Öz Ünal ığüşöçİĞÜŞÖÇ"));
    EXPECT_EQ(s.at(1, 1).type, Type::Number);
    EXPECT_DOUBLE_EQ(s.at(1, 1).number, 1234.56);
    EXPECT_EQ(s.at(1, 2).type, Type::Date);
    EXPECT_EQ(s.at(1, 2).text, QStringLiteral("2024-02-29"));
    EXPECT_EQ(s.at(1, 3).type, Type::DateTime);
    EXPECT_EQ(s.at(1, 3).text, QStringLiteral("2023-12-31 23:59:58"));
    EXPECT_DOUBLE_EQ(s.at(1, 4).number, 7);

    // Empty cells must read back as empty, not as zero or as empty text.
    for (int c : {1, 2, 3})
        EXPECT_TRUE(s.at(2, static_cast<size_t>(c)).isEmpty()) << c;
    EXPECT_DOUBLE_EQ(s.at(2, 4).number, -0.5);
    EXPECT_TRUE(s.at(3, 0).isEmpty());
    // EXPECT_DOUBLE_EQ allows a few units in the last place; the bit-exact check is the xls test
    // further down.
    EXPECT_DOUBLE_EQ(s.at(3, 1).number, 0.1 + 0.2);
}

TEST_P(WorkbookTest, TextsLongerThanARecordAndEmptyTextsSurvive) {
    io::CellTable t({{QStringLiteral("Not"), 100, {}}});
    // Each spans two records: FreeXL 1.0.6 loses its place after a string spread over three.
    const QString narrow = QString(QStringLiteral("ab")).repeated(4500);
    const QString wide = QString(QStringLiteral("ş")).repeated(4000);
    std::vector<QString> texts{narrow, wide, QString(), QStringLiteral("son")};
    // Many short strings so that records fill up at every possible offset.
    for (int i = 0; i < 3000; ++i)
        texts.push_back(QStringLiteral("Müşteri %1 ğ").arg(i));
    for (const QString& text : texts)
        t.addRow({Cell::ofText(text)});
    const auto sheets = roundTrip(format(GetParam()), t);
    ASSERT_EQ(sheets.size(), 1u);
    // One row per text plus the caption row.
    ASSERT_EQ(sheets[0].rows.size(), texts.size() + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(sheets[0].at(i + 1, 0).text, texts[i]) << i;
        // An empty text must read back as an empty cell, and a non-empty one must not.
        ASSERT_EQ(sheets[0].at(i + 1, 0).isEmpty(), texts[i].isEmpty()) << i;
    }
}

TEST_P(WorkbookTest, StoppingTheProgressStopsTheWriterAndProgressRunsToTheTotal) {
    io::CellTable t({{QStringLiteral("N"), 50, {}}});
    for (int i = 0; i < 5000; ++i)
        t.addRow({Cell::ofNumber(i)});
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Progress must never go backwards, and the last report must have done equal to the total.
    qint64 last = 0, total = 0;
    EXPECT_TRUE(format(GetParam()).write(t, buffer, [&](qint64 done, qint64 all) {
        EXPECT_GE(done, last);
        last = done;
        total = all;
        return true;
    }));
    EXPECT_EQ(last, total);

    QBuffer stopped;
    stopped.open(QIODevice::ReadWrite);
    int calls = 0;
    // The callback returns true for calls 1 and 2 and false on call 3, so the write stops and
    // returns false after exactly three calls.
    EXPECT_FALSE(format(GetParam()).write(t, stopped, [&](qint64, qint64) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
    // Stopped at the very end, the workbook is still not done.
    QBuffer late;
    late.open(QIODevice::ReadWrite);
    // Only the final report, where done equals all, returns false, and the write must still fail.
    EXPECT_FALSE(format(GetParam()).write(t, late, [&](qint64 done, qint64 all) { return done < all; }));
}

// A device that takes a few bytes and then reports a full disk.
class FullDevice : public QIODevice {
public:
    // Opens itself write-only so writers can use it at once. room_ counts down the bytes still
    // accepted, and a write larger than what is left fails whole, with -1 and an error string,
    // leaving room_ unchanged. With room 1000, a 600-byte write succeeds and leaves 400; a
    // following 500-byte write fails.
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    // Reports random access, so writers may seek on it.
    bool isSequential() const override { return false; }

protected:
    // The device is only written; any read fails.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (size > room_) {
            setErrorString(QStringLiteral("Aygıtta yer kalmadı"));
            return -1;
        }
        room_ -= size;
        return size;
    }

private:
    qint64 room_;
};

// 20000 text rows far exceed 1000 bytes, so the device fills mid-write. The writer must throw a
// WorkbookError whose message carries the device's own reason; returning without a throw reaches
// FAIL.
TEST_P(WorkbookTest, AFailingDeviceIsAnErrorWithItsReason) {
    io::CellTable t({{QStringLiteral("N"), 50, {}}});
    for (int i = 0; i < 20000; ++i)
        t.addRow({Cell::ofText(QStringLiteral("satır %1").arg(i))});
    FullDevice device(1000);
    try {
        format(GetParam()).write(t, device, {});
        FAIL() << "no error";
    } catch (const io::WorkbookError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Aygıtta yer kalmadı"))) << e.what();
    }
}

// A table that records which rows a writer reads, in order.
class RecordingTable : public io::Table {
public:
    // Holds a reference, so the CellTable must outlive it. read is mutable because row() is const,
    // and it gets one entry per call.
    explicit RecordingTable(const io::CellTable& table) : table_(table) {}
    const std::vector<io::Column>& columns() const override { return table_.columns(); }
    int rowCount() const override { return table_.rowCount(); }
    std::span<const io::CellView> row(int row) const override {
        read.push_back(row);
        return table_.row(row);
    }

    mutable std::vector<int> read;

private:
    const io::CellTable& table_;
};

// 1500 rows alternating two texts. The writer must ask for rows 0 to 1499 once each, in order, so
// a second pass or an out-of-order read fails the comparison.
TEST_P(WorkbookTest, EachRowIsReadOnceInItsOrder) {
    io::CellTable t({{QStringLiteral("Tür"), 50, {}}, {QStringLiteral("Tutar"), 50, {}}});
    const int rows = 1500;
    for (int i = 0; i < rows; ++i)
        t.addRow({Cell::ofText(i % 2 ? QStringLiteral("Senet") : QStringLiteral("Çek")), Cell::ofNumber(i)});
    const RecordingTable recording(t);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(format(GetParam()).write(recording, buffer, {}));
    std::vector<int> expected(rows);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(recording.read, expected);
}

// Each TEST_P above runs once per extension; format() looks the extension up through formatOfFile.
INSTANTIATE_TEST_SUITE_P(Formats, WorkbookTest, ::testing::Values("xls", "xlsx"));

TEST(XlsWorkbook, RepeatedTextsOfAColumnShareOneStringEntry) {
    // Kinds repeat; codes are new in every row and get an entry each.
    io::CellTable t({{QStringLiteral("Tür"), 50, {}}, {QStringLiteral("Kod"), 50, {}}, {QString(), 50, {}}});
    const QString kinds[] = {QStringLiteral("SENET"), QStringLiteral("ÇEK"), QStringLiteral("FATURA")};
    const int rows = 3000;
    for (int i = 0; i < rows; ++i)
        t.addRow({Cell::ofText(kinds[i % 3]), Cell::ofText(QStringLiteral("K%1").arg(i)), Cell::ofNumber(i)});
    const QString path = written(format("xls"), t, QStringLiteral("paylasilan.xls"));
    const StringCounts counts = xlsStringCounts(path);
    // References: 2 captions plus 2 text cells in each of 3000 rows, 2 + 6000 = 6002. Entries: 2
    // captions, 3 kinds and 3000 codes, 3005.
    EXPECT_EQ(counts.references, 2u + 2 * rows);
    EXPECT_EQ(counts.entries, 2u + 3 + rows);
    const auto sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), rows + 1u);
    for (int i = 0; i < rows; ++i) {
        ASSERT_EQ(sheets[0].at(static_cast<size_t>(i) + 1, 0).text, kinds[i % 3]) << i;
        ASSERT_EQ(sheets[0].at(static_cast<size_t>(i) + 1, 1).text, QStringLiteral("K%1").arg(i)) << i;
    }
}

// Both writers number their cell formats from this table: a format used twice
// is one style, the formats in order of first use after the dates.
TEST(CellStyles, ColumnsShareAStylePerFormatInOrderOfFirstUse) {
    using io::CellStyles;
    const QString amount = QStringLiteral("#,##0.00");
    const QString count = QStringLiteral("0");
    const QString lira = QStringLiteral("#,##0 \"TL\"");
    // Six columns with the codes amount, count, none, lira, amount, none. codes() puts the two
    // date codes first, then each distinct code once in order of first use. The seven styles place
    // those five codes at 2 to 6, so amount is 4, count 5 and lira 6. The second amount column
    // reuses 4, and columns without a code get kPlain.
    const CellStyles styles(
        {{{}, 85, amount}, {{}, 40, count}, {{}, 65, {}}, {{}, 85, lira}, {{}, 85, amount}, {{}, 40, {}}});
    EXPECT_EQ(styles.codes(),
              (std::vector<QString>{QStringLiteral("dd.mm.yyyy"), QStringLiteral("dd.mm.yyyy hh:mm:ss"),
                                    amount, count, lira}));
    EXPECT_EQ(styles.count(), 7);
    const int expected[] = {4, 5, CellStyles::kPlain, 6, 4, CellStyles::kPlain};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(styles.ofColumn(c), expected[c]) << c;
    EXPECT_EQ(CellStyles::numberFormat(CellStyles::kDate), 164);
    EXPECT_EQ(CellStyles::numberFormat(6), 168);
}

TEST(XlsxWorkbook, EachColumnKeepsItsNumberFormatAndTextsFitWhatXmlAndACellHold) {
    const QString amount = QStringLiteral("#,##0.00");
    // The lira code holds XML's special characters <, & and >, so the code read back must match
    // after escaping.
    const QString lira = QStringLiteral("#,##0 \"TL\" <&>");
    io::CellTable t({{QStringLiteral("Tutar"), 85, amount},
                     {QStringLiteral("Lira"), 85, lira},
                     {QStringLiteral("Bakiye"), 85, amount},
                     {QString(), 40, {}},
                     {QStringLiteral("Not"), 200, {}}});
    // A lone high surrogate, with no low one after it.
    const QString unpaired(1, QChar(0xD800));
    t.addRow({Cell::ofNumber(1.5), Cell::ofNumber(-2), Cell::ofNumber(1e-7), Cell::ofNumber(3),
              Cell::ofText(QStringLiteral("a\x01"
                                          "b") +
                           QChar(0xFFFF) + QStringLiteral("c") + unpaired + QStringLiteral("d\x1F"))});
    // 40000 'ş' is longer than io::kMaxCellText, so the cell reads back cut to exactly that
    // length.
    t.addRow({Cell::empty(), Cell::empty(), Cell::ofNumber(1e20), Cell::empty(),
              Cell::ofText(QString(40'000, QChar(u'ş')))});
    const auto sheets = roundTrip(format("xlsx"), t);
    ASSERT_EQ(sheets.size(), 1u);
    const ReadSheet& s = sheets[0];
    EXPECT_EQ(s.at(0, 2).text, QStringLiteral("Bakiye"));
    EXPECT_TRUE(s.at(0, 3).isEmpty());
    const std::pair<size_t, QString> formats[] = {{0, amount}, {1, lira}, {2, amount}, {3, {}}};
    for (const auto& [column, code] : formats) {
        EXPECT_EQ(s.at(1, column).type, Type::Number) << column;
        // Column 3 has no code and must read back with an empty format.
        EXPECT_EQ(s.at(1, column).format, code) << column;
    }
    EXPECT_DOUBLE_EQ(s.at(1, 1).number, -2);
    EXPECT_DOUBLE_EQ(s.at(1, 2).number, 1e-7);
    EXPECT_DOUBLE_EQ(s.at(2, 2).number, 1e20);
    // What XML cannot carry is left out, or the whole file would not open.
    EXPECT_EQ(s.at(1, 4).text, QStringLiteral("abc\uFFFDd"));
    EXPECT_EQ(s.at(2, 4).text, QString(io::kMaxCellText, QChar(u'ş')));
}

TEST(XlsWorkbook, LongTablesGoOnOverSheetsEachWithTheHeaderAndNothingDropped) {
    // Repeated texts share table entries; those first met late, when no more
    // are shared, and texts met once each go on regardless.
    io::CellTable t({{QStringLiteral("Sıra"), 50, {}}, {QStringLiteral("Kod"), 50, {}}, {QString(), 50, {}}});
    // Three more rows than two full sheets, so a third sheet is needed. Sheet 0 then holds 65536
    // rows: its caption plus 65535 data rows.
    const int rows = 2 * io::kXlsRowsPerSheet + 3;
    // Rows from 100000 on use a kind first met that late.
    const auto kind = [](int i) {
        return i >= 100'000 ? QStringLiteral("Geç ğ")
               : i % 2      ? QStringLiteral("Senet")
                            : QStringLiteral("Çek");
    };
    for (int i = 0; i < rows; ++i)
        t.addRow({Cell::ofNumber(i), Cell::ofText(QStringLiteral("K%1").arg(i)), Cell::ofText(kind(i))});
    const QString path = written(format("xls"), t, QStringLiteral("uzun.xls"));
    const auto sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 3u);
    int next = 0;
    for (size_t s = 0; s < sheets.size(); ++s) {
        EXPECT_EQ(sheets[s].name, QStringLiteral("Sayfa%1").arg(s + 1));
        EXPECT_EQ(sheets[s].row(0), (QStringList{QStringLiteral("Sıra"), QStringLiteral("Kod"), QString()}));
        EXPECT_TRUE(sheets[s].at(0, 2).isEmpty());
        // next carries over from sheet to sheet, so every data row must continue the numbering
        // with no gap or repeat.
        for (size_t r = 1; r < sheets[s].rows.size(); ++r, ++next) {
            ASSERT_EQ(sheets[s].at(r, 0).number, next);
            ASSERT_EQ(sheets[s].at(r, 1).text, QStringLiteral("K%1").arg(next));
            ASSERT_EQ(sheets[s].at(r, 2).text, kind(next)) << next;
        }
    }
    EXPECT_EQ(sheets[0].rows.size(), 65'536u);
    EXPECT_EQ(next, rows);
    // Each sheet's captions name the same two entries; the kinds take three.
    const StringCounts counts = xlsStringCounts(path);
    // References: 2 captions on each of 3 sheets, plus a code and a kind in every row. Entries:
    // the 2 captions, each code once, and the 3 kinds.
    EXPECT_EQ(counts.references, 3u * 2 + 2u * rows);
    EXPECT_EQ(counts.entries, 2u + rows + 3);
}

TEST(XlsWorkbook, CellsOfEveryKindReadBackExactlyHoweverTheRowsBeforeThemDiffer) {
    // Whole numbers and whole hundredths wait for the string table in four
    // bytes, others in eight; each must come back to the bit. A row's kinds
    // are kept only where they differ from the row before's.
    const double numbers[] = {0,
                              7,
                              -3,
                              1234.56,
                              -0.5,
                              0.1 + 0.2,
                              -0.0,
                              19'999'999.99,
                              2'147'483'647,
                              -2'147'483'648,
                              1e15,
                              123'456'789.12,
                              0.01,
                              -0.07,
                              1e-300,
                              4.9e-324,
                              2e9,
                              -21'474'836.48};
    const auto other = [](int i) {
        // The kind changes every three rows and cycles through six kinds: rows 0–2 text, 3–5 empty
        // text, 6–8 booleans, 9–11 errors, 12–14 quarters, 15–17 empty. Running alongside the
        // 18-number cycle and the dates missing every fifth row, this gives neighbouring rows many
        // different mixes of kinds.
        switch (i / 3 % 6) {
        case 0:
            return Cell::ofText(QStringLiteral("Senet %1").arg(i % 4));
        case 1:
            return Cell::ofText(QString());
        case 2:
            return Cell::ofBoolean(i % 2 == 0);
        case 3:
            return Cell::ofError(QStringLiteral("#N/A"));
        case 4:
            return Cell::ofNumber(i * 0.25);
        default:
            return Cell::empty();
        }
    };
    io::CellTable t({{QStringLiteral("Tutar"), 60, {}},
                     {QStringLiteral("Tür"), 60, {}},
                     {QStringLiteral("Vade"), 60, {}},
                     {QStringLiteral("Kayıt"), 60, {}}});
    const int rows = 3000;
    for (int i = 0; i < rows; ++i)
        t.addRow({Cell::ofNumber(numbers[i % std::size(numbers)]), other(i),
                  i % 5 ? Cell::ofDate(QDate(2024, 1, 1).addDays(i)) : Cell::empty(),
                  Cell::ofDateTime(QDateTime(QDate(2023, 5, 6), QTime(i % 24, i % 60, 1 + i % 7)))});
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(io::writeXls(t, buffer, {}));
    // Rewinds so the reader starts at the first written byte.
    buffer.seek(0);
    const std::unique_ptr<io::Worksheet> sheet = io::readXls(buffer);
    ASSERT_EQ(sheet->rowCount(), rows + 1);
    for (int i = 0; i < rows; ++i) {
        const Cell number = sheet->cell(i + 1, 0);
        ASSERT_EQ(number.type, Cell::Type::Number) << i;
        // Compares bits, so -0.0 differs from 0 and 4.9e-324 must not collapse to zero.
        ASSERT_EQ(std::bit_cast<quint64>(number.number),
                  std::bit_cast<quint64>(numbers[i % std::size(numbers)]))
            << i << " " << number.number;
        // An empty text cell reads back as an empty cell, so the expectation for those rows is
        // empty.
        const Cell expected =
            other(i).text.isEmpty() && other(i).type == Cell::Type::Text ? Cell::empty() : other(i);
        ASSERT_EQ(sheet->cell(i + 1, 1), expected) << i;
        ASSERT_EQ(sheet->cell(i + 1, 2), t.cell(i, 2)) << i;
        ASSERT_EQ(sheet->cell(i + 1, 3).type, Cell::Type::DateTime) << i;
        ASSERT_DOUBLE_EQ(sheet->cell(i + 1, 3).number, t.cell(i, 3).number) << i;
    }
}

// Dialogs offer .xls first. A filter string finds its format, and "all files" finds none. By file
// name, only the last suffix of the last path part counts, in any case: /a/b.Liste.XLS is xls,
// while /a.xlsx/b has no suffix and gives null.
TEST(WorkbookFormats, DialogsListXlsFirstAndFindFormatsByFilterOrName) {
    EXPECT_EQ(io::writeFilters(), (QStringList{QStringLiteral("Microsoft Excel Belgesi (*.xls)"),
                                               QStringLiteral("Excel Çalışma Kitabı (*.xlsx)")}));
    EXPECT_EQ(io::workbookFormats().front().extension, QStringLiteral("xls"));
    EXPECT_EQ(io::formatOfFilter(QStringLiteral("Excel Çalışma Kitabı (*.xlsx)"))->extension,
              QStringLiteral("xlsx"));
    EXPECT_EQ(io::formatOfFilter(QStringLiteral("Tüm dosyalar (*)")), nullptr);
    EXPECT_EQ(io::formatOfFile(QStringLiteral("/a/b.Liste.XLS"))->extension, QStringLiteral("xls"));
    EXPECT_EQ(io::formatOfFile(QStringLiteral("/a.xlsx/b")), nullptr);
}

// The cases straddle 29 February 1900: 28 February is 59 and 1 March is 61, so the serials skip
// 60. Noon and 06:00 give the .5 and .25 fractions, and each serial must also convert back to the
// same moment.
TEST(ExcelSerial, DaysCountAsExcelCountsThemAndComeBack) {
    struct Case {
        QDateTime when;
        double serial;
    } cases[] = {
        {{QDate(1900, 1, 1), QTime(0, 0)}, 1},          {{QDate(1900, 2, 28), QTime(0, 0)}, 59},
        {{QDate(1900, 3, 1), QTime(0, 0)}, 61},         {{QDate(2024, 2, 29), QTime(12, 0)}, 45351.5},
        {{QDate(2026, 12, 13), QTime(6, 0)}, 46369.25},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(io::excelSerial(c.when), c.serial) << c.when.toString().toStdString();
        EXPECT_EQ(io::fromExcelSerial(c.serial), c.when) << c.serial;
    }
    // A moment a hair before midnight rounds to the next day, not to 24:00.
    EXPECT_EQ(io::fromExcelSerial(45351.999'999'999), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

} // namespace
