// bench_card [FOLDER]: times the receivable card. "Müşteri Ekle" and
// "Düzenle" from the command to the card shown, on a company of 100,000
// receivables against one of 1,000, and a note's "Tamam" on a receivable just
// added; "Kaydet" with one new note and one new promise until the default list
// is back, at 100,000 and at a million receivables, against a press of the
// list button.
#include "companies.h"
#include "measure.h"

#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/card/cardsupport.h"
#include "forms/card/cari_kart.h"
#include "forms/card/hatirlatma_kart.h"
#include "forms/card/receivablecommands.h"
#include "forms/mainwindow/listpage.h"
#include "platform/messagebox.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kBig = 100000;
const int kSmall = 1000;
const int kRuns = 7;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Medians of the time from `open` until the modal window it shows is painted;
// `inside` then runs in that window and must close it.
Timing untilShown(int runs, const std::function<void()>& open, const std::function<void()>& inside) {
    std::vector<double> wall, cpu;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer timer;
        double cpu0 = 0;
        QTimer step;
        step.setSingleShot(true);
        QObject::connect(&step, &QTimer::timeout, [&] {
            QApplication::activeModalWidget()->repaint();
            if (i > 0) { // the first run warms up
                wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
                cpu.push_back(cpuSeconds() - cpu0);
            }
            inside();
        });
        step.start(0);
        cpu0 = cpuSeconds();
        timer.start();
        open();
    }
    return {median(wall), median(cpu)};
}

// Medians of `measured`, run inside the card `open` shows once `prepare` has
// run there; a card still open afterwards is cancelled.
Timing inCard(int runs, const std::function<void()>& open, const std::function<void()>& prepare,
              const std::function<void()>& measured) {
    std::vector<double> wall, cpu;
    for (int i = 0; i <= runs; ++i) {
        QTimer step;
        step.setSingleShot(true);
        QObject::connect(&step, &QTimer::timeout, [&] {
            prepare();
            QElapsedTimer timer;
            const double cpu0 = cpuSeconds();
            timer.start();
            measured();
            if (i > 0) { // the first run warms up
                wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
                cpu.push_back(cpuSeconds() - cpu0);
            }
            if (QWidget* card = QApplication::activeModalWidget())
                card->findChild<QPushButton*>(QStringLiteral("cxButton8"))->click();
        });
        step.start(0);
        open();
    }
    return {median(wall), median(cpu)};
}

void click(const char* name) {
    QApplication::activeModalWidget()->findChild<QPushButton*>(QLatin1String(name))->click();
}

// A note and a promise written in the card transaction, as "Görüşme Ekle " with
// "Tamam" and "Ödeme Sözü Ekle " with an amount leave them.
void writeNoteAndPromise(const forms::DataModules& modules) {
    data::TFrm_DataModule& dm = *modules.company;
    const int id = dm.Tbl_Cari_Kart.value(QStringLiteral("ID")).toInt();
    for (db::DataSet* ds : {&dm.Tbl_Hatirlatma, &dm.Tbl_Odeme}) {
        ds->insert();
        ds->post();
        ds->setValue(QStringLiteral("BELVOR_ID"), id);
        ds->setValue(QStringLiteral("KULLANICI"), modules.firma->currentUser.fullName());
    }
    dm.Tbl_Odeme.setValue(QStringLiteral("ODEME_TUTAR"), 1500);
    dm.Tbl_Hatirlatma.setValue(QStringLiteral("KAYIT_TARIH"), forms::nowToTheSecond());
    dm.Tbl_Hatirlatma.setValue(QStringLiteral("GORUSME_SONUCU"), QStringLiteral("ÖDEME SÖZÜ"));
}

struct CardTimes {
    Timing add, open, noteOnNew;
};

struct SaveTimes {
    int listed = 0;
    Timing save, again, press;
};

// The card on one company: the list holds a single receivable for "Düzenle".
CardTimes cardTimes(const QString& company, const QString& appDir, forms::DataModules& modules) {
    modules.company = std::make_unique<data::TFrm_DataModule>();
    data::TFrm_DataModule& dm = *modules.company;
    connectAsAdmin(dm.Database, company);
    dm.Tbl_Cari_Liste.setSelectSql({QStringLiteral("SELECT BELVOR.* FROM BELVOR WHERE ID = 1")});
    dm.Tbl_Cari_Liste.open();

    CardTimes times;
    const auto cancel = [] { click("cxButton8"); };
    times.add = untilShown(
        kRuns, [&] { forms::addReceivable(appDir, modules); }, cancel);
    times.open = untilShown(
        kRuns, [&] { forms::openReceivable(appDir, modules); }, cancel);
    // The note card's "Tamam" re-reads the card, which the add command opened over every receivable.
    times.noteOnNew = inCard(
        kRuns, [&] { forms::addReceivable(appDir, modules); }, [] {},
        [] {
            QTimer tamam;
            tamam.setSingleShot(true);
            QObject::connect(&tamam, &QTimer::timeout, [] { click("cxButton8"); });
            tamam.start(0);
            click("cxButton1");
        });
    dm.Database.disconnect();
    return times;
}

