#include "app/startup.h"

#include "core/settings.h"
#include "data/backup.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/admin/yedek.h"
#include "forms/card/cari_kart.h"
#include "forms/common/windowparts.h"
#include "forms/mainwindow/anaform.h"
#include "forms/signin/firststart.h"
#include "forms/signin/giris.h"
#include "platform/ending.h"
#include "platform/errors.h"

#include <QApplication>
#include <QPointer>

#include <utility>

namespace app {
namespace {

// Closing the connections commits what is still open; a failure is shown, not lost.
void disconnect(forms::DataModules& modules) {
    if (modules.company)
        platform::guarded([&] { modules.company->Database.disconnect(); });
    if (modules.firma)
        platform::guarded([&] { modules.firma->IBDatabase.disconnect(); });
}

// The day's backups of the company and the catalogue: the first program to end
// after the day's first sign-in makes them, later ones find them made.
void makeDailyBackups(const QString& appDir, const data::TFrm_DataModule& module) {
    platform::guarded([&] {
        const forms::SignedInCompany company = forms::signedInCompany(appDir, module);
        // A company switched to another file meanwhile left this one shut down.
        if (company.folder.companyDatabase(company.code) != module.Database.databaseName())
            return;
        const core::AdminCredentials& admin = company.folder.credentials();
        const QDateTime now = forms::nowToTheSecond();
        data::dailyBackup(module.Database.databaseName(), admin, company.backupDir, company.code, now);
        data::dailyBackup(core::catalogueDatabasePath(company.folder.folder()), admin, company.backupDir,
                          data::catalogueBackupCode(), now);
    });
}

platform::EndRoutines endRoutines(forms::DataModules& modules) {
    return {
        [&modules] {
            if (modules.card)
                modules.card->abandon();
        },
        [&modules] {
            // No window can be closed now: the card's work is undone in the database alone.
            if (modules.card && modules.company)
                platform::guarded([&] { modules.company->undoCardWork(); });
            // Every save of the definitions windows commits at once: what the catalogue holds open was not
            // saved.
            if (modules.firma && modules.firma->IBDatabase.connected())
                platform::guarded([&] { modules.firma->undoUnsavedDefinitions(); });
            disconnect(modules);
        },
    };
}

} // namespace

int run(const QString& appDir) {
    core::prepareOwnSettingsFolder(appDir);
    forms::FirstSignIn made;
    platform::guarded([&] { made = forms::offerDatabaseFolder(appDir); });
    forms::DataModules modules;
    const platform::EndWatch watch(endRoutines(modules));
    db::Database::setAttachedHook(platform::takeEndSignalsBack);
    int status = 0;
    bool signedIn = false;
    // A main window that signed out (the company switched to a restored
    // database) takes the user back to the sign-in.
    for (bool signOut = true; signOut;) {
        signOut = false;
        QPointer<forms::TFRMANAFORM> mainWindow;
        {
            forms::TFrm_Giris signIn(appDir, modules);
            // The first start's company and user fill the first sign-in only.
            signIn.fillIn(std::exchange(made, {}));
            signIn.exec();
            mainWindow = signIn.mainWindow();
        }
        // A cancelled sign-in made no main window: the program ends without a message loop.
        signedIn = mainWindow != nullptr;
        if (signedIn && !platform::endRequested()) {
            // The main window ends the program when it closes, whatever else is open.
            QObject::connect(mainWindow, &QObject::destroyed, QCoreApplication::instance(),
                             &QCoreApplication::quit);
            QObject::connect(mainWindow, &forms::TFRMANAFORM::signedOut, [&signOut] { signOut = true; });
            status = QApplication::exec();
        }
        delete mainWindow;
        disconnect(modules);
        signOut = signOut && !platform::endRequested();
    }
    // An end the system asked for does not wait for a backup.
    if (signedIn && !platform::endRequested())
        makeDailyBackups(appDir, *modules.company);
    db::Database::setAttachedHook({});
    return status;
}

} // namespace app
