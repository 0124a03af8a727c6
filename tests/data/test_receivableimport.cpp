/*
 * Exercises importReceivables, which reads a range of worksheet rows and writes one BELVOR
 * receivable per row from the mapped columns, stamped with the importing user. It either keeps all
 * the rows or takes them all back when a cell fails or the progress callback stops it. Mappings
 * use one-based rows and columns, while sheetOf places cells from zero. Results are read through
 * committed, which uses a transaction of its own, so only rows that reached the database show.
 * recordedRows, which finds sheet rows already stored, and the absence of summary rows are checked
 * at the end.
 */
#include "data/receivableimport.h"
#include "fixture.h"
#include "io/celltext.h"

#include <QStringList>

#include <utility>

namespace {

using io::Cell;

// Expected in the KULLANICI column of every imported row.
const QString kUser = QStringLiteral("Ayşe Yılmaz");

// Rows as written: row 1 of the sheet is the first vector.
io::Worksheet sheetOf(const std::vector<std::vector<Cell>>& rows, int maxRows = 65'536,
                      int maxColumns = 256) {
    // These limits become the sheet's format: with the defaults, row 65,537 and column 257 are
    // refused.
    io::Worksheet sheet(maxRows, maxColumns);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            sheet.set(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    return sheet;
}

data::ImportMapping mapping(std::vector<std::pair<const char*, int>> columns, int first, int last) {
    data::ImportMapping m;
    // Each pair is looked up in kImportFields by its column name. An unknown name sets nothing,
    // and a repeated name keeps the last column given. Fields left out keep the ImportMapping
    // default.
    for (const auto& [field, column] : columns)
        for (size_t f = 0; f < data::kImportFields.size(); ++f)
            if (QLatin1String(data::kImportFields[f].column) == QLatin1String(field))
                m.columns[f] = column;
    m.firstRow = first;
    m.lastRow = last;
    return m;
}

class ImportTest : public CompanyTest {
protected:
    auto run(const io::Worksheet& sheet, const data::ImportMapping& m, const io::Progress& progress = {}) {
        // The result is tested as a bool for success and dereferenced for the imported and skipped
        // counts.
        return data::importReceivables(company, sheet, m, kUser, progress);
    }
    std::string failure(const io::Worksheet& sheet, const data::ImportMapping& m) {
        // Only ImportError is caught, so any other exception fails the test. A successful run
        // yields "no error", which contains none of the expected message parts.
        try {
            run(sheet, m);
        } catch (const data::ImportError& e) {
            return e.what();
        }
        return "no error";
    }
    // Committed receivables, one line of the given columns each, in id order.
    QStringList committed(const QString& columns) {
        QStringList out;
        db::Database& d = company.Database;
        // A transaction of its own on the company database, so rows still pending in the module's
        // transaction are not seen.
        db::Transaction t(d);
        db::DataSet rows(t);
        rows.setSelectSql({QStringLiteral("SELECT %1 FROM BELVOR ORDER BY ID").arg(columns)});
        rows.open();
        // Walks from the first row while currentRow is inside the record count, and a false from
        // next ends the walk. An empty result gives an empty list.
        for (rows.first(); rows.currentRow() >= 0 && rows.currentRow() < rows.recordCount();) {
            QStringList line;
            for (const auto& c : rows.columns())
                line << (rows.value(c.name).isNull() ? QStringLiteral("NULL") : rows.text(c.name));
            out << line.join(QLatin1Char('|'));
            if (!rows.next())
                break;
        }
        return out;
    }
    // What a later "Kaydet" would make permanent.
    QStringList afterCommit(const QString& columns) {
        // commitRetaining commits the module's transaction and keeps it open, so whatever it holds
        // becomes visible to committed.
        company.pFIBTransaction1.commitRetaining();
        return committed(columns);
    }
};

TEST_F(ImportTest, RowsBecomeOpenReceivablesWithTheMappedFieldsAndTheUser) {
    const io::Worksheet sheet = sheetOf({
        {Cell::ofText(QStringLiteral("Başlık"))},
        {Cell::ofText(QStringLiteral("Çağrı Işıkoğlu")), Cell::ofText(QStringLiteral("00042")),
         Cell::ofText(QStringLiteral("0532 111 22 33")), Cell::ofNumber(1234.5),
         Cell::ofText(QStringLiteral("E-1")), Cell::ofDateTime(QDateTime(QDate(2010, 12, 20), QTime(10, 30))),
         Cell::ofDate(QDate(2010, 12, 25)), Cell::ofText(QStringLiteral("Fatura"))},
        {Cell::ofText(QStringLiteral("Öztürk Ünal Şti.")), Cell::ofNumber(7), Cell::empty(), Cell::empty(),
         Cell::empty(), Cell::empty(), Cell::empty(), Cell::ofBoolean(true)},
    });
    // Rows 2 to 3 leave the heading row out, and columns 1 to 8 are the eight cells of each data
    // row.
    const auto m = mapping({{"ADI_UNVANI", 1},
                            {"KODU", 2},
                            {"CEP_TEL", 3},
                            {"TUTAR", 4},
                            {"EVRAK_NO", 5},
                            {"EVRAK_TARIHI", 6},
                            {"VADE", 7},
                            {"EVRAK_TURU", 8}},
                           2, 3);
    ASSERT_TRUE(run(sheet, m));
    const QString columns = QStringLiteral("ADI_UNVANI, KODU, CEP_TEL, TUTAR, EVRAK_NO, EVRAK_TARIHI, VADE, "
                                           "EVRAK_TURU, KULLANICI, KAYIT_TARIHI, DURUMU");
    // 1234.5 is stored as 1234.50 and the datetime keeps only its day. A true cell in EVRAK_TURU
    // gives True, empty cells give NULL, KAYIT_TARIHI stays NULL, and DURUMU is 1 on both rows.
    EXPECT_EQ(
        committed(columns),
        (QStringList{QStringLiteral("Çağrı Işıkoğlu|00042|0532 111 22 33|1234.50|E-1|2010-12-20|2010-12-25|"
                                    "Fatura|Ayşe Yılmaz|NULL|1"),
                     QStringLiteral("Öztürk Ünal Şti.|7|NULL|NULL|NULL|NULL|NULL|True|Ayşe Yılmaz|NULL|1")}));
}

TEST_F(ImportTest, TheRowRangeAndTheColumnsMappedDecideWhatIsRead) {
    const io::Worksheet sheet = sheetOf({{Cell::ofText(QStringLiteral("a")), Cell::ofNumber(5)},
                                         {Cell::ofText(QStringLiteral("b")), Cell::ofNumber(6)},
                                         {Cell::ofText(QStringLiteral("c")), Cell::ofNumber(7)}});
    struct Case {
        const char* name;
        data::ImportMapping m;
        QStringList rows; // ADI_UNVANI|KODU|TUTAR|KULLANICI
    };
    // With nothing mapped, each row still yields a receivable holding only the user. A reversed
    // range yields nothing. Rows 4 and 5 lie beyond the three used rows and add nothing. One
    // column may feed two fields, so 5 becomes KODU 5 and TUTAR 5.00.
    const Case cases[] = {
        {"all skipped, rows 1-3",
         mapping({}, 1, 3),
         {"NULL|NULL|NULL|Ayşe Yılmaz", "NULL|NULL|NULL|Ayşe Yılmaz", "NULL|NULL|NULL|Ayşe Yılmaz"}},
        {"end before start", mapping({{"ADI_UNVANI", 1}}, 3, 2), {}},
        {"start equal to end", mapping({{"ADI_UNVANI", 1}}, 2, 2), {"b|NULL|NULL|Ayşe Yılmaz"}},
        {"two fields from one column",
         mapping({{"KODU", 2}, {"TUTAR", 2}}, 1, 1),
         {"NULL|5|5.00|Ayşe Yılmaz"}},
        {"rows past the used area are skipped",
         mapping({{"ADI_UNVANI", 1}}, 3, 5),
         {"c|NULL|NULL|Ayşe Yılmaz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying BELVOR lets each case see only its own rows.
        exec(QStringLiteral("DELETE FROM BELVOR"));
        EXPECT_TRUE(run(sheet, c.m));
        EXPECT_EQ(committed(QStringLiteral("ADI_UNVANI, KODU, TUTAR, KULLANICI")), c.rows);
    }
}

TEST_F(ImportTest, ABadCellRollsBackEveryImportedRowAndNamesRowColumnAndText) {
    std::vector<std::vector<Cell>> rows;
    for (int r = 1; r <= 9; ++r)
        rows.push_back({Cell::ofText(QStringLiteral("Müşteri %1").arg(r)), Cell::ofNumber(r)});
    // The seventh vector is sheet row 7. Its text stands where TUTAR wants a number, so the
    // message must name row 7, column 2 (B) and quote the text.
    rows[6][1] = Cell::ofText(QStringLiteral("12 TL"));
    // Work of the card pending in the same transaction survives the failed import.
    company.Tbl_Cari_Kart.open();
    company.Tbl_Cari_Kart.insert();
    company.Tbl_Cari_Kart.setValue(QStringLiteral("ADI_UNVANI"), QStringLiteral("Kartta bekleyen"));
    company.Tbl_Cari_Kart.post();

    const std::string message = failure(sheetOf(rows), mapping({{"ADI_UNVANI", 1}, {"TUTAR", 2}}, 1, 9));
    for (const char* part : {"Satır 7", "kolon 2 (B)", "\"12 TL\"", "bu alana yazılabilecek bir sayı değil"})
        EXPECT_NE(message.find(part), std::string::npos) << message;
    // Only the card's row survives the commit; none of rows 1 to 6, read before the bad cell,
    // remain.
    EXPECT_EQ(afterCommit(QStringLiteral("ADI_UNVANI")), QStringList{QStringLiteral("Kartta bekleyen")});
}

TEST_F(ImportTest, CellsThatCannotBeStoredStopTheImportWithTheirReason) {
    // One row whose cells each break a different rule. Each case maps just the cell it tests.
    const io::Worksheet sheet =
        sheetOf({{Cell::ofText(QStringLiteral("ilk")), Cell::ofError(QStringLiteral("#N/A")),
                  Cell::ofText(QString(151, QLatin1Char('x'))), Cell::ofText(QStringLiteral("日本")),
                  Cell::ofNumber(40537), Cell::ofText(QStringLiteral("12/25/2010"))}});
    struct Case {
        const char* name;
        data::ImportMapping m;
        std::vector<const char*> parts;
    };
    // Columns 0 and -2 fall before the first column, and 257 lies past the 256 of the format. Row
    // 65,537 is one past 65,536, and 151 characters exceed the 150 allowed. A number cell is not
    // taken as a date, and a month-first text is refused. In the first case KODU maps to a valid
    // column, so only ADI_UNVANI fails.
    const Case cases[] = {
        {"column 0",
         mapping({{"KODU", 1}, {"ADI_UNVANI", 0}}, 1, 1),
         {"Satır 1", "kolon 0", "Geçersiz kolon", "Adı/Ünvanı"}},
        {"negative column", mapping({{"ADI_UNVANI", -2}}, 1, 1), {"kolon -2", "Geçersiz kolon"}},
        {"column past the format", mapping({{"ADI_UNVANI", 257}}, 1, 1), {"kolon 257", "Geçersiz kolon"}},
        {"row past the format", mapping({{"ADI_UNVANI", 1}}, 65'536, 65'537), {"Satır 65537", "65536"}},
        {"error value", mapping({{"KODU", 2}}, 1, 1), {"kolon 2 (B)", "#N/A", "Müşteri Kodu"}},
        {"text longer than its column",
         mapping({{"ADI_UNVANI", 3}}, 1, 1),
         {"kolon 3 (C)", "150", "Adı/Ünvanı alanının"}},
        {"text outside the code page",
         mapping({{"ADI_UNVANI", 4}}, 1, 1),
         {"kolon 4 (D)", "日本", "Adı/Ünvanı"}},
        {"number into a date",
         mapping({{"VADE", 5}}, 1, 1),
         {"\"40537\"", "geçerli bir tarih değil", "Vade Tarihi"}},
        {"month first", mapping({{"EVRAK_TARIHI", 6}}, 1, 1), {"\"12/25/2010\"", "tarih", "Evrak Tarihi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = failure(sheet, c.m);
        for (const char* part : c.parts)
            EXPECT_NE(message.find(part), std::string::npos) << message;
        // The clerk knows the fields by their captions, not by the database's names.
        for (const data::ImportField& field : data::kImportFields)
            EXPECT_EQ(message.find(field.column), std::string::npos) << message;
        // Every refused case leaves BELVOR empty even after a commit.
        EXPECT_TRUE(afterCommit(QStringLiteral("ID")).isEmpty());
    }
}

TEST_F(ImportTest, RowsWhoseMappedCellsAreAllEmptyAreSkippedAndCounted) {
    // Rows 2 and 5 have data only in the unmapped column C; row 3 only blanks.
    const io::Worksheet sheet = sheetOf({{Cell::ofText(QStringLiteral("a")), Cell::ofNumber(5)},
                                         {Cell::empty(), Cell::empty(), Cell::ofText(QStringLiteral("not"))},
                                         {Cell::ofText(QStringLiteral("   ")), Cell::ofText(QString())},
                                         {Cell::empty(), Cell::ofNumber(0)},
                                         {Cell::empty(), Cell::empty(), Cell::ofNumber(9)}});
    const auto result = run(sheet, mapping({{"ADI_UNVANI", 1}, {"TUTAR", 2}}, 1, 8));
    ASSERT_TRUE(result);
    // Rows 1 and 4 are imported; the 0 in row 4 counts as a value. Rows 2, 3 and 5 are skipped,
    // and so are the unused rows 6 to 8, making six. Row 3 shows that a blank-only text and an
    // empty text both count as empty.
    EXPECT_EQ(result->imported, 2);
    EXPECT_EQ(result->skipped, 6);
    EXPECT_EQ(committed(QStringLiteral("ADI_UNVANI, TUTAR")),
              (QStringList{QStringLiteral("a|5.00"), QStringLiteral("NULL|0.00")}));

    // With no field mapped there is nothing to find empty: each row is a receivable.
    exec(QStringLiteral("DELETE FROM BELVOR"));
    const auto unmapped = run(sheet, mapping({}, 1, 3));
    ASSERT_TRUE(unmapped);
    // Rows 1 to 3 all become receivables, including row 2 with data only in column C and the blank
    // row 3.
    EXPECT_EQ(unmapped->imported, 3);
    EXPECT_EQ(unmapped->skipped, 0);
}

TEST_F(ImportTest, NumberCellsAreRoundedToKurusHalfAwayFromZeroAndTextsAreNot) {
    const struct {
        Cell cell;
        const char* tutar; // as stored; null when the cell is refused
    } cases[] = {
        {Cell::ofNumber(1.005), "1.01"},
        {Cell::ofNumber(-1.005), "-1.01"},
        {Cell::ofNumber(100.0 / 3), "33.33"},
        {Cell::ofNumber(2.675), "2.68"},
        {Cell::ofNumber(0.004999), "0.00"},
        {Cell::ofNumber(1234.5), "1234.50"},
        {Cell::ofText(QStringLiteral("1,005")), nullptr},
        {Cell::ofText(QStringLiteral("33,3333")), nullptr},
        {Cell::ofNumber(1e20), nullptr},
    };
    for (const auto& c : cases) {
        // The cell as text; KODU must store exactly this, while TUTAR stores the rounded amount.
        const QString text = io::cellText(c.cell);
        SCOPED_TRACE(text.toStdString());
        exec(QStringLiteral("DELETE FROM BELVOR"));
        const io::Worksheet sheet = sheetOf({{c.cell}});
        if (!c.tutar) {
            const std::string message = failure(sheet, mapping({{"TUTAR", 1}}, 1, 1));
            for (const char* part : {"Tutar", "bu alana yazılabilecek bir sayı değil"})
                EXPECT_NE(message.find(part), std::string::npos) << message;
            continue;
        }
        // The same cell into the code keeps every decimal it shows.
        ASSERT_TRUE(run(sheet, mapping({{"TUTAR", 1}, {"KODU", 1}}, 1, 1)));
        EXPECT_EQ(committed(QStringLiteral("TUTAR, KODU")),
                  QStringList{QLatin1String(c.tutar) + u'|' + text});
    }
}

TEST_F(ImportTest, StoppingTheProgressTakesEverythingBack) {
    const io::Worksheet sheet = sheetOf({{Cell::ofText(QStringLiteral("a"))},
                                         {Cell::ofText(QStringLiteral("b"))},
                                         {Cell::ofText(QStringLiteral("c"))}});
    std::vector<std::pair<qint64, qint64>> told;
    const bool finished =
        static_cast<bool>(run(sheet, mapping({{"ADI_UNVANI", 1}}, 1, 3), [&](qint64 done, qint64 total) {
            told.emplace_back(done, total);
            return done < 2;
        }));
    EXPECT_FALSE(finished);
    // (0,3) and (1,3) are answered true and (2,3) gets false, so the import stops before its third
    // row and nothing stays, even after a commit.
    EXPECT_EQ(told, (std::vector<std::pair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_TRUE(afterCommit(QStringLiteral("ID")).isEmpty());

    told.clear();
    EXPECT_TRUE(run(sheet, mapping({{"ADI_UNVANI", 1}}, 1, 3), [&](qint64 done, qint64 total) {
        told.emplace_back(done, total);
        return true;
    }));
    // A finished run's last report has done equal to total.
    EXPECT_EQ(told.back(), (std::pair<qint64, qint64>{3, 3}));
    EXPECT_EQ(committed(QStringLiteral("ADI_UNVANI")), (QStringList{"a", "b", "c"}));
}

// Imported receivables have neither notes nor promises yet: their commit
// writes no summary rows.
// The company's receivables are read by batches of customer codes, and once
// for rows without one; what is compared is what the import would store: an
// amount rounded to kuruş, a date cell's day.
TEST_F(ImportTest, RecordedRowsAreFoundAcrossBatchesOfCodesAndWithoutACode) {
    std::vector<std::vector<Cell>> rows;
    // 450 coded rows with amounts 10, 10.25, 10.5 and so on, and due days cycling over 40. Then
    // comes sheet row 451 without a code, and rows 452 to 460 of the range are unused.
    const auto amount = [](int r) { return 10 + r * 0.25; };
    for (int r = 0; r < 450; ++r)
        rows.push_back({Cell::ofText(QStringLiteral("C%1").arg(r)), Cell::ofNumber(amount(r)),
                        Cell::ofText(QStringLiteral("E")), Cell::ofDate(QDate(2024, 1, 1).addDays(r % 40))});
    rows.push_back({Cell::empty(), Cell::ofNumber(5), Cell::ofText(QStringLiteral("E-kodsuz"))});
    const auto m = mapping({{"KODU", 1}, {"TUTAR", 2}, {"EVRAK_NO", 3}, {"VADE", 4}}, 1, 460);
    ASSERT_TRUE(run(sheetOf(rows), m));

    // Every second amount one kuruş off; one off by less than half a kuruş, which rounds away.
    for (int r = 0; r < 450; r += 2)
        rows[static_cast<size_t>(r)][1] = Cell::ofNumber(amount(r) + 0.01);
    // Index 1, which is sheet row 2, gains 0.004: 10.254 rounds back to 10.25, so it still
    // matches.
    rows[1][1] = Cell::ofNumber(amount(1) + 0.004);
    std::vector<int> recorded;
    // Odd indices r keep their amounts; they are sheet rows r+1, so 2, 4 and on to 450. The
    // codeless row 451 is unchanged and is found too.
    for (int row = 2; row <= 450; row += 2)
        recorded.push_back(row);
    recorded.push_back(451);
    EXPECT_EQ(data::recordedRows(company, sheetOf(rows), m), recorded);
    // Nothing of the four mapped: nothing tells a row apart.
    EXPECT_TRUE(data::recordedRows(company, sheetOf(rows), mapping({{"ADI_UNVANI", 1}}, 1, 460)).empty());
}

TEST_F(ImportTest, TenThousandImportedRowsWriteNoSummaryRows) {
    std::vector<std::vector<Cell>> rows;
    for (int i = 0; i < 10'000; ++i)
        rows.push_back({Cell::ofText(QStringLiteral("Müşteri %1").arg(i))});
    ASSERT_TRUE(run(sheetOf(rows), mapping({{"ADI_UNVANI", 1}}, 1, 10'000)));
    // 10,000 rows reach BELVOR in one run.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BELVOR")).toInt(), 10'000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SORGU_OZET")).toInt(), 0);
}

} // namespace
