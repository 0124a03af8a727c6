#pragma once

#include "report/statement.h"

namespace data {

class TFrm_DataModule;
class TFrm_DataModule_Firma;

// The statement of account for the receivable on which the card stands: the
// signed-in company, the customer, and a debit line for every receivable with
// the same customer code (the card's alone when it has none), with a credit
// line for each closed one, in date order. Read inside the card transaction,
// with the card's unsaved field values in place of its stored row; nothing is
// written.
report::Statement readStatement(TFrm_DataModule& company, TFrm_DataModule_Firma& catalogue);

// The signed-in company's row of FIRMA_TANIM as it stands now; empty when no
// company was chosen.
report::Company signedInCompany(TFrm_DataModule_Firma& catalogue);

} // namespace data
