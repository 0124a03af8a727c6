// bench_clerks [SECONDS [CLERKS [SCENARIOS]]]: clerks replaying the receivable
// card through the data layer against one company on a Firebird server of the
// benchmark's own, each on its own connection and thread, for SECONDS (60) per
// round: open the card, add a note and a promise, in scenario c change the
// city every other time, "Kaydet", re-read the list, close the card. 5 and 20
// clerks (or CLERKS) on (a) receivables of their own, (b) 3 shared
// receivables, (c) 10 shared receivables with edits (or the SCENARIOS named,
// as "a" or "bc"). Besides units per second, the processor time a unit costs
// the server and the clerks: steadier than the rate, which swings with
// scheduling. An audit trigger, in this database only, counts committed
// changes that replaced a city the saving clerk had not read. Then, in a full
// run, the import's commit of 10,000 receivables with the summary trigger
// against the same without it.
#include "companyfolder.h"
#include "fbserver.h"

#include "data/commitwork.h"
#include "data/datamodul.h"
#include "db/error.h"
#include "db/statement.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

enum class Scenario { Own, Shared3, Shared10Edits };

const int kOwnEach = 5;
const QString kChangedText = QStringLiteral("başka bir kullanıcı tarafından değiştirildi");
const int kReceivables = 200;

struct Totals {
    std::atomic<long> units{0};
    std::atomic<long> failed{0};
    std::atomic<long> refused{0};
    std::mutex mutex;
    QString firstFailure;

    void fail(const std::exception& e) {
        ++failed;
        std::lock_guard lock(mutex);
        if (firstFailure.isEmpty())
            firstFailure = QString::fromUtf8(e.what()).left(200);
    }
};

void exec(db::Database& database, const QString& sql) {
    database.executeImmediate(sql);
}

long count(db::Database& database, const QString& sql) {
    return readScalar(database, sql).toLongLong();
}

// The receivables, and the audit of lost changes: a clerk that changes the
// city writes the city it read into YAKIN3.
void prepare(db::Database& database) {
    exec(database, QStringLiteral("CREATE TABLE DENETIM (BELVOR_ID INTEGER)"));
    exec(database, QStringLiteral("CREATE TRIGGER BELVOR_DENETIM FOR BELVOR BEFORE UPDATE AS BEGIN"
                                  " IF (NEW.SEHIR IS DISTINCT FROM OLD.SEHIR AND NEW.YAKIN3 IS DISTINCT FROM"
                                  " OLD.SEHIR) THEN INSERT INTO DENETIM (BELVOR_ID) VALUES (NEW.ID); END"));
    exec(database,
         QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN"
                        " INSERT INTO BELVOR (ID, KODU, ADI_UNVANI, DURUMU, SEHIR)"
                        " VALUES (GEN_ID(GEN_BELVOR_ID, 1), 'M' || :I, 'Müşteri ' || :I, 1, 'Ankara');"
                        " I = I + 1; END END")
             .arg(kReceivables));
}

int pick(Scenario scenario, int clerk, std::mt19937& rng) {
    switch (scenario) {
    case Scenario::Own:
        return 1 + clerk * kOwnEach + static_cast<int>(rng() % kOwnEach);
    case Scenario::Shared3:
        return 1 + static_cast<int>(rng() % 3);
    case Scenario::Shared10Edits:
        return 1 + static_cast<int>(rng() % 10);
    }
    return 1;
}

// The windows' grids read every row of what they show: the card's notes and
// promises, and the list. After "Kaydet" the card's window has the list read
// what changed since it last read.
void unit(data::TFrm_DataModule& m, int id, bool editCity, const QString& tag, int serial) {
    m.openCardOnReceivable(id);
    m.Tbl_Hatirlatma.open();
    m.Tbl_Hatirlatma.fetchAll();
    m.Tbl_Odeme.open();
    m.Tbl_Odeme.fetchAll();
    m.Tbl_Hatirlatma.insert();
    m.Tbl_Hatirlatma.setValue(QStringLiteral("BELVOR_ID"), id);
    m.Tbl_Hatirlatma.setValue(QStringLiteral("KAYIT_TARIH"), QDateTime::currentDateTime());
    m.Tbl_Hatirlatma.setValue(QStringLiteral("GORUSME_SONUCU"), tag);
    m.Tbl_Hatirlatma.setValue(QStringLiteral("NOTLAR"), QStringLiteral("Görüşüldü"));
    m.Tbl_Hatirlatma.post();
    m.Tbl_Odeme.insert();
    m.Tbl_Odeme.setValue(QStringLiteral("BELVOR_ID"), id);
    m.Tbl_Odeme.setValue(QStringLiteral("KAYIT_TARIHI"), QDateTime::currentDateTime());
    m.Tbl_Odeme.setValue(QStringLiteral("ODEME_TARIHI"), QDate(2025, 1, 1).addDays(serial % 3000));
    m.Tbl_Odeme.setValue(QStringLiteral("ODEME_TUTAR"), serial % 1000);
    m.Tbl_Odeme.post();
    if (editCity) {
        const QString read = m.Tbl_Cari_Kart.text(QStringLiteral("SEHIR"));
        m.Tbl_Cari_Kart.setValue(QStringLiteral("YAKIN3"), read);
        m.Tbl_Cari_Kart.setValue(QStringLiteral("SEHIR"), tag);
        m.Tbl_Cari_Kart.post();
    }
    m.saveCardWork();
    m.Tbl_Cari_Kart.fullRefresh();
    m.refreshList();
    m.Tbl_Cari_Liste.fetchAll();
}

