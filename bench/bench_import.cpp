// bench_import [FOLDER]: times the workbook import on a company of 100,000
// receivables: a 10,000-row .xls, all eight columns mapped, read, looked up
// among the receivables already there and imported as "Excel'den Aktar" does
// it, against isql-fb running the same 10,000 inserts from a script in one
// transaction; and the time per row at 1,000 and at 10,000 rows.
#include "companies.h"
#include "importrows.h"
#include "measure.h"

#include "core/cp1254.h"
#include "data/datamodul.h"
#include "data/listquery.h"
#include "data/receivableimport.h"
#include "io/workbookreader.h"
#include "io/xlsworkbook.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Receivable counts passed to companiesFromArguments; kBig is also printed as the size of the
// company the imports run on.
const int kBig = 100000;
const int kSmall = 1000;
// Number of measured runs in each median; isqlRuns makes one extra unmeasured run first.
const int kRuns = 3;

// Writes importRows(rows) as .xls, truncating any earlier file, and returns the path so the call
// can feed the caller directly.
QString writeWorkbook(const QString& path, int rows) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    io::writeXls(importRows(rows), file, {});
    return path;
}

// The same rows as isql statements in one transaction, in the code page of the database.
QString writeScript(const QString& path, const QString& database, int rows) {
    // Uses the same rows as the workbook, so isql and the import insert identical values; columns
    // 0 to 7 go to ADI_UNVANI, KODU, CEP_TEL, TUTAR, EVRAK_NO, EVRAK_TARIHI, VADE and EVRAK_TURU
    // in that order.
    const io::CellTable table = importRows(rows);
    QString sql = QStringLiteral("CONNECT '%1' USER '%2' PASSWORD '%3';\nSET AUTODDL OFF;\n")
                      .arg(database, kAdmin.user, kAdmin.password);
    for (int r = 0; r < rows; ++r) {
        // text(c) is column c of row r as text; date(c) turns the cell's Excel serial number into
        // an ISO date string, which the insert quotes.
        const auto text = [&](int c) { return table.cell(r, c).text; };
        const auto date = [&](int c) {
            return io::fromExcelSerial(table.cell(r, c).number).date().toString(Qt::ISODate);
        };
        // IDs come from GEN_BELVOR_ID and KULLANICI is 'Bench', the same user name importRuns
        // passes to importReceivables. The amount is written with two decimals, e.g. 1234.5
        // becomes 1234.50.
        sql +=
            QStringLiteral(
                "INSERT INTO BELVOR (ID, ADI_UNVANI, KODU, CEP_TEL, TUTAR, EVRAK_NO, EVRAK_TARIHI, VADE, "
                "EVRAK_TURU, KULLANICI, DURUMU) VALUES (NEXT VALUE FOR GEN_BELVOR_ID, '%1', '%2', '%3', %4, "
                "'%5', '%6', '%7', '%8', 'Bench', 1);\n")
                .arg(text(0), text(1), text(2), QString::number(table.cell(r, 3).number, 'f', 2), text(4),
                     date(5), date(6), text(7));
    }
    // Only this final COMMIT ends the transaction, so all the inserts are committed together.
    sql += QStringLiteral("COMMIT;\n");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(core::encodeCp1254(sql));
    return path;
}

// Sums user and system CPU of terminated, waited-for children, e.g. 1 s 300000 µs user plus 0 s
// 200000 µs system gives 1.5 s. The total is cumulative, so callers take the difference around one
// child.
double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// v is taken by value, so sorting leaves the caller's vector as it was. v must not be empty; for
// an even size the upper middle is taken, and with kRuns = 3 the result is index 1.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Takes the imported rows out again, so that every run starts on the same company.
void removeAbove(data::TFrm_DataModule& dm, int lastId) {
    db::Transaction t(dm.Database);
    db::Query q(t);
    q.setSql({QStringLiteral("DELETE FROM BELVOR WHERE ID > %1").arg(lastId)});
    q.execute();
    t.commit();
}

// The aggregate's column is read under the name MAX.
int lastId(data::TFrm_DataModule& dm) {
    db::Transaction t(dm.Database);
    db::DataSet ds(t);
    ds.setSelectSql({QStringLiteral("SELECT MAX(ID) FROM BELVOR")});
    ds.open();
    return ds.value(QStringLiteral("MAX")).toInt();
}

