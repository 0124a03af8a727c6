#include "data/ekstre.h"

#include "core/decimal.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/states.h"
#include "db/dataset.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace data {

namespace {

// A receivable as the statement needs it.
struct Receivable {
    int id = 0;
    QDate kayitTarihi, evrakTarihi, vade, kapanmaTarih;
    QString evrakTuru, evrakNo;
    report::Kurus tutar = 0;
    bool closed = false;
};

// Reads the current row of `ds`, whether stored or being edited.
Receivable receivable(const db::DataSet& ds) {
    Receivable r;
    r.id = ds.value(QStringLiteral("ID")).toInt();
    r.kayitTarihi = ds.value(QStringLiteral("KAYIT_TARIHI")).toDate();
    r.evrakTarihi = ds.value(QStringLiteral("EVRAK_TARIHI")).toDate();
    r.vade = ds.value(QStringLiteral("VADE")).toDate();
    r.kapanmaTarih = ds.value(QStringLiteral("KAPANMA_TARIH")).toDate();
    r.evrakTuru = ds.text(QStringLiteral("EVRAK_TURU"));
    r.evrakNo = ds.text(QStringLiteral("EVRAK_NO"));
    // The column keeps whole kuruş exactly; an empty amount counts as none.
    const auto tutar = core::decimalIn(ds.value(QStringLiteral("TUTAR")));
    const auto kurus = tutar ? tutar->rescaled(2) : std::nullopt;
    r.tutar = kurus ? kurus->units() : 0;
    r.closed = ds.value(QStringLiteral("DURUMU")).toInt() == kClosedState;
    return r;
}

// The order of the lines: by date, on one day the debits before the closings,
// then by receivable. An undated line stands first; a closing without a date
// counts on its debit's day.
struct Line {
    report::Movement movement;
    QDate sortDate;
    int kind = 0;
    int id = 0;
};

void addLines(const Receivable& r, std::vector<Line>& lines) {
    Line debit;
    debit.movement.tarih = r.evrakTarihi.isValid() ? r.evrakTarihi : r.kayitTarihi;
    debit.movement.evrakTipi = r.evrakTuru;
    debit.movement.evrakNo = r.evrakNo;
    debit.movement.vadeTarihi = r.vade;
    debit.movement.borc = r.tutar;
    debit.sortDate = debit.movement.tarih;
    debit.id = r.id;
    lines.push_back(debit);
    if (!r.closed)
        return;
    Line credit;
    credit.movement.tarih = r.kapanmaTarih;
    credit.movement.evrakTipi = r.evrakTuru;
    credit.movement.evrakNo = r.evrakNo;
    credit.movement.aciklama = QStringLiteral("Kapandı");
    credit.movement.belvor = r.tutar;
    credit.sortDate = r.kapanmaTarih.isValid() ? r.kapanmaTarih : debit.sortDate;
    credit.kind = 1;
    credit.id = r.id;
    lines.push_back(credit);
}

bool before(const Line& a, const Line& b) {
    // An invalid date is the smallest, as the database orders nulls first.
    const auto day = [](const QDate& d) {
        return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
    };
    return std::tuple(day(a.sortDate), a.kind, a.id) < std::tuple(day(b.sortDate), b.kind, b.id);
}

// The customer's other receivables, as the card transaction sees them.
void readOthers(db::Transaction& transaction, const QString& kodu, int ownId, std::vector<Line>& lines) {
    db::DataSet others(transaction);
    others.setSelectSql({QStringLiteral("SELECT ID, KAYIT_TARIHI, EVRAK_TARIHI, EVRAK_TURU, EVRAK_NO, VADE,"),
                         QStringLiteral(" TUTAR, DURUMU, KAPANMA_TARIH"), QStringLiteral("FROM BELVOR"),
                         QStringLiteral("WHERE KODU = :KODU AND ID <> :ID")});
    others.setParam(QStringLiteral("KODU"), kodu);
    others.setParam(QStringLiteral("ID"), ownId);
    others.open();
    for (bool more = others.moveTo(0); more; more = others.next())
        addLines(receivable(others), lines);
}

} // namespace

report::Company signedInCompany(TFrm_DataModule_Firma& catalogue) {
    db::DataSet& chosen = catalogue.Tbl_Firmalar;
    if (!chosen.isOpen() || chosen.currentRow() < 0)
        return {};
    // Read again: the company's details may have changed since the sign-in.
    db::DataSet row(catalogue.IBTransaction);
    row.setSelectSql({QStringLiteral("SELECT * FROM FIRMA_TANIM WHERE ID = :ID")});
    row.setParam(QStringLiteral("ID"), chosen.value(QStringLiteral("ID")));
    row.open();
    if (!row.moveTo(0))
        return {};
    const auto t = [&row](const char* column) { return row.text(QLatin1String(column)); };
    return {t("UNVANI"),      t("ADRES_1"),     t("ADRES_2"),      t("VERGI_DAIRESI"), t("VERGI_NO"),
            t("OZEL_ALAN_1"), t("OZEL_ALAN_2"), t("OZEL_ALAN_3"),  t("OZEL_ALAN_4"),   t("TELEFON_1"),
            t("TELEFON_2"),   t("FAKS"),        t("EMAIL_ADRESI"), t("WEB_ADRESI")};
}

report::Statement readStatement(TFrm_DataModule& company, TFrm_DataModule_Firma& catalogue) {
    const db::DataSet& card = company.Tbl_Cari_Kart;
    report::Statement statement;
    statement.firma = signedInCompany(catalogue);
    statement.cari = {card.text(QStringLiteral("KODU")), card.text(QStringLiteral("ADI_UNVANI")),
                      card.text(QStringLiteral("TELEFON")), card.text(QStringLiteral("CEP_TEL"))};

    const Receivable own = receivable(card);
    std::vector<Line> lines;
    addLines(own, lines);
    if (!statement.cari.cariKodu.isEmpty())
        readOthers(company.pFIBTransaction1, statement.cari.cariKodu, own.id, lines);
    std::stable_sort(lines.begin(), lines.end(), before);
    statement.lines.reserve(lines.size());
    for (Line& line : lines)
        statement.lines.push_back(std::move(line.movement));
    return statement;
}

} // namespace data
