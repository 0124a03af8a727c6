/*
 * Prepares the benchmark's company databases in a folder and fills them with demo data only where
 * it is missing. ensureCompany is the shared path: inCatalogue looks the code up in the
 * catalogue's company table, receivables upgrades the company's schema and counts its BELVOR rows,
 * and fillDemo runs only when that count is zero. A company whose count is nonzero but differs
 * from the one asked for is reported and kept as it is. Every connection uses the kAdmin
 * credentials.
 */
#include "companies.h"

#include "data/datamodul_firma.h"
#include "data/dbfolder.h"
#include "data/demo.h"
#include "data/upgrade.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

// Each call opens its own catalogue connection and closes it before returning, so nothing is left
// open between ensureCompany calls.
bool inCatalogue(const data::DatabaseFolder& folder, const QString& code) {
    data::TFrm_DataModule_Firma firma;
    firma.IBDatabase.setDatabaseName(core::catalogueDatabasePath(folder.folder()));
    firma.IBDatabase.setCredentials(kAdmin.user, kAdmin.password);
    firma.IBDatabase.connect();
    firma.Tbl_Firmalar.open();
    const bool found = firma.Tbl_Firmalar.locate(QStringLiteral("FIRMA_KODU"), code);
    firma.IBDatabase.disconnect();
    return found;
}

// The company's receivables, after its schema is brought to this program's:
// companies made by an earlier build are measured as they would be used.
int receivables(const QString& file) {
    db::Database database;
    connectAsAdmin(database, file);
    data::upgradeSchema(database, data::companySteps());
    db::Transaction tra(database);
    db::DataSet ds(tra);
    ds.setSelectSql({QStringLiteral("SELECT COUNT(*) FROM BELVOR")});
    ds.open();
    const int count = ds.value(QStringLiteral("COUNT")).toInt();
    ds.close();
    // The read transaction is committed before the disconnect, so the connection closes with
    // nothing left open.
    tra.commit();
    database.disconnect();
    return count;
}

QString ensureCompany(data::DatabaseFolder& folder, const QString& code, int count) {
    if (!inCatalogue(folder, code))
        folder.addCompany(code, QStringLiteral("Ölçüm %1").arg(code), QDateTime::currentDateTime());
    const QString file = folder.companyDatabase(code);
    const int have = receivables(file);
    // Only an empty company is filled. For example, a BUYUK holding 100 receivables when 1000 are
    // asked for is warned about and left with 100, not topped up.
    if (have == 0) {
        std::printf("%s: %d alacak üretiliyor...\n", qPrintable(code), count);
        std::fflush(stdout);
        QElapsedTimer timer;
        timer.start();
        const auto made = data::fillDemo(file, kAdmin, count, QDate::currentDate());
        // Elapsed milliseconds are divided by 1000 and printed with one decimal, so 83450 ms shows
        // as 83.5 s.
        std::printf("  %d alacak, %d not, %d söz: %.1f s\n", made.receivables, made.notes, made.promises,
                    static_cast<double>(timer.elapsed()) / 1000.0);
    } else if (have != count) {
        std::printf("Uyarı: %s şirketinde %d alacak var (%d beklenirdi).\n", qPrintable(code), have, count);
    }
    return file;
}

} // namespace

BenchCompanies prepareCompanies(const QString& folder, int bigCount, int smallCount) {
    data::DatabaseFolder dbFolder(folder, kAdmin);
    // The catalogue is created only when its file is absent; an existing one is reused along with
    // its companies.
    if (!QFileInfo::exists(core::catalogueDatabasePath(folder)))
        dbFolder.create(false);
    // BUYUK is prepared before KUCUK, and the folder is returned too, so later calls such as
    // millionCompany can reach the same catalogue.
    return {ensureCompany(dbFolder, QStringLiteral("BUYUK"), bigCount),
            ensureCompany(dbFolder, QStringLiteral("KUCUK"), smallCount), folder};
}

QString millionCompany(const QString& folder) {
    data::DatabaseFolder dbFolder(folder, kAdmin);
    // The million rows go through the same ensureCompany path, so they are generated only while
    // MILYON has no receivables.
    return ensureCompany(dbFolder, QStringLiteral("MILYON"), 1000000);
}

void connectAsAdmin(db::Database& database, const QString& file) {
    database.setDatabaseName(file);
    database.setCredentials(kAdmin.user, kAdmin.password);
    database.connect();
}

BenchCompanies companiesFromArguments(int argc, char** argv, const QTemporaryDir& scratch, int bigCount,
                                      int smallCount) {
    // The first argument is read as a local 8-bit path; without it the scratch directory's path is
    // used.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
    return prepareCompanies(folder, bigCount, smallCount);
}

void preferOffscreenPlatform() {
    // Only an unset or empty variable is replaced, so a platform the environment already names
    // wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
