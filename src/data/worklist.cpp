#include "data/worklist.h"

#include <stdexcept>

namespace data {

namespace {

// The day as a typed parameter, so that it compares and subtracts as a date.
const QString kDay = QStringLiteral("CAST(:TARIH AS DATE)");

QString where(WorkSection section) {
    switch (section) {
    case WorkSection::ToCall:
        return QStringLiteral("S.OP_SONRAKI_TARIH <= %1").arg(kDay);
    case WorkSection::PromisedToday:
        return QStringLiteral("S.OP_ODEME_TARIH = %1").arg(kDay);
    case WorkSection::BrokenPromise:
        // The last note's day is the latest any note was written on.
        return QStringLiteral(
                   "S.OP_ODEME_TARIH < %1 AND (S.OP_TARIH IS NULL OR S.OP_TARIH <= S.OP_ODEME_TARIH)")
            .arg(kDay);
    case WorkSection::NeverCalled:
        // A receivable with a dated note has a last conversation: the summary's index leaves it out unread.
        return QStringLiteral("S.OP_TARIH IS NULL AND B.VADE < %1"
                              " AND NOT EXISTS (SELECT 1 FROM HATIRLATMA H WHERE H.BELVOR_ID = B.ID)")
            .arg(kDay);
    }
    return {};
}

QString order(WorkSection section) {
    switch (section) {
    case WorkSection::ToCall:
        return QStringLiteral("S.OP_SONRAKI_TARIH, B.TUTAR DESC NULLS LAST, B.ID");
    case WorkSection::PromisedToday:
        return QStringLiteral("S.OP_ODEME_TUTAR DESC NULLS LAST, B.ID");
    case WorkSection::BrokenPromise:
        return QStringLiteral("S.OP_ODEME_TARIH, B.TUTAR DESC NULLS LAST, B.ID");
    case WorkSection::NeverCalled:
        return QStringLiteral("B.VADE, B.TUTAR DESC NULLS LAST, B.ID");
    }
    return {};
}

} // namespace

QStringList worklistSelect(WorkSection section) {
    return {QStringLiteral("SELECT B.ID, B.KODU, B.ADI_UNVANI, B.CEP_TEL, B.TUTAR, B.VADE,"),
            QStringLiteral(" CASE WHEN B.VADE < %1 THEN DATEDIFF(DAY, B.VADE, %1) END AS GECIKME,").arg(kDay),
            QStringLiteral(" S.OP_TARIH, S.OP_SONUC, S.OP_SONRAKI_TARIH, S.OP_ODEME_TARIH, S.OP_ODEME_TUTAR"),
            // Every receivable has its summary row from the moment it is added.
            QStringLiteral("FROM BELVOR B JOIN SP_SORGU S ON S.OP_ID = B.ID"),
            QStringLiteral("WHERE (B.DURUMU = 1 OR B.DURUMU IS NULL) AND ") + where(section),
            QStringLiteral("ORDER BY ") + order(section)};
}

SectionTotal sectionTotal(const db::DataSet& rows) {
    SectionTotal total;
    const int tutar = rows.fieldIndex(QStringLiteral("TUTAR"));
    for (int row = 0; row < rows.recordCount(); ++row) {
        ++total.count;
        const auto amount = core::decimalIn(rows.valueAt(row, tutar));
        if (!amount)
            continue;
        const auto added = sum(total.amount, *amount);
        if (!added)
            throw std::overflow_error("Tutarların toplamı çok büyük.");
        total.amount = *added;
    }
    return total;
}

void openAsOf(db::DataSet& rows, const QDate& day) {
    rows.close();
    rows.setParam(QStringLiteral("TARIH"), day);
    rows.open();
    rows.fetchAll();
}

Worklist::Worklist(db::Database& database) : transaction_(database) {
    for (WorkSection s : kWorkSections) {
        auto& rows = sections_[static_cast<size_t>(s)];
        rows = std::make_unique<db::DataSet>(transaction_);
        rows->setSelectSql(worklistSelect(s));
        rows->setKeyField(QStringLiteral("ID"));
    }
}

void Worklist::open(const QDate& day) {
    // A hard end: the next reading starts a transaction of its own.
    transaction_.commit();
    for (auto& rows : sections_)
        openAsOf(*rows, day);
}

} // namespace data