void clerk(const QString& file, int index, Scenario scenario, int seconds, Totals& totals,
           std::latch& stopped, std::latch& measured) {
    data::TFrm_DataModule m;
    connectAsAdmin(m.Database, file);
    m.openList(data::ListFilter{});
    m.Tbl_Cari_Liste.fetchAll();
    std::mt19937 rng(static_cast<unsigned>(index + 1));
    const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
    for (int n = 0; !deadline.hasExpired(); ++n) {
        const int id = pick(scenario, index, rng);
        const bool editCity = scenario == Scenario::Shared10Edits && rng() % 2 == 0;
        const QString tag = QStringLiteral("K%1-%2").arg(index).arg(n);
        try {
            unit(m, id, editCity, tag, index * 100000 + n);
            ++totals.units;
            m.Tbl_Cari_Kart.close();
        } catch (const std::exception& e) {
            // A change of a receivable that another clerk changed since it was read, or holds
            // changed and unsaved, is refused at once by design; anything else is a failure.
            const auto* error = dynamic_cast<const db::Error*>(&e);
            const bool refused = !dynamic_cast<const data::CommitConflict*>(&e) && error &&
                                 (error->isConflict() || error->text().contains(kChangedText));
            if (refused)
                ++totals.refused;
            else
                totals.fail(e);
            try {
                m.undoCardWork();
                m.Tbl_Cari_Kart.close();
            } catch (const std::exception& again) {
                totals.fail(again);
            }
        }
    }
    stopped.count_down();
    measured.wait();
    m.Database.disconnect();
}

// Processor seconds (user and system) of the server's process so far.
double serverCpu(const FirebirdServer& server) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(server.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command's closing parenthesis: utime is the 12th, stime the 13th.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
}

double ownCpu() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Summary rows that differ from what the notes and promises give, computed here without the procedure.
const QString kWrongSummaries = QStringLiteral(
    "SELECT COUNT(*) FROM BELVOR B LEFT JOIN SORGU_OZET O ON O.OZ_ID = B.ID WHERE"
    " (SELECT FIRST 1 GORUSME_SONUCU FROM HATIRLATMA H WHERE H.BELVOR_ID = B.ID"
    "   ORDER BY H.KAYIT_TARIH DESC NULLS LAST, H.ID DESC) IS DISTINCT FROM O.OZ_SONUC"
    " OR (SELECT FIRST 1 CAST(KAYIT_TARIH AS DATE) FROM HATIRLATMA H WHERE H.BELVOR_ID = B.ID"
    "   ORDER BY H.KAYIT_TARIH DESC NULLS LAST, H.ID DESC) IS DISTINCT FROM O.OZ_TARIH"
    " OR (SELECT FIRST 1 ODEME_TARIHI FROM ODEME_SOZU P WHERE P.BELVOR_ID = B.ID"
    "   ORDER BY P.ODEME_TARIHI DESC NULLS LAST, P.ID DESC) IS DISTINCT FROM O.OZ_ODEME_TARIH"
    " OR (SELECT FIRST 1 ODEME_TUTAR FROM ODEME_SOZU P WHERE P.BELVOR_ID = B.ID"
    "   ORDER BY P.ODEME_TARIHI DESC NULLS LAST, P.ID DESC) IS DISTINCT FROM O.OZ_ODEME_TUTAR");

