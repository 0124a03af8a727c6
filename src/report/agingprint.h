#pragma once

#include "report/statement.h"

#include <array>

class QIODevice;
class QPagedPaintDevice;

namespace report {

// A customer's open amounts by days past due.
struct AgingLine {
    QString kodu, unvani;
    std::array<Kurus, 6> buckets{};
    Kurus toplam = 0;
};

struct AgingReport {
    Company firma;
    QDate asOf;
    std::array<QString, 6> bucketCaptions;
    std::vector<AgingLine> lines;
    // Shown in every page footer.
    QDateTime printedAt;
    QString makerLine;
};

// Every line's amounts summed, bucket by bucket.
AgingLine agingTotals(const std::vector<AgingLine>& lines);

// Lays the aging out on A4 landscape pages with 10 mm margins: the company,
// "YAŞLANDIRMA RAPORU" and the date on every page, one line a customer, the
// totals on the last page and "Sayfa No : n / N" in every footer.
void printAging(const AgingReport& aging, QPagedPaintDevice& device);

// The same pages as a PDF document written to `out`.
void writeAgingPdf(const AgingReport& aging, QIODevice& out);

} // namespace report
