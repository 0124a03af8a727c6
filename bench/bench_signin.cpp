// bench_signin [FOLDER]: the sign-in's "Tamam" on the company of 100,000
// receivables until the main window shows the default list, against the list
// button reading the same list whole in that window.
#include "companies.h"
#include "listbench.h"
#include "measure.h"

#include "core/passwordhash.h"
#include "core/settings.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/dbfolder.h"
#include "forms/mainwindow/anaform.h"
#include "forms/mainwindow/listpage.h"
#include "forms/signin/giris.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const int kBig = 100000;
const int kSmall = 1000;
const int kRuns = 5;
const QString kUser = QStringLiteral("OLCUM");
const QString kPassword = QStringLiteral("olcum-123");

void ensureUser(const QString& folder) {
    data::TFrm_DataModule_Firma firma;
    firma.IBDatabase.setDatabaseName(core::catalogueDatabasePath(folder));
    firma.IBDatabase.setCredentials(kAdmin.user, kAdmin.password);
    firma.IBDatabase.connect();
    firma.Tbl_Kullanicilar.open();
    const bool found = firma.Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), kUser);
    firma.IBDatabase.disconnect();
    if (!found)
        data::DatabaseFolder(folder, kAdmin).addUser(kUser, QStringLiteral("Ölçüm"), kPassword);
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const BenchCompanies companies = companiesFromArguments(argc, argv, scratch, kBig, kSmall);
    ensureUser(companies.folder);

    QTemporaryDir appDir;
    core::writeDatabaseSettings(appDir.path(), companies.folder);
    core::prepareOwnSettingsFolder(appDir.path());
    core::writeRememberedSignIn(appDir.path(), true, QStringLiteral("BUYUK"), kUser, kPassword);

    // Each run signs in afresh, so the company is attached anew, as when the program starts.
    Samples signIn, press;
    int rows = 0;
    for (int run = 0; run <= kRuns; ++run) {
        forms::DataModules modules;
        auto dialog = std::make_unique<forms::TFrm_Giris>(appDir.path(), modules);
        dialog->show();
        forms::TFRMANAFORM* window = nullptr;
        const auto ok = [&] {
            dialog->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click();
            window = dialog->mainWindow();
            window->repaint();
        };
        forms::ListPage* page = nullptr;
        // A press on the unchanged panel would read only what changed: the list is read whole.
        const auto list = [&] {
            readWholeList(*page, *modules.company);
            page->listView().repaint();
        };
        // The first run warms up.
        if (run == 0) {
            ok();
            page = window->listPage();
            list();
        } else {
            signIn.take(ok);
            page = window->listPage();
            press.take(list);
        }
        rows = page->listView().rowCount();
        delete window;
        dialog.reset();
        modules.company->Database.disconnect();
        modules.firma->IBDatabase.disconnect();
    }

    const Timing s = signIn.result(), l = press.result();
    std::printf("\n%d alacak; varsayılan liste %d satır. Medyanlar, %d ölçüm.\n\n", kBig, rows, kRuns);
    line(QStringLiteral("ölçüm"), QStringLiteral("işlemci (duvar)"), QStringLiteral("hedef"));
    line(QStringLiteral("girişte Tamam, varsayılan liste gösterilene dek"), ms(s), QString());
    line(QStringLiteral("Kayıt Listele, aynı liste"), ms(l), QString());
    const double ratio = s.cpu / l.cpu;
    line(QStringLiteral("oran"), QString::number(ratio, 'f', 2),
         verdict(ratio <= 1.2, QStringLiteral("≤ 1,2")));
    // The sign-in checks the password with a deliberately slow hash: its share, shown apart.
    Samples check;
    const QString stored = core::hashPassword(kPassword);
    for (int run = 0; run < kRuns; ++run)
        check.take([&] { core::verifyPassword(stored, kPassword); });
    const Timing c = check.result();
    line(QStringLiteral("bunun içinde şifre doğrulama (Argon2id)"), ms(c), QString());
    line(QStringLiteral("oran, şifre doğrulama olmadan"), QString::number((s.cpu - c.cpu) / l.cpu, 'f', 2),
         QString());
    return 0;
}
