// bench_pages [FOLDER]: times opening the main window's pages "Bugün" and
// "Yaşlandırma" (every section or customer read, the totals shown, the grids
// painted) on a company of 100,000 receivables against one of 1,000, and
// against a press of the list button over every receivable.
#include "companies.h"
#include "listbench.h"
#include "measure.h"

#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/schema.h"
#include "db/statement.h"
#include "forms/mainwindow/agingpage.h"
#include "forms/mainwindow/listpage.h"
#include "forms/mainwindow/worklistpage.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Receivable counts of the two companies measured, big and small; the million company is not used
// here.
const int kBig = 100000;
const int kSmall = 1000;
// Runs per median for each page and for the list.
const int kRuns = 9;

// Companies made before the worklist's indexes get them here, as an upgrade would.
void addMissingIndexes(db::Database& database) {
    // The index name is taken as the third space-separated word, e.g. name for a statement of the
    // form CREATE INDEX name ON ….
    for (const QString& statement : data::worklistIndexes()) {
        const QString name = statement.section(u' ', 2, 2);
        db::Transaction tra(database);
        db::DataSet found(tra);
        found.setSelectSql(
            {QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'").arg(name)});
        found.open();
        // Only a count of 0 creates the index, so calling this again on the same company creates
        // nothing new. The lookup's transaction is committed before the statement runs.
        const bool missing = found.valueAt(0, 0).toInt() == 0;
        found.close();
        tra.commit();
        if (missing)
            database.executeImmediate(statement);
    }
}

// toCall and customers are the row counts of the worklist's ToCall section and of the aging view,
// printed beside the times.
struct PageTimes {
    Timing list, worklist, aging;
    int toCall = 0, customers = 0;
};

// Shows, times and hides the list, the worklist and the aging page in that order, each over kRuns
// runs, on the same connection.
PageTimes measure(const QString& file) {
    forms::DataModules modules;
    modules.company = std::make_unique<data::TFrm_DataModule>();
    modules.firma = std::make_unique<data::TFrm_DataModule_Firma>();
    data::TFrm_DataModule& dm = *modules.company;
    data::TFrm_DataModule_Firma& catalogue = *modules.firma;
    connectAsAdmin(dm.Database, file);
    // The indexes are added before any page is built, so every timed read runs with them.
    addMissingIndexes(dm.Database);
    QTemporaryDir appDir;

    PageTimes t;
    forms::ListPage list(appDir.path(), modules);
    list.resize(1260, 640);
    list.show();
    listEveryReceivable(list);
    // This list time is the reference the page verdicts compare against.
    t.list = timeRuns(kRuns, [&] {
        readWholeList(list, dm);
        list.listView().repaint();
    });
    // Each page is hidden before the next is shown, so one page is shown at a time.
    list.hide();

    forms::WorklistPage worklist(appDir.path(), modules);
    worklist.resize(1260, 640);
    worklist.show();
    t.worklist = timeRuns(kRuns, [&] {
        worklist.refresh();
        worklist.repaint();
    });
    // The row counts are read after the last run.
    t.toCall = worklist.sectionView(data::WorkSection::ToCall).rowCount();
    worklist.hide();

    // The aging page takes the two data modules directly, not the app folder and modules.
    forms::AgingPage aging(dm, catalogue);
    aging.resize(1260, 640);
    aging.show();
    t.aging = timeRuns(kRuns, [&] {
        aging.refresh();
        aging.repaint();
    });
    t.customers = aging.view().rowCount();
    aging.hide();
    dm.Database.disconnect();
    return t;
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const BenchCompanies companies = companiesFromArguments(argc, argv, scratch, kBig, kSmall);

    // The 100,000 company is measured first, then the 1,000 company.
    const PageTimes big = measure(companies.big);
    const PageTimes small = measure(companies.small);

    std::printf(
        "\n%d alacak: \"Aranacaklar\" %d satır, yaşlandırma %d müşteri; %d alacak: %d satır, %d müşteri."
        " Medyanlar, %d ölçüm.\n\n",
        kBig, big.toCall, big.customers, kSmall, small.toCall, small.customers, kRuns);
    line(QStringLiteral("ölçüm"), QStringLiteral("işlemci (duvar)"), QStringLiteral("hedef"));
    line(QStringLiteral("Kayıt Listele, tüm satırlar, 100.000"), ms(big.list), QString());
    // Prints three lines per page. The 100,000 time must not exceed the list's CPU time, and the
    // 100,000 / 1,000 ratio must stay within 100, no worse than the hundredfold growth in
    // receivables; e.g. 0.8 s against 0.02 s gives 40.
    const auto page = [&](const char* name, const Timing& b, const Timing& s) {
        line(QStringLiteral("%1 açılışı, 100.000").arg(QString::fromUtf8(name)), ms(b),
             verdict(b.cpu <= big.list.cpu, QStringLiteral("≤ Kayıt Listele")));
        line(QStringLiteral("%1 açılışı, 1.000").arg(QString::fromUtf8(name)), ms(s), QString());
        const double ratio = b.cpu / s.cpu;
        line(QStringLiteral("%1 oranı 100.000 / 1.000").arg(QString::fromUtf8(name)),
             QString::number(ratio, 'f', 1), verdict(ratio <= 100, QStringLiteral("≤ 100")));
    };
    page("Bugün", big.worklist, small.worklist);
    page("Yaşlandırma", big.aging, small.aging);
    return 0;
}