// Medians of reading the workbook and importing its rows, the list open with its defaults.
Timing importRuns(const QString& company, const QString& workbook, int rows) {
    data::TFrm_DataModule dm;
    dm.Database.setDatabaseName(company);
    dm.Database.setCredentials(kAdmin.user, kAdmin.password);
    dm.Database.connect();
    data::ListFilter filter;
    filter.KAPANDI = QStringLiteral("1");
    filter.VT = QDate::currentDate();
    dm.Tbl_Cari_Liste.setSelectSql({data::listQuery(filter)});
    dm.Tbl_Cari_Liste.open();
    // Taken once before any run; each run deletes everything above it, so every run imports into
    // the same company.
    const int before = lastId(dm);

    data::ImportMapping mapping;
    // Field f is read from column f + 1, e.g. field 0 from column 1 and field 7 from column 8.
    for (size_t f = 0; f < mapping.columns.size(); ++f)
        mapping.columns[f] = static_cast<int>(f) + 1;
    // Row 1 holds the captions, so data rows run from 2 to rows + 1, i.e. 2 to 10001 for the
    // 10,000-row workbook.
    mapping.firstRow = 2;
    mapping.lastRow = rows + 1;
    // Each timed run reads the file, marks the rows already recorded as left out, imports the rest
    // and then deletes them; deleting the imported rows is part of the timed span. checked is a
    // copy, so mapping is the same at the start of every run.
    const Timing t = timeRuns(kRuns, [&] {
        const auto sheet = io::readWorkbookFile(workbook);
        data::ImportMapping checked = mapping;
        checked.leftOut = data::recordedRows(dm, *sheet, mapping);
        data::importReceivables(dm, *sheet, checked, QStringLiteral("Bench"));
        removeAbove(dm, before);
    });
    dm.Database.disconnect();
    return t;
}

Timing isqlRuns(const QString& company, const QString& script) {
    std::vector<double> wall, cpu;
    data::TFrm_DataModule dm;
    dm.Database.setDatabaseName(company);
    dm.Database.setCredentials(kAdmin.user, kAdmin.password);
    dm.Database.connect();
    const int before = lastId(dm);
    // i runs from 0 to kRuns: run 0 warms up and is not recorded, leaving kRuns samples.
    for (int i = 0; i <= kRuns; ++i) {
        QProcess isql;
        QElapsedTimer timer;
        // CPU is read before the start and after waitForFinished, because a child's usage is only
        // counted once it has been waited for.
        const double cpu0 = childCpuSeconds();
        timer.start();
        // The script is passed as the input file; it connects to the database by itself.
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), script});
        isql.waitForFinished(-1);
        if (isql.exitCode() != 0)
            std::fprintf(stderr, "isql-fb: %s\n", isql.readAllStandardError().constData());
        // Wall time and CPU are taken before removeAbove, so the cleanup is outside the measured
        // span.
        if (i > 0) {
            wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
            cpu.push_back(childCpuSeconds() - cpu0);
        }
        removeAbove(dm, before);
    }
    dm.Database.disconnect();
    return {median(wall), median(cpu)};
}

// Formats as "cpu (wall) s" with two decimals, e.g. cpu 1.234 and wall 2.5 give "1.23 (2.50) s".
QString seconds(const Timing& t) {
    return QStringLiteral("%1 (%2) s").arg(t.cpu, 0, 'f', 2).arg(t.wall, 0, 'f', 2);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    const BenchCompanies companies = companiesFromArguments(argc, argv, scratch, kBig, kSmall);
    QTemporaryDir work;
    const QString big = writeWorkbook(work.filePath(QStringLiteral("10000.xls")), 10000);
    const QString small = writeWorkbook(work.filePath(QStringLiteral("1000.xls")), 1000);
    // The script connects to companies.big, the same file the imports use.
    const QString script = writeScript(work.filePath(QStringLiteral("10000.sql")), companies.big, 10000);

    const Timing isql = isqlRuns(companies.big, script);
    const Timing import10k = importRuns(companies.big, big, 10000);
    const Timing import1k = importRuns(companies.big, small, 1000);

    std::printf("Aktarım, %d alacaklı firma; işlemci (duvar) süresi, %d ölçümün ortancası\n", kBig, kRuns);
    line(QStringLiteral("isql-fb, 10.000 insert tek işlemde"), seconds(isql), QString());
    line(QStringLiteral("Excel'den Aktar, 10.000 satır .xls"), seconds(import10k), QString());
    // e.g. import 4.5 s CPU against isql 2.0 s gives 2.25, within the ≤ 3.0 target; the wall ratio
    // is shown beside it but not judged.
    const double ratio = import10k.cpu / isql.cpu;
    const double wallRatio = import10k.wall / isql.wall;
    line(QStringLiteral("  oran, işlemci (duvar)"),
         QStringLiteral("%1 (%2)").arg(ratio, 0, 'f', 2).arg(wallRatio, 0, 'f', 2),
         verdict(ratio <= 3.0, QStringLiteral("<= 3,0")));
    // CPU milliseconds per row, e.g. 1.2 s over 1,000 rows gives 1.2 ms and 10.5 s over 10,000
    // rows gives 1.05 ms. Their ratio, 0.875, passes the ≤ 1.3 check, so the cost per row does not
    // grow much with the row count.
    const double perRow1k = import1k.cpu / 1000 * 1000, perRow10k = import10k.cpu / 10000 * 1000;
    line(QStringLiteral("satır başına, 1.000 satır"), QStringLiteral("%1 ms").arg(perRow1k, 0, 'f', 3),
         QString());
    line(QStringLiteral("satır başına, 10.000 satır"), QStringLiteral("%1 ms").arg(perRow10k, 0, 'f', 3),
         QString());
    line(QStringLiteral("  10.000 / 1.000"), QString::number(perRow10k / perRow1k, 'f', 2),
         verdict(perRow10k / perRow1k <= 1.3, QStringLiteral("<= 1,3")));
    return 0;
}
