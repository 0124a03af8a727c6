#pragma once

#include "db/dataset.h"
#include "db/transaction.h"

#include <QDate>
#include <QStringList>

#include <array>

namespace data {

// A column of the aging: what it sums and its caption.
struct AgingBucket {
    QString column;
    QString caption;
};
// The buckets of days past VADE, not yet due first; a receivable without a
// due date counts as not yet due.
const std::array<AgingBucket, 6>& agingBuckets();

// The aging's select text as of the parameter :TARIH: open receivables
// summed per customer code (KODU, ADI_UNVANI, the buckets' columns and
// TOPLAM), by code; after them each receivable without a code alone under its name.
QStringList agingSelect();

// The aging's data set, read in a transaction of its own.
class Aging {
public:
    explicit Aging(db::Database& database);

    // Reads the aging again as of `day`, in a new transaction.
    void open(const QDate& day);
    db::DataSet& rows() { return rows_; }
    const db::DataSet& rows() const { return rows_; }

private:
    db::Transaction transaction_;
    db::DataSet rows_{transaction_};
};

} // namespace data
