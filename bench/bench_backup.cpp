// bench_backup [FOLDER]: times a backup of a company of 100,000 receivables
// through the program's backup (Firebird's services; the embedded engine
// writes the file) against `gbak -b` of the same file. The engine works in
// gbak's process for the one and in this one for the other, so wall time is
// compared.
#include "companies.h"
#include "measure.h"

#include "data/backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace {

const int kBig = 100000;
const int kSmall = 1000;
const int kRuns = 5;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const BenchCompanies companies = companiesFromArguments(argc, argv, scratch, kBig, kSmall);
    QTemporaryDir out;
    const QString ours = out.filePath(QStringLiteral("yedek"));
    const QString theirs = out.filePath(QStringLiteral("gbak.fbk"));

    qint64 ourSize = 0;
    const auto [program, gbak] = timePair(
        kRuns,
        [&] {
            QDir(ours).removeRecursively();
            const QString made = data::backupDatabase(companies.big, kAdmin, ours, QStringLiteral("BUYUK"),
                                                      QDateTime::currentDateTime(), data::BackupKind::Manual);
            ourSize = QFileInfo(made).size();
        },
        [&] {
            QFile::remove(theirs);
            const int rc =
                QProcess::execute(QStringLiteral("gbak"),
                                  {QStringLiteral("-b"), QStringLiteral("-user"), kAdmin.user,
                                   QStringLiteral("-password"), kAdmin.password, companies.big, theirs});
            if (rc != 0)
                throw std::runtime_error("gbak -b failed");
        });

    std::printf("\n%d alacak; yedek %.1f MB, gbak %.1f MB. Medyanlar, %d ölçüm.\n\n", kBig,
                double(ourSize) / 1048576.0, double(QFileInfo(theirs).size()) / 1048576.0, kRuns);
    line(QStringLiteral("ölçüm"), QStringLiteral("duvar"), QStringLiteral("hedef"));
    line(QStringLiteral("Yedekle, 100.000"), QStringLiteral("%1 ms").arg(program.wall * 1000, 0, 'f', 1),
         QString());
    line(QStringLiteral("gbak -b, 100.000"), QStringLiteral("%1 ms").arg(gbak.wall * 1000, 0, 'f', 1),
         QString());
    const double ratio = program.wall / gbak.wall;
    line(QStringLiteral("oran Yedekle / gbak -b"), QString::number(ratio, 'f', 2),
         verdict(ratio <= 1.5, QStringLiteral("≤ 1,5")));
    return 0;
}
