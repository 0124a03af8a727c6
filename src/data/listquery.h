#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace data {

// The filter record Tbl_Sorgu of the list page: one row held in memory. An
// empty KAPANDI and null dates are empty fields.
struct ListFilter {
    int SIRALA = 0;  // sort selector; the query does not read it
    QString KAPANDI; // "1" not closed, "2" closed, empty for every state
    QDate OSF, OSE;  // promised payment date, first and last
    QDate VT;        // latest due date
    QDate SGF, SGE;  // date of the last conversation, first and last
    QDate GF, GE;    // date of the next conversation, first and last

    bool operator==(const ListFilter&) const = default;
};

// The select text of the list for a filter. Only dates formatted here and the
// state digits "1" and "2" go into it; a range with one end empty is left out.
QString listQuery(const ListFilter& filter);
// The same query narrowed to the receivables of `ids`, unordered (the list
// puts each row in its place): for a few, a text of parameters that take
// them in order (as DataSet::refreshKeys binds them).
QString listQueryForKeys(const ListFilter& filter, const std::vector<int>& ids);
// The column the list's query orders by.
QString listOrderField();

} // namespace data
