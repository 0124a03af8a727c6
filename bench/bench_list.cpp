// bench_list [FOLDER]: times the receivables list page on companies of
// 100,000 and 1,000,000 receivables: the list button over every receivable
// against a bare fetch of the same select, one keystroke in the filter row,
// one click on a column caption, and the peak memory with the whole list
// loaded; then each figure of the million against the hundred thousand.
#include "companies.h"
#include "listbench.h"
#include "measure.h"

#include "data/datamodul.h"
#include "forms/mainwindow/listpage.h"
#include "widgets/grid/gridheader.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Receivable counts passed to companiesFromArguments; kBig also labels the first company measured.
const int kBig = 100000;
const int kSmall = 1000;
// kRuns is the number of runs for the list, raw fetch and sort timings. kKeys is the number of
// keystroke runs; being odd, its 21 runs add "n" 11 times and press Backspace 10 times.
const int kRuns = 5;
const int kKeys = 21;

// list and raw give the overhead ratio; peak is in megabytes.
struct ListFigures {
    Timing list, raw, key, sortText, sortAmount;
    double peak = 0;
};

// Connects, opens the list page, lists every receivable, filters and sorts, then times keystrokes,
// caption clicks and the list against a raw fetch; prints one table and returns the figures for
// main.
ListFigures measureList(const QString& file, int receivables) {
    forms::DataModules modules;
    modules.company = std::make_unique<data::TFrm_DataModule>();
    data::TFrm_DataModule& dm = *modules.company;
    connectAsAdmin(dm.Database, file);

    QTemporaryDir appDir;
    forms::ListPage page(appDir.path(), modules);
    page.resize(1600, 900);
    page.show(); // the defaults and the default list
    widgets::GridView& view = page.listView();
    // The row count of the default list, read before listEveryReceivable changes it.
    const int defaultRows = view.rowCount();

    listEveryReceivable(page);
    // Press to every row shown with the totals painted.
    const auto press = [&] {
        readWholeList(page, dm);
        view.repaint();
    };
    // Row count and footer totals of TUTAR and EVRAK_TURU, read after every receivable is listed;
    // they are printed as the sum and the count.
    const int allRows = view.rowCount();
    const QString sum = view.footerText(view.columnIndex(QStringLiteral("TUTAR")));
    const QString count = view.footerText(view.columnIndex(QStringLiteral("EVRAK_TURU")));

    // One keystroke in the filter row of "Adı/Ünvanı", then one sort, before measuring the peak.
    ListFigures f;
    const int name = view.columnIndex(QStringLiteral("ADI_UNVANI"));
    widgets::FilterRow& filterRow = view.mainTable().header().filterRow();
    filterRow.open(name);
    QLineEdit* editor = filterRow.editor(name);
    // The first two characters are timed apart by wall clock only; they are printed in parentheses
    // as the keystrokes that build the cache.
    QElapsedTimer cold;
    cold.start();
    QTest::keyClicks(editor, QStringLiteral("%a"));
    view.repaint();
    const double firstKeys = static_cast<double>(cold.nsecsElapsed()) / 1e6;
    const int filteredRows = view.rowCount();
    // One sort before the peak is read, so the peak covers the loaded list with the filter and the
    // sort state.
    view.clickCaption(name);
    view.repaint();
    // Read after the load, filter and sort, with no resetPeak call anywhere in this file.
    f.peak = peakMegabytes();

    // A keystroke: one character more or one less, alternately.
    bool longer = true;
    f.key = timeRuns(kKeys, [&] {
        QTest::keyClick(editor, longer ? Qt::Key_N : Qt::Key_Backspace);
        view.repaint();
        longer = !longer;
    });
    // The filter is cleared before the sort timings, so the clicks sort every row rather than the
    // filtered rows.
    editor->clear();
    view.repaint();

    const int amount = view.columnIndex(QStringLiteral("TUTAR"));
    // view is captured by reference and column by value in each returned callable.
    const auto click = [&](int column) {
        return [&view, column] {
            view.clickCaption(column);
            view.repaint();
        };
    };
    f.sortText = timeRuns(kRuns, click(name));
    f.sortAmount = timeRuns(kRuns, click(amount));
    // The sorting is emptied before the list timing, so the list presses run unsorted.
    view.setSorting({});

    // The exact select text the list dataset holds, joined with no separator; the raw fetch runs
    // it on Tr_Edit, so both sides read the same rows.
    const QString sql = dm.Tbl_Cari_Liste.selectSql().join(QString());
    std::tie(f.list, f.raw) = timePair(kRuns, press, [&] { rawFetchAll(dm.Tr_Edit, sql); });

    std::printf("\n%d alacak; varsayılan liste %d satır, \"Tümü\" ve vadesiz %d satır (toplam %s, adet%s).\n",
                receivables, defaultRows, allRows, qPrintable(sum), qPrintable(count));
    std::printf("Süzme satırında \"%%a\": %d satır. Medyanlar: liste %d ölçüm, tuş %d, sıralama %d.\n\n",
                filteredRows, kRuns, kKeys, kRuns);
    line(QStringLiteral("ölçüm"), QStringLiteral("işlemci (duvar)"), QStringLiteral("hedef"));
    // e.g. list 3.0 s CPU against raw 2.4 s gives 1.25, within the ≤ 1.5 target.
    const double ratio = f.list.cpu / f.raw.cpu;
    line(QStringLiteral("Kayıt Listele, tüm satırlar ve toplamlar"), ms(f.list), QString());
    line(QStringLiteral("aynı select, ham API"), ms(f.raw), QString());
    line(QStringLiteral("oran"), QString::number(ratio, 'f', 2),
         verdict(ratio <= 1.5, QStringLiteral("≤ 1,5")));
    line(QStringLiteral("süzme satırında ilk iki tuş (önbellek kurulur)"),
         QStringLiteral("(%1) ms").arg(firstKeys, 0, 'f', 1), QString());
    // Wall time is in seconds, so 0.1 is the 100 ms target.
    line(QStringLiteral("süzme satırında bir tuş"), ms(f.key),
         verdict(f.key.wall < 0.1, QStringLiteral("< 100 ms")));
    line(QStringLiteral("başlığa tıklama: Adı/Ünvanı"), ms(f.sortText), QString());
    line(QStringLiteral("başlığa tıklama: Tutar"), ms(f.sortAmount), QString());
    line(QStringLiteral("en yüksek bellek (VmHWM), tüm liste yüklü"),
         QStringLiteral("%1 MB").arg(f.peak, 0, 'f', 1), QString());
    page.close();
    dm.Database.disconnect();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const BenchCompanies companies = companiesFromArguments(argc, argv, scratch, kBig, kSmall);
    const QString million = millionCompany(companies.folder);

    const ListFigures hundred = measureList(companies.big, kBig);
    const ListFigures big = measureList(million, 1000000);

    std::printf("\n1.000.000 alacağın 100.000 alacağa oranı (işlemci):\n\n");
    // Only the list and the two sorts are compared by growth; the million's keystroke and both
    // peaks are judged on absolute targets below instead.
    growth(QStringLiteral("Kayıt Listele"), hundred.list, big.list);
    growth(QStringLiteral("başlığa tıklama: Adı/Ünvanı"), hundred.sortText, big.sortText);
    growth(QStringLiteral("başlığa tıklama: Tutar"), hundred.sortAmount, big.sortAmount);
    line(QStringLiteral("süzme satırında bir tuş, 1.000.000"), ms(big.key),
         verdict(big.key.wall < 0.1, QStringLiteral("< 100 ms")));
    line(QStringLiteral("en yüksek bellek, 100.000 yüklü"),
         QStringLiteral("%1 MB").arg(hundred.peak, 0, 'f', 1),
         verdict(hundred.peak < 250, QStringLiteral("< 250 MB")));
    line(QStringLiteral("en yüksek bellek, 1.000.000 yüklü"),
         QStringLiteral("%1 MB").arg(big.peak, 0, 'f', 1),
         verdict(big.peak < 600, QStringLiteral("< 600 MB")));
    return 0;
}