void round(const FirebirdServer& server, int clerks, Scenario scenario, const char* name, int seconds) {
    QTemporaryDir dir;
    const QString file = server.address(makeCompanyA(dir.path()));
    db::Database admin;
    connectAsAdmin(admin, file);
    prepare(admin);

    Totals totals;
    std::latch stopped(clerks), measured(1);
    std::vector<std::thread> threads;
    QElapsedTimer timer;
    timer.start();
    const double serverStart = serverCpu(server), clerksStart = ownCpu();
    for (int i = 0; i < clerks; ++i)
        threads.emplace_back([&, i] { clerk(file, i, scenario, seconds, totals, stopped, measured); });
    stopped.wait();
    const double elapsed = static_cast<double>(timer.elapsed()) / 1000.0;
    const double serverUsed = serverCpu(server) - serverStart, clerksUsed = ownCpu() - clerksStart;
    const long gap =
        count(admin, QStringLiteral("SELECT MON$NEXT_TRANSACTION - MON$OLDEST_SNAPSHOT FROM MON$DATABASE"));
    measured.count_down();
    for (auto& t : threads)
        t.join();

    const long all = totals.units + totals.failed + totals.refused;
    std::printf("clerks %2d  %-22s units/s %6.1f  failed %4ld/%ld (%.2f%%)  refused %4ld  lost updates %ld"
                "  wrong summaries %ld  snapshot gap %ld\n",
                clerks, name, static_cast<double>(totals.units) / elapsed, totals.failed.load(), all,
                all ? 100.0 * static_cast<double>(totals.failed) / static_cast<double>(all) : 0.0,
                totals.refused.load(), count(admin, QStringLiteral("SELECT COUNT(*) FROM DENETIM")),
                count(admin, kWrongSummaries), gap);
    const double units = static_cast<double>(std::max(totals.units.load(), 1L));
    std::printf("    processor ms a unit: server %.2f, clerks %.2f\n", 1000 * serverUsed / units,
                1000 * clerksUsed / units);
    if (!totals.firstFailure.isEmpty())
        std::printf("    first failure: %s\n", qPrintable(totals.firstFailure.simplified()));
    std::fflush(stdout);
    admin.disconnect();
}

// The import's work: 10,000 receivables inserted through the card's data set,
// then the commit alone timed, with the summary trigger and without it.
double importCommit(const FirebirdServer& server, bool withTrigger) {
    QTemporaryDir dir;
    const QString file = server.address(makeCompanyA(dir.path()));
    if (!withTrigger) {
        db::Database admin;
        connectAsAdmin(admin, file);
        exec(admin, QStringLiteral("ALTER TRIGGER SORGU_OZET_YAZ INACTIVE"));
        admin.disconnect();
    }
    data::TFrm_DataModule m;
    connectAsAdmin(m.Database, file);
    // A clerk's connection has committed before: the engine compiles the
    // commit trigger at an attachment's first commit, once.
    m.pFIBTransaction1.start();
    m.pFIBTransaction1.commit();
    m.Tbl_Cari_Kart.open();
    for (int i = 0; i < 10000; ++i) {
        m.Tbl_Cari_Kart.insert();
        m.Tbl_Cari_Kart.setValue(QStringLiteral("ADI_UNVANI"), QStringLiteral("Aktarılan %1").arg(i));
        m.Tbl_Cari_Kart.setValue(QStringLiteral("DURUMU"), 1);
        m.Tbl_Cari_Kart.post();
    }
    m.Tbl_Cari_Kart.stopReading();
    QElapsedTimer timer;
    timer.start();
    data::commitWork(m.pFIBTransaction1);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    m.Database.disconnect();
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const FirebirdServer server;
    struct Round {
        Scenario scenario;
        const char* name;
        char letter;
    };
    const Round rounds[] = {{Scenario::Own, "(a) own receivables", 'a'},
                            {Scenario::Shared3, "(b) 3 shared", 'b'},
                            {Scenario::Shared10Edits, "(c) 10 shared, edits", 'c'}};
    const QString scenarios = argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("abc");
    const std::vector<int> counts = argc > 2 ? std::vector<int>{std::atoi(argv[2])} : std::vector<int>{5, 20};
    for (const int clerks : counts)
        for (const Round& r : rounds)
            if (scenarios.contains(QLatin1Char(r.letter)))
                round(server, clerks, r.scenario, r.name, seconds);
    if (argc > 2)
        return 0;

    // A commit of a few milliseconds: medians of several, alternated.
    const int imports = 7;
    std::vector<double> with, without;
    for (int i = 0; i < imports; ++i) {
        with.push_back(importCommit(server, true));
        without.push_back(importCommit(server, false));
    }
    std::sort(with.begin(), with.end());
    std::sort(without.begin(), without.end());
    std::printf("import commit of 10,000 receivables: %.1f ms with the summary trigger, %.1f ms without"
                " (%.2fx; medians of %d)\n",
                with[imports / 2] * 1000, without[imports / 2] * 1000,
                with[imports / 2] / without[imports / 2], imports);
    return 0;
}
