#pragma once

#include "io/workbookformat.h"
#include "io/worksheet.h"

#include <QString>

#include <array>
#include <stdexcept>

namespace data {

class TFrm_DataModule;

// The receivable columns an import fills, in the order they are read and assigned.
inline constexpr std::array<const char*, 8> kImportFields{
    "ADI_UNVANI", "KODU", "CEP_TEL", "TUTAR", "EVRAK_NO", "EVRAK_TARIHI", "VADE", "EVRAK_TURU"};

// Which worksheet column feeds each field (Excel's numbers, A is 1; -1 leaves
// the field alone) and which worksheet rows become receivables.
struct ImportMapping {
    std::array<int, kImportFields.size()> columns{-1, -1, -1, -1, -1, -1, -1, -1};
    int firstRow = 1;
    int lastRow = 1;
};

// A row that could not be imported; the text names the worksheet row, the
// column and the cell's text with the conversion's or Firebird's own words.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Inserts one receivable per worksheet row through Tbl_Cari_Kart, with
// KULLANICI set to `user` and the mapped fields as the cells' texts, then
// commits retaining, reopens the card data set and fully refreshes the list. All or
// nothing: on an error every row the import posted is rolled back (other
// work pending in the card's transaction stays) and ImportError is thrown;
// when progress returns false the same happens and false is returned.
bool importReceivables(TFrm_DataModule& dm, const io::Worksheet& sheet, const ImportMapping& mapping,
                       const QString& user, const io::Progress& progress = {});

} // namespace data
