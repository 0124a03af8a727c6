// bench_data [FOLDER]: times the receivables list and the add command of the
// data modules on a company of 100,000 receivables (and one of 1,000).
#include "companies.h"
#include "measure.h"

#include "data/datamodul.h"

#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

const int kBig = 100000;
const int kSmall = 1000;
const int kListRuns = 5;
const int kAddRuns = 51;

// Every receivable joined by ID to the SP_SORGU columns; "WHERE 1=1" lets each filter be appended
// as "AND ...".
const QString kListHead = QStringLiteral("SELECT BELVOR.*,") +
                          QStringLiteral("SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,"
                                         "SP_SORGU.OP_ODEME_TARIH,SP_SORGU.OP_SONRAKI_TARIH ") +
                          QStringLiteral("from BELVOR ") +
                          QStringLiteral("left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID) ") +
                          QStringLiteral("WHERE 1=1 ");
// The same list without the SP_SORGU join, so comparing the two isolates the join's cost.
const QString kPlainHead = QStringLiteral("SELECT BELVOR.* from BELVOR WHERE 1=1 ");
// The card's select has no WHERE clause, so "Müşteri Ekle" opens it over every receivable; this is
// what makes the 100,000 and 1,000 company timings differ.
const QStringList kAddSelect = {
    QStringLiteral("SELECT BELVOR.*,"),
    QStringLiteral("SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,SP_SORGU.OP_ODEME_TARIH "),
    QStringLiteral("from BELVOR"), QStringLiteral("left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID)")};

