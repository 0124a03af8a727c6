/*
 * Builds an import table of count rows in eight columns, every value derived from the row index.
 */
#include "importrows.h"

#include <QDate>

io::CellTable importRows(int count) {
    std::vector<io::Column> columns;
    for (const char* caption : {"Adı", "Kod", "Cep", "Tutar", "Evrak No", "Evrak Tarihi", "Vade", "Tür"})
        columns.push_back({QString::fromUtf8(caption), 60, {}});
    io::CellTable table(columns);
    // Row 7, for example, gives code AK000007, phone 0532 1000007, amount 101.75, document date
    // 2024-01-08 and due date 2024-06-08. The two dates repeat every 300 and 200 rows.
    for (int r = 0; r < count; ++r)
        table.addRow({io::Cell::ofText(QStringLiteral("Aktarılan Müşteri Şti. %1").arg(r)),
                      io::Cell::ofText(QStringLiteral("AK%1").arg(r, 6, 10, QLatin1Char('0'))),
                      io::Cell::ofText(QStringLiteral("0532 %1").arg(1000000 + r)),
                      io::Cell::ofNumber(100 + r * 0.25), io::Cell::ofText(QStringLiteral("E-%1").arg(r)),
                      io::Cell::ofDate(QDate(2024, 1, 1).addDays(r % 300)),
                      io::Cell::ofDate(QDate(2024, 6, 1).addDays(r % 200)),
                      io::Cell::ofText(QStringLiteral("Fatura"))});
    return table;
}
