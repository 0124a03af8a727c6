#include "app/startup.h"

#include "core/settings.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/card/cari_kart.h"
#include "forms/mainwindow/anaform.h"
#include "forms/signin/firststart.h"
#include "forms/signin/giris.h"
#include "platform/ending.h"
#include "platform/errors.h"

#include <QApplication>

namespace app {
namespace {

// Closing the connections commits what is still open; a failure is shown, not lost.
void disconnect(forms::DataModules& modules) {
    if (modules.company)
        platform::guarded([&] { modules.company->Database.disconnect(); });
    if (modules.firma)
        platform::guarded([&] { modules.firma->IBDatabase.disconnect(); });
}

platform::EndRoutines endRoutines(forms::DataModules& modules) {
    return {
        [] {
            if (forms::Frm_Cari_Kart)
                forms::Frm_Cari_Kart->abandon();
        },
        [&modules] {
            // No window can be closed now: the card's work is undone in the database alone.
            if (forms::Frm_Cari_Kart && modules.company)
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
    platform::guarded([&] { forms::offerDatabaseFolder(appDir); });
    forms::DataModules modules;
    const platform::EndWatch watch(endRoutines(modules));
    db::Database::setAttachedHook(platform::takeEndSignalsBack);
    {
        forms::TFrm_Giris signIn(appDir, modules);
        signIn.exec();
    }
    // A cancelled sign-in made no main window: the program ends without a message loop.
    int status = 0;
    if (forms::FRMANAFORM && !platform::endRequested()) {
        // The main window ends the program when it closes, whatever else is open.
        QObject::connect(forms::FRMANAFORM, &QObject::destroyed, QCoreApplication::instance(),
                         &QCoreApplication::quit);
        status = QApplication::exec();
    }
    delete forms::FRMANAFORM;
    disconnect(modules);
    db::Database::setAttachedHook({});
    return status;
}

} // namespace app