// "Kaydet" against the list button on one company, the default list shown.
SaveTimes saveAndList(const QString& company, const QString& appDir, forms::DataModules& modules) {
    modules.company = std::make_unique<data::TFrm_DataModule>();
    data::TFrm_DataModule& dm = *modules.company;
    connectAsAdmin(dm.Database, company);
    SaveTimes t;
    {
        forms::ListPage page(appDir, modules);
        page.resize(1600, 900);
        page.show();
        t.listed = page.listView().rowCount();
        t.save = inCard(
            kRuns, [&] { forms::openReceivable(appDir, modules); }, [&] { writeNoteAndPromise(modules); },
            [&] {
                click("bt_kaydet");
                page.listView().repaint();
            });
        // The list button on the unchanged panel, which reads what changed, and
        // reading every row, the list closed first.
        t.again = timeRuns(kRuns, [&] {
            page.cxButton1Click();
            page.listView().repaint();
        });
        t.press = timeRuns(kRuns, [&] {
            dm.Tbl_Cari_Liste.close();
            page.cxButton1Click();
            page.listView().repaint();
        });
        page.close();
    }
    dm.Database.disconnect();
    return t;
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const BenchCompanies companies = companiesFromArguments(argc, argv, scratch, kBig, kSmall);
    // The settings folder holds the grids' layout files; an error would be answered and reported.
    QTemporaryDir appDir;
    QDir(appDir.path()).mkdir(QStringLiteral("Ayarlar"));
    platform::MessageBoxScript boxes;

    forms::DataModules modules;
    modules.firma = std::make_unique<data::TFrm_DataModule_Firma>();
    data::TFrm_DataModule_Firma& firma = *modules.firma;
    firma.IBDatabase.setDatabaseName(core::catalogueDatabasePath(companies.folder));
    firma.IBDatabase.setCredentials(kAdmin.user, kAdmin.password);
    firma.IBDatabase.connect();
    firma.Tbl_Kullanicilar.open();

    const CardTimes big = cardTimes(companies.big, appDir.path(), modules);
    const CardTimes small = cardTimes(companies.small, appDir.path(), modules);

    const SaveTimes hundred = saveAndList(companies.big, appDir.path(), modules);
    const SaveTimes million = saveAndList(millionCompany(companies.folder), appDir.path(), modules);

    std::printf("\n%d ve %d alacaklı iki şirket; varsayılan liste %d satır (1.000.000 alacakta %d)."
                " Medyanlar, %d ölçüm.\n\n",
                kBig, kSmall, hundred.listed, million.listed, kRuns);
    line(QStringLiteral("ölçüm"), QStringLiteral("işlemci (duvar)"), QStringLiteral("hedef"));
    const auto pair = [](const QString& what, const Timing& b, const Timing& s, double goal) {
        line(what + QStringLiteral(", 100.000 alacak"), ms(b), QString());
        line(what + QStringLiteral(", 1.000 alacak"), ms(s), QString());
        const double ratio = b.cpu / s.cpu;
        line(QStringLiteral("oran"), QString::number(ratio, 'f', 2),
             verdict(ratio <= goal, QStringLiteral("≤ ") + QLocale(QLocale::Turkish).toString(goal, 'f', 1)));
    };
    pair(QStringLiteral("Müşteri Ekle, kart görünene dek"), big.add, small.add, 2.0);
    pair(QStringLiteral("Düzenle, kart görünene dek"), big.open, small.open, 2.0);
    // The card's full refresh finds the new row by its key, not by reading every receivable before it.
    pair(QStringLiteral("yeni alacakta Görüşme Ekle ve Tamam"), big.noteOnNew, small.noteOnNew, 1.5);
    // "Kaydet" reads again only the receivables changed since the list last read.
    for (const auto& [size, t] :
         {std::pair{QStringLiteral("100.000"), hundred}, {QStringLiteral("1.000.000"), million}}) {
        line(QStringLiteral("Kaydet, bir not ve bir söz ile, liste geri gelene dek, %1 alacak").arg(size),
             ms(t.save), verdict(t.save.cpu <= 0.1, QStringLiteral("≤ 0,1 s")));
        line(QStringLiteral("Kayıt Listele, panel değişmeden"), ms(t.again), QString());
        line(QStringLiteral("Kayıt Listele, her satır okunarak"), ms(t.press), QString());
        line(QStringLiteral("oran"), QString::number(t.save.cpu / t.press.cpu, 'f', 2), QString());
    }
    for (const platform::MessageBoxRequest& box : boxes.asked())
        std::printf("Beklenmeyen ileti: %s\n", qPrintable(box.text));
    return boxes.asked().empty() ? 0 : 1;
}
