#pragma once

#include "report/statement.h"

class QIODevice;
class QPagedPaintDevice;

namespace report {

// Lays the statement out on A4 pages with 10 mm margins: the page header with
// the company and the customer, one line a movement, the totals on the last
// page and "Sayfa No : n / N" in every footer.
void printStatement(const Statement& statement, QPagedPaintDevice& device);

// The same pages as a PDF document written to `out`.
void writeStatementPdf(const Statement& statement, QIODevice& out);

} // namespace report
