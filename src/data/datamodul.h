#pragma once

#include "data/listquery.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/query.h"
#include "db/transaction.h"

#include <optional>
#include <vector>

namespace data {

// The current company's database: the card's unit of work on
// pFIBTransaction1, the list and its delete on Tr_Edit.
class TFrm_DataModule {
public:
    TFrm_DataModule();
    ~TFrm_DataModule();
    TFrm_DataModule(const TFrm_DataModule&) = delete;
    TFrm_DataModule& operator=(const TFrm_DataModule&) = delete;

    // Posts the card's rows that are being edited and commits the card
    // transaction (data::commitWork); the card's data sets keep their rows.
    void saveCardWork();
    // Undoes all the card transaction holds: the card's rows that are being
    // edited are cancelled, then the transaction rolls back; the card's data
    // sets keep their rows, read again.
    void undoCardWork();

    // Reopens Tbl_Cari_Kart on a new receivable, stamped with `user` and
    // today's date and posted inside the card transaction.
    void openCardOnNewReceivable(const QString& user);
    // Reopens Tbl_Cari_Kart on the receivable `id`.
    void openCardOnReceivable(int id);
    // Reopens Tbl_Cari_Liste on the query for `filter`; when the list shows
    // that filter already, only what changed since is read (refreshList).
    void openList(const ListFilter& filter);
    // Brings the list in line with the database, whoever changed it: the
    // receivables changed or deleted since the list last read are read again
    // by key and put in place. A full read stands in where that cannot answer
    // (see the definition).
    void refreshList();
    // Deletes the list's current receivable and commits Tr_Edit, an edit
    // pending on the row with it, then refreshes the list.
    void deleteListReceivable();

    db::Database Database;
    db::Transaction pFIBTransaction1{Database};
    db::Transaction Tr_Edit{Database};
    db::DataSet Tbl_Cari_Kart{pFIBTransaction1};
    db::DataSet Tbl_Cari_Liste{Tr_Edit};
    db::DataSet Tbl_Hatirlatma{pFIBTransaction1};
    db::DataSet Tbl_Odeme{pFIBTransaction1};
    db::Query Tbl_Genel{Tr_Edit};
    // The catalogue's code of the company signed in to; a restore may point
    // that company at another file before this one is closed.
    QString companyCode;

private:
    void keepCardRows();
    bool listReadsItsQuery() const;
    void readWholeList();
    qint64 listMark();
    std::optional<std::vector<int>> listChanges(qint64 since);

    // What changed since a mark, prepared once: the list asks at every refresh.
    db::DataSet changes_{Tr_Edit};
    ListFilter listFilter_;
    // No transaction below it is still running: every change stamped below
    // it was in the database when the list last read.
    std::optional<qint64> listMark_;
};

// Keeps the newest `keep` entries of the record of deleted receivables and
// drops the older ones; a list that read before the dropped ones is read
// whole at its next refresh.
void pruneDeletionRecord(db::Database& database, int keep = 50000);

// The columns of BELVOR in table order, as the insert and update texts list them.
const QStringList& belvorColumns();

} // namespace data
