#pragma once

#include "core/decimal.h"
#include "db/dataset.h"
#include "db/transaction.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <memory>

namespace data {

// The sections of the day's worklist, top to bottom. Each lists open
// receivables (DURUMU 1 or empty) with their follow-up summary.
enum class WorkSection {
    ToCall,        // next conversation on or before the day
    PromisedToday, // the counted promise falls on the day
    BrokenPromise, // the counted promise lies before the day, no note written after it
    NeverCalled,   // past due, not a single note
};
inline constexpr std::array kWorkSections{WorkSection::ToCall, WorkSection::PromisedToday,
                                          WorkSection::BrokenPromise, WorkSection::NeverCalled};

// A section's select text; the day is the parameter :TARIH.
QStringList worklistSelect(WorkSection section);

// How many rows a data set has read and the exact sum of their TUTAR.
struct SectionTotal {
    int count = 0;
    core::Decimal amount{0, 2};
};
SectionTotal sectionTotal(const db::DataSet& rows);

// Reopens `rows` with :TARIH set to `day` and reads every row.
void openAsOf(db::DataSet& rows, const QDate& day);

// The worklist's data sets, read in a transaction of their own, so that a
// reading never holds or sees the card's unsaved work.
class Worklist {
public:
    explicit Worklist(db::Database& database);

    // Reads every section again as of `day`, in a new transaction: what was
    // committed since shows.
    void open(const QDate& day);
    db::DataSet& section(WorkSection s) { return *sections_[static_cast<size_t>(s)]; }

private:
    db::Transaction transaction_;
    std::array<std::unique_ptr<db::DataSet>, kWorkSections.size()> sections_;
};

} // namespace data