QString defaultConditions() {
    return QStringLiteral(" AND DURUMU=1 AND VADE <= '%1'")
        .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

std::unique_ptr<data::TFrm_DataModule> connectCompany(const QString& file) {
    auto module = std::make_unique<data::TFrm_DataModule>();
    connectAsAdmin(module->Database, file);
    return module;
}

// Replaces the list's select text and reads every row, as the list button does.
int openList(data::TFrm_DataModule& m, const QString& sql) {
    // The list is closed before its text is replaced, so the next open runs the new select rather
    // than the old one.
    db::DataSet& list = m.Tbl_Cari_Liste;
    list.close();
    list.setSelectSql({sql});
    list.prepare();
    list.open();
    // Without fetchAll, recordCount would count only the rows fetched so far, not the whole
    // result.
    list.fetchAll();
    return list.recordCount();
}

// "Müşteri Ekle" up to the posted row, then the card's transaction is rolled back retaining.
void addOne(data::TFrm_DataModule& m) {
    db::DataSet& card = m.Tbl_Cari_Kart;
    card.close();
    card.setSelectSql(kAddSelect);
    card.prepare();
    card.open();
    card.insert();
    card.setValue(QStringLiteral("KULLANICI"), QStringLiteral("Ölçüm Kullanıcısı"));
    card.setValue(QStringLiteral("KAYIT_TARIHI"), QDate::currentDate());
    card.post();
    // Rolling back the posted row keeps the table at its original size for every run, and
    // "retaining" leaves the transaction open for the next insert.
    m.pFIBTransaction1.rollbackRetaining();
}

struct Line {
    QString what;
    Timing a;
    Timing b;
    // A ratio above goal prints "AŞILDI"; at or below it prints "tamam".
    double goal; // for the ratio of the processor times a / b
};

void print(const std::vector<Line>& lines) {
    const auto row = [](const QString& what, const QString& a, const QString& b, const QString& ratio,
                        const QString& goal) {
        std::printf("%s\n", qPrintable(what.leftJustified(44) + a.rightJustified(22) + b.rightJustified(22) +
                                       ratio.rightJustified(7) + goal.rightJustified(14)));
    };
    row(QStringLiteral("ölçüm"), QStringLiteral("a: işlemci (duvar)"), QStringLiteral("b: işlemci (duvar)"),
        QStringLiteral("a/b"), QStringLiteral("hedef"));
    const auto ms = [](const Timing& t) {
        return QStringLiteral("%1 (%2) ms").arg(t.cpu * 1000, 0, 'f', 1).arg(t.wall * 1000, 0, 'f', 1);
    };
    for (const Line& l : lines) {
        // Only processor times are compared; the wall times appear in parentheses. For example, 30
        // ms against 20 ms gives 1.50, which passes a goal of 1.5.
        const double ratio = l.a.cpu / l.b.cpu;
        row(l.what, ms(l.a), ms(l.b), QString::number(ratio, 'f', 2),
            QStringLiteral("≤ %1 %2")
                .arg(l.goal, 0, 'f', 1)
                .arg(ratio <= l.goal ? QStringLiteral("tamam") : QStringLiteral("AŞILDI")));
    }
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    const BenchCompanies companies = companiesFromArguments(argc, argv, scratch, kBig, kSmall);
    auto big = connectCompany(companies.big);
    auto small = connectCompany(companies.small);

    // The four selects cross two choices: with or without the SP_SORGU join, and default filter or
    // whole list. All are ordered by vade.
    const QString defaultList = kListHead + defaultConditions() + QStringLiteral(" order by vade");
    const QString wholeList = kListHead + QStringLiteral(" order by vade");
    const QString plainDefault = kPlainHead + defaultConditions() + QStringLiteral(" order by vade");
    const QString plainWhole = kPlainHead + QStringLiteral(" order by vade");

    int defaultRows = 0, wholeRows = 0, rawDefaultRows = 0, rawWholeRows = 0;
    // Each call builds a closure that copies sql and, if rows is given, writes that run's row
    // count through it. The last run's count is the one printed.
    const auto list = [&](const QString& sql, int* rows = nullptr) {
        return [&, sql, rows] {
            const int n = openList(*big, sql);
            if (rows)
                *rows = n;
        };
    };
    // The same select text, read through rawFetchAll on the big company's Tr_Edit rather than
    // through the DataSet, to weigh the DataSet's overhead.
    const auto raw = [&](const QString& sql, int* rows = nullptr) {
        return [&, sql, rows] {
            const int n = rawFetchAll(big->Tr_Edit, sql);
            if (rows)
                *rows = n;
        };
    };
    std::vector<Line> lines;
    const auto compare = [&](const char* what, const std::function<void()>& a, const std::function<void()>& b,
                             double goal) {
        const auto [ta, tb] = timePair(kListRuns, a, b);
        lines.push_back({QString::fromUtf8(what), ta, tb, goal});
    };
    // The first two pairs fill the row counts printed later. The later pairs pass no pointer, so
    // they only time.
    compare("varsayılan liste: DataSet / ham API", list(defaultList, &defaultRows),
            raw(defaultList, &rawDefaultRows), 1.5);
    compare("tüm liste: DataSet / ham API", list(wholeList, &wholeRows), raw(wholeList, &rawWholeRows), 1.5);
    compare("varsayılan liste: SP_SORGU ile / onsuz", list(defaultList), list(plainDefault), 1.5);
    compare("tüm liste: SP_SORGU ile / onsuz", list(wholeList), list(plainWhole), 1.5);
    compare("varsayılan liste, ham API: ile / onsuz", raw(defaultList), raw(plainDefault), 2.0);
    compare("tüm liste, ham API: ile / onsuz", raw(wholeList), raw(plainWhole), 2.0);
    {
        // The add command gets more runs than the list reads.
        const auto [ta, tb] = timePair(
            kAddRuns, [&] { addOne(*big); }, [&] { addOne(*small); });
        lines.push_back({QStringLiteral("Müşteri Ekle: 100.000 / 1.000 alacak"), ta, tb, 2.0});
    }

    // The list is closed and the peak reset just before one full read, so the peak printed
    // reflects reading the whole list.
    big->Tbl_Cari_Liste.close();
    resetPeak();
    openList(*big, wholeList);
    const double peak = peakMegabytes();

    std::printf("\nVarsayılan süzgeç %d satır (ham API %d), tüm liste %d satır (ham API %d); %d alacak.\n",
                defaultRows, rawDefaultRows, wholeRows, rawWholeRows, kBig);
    std::printf("Medyanlar: liste %d ölçüm, a ve b sırayla; ekleme %d ölçüm.\n\n", kListRuns, kAddRuns);
    print(lines);
    std::printf("\nEn yüksek bellek (VmHWM), tüm liste okunduktan sonra: %.1f MB\n", peak);
    big->Database.disconnect();
    small->Database.disconnect();
    return 0;
}
