#include "app/startup.h"

#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/mainwindow/anaform.h"
#include "forms/signin/giris.h"
#include "platform/errors.h"

#include <QApplication>

namespace app {

int run(const QString& appDir) {
    forms::DataModules modules;
    {
        forms::TFrm_Giris signIn(appDir, modules);
        signIn.exec();
    }
    // A cancelled sign-in made no main window: the program ends without a message loop.
    int status = 0;
    if (forms::FRMANAFORM) {
        // The main window ends the program when it closes, whatever else is open.
        QObject::connect(forms::FRMANAFORM, &QObject::destroyed, QCoreApplication::instance(),
                         &QCoreApplication::quit);
        status = QApplication::exec();
    }
    delete forms::FRMANAFORM;
    // Closing the connections commits what is still open; a failure is shown, not lost.
    if (modules.company)
        platform::guarded([&] { modules.company->Database.disconnect(); });
    if (modules.firma)
        platform::guarded([&] { modules.firma->IBDatabase.disconnect(); });
    return status;
}

} // namespace app
