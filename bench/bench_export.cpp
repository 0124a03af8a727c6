// bench_export [FOLDER]: the list's "Excel'e Aktar >>" on companies of
// 100,000 and 1,000,000 receivables with every receivable listed: .xls and
// .xlsx each against the list button over the same rows, the memory the
// export takes above the loaded list, and the growth from one to the other.
#include "companies.h"
#include "listbench.h"
#include "measure.h"

#include "data/datamodul.h"
#include "forms/common/gridexport.h"
#include "forms/mainwindow/listpage.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Receivable counts passed to companiesFromArguments; only the big company and the million company
// are measured here, and kBig is also the figure printed for the first of them.
const int kBig = 100000;
const int kSmall = 1000;
// Number of runs given to each timePair call; the printed header calls the figures medians of this
// many runs.
const int kRuns = 3;

// Each export time is paired with a list time from the same timePair call, listXls with xls and
// listXlsx with xlsx, so each ratio below divides by its own list figure.
struct ExportFigures {
    Timing listXls, xls, listXlsx, xlsx;
};

// Connects to the company in file, lists every receivable, measures the memory of each export,
// then times both formats and prints the table. The times are returned for main's growth lines;
// receivables is only printed.
ExportFigures measureExport(const QString& file, int receivables) {
    forms::DataModules modules;
    modules.company = std::make_unique<data::TFrm_DataModule>();
    data::TFrm_DataModule& dm = *modules.company;
    connectAsAdmin(dm.Database, file);
    // The page is given a fresh empty folder as its path, so each company's page starts from the
    // same empty state.
    QTemporaryDir appDir;
    forms::ListPage page(appDir.path(), modules);
    page.resize(1600, 900);
    page.show();
    widgets::GridView& view = page.listView();

    listEveryReceivable(page);
    // The repaint is inside the lambda so painting the rows falls within the timed span.
    const auto press = [&] {
        readWholeList(page, dm);
        view.repaint();
    };
    const int rows = view.rowCount();

    QTemporaryDir out;
    platform::FileDialogScript dialogs;
    platform::MessageBoxScript boxes;
    // Returns a fresh callable per file name: name is captured by value because the outer call's
    // parameter is gone by the time timePair runs the inner lambda; out, dialogs, boxes, page and
    // view are captured by reference.
    const auto exportTo = [&](const QString& name) {
        return [&, name] {
            dialogs.setNextAnswer(out.filePath(name));
            // Each run replaces the file the one before wrote.
            if (QFileInfo::exists(out.filePath(name)))
                boxes.setNextAnswer(QMessageBox::Yes);
            // An empty result is treated as "nothing written" and only reported; the run still
            // counts in the timing.
            if (forms::exportGrid(&page, view).isEmpty())
                std::fprintf(stderr, "dışa aktarma yazmadı\n");
        };
    };

    // Memory first, from a fresh peak with the list loaded.
    double above[2] = {};
    // Index 0 is reported as .xls and index 1 as .xlsx throughout.
    const QString names[2] = {QStringLiteral("liste.xls"), QStringLiteral("liste.xlsx")};
    for (int i = 0; i < 2; ++i) {
        // The peak is reset and read first, so the difference is only what the export adds above
        // the loaded list, e.g. base 180 MB and 240 MB after gives 60 MB, under the 100 MB target.
        resetPeak();
        const double base = peakMegabytes();
        // This first export also creates the file, so every timed export after it takes the
        // overwrite branch and queues the Yes answer.
        exportTo(names[i])();
        above[i] = peakMegabytes() - base;
    }
    ExportFigures f;
    std::tie(f.listXls, f.xls) = timePair(kRuns, press, exportTo(names[0]));
    std::tie(f.listXlsx, f.xlsx) = timePair(kRuns, press, exportTo(names[1]));

    std::printf("\n%d alacak, tümü listede: %d satır. Medyanlar, %d ölçüm.\n", receivables, rows, kRuns);
    // Sizes of the last file written in each format, in decimal megabytes (1e6 bytes).
    std::printf(".xls %.1f MB, .xlsx %.1f MB.\n\n", QFileInfo(out.filePath(names[0])).size() / 1e6,
                QFileInfo(out.filePath(names[1])).size() / 1e6);
    line(QStringLiteral("ölçüm"), QStringLiteral("işlemci (duvar)"), QStringLiteral("hedef"));
    line(QStringLiteral("Kayıt Listele, tüm satırlar"), ms(f.listXls), QString());
    line(QStringLiteral("Excel'e Aktar, .xls"), ms(f.xls), QString());
    // CPU ratio, e.g. list 2.0 s and export 1.6 s give 0.80, which meets the ≤ 1.0 target.
    const double ratioXls = f.xls.cpu / f.listXls.cpu;
    line(QStringLiteral("oran .xls / liste"), QString::number(ratioXls, 'f', 2),
         verdict(ratioXls <= 1.0, QStringLiteral("≤ 1,0")));
    line(QStringLiteral("Excel'e Aktar, .xlsx"), ms(f.xlsx), QString());
    const double ratioXlsx = f.xlsx.cpu / f.listXlsx.cpu;
    line(QStringLiteral("oran .xlsx / liste"), QString::number(ratioXlsx, 'f', 2),
         verdict(ratioXlsx <= 1.0, QStringLiteral("≤ 1,0")));
    for (int i = 0; i < 2; ++i)
        line(QStringLiteral("bellek, yüklü listenin üstünde: ") + names[i],
             QStringLiteral("%1 MB").arg(above[i], 0, 'f', 1),
             verdict(above[i] < 100, QStringLiteral("< 100 MB")));
    // The page is closed and the connection dropped before returning, so the next company is
    // measured without them.
    page.close();
    dm.Database.disconnect();
    return f;
}

} // namespace

// Called before QApplication is constructed, because Qt chooses its platform plugin at that point.
int main(int argc, char** argv) {
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const BenchCompanies companies = companiesFromArguments(argc, argv, scratch, kBig, kSmall);
    const QString million = millionCompany(companies.folder);

    // The hundred-thousand company is measured first, then the million; growth divides the second
    // figure by the first.
    const ExportFigures hundred = measureExport(companies.big, kBig);
    const ExportFigures big = measureExport(million, 1000000);

    std::printf("\n1.000.000 alacağın 100.000 alacağa oranı (işlemci):\n\n");
    growth(QStringLiteral("Excel'e Aktar, .xls"), hundred.xls, big.xls);
    growth(QStringLiteral("Excel'e Aktar, .xlsx"), hundred.xlsx, big.xlsx);
    return 0;
}
