// bench_report [FOLDER]: times the statement of account on a company of
// 100,000 receivables: a customer with 1,000 receivables, read from the card
// and written as PDF, against a press of the list button over every
// receivable; and a statement of 1,000 lines laid out as PDF alone.
#include "companies.h"
#include "listbench.h"
#include "measure.h"

#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/ekstre.h"
#include "db/statement.h"
#include "forms/mainwindow/listpage.h"
#include "report/statementprint.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const int kBig = 100000;
const int kSmall = 1000;
const int kLines = 1000;
const int kRuns = 5;

qint64 pdfBytes(const report::Statement& statement) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    report::writeStatementPdf(statement, buffer);
    return buffer.size();
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const BenchCompanies companies = companiesFromArguments(argc, argv, scratch, kBig, kSmall);

    data::TFrm_DataModule_Firma firma;
    firma.IBDatabase.setDatabaseName(core::catalogueDatabasePath(companies.folder));
    firma.IBDatabase.setCredentials(kAdmin.user, kAdmin.password);
    firma.IBDatabase.connect();
    firma.Tbl_Firmalar.open();
    firma.Tbl_Firmalar.locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("BUYUK"));

    forms::DataModules modules;
    modules.company = std::make_unique<data::TFrm_DataModule>();
    data::TFrm_DataModule& dm = *modules.company;
    dm.Database.setDatabaseName(companies.big);
    dm.Database.setCredentials(kAdmin.user, kAdmin.password);
    dm.Database.connect();

    // A customer as most are: one receivable of his own among 100,000.
    db::DataSet& card = dm.Tbl_Cari_Kart;
    card.setSelectSql(card.selectSql() + QStringList{QStringLiteral("where  BELVOR.ID = :ID")});
    card.setParam(QStringLiteral("ID"), kBig);
    card.open();
    const Timing single = timeRuns(kRuns, [&] { pdfBytes(data::readStatement(dm, firma)); });
    card.close();

    // One customer with 1,000 receivables, a tenth of them closed; written in
    // the card transaction and rolled back at the end, so the data stays as it was.
    db::Statement(dm.pFIBTransaction1,
                  QStringLiteral("UPDATE BELVOR SET KODU = 'EKSTRE', DURUMU = IIF(MOD(ID, 10) = 0, 2, 1),"
                                 " KAPANMA_TARIH = VADE WHERE ID <= %1")
                      .arg(kLines))
        .execute({});
    card.setParam(QStringLiteral("ID"), 1);
    card.open();

    report::Statement statement;
    qint64 bytes = 0;
    const Timing read = timeRuns(kRuns, [&] { statement = data::readStatement(dm, firma); });
    const Timing layout = timeRuns(kRuns, [&] { bytes = pdfBytes(statement); });
    const Timing whole = timeRuns(kRuns, [&] { pdfBytes(data::readStatement(dm, firma)); });
    card.close();
    dm.pFIBTransaction1.rollbackRetaining();

    // The list button over every receivable.
    QTemporaryDir appDir;
    forms::ListPage page(appDir.path(), modules);
    page.resize(1600, 900);
    page.show();
    listEveryReceivable(page);
    const Timing press = timeRuns(kRuns, [&] {
        readWholeList(page, dm);
        page.listView().repaint();
    });
    const int listed = page.listView().rowCount();

    std::printf("\nEkstre: %zu satır, PDF %lld bayt; liste %d satır. Medyanlar, %d ölçüm.\n\n",
                statement.lines.size(), static_cast<long long>(bytes), listed, kRuns);
    line(QStringLiteral("ölçüm"), QStringLiteral("işlemci (duvar)"), QStringLiteral("hedef"));
    line(QStringLiteral("ekstre verisi okunur (1.000 alacak)"), ms(read), QString());
    line(QStringLiteral("1.100 satırlık ekstre PDF olur"), ms(layout), QString());
    line(QStringLiteral("ekstre, okuma ve PDF birlikte"), ms(whole), QString());
    line(QStringLiteral("tek alacaklı müşterinin ekstresi, okuma ve PDF"), ms(single), QString());
    line(QStringLiteral("Kayıt Listele, 100.000 alacak"), ms(press), QString());
    const double ratio = whole.wall / press.wall;
    line(QStringLiteral("oran (duvar)"), QString::number(ratio, 'f', 2),
         verdict(ratio < 1.0, QStringLiteral("< 1,0")));
    page.close();
    dm.Database.disconnect();
    return 0;
}
