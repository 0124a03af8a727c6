// The program as it runs, driven to a given point: there it writes "ready" and
// the id of the row it stands on, so that a test can tell it to end.
#include "app/startup.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/admin/firma.h"
#include "forms/admin/kullanici.h"
#include "forms/card/cari_kart.h"
#include "forms/card/hatirlatma_kart.h"
#include "forms/card/notespage.h"
#include "forms/card/receivablecommands.h"
#include "forms/mainwindow/anaform.h"
#include "openwindow.h"
#include "platform/application.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

void ready(int id) {
    std::printf("ready %d\n", id);
    std::fflush(stdout);
}

// Runs action once condition holds, looking again from the running event loop.
void when(std::function<bool()> condition, std::function<void()> action) {
    QTimer::singleShot(20, [condition = std::move(condition), action = std::move(action)]() mutable {
        if (condition())
            action();
        else
            when(std::move(condition), std::move(action));
    });
}

// The data modules of the run, which the main window was given.
forms::DataModules& modules() {
    return openWindow<forms::TFRMANAFORM>()->modules();
}

// On the card of a saved receivable: a field edit, a note and a promise, all
// posted in the card's transaction and none of them saved.
void holdCardWork() {
    data::TFrm_DataModule& dm = *modules().company;
    const QVariant id = dm.Tbl_Cari_Kart.value(QStringLiteral("ID"));
    dm.Tbl_Cari_Kart.setValue(QStringLiteral("ADI_UNVANI"), QStringLiteral("Kaydedilmedi"));
    dm.Tbl_Cari_Kart.post();
    dm.Tbl_Hatirlatma.insert();
    dm.Tbl_Hatirlatma.setValue(QStringLiteral("BELVOR_ID"), id);
    dm.Tbl_Hatirlatma.setValue(QStringLiteral("GORUSME_SONUCU"), QStringLiteral("ARANACAK"));
    dm.Tbl_Hatirlatma.post();
    dm.Tbl_Odeme.insert();
    dm.Tbl_Odeme.setValue(QStringLiteral("BELVOR_ID"), id);
    dm.Tbl_Odeme.setValue(QStringLiteral("ODEME_TUTAR"), 125);
    dm.Tbl_Odeme.post();
}

// A company or user added in the definitions window and begun to be typed, not saved.
void define(const QString& appDir, const QByteArray& stage) {
    const bool companies = stage == "companies";
    when(
        [companies] {
            return companies ? openWindow<forms::TFrm_Firma_Tanimlari>() != nullptr
                             : openWindow<forms::TFrm_Kullanici>() != nullptr;
        },
        [companies] {
            QDialog* window = companies ? static_cast<QDialog*>(openWindow<forms::TFrm_Firma_Tanimlari>())
                                        : static_cast<QDialog*>(openWindow<forms::TFrm_Kullanici>());
            window->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click();
            data::TFrm_DataModule_Firma& firma = *modules().firma;
            if (companies)
                firma.Tbl_Firma_Tanim.setValue(QStringLiteral("FIRMA_KODU"), QStringLiteral("YARIM"));
            else
                firma.Tbl_Kullanici.setValue(QStringLiteral("KULLANICI_ADI"), QStringLiteral("yarım"));
            ready(0);
        });
    if (companies)
        forms::ShowCompanyDefinitions(appDir, *modules().firma, openWindow<forms::TFRMANAFORM>());
    else
        forms::ShowUserDefinitions(*modules().firma, openWindow<forms::TFRMANAFORM>());
}

// In the main window: an edit of the list, posted (and so committed), then the stage's own step.
void work(const QString& appDir, const QByteArray& stage) {
    if (stage == "companies" || stage == "users") {
        define(appDir, stage);
        return;
    }
    db::DataSet& list = modules().company->Tbl_Cari_Liste;
    list.first();
    list.edit();
    list.setValue(QStringLiteral("GRUP"), QStringLiteral("Liste"));
    list.post();
    if (stage == "list") {
        ready(list.value(QStringLiteral("ID")).toInt());
        return;
    }
    when(
        [] {
            return openWindow<forms::TFrm_Cari_Kart>() && openWindow<forms::TFrm_Cari_Kart>()->isVisible();
        },
        [stage] {
            const int id = modules().company->Tbl_Cari_Kart.value(QStringLiteral("ID")).toInt();
            if (stage == "card") {
                ready(id);
                return;
            }
            if (stage == "work") {
                holdCardWork();
                ready(id);
                return;
            }
            // A new note being written on the card.
            when(
                [] {
                    return openWindow<forms::TFrm_Hatirlatma_Kart>() &&
                           openWindow<forms::TFrm_Hatirlatma_Kart>()->isVisible();
                },
                [id] { ready(id); });
            openWindow<forms::TFrm_Cari_Kart>()->notesPage().addButton()->click();
        });
    // The card works on another receivable than the list's edit holds.
    if (stage == "work") {
        list.next();
        forms::openReceivable(appDir, modules());
    } else
        forms::addReceivable(appDir, modules());
}

} // namespace

int main(int argc, char** argv) {
    platform::Application application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "kullanım: %s <uygulama klasörü> signin|list|card|note|work|companies|users\n",
                     argv[0]);
        return 2;
    }
    const QString appDir = QString::fromLocal8Bit(argv[1]);
    const QByteArray stage = argv[2];
    when([] { return QApplication::activeModalWidget() != nullptr; },
         [appDir, stage] {
             if (stage == "signin") {
                 ready(0);
                 return;
             }
             when([] { return openWindow<forms::TFRMANAFORM>() && !QApplication::activeModalWidget(); },
                  [appDir, stage] { work(appDir, stage); });
             // The remembered sign-in is complete: "&Tamam" signs in.
             QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click();
         });
    return app::run(appDir);
}
