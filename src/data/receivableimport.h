#pragma once

#include "io/workbookformat.h"
#include "io/worksheet.h"

#include <QString>

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

namespace data {

class TFrm_DataModule;

// A receivable column an import fills, and the caption the clerk knows it by.
struct ImportField {
    const char* column;
    const char* caption; // UTF-8
};

// The fields an import fills, in the order they are read and assigned.
inline constexpr std::array<ImportField, 8> kImportFields{{{"ADI_UNVANI", "Adı/Ünvanı"},
                                                           {"KODU", "Müşteri Kodu"},
                                                           {"CEP_TEL", "Cep Tel No"},
                                                           {"TUTAR", "Tutar"},
                                                           {"EVRAK_NO", "Evrak No"},
                                                           {"EVRAK_TARIHI", "Evrak Tarihi"},
                                                           {"VADE", "Vade Tarihi"},
                                                           {"EVRAK_TURU", "Evrak Türü"}}};

// Which worksheet column feeds each field (Excel's numbers, A is 1; -1 leaves
// the field alone) and which worksheet rows become receivables.
struct ImportMapping {
    std::array<int, kImportFields.size()> columns{-1, -1, -1, -1, -1, -1, -1, -1};
    int firstRow = 1;
    int lastRow = 1;
    // Worksheet rows within that range that are not imported, ascending.
    std::vector<int> leftOut = {};
};

// A row that could not be imported; the text names the worksheet row, the
// column, the field's caption and the cell's text with the conversion's or
// Firebird's own words.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What an import did: the receivables it made and the rows it skipped as empty.
struct ImportResult {
    qint64 imported = 0;
    qint64 skipped = 0;
    qint64 leftOut = 0; // of ImportMapping::leftOut
};

// The worksheet rows of the mapping's range whose customer code (KODU),
// document number (EVRAK_NO), due date (VADE) and amount (TUTAR), as the
// import would store them, a receivable of the company already has:
// ascending, for ImportMapping::leftOut. Rows repeated within the sheet count
// only when the company has them too. A row with none of the four, or with a
// cell among them that the import would refuse, never counts. Reads the
// company's receivables once for each batch of customer codes, by its index.
std::vector<int> recordedRows(TFrm_DataModule& dm, const io::Worksheet& sheet, const ImportMapping& mapping);

// Inserts one open receivable (DURUMU 1, "Aktif") per worksheet row through
// Tbl_Cari_Kart, with KULLANICI set to `user` and the mapped fields from the
// cells, then commits retaining, reopens the card data set and fully
// refreshes the list. The rows of mapping.leftOut are passed over. A row whose mapped cells are all empty or
// blank is skipped; with no field mapped every row is a receivable. Cells go in as their texts, but a number
// cell into an amount is rounded to the amount's decimals, halves away from zero. All or nothing: on an error
// every row the import posted is rolled back (other work pending in the card's transaction stays) and
// ImportError is thrown; when progress returns false the same happens and nullopt is returned.
std::optional<ImportResult> importReceivables(TFrm_DataModule& dm, const io::Worksheet& sheet,
                                              const ImportMapping& mapping, const QString& user,
                                              const io::Progress& progress = {});

} // namespace data
