// bench_readers: the workbook readers on hostile files, each of a few hundred
// bytes asking for gigabytes or cells past the sheet, read whole and as the
// import reads them (eight columns); then a 100,000-row workbook of each
// written format read and its eight columns taken as text, as the import
// does. Peak memory is the process's resident peak during each reading.
#include "importrows.h"
#include "measure.h"

#include "io/celltext.h"
#include "io/workbookreader.h"
#include "io/xlsworkbook.h"
#include "io/xlsxworkbook.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const int kRows = 100'000;

io::CellSelection importColumns() {
    return {std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}, std::numeric_limits<int>::max()};
}

// Reads the file and says what came of it, how long it took and the peak memory.
void hostile(const QString& path, const io::CellSelection& wanted, const QString& how) {
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    try {
        const auto sheet = io::readWorkbookFile(path, wanted);
        outcome = QStringLiteral("sayfa %1 x %2").arg(sheet->rowCount()).arg(sheet->columnCount());
    } catch (const io::WorkbookError& e) {
        outcome = QString::fromUtf8(e.what()).section(QLatin1Char('\n'), 1).left(40);
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9, peak = peakMegabytes();
    line(QFileInfo(path).fileName() + how,
         QStringLiteral("%1 s, %2 MB").arg(seconds, 0, 'f', 2).arg(peak, 0, 'f', 0),
         verdict(seconds <= 20 && peak <= 1024, QStringLiteral("<= 20 s, 1 GB")));
    std::printf("    %s\n", qPrintable(outcome));
}

QString writeRows(const QString& path, io::WriteWorkbook write) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    write(importRows(kRows), file, {});
    return path;
}

void bigWorkbook(const QString& path) {
    double peak = 0;
    const Timing t = timeRuns(3, [&] {
        resetPeak();
        const auto sheet = io::readWorkbookFile(path, importColumns());
        qsizetype characters = 0;
        for (int r = 1; r <= kRows; ++r) // row 1 holds the captions
            for (int c = 0; c < 8; ++c)
                characters += io::cellText(sheet->cell(r, c)).size();
        peak = std::max(peak, peakMegabytes());
        if (characters == 0)
            std::printf("boş okundu\n");
    });
    line(QStringLiteral("100.000 satır ") + QFileInfo(path).suffix() + QStringLiteral(", 8 kolon metin"),
         ms(t) + QStringLiteral(", %1 MB").arg(peak, 0, 'f', 0), QString());
}

} // namespace

int main(int argc, char** argv) {
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    std::printf("Düşmanca dosyalar: süre, en yüksek bellek\n");
    const QDir corpus(QStringLiteral(BELVOR_FUZZ_CORPUS "/file"));
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name)) {
        hostile(corpus.filePath(name), {}, QString());
        hostile(corpus.filePath(name), importColumns(), QStringLiteral(", 8 kolon"));
    }
    QTemporaryDir work;
    std::printf("\nOkuma, işlemci (duvar) süresi, 3 ölçümün ortancası\n");
    bigWorkbook(writeRows(work.filePath(QStringLiteral("rows.xls")), &io::writeXls));
    bigWorkbook(writeRows(work.filePath(QStringLiteral("rows.xlsx")), &io::writeXlsx));
    return 0;
}
