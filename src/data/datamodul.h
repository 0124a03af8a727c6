#pragma once

#include "db/database.h"
#include "db/dataset.h"
#include "db/query.h"
#include "db/transaction.h"

namespace data {

// The current company's database: the card's unit of work on
// pFIBTransaction1, the list and its delete on Tr_Edit.
class TFrm_DataModule {
public:
    TFrm_DataModule();
    ~TFrm_DataModule();
    TFrm_DataModule(const TFrm_DataModule&) = delete;
    TFrm_DataModule& operator=(const TFrm_DataModule&) = delete;

    // Undoes all the card transaction holds: the card's rows that are being
    // edited are cancelled, then the transaction rolls back and stays active.
    void undoCardWork();

    db::Database Database;
    db::Transaction pFIBTransaction1{Database};
    db::Transaction Tr_Edit{Database};
    db::DataSet Tbl_Cari_Kart{pFIBTransaction1};
    db::DataSet Tbl_Cari_Liste{Tr_Edit};
    db::DataSet Tbl_Hatirlatma{pFIBTransaction1};
    db::DataSet Tbl_Odeme{pFIBTransaction1};
    db::Query Tbl_Genel{Tr_Edit};
};

extern TFrm_DataModule* Frm_DataModule;

// The columns of BELVOR in table order, as the insert and update texts list them.
const QStringList& belvorColumns();

} // namespace data
