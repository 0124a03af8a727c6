#pragma once

#include "core/settings.h"

#include <QString>
#include <QVariant>

namespace data {

class TFrm_DataModule;
class TFrm_DataModule_Firma;

// Where a sign-in reaches the databases: the folder, the administrator's
// account and the folder that takes the backups made before an upgrade.
struct SignInPlaces {
    QString databaseFolder;
    core::AdminCredentials admin;
    QString backupFolder;
};

// Connects the catalogue of the folder (a connection it had is closed first),
// brings it to this program's schema after a backup and opens its companies.
// A catalogue this program cannot use is left disconnected; the error is thrown.
void openCatalogue(TFrm_DataModule_Firma& catalogue, const SignInPlaces& places);

// The catalogue's companies and users read again, as committed now: another
// program may have changed them since they were shown.
void rereadCatalogue(TFrm_DataModule_Firma& catalogue);

enum class SignInOutcome {
    SignedIn,
    CompanyGone,    // the catalogue no longer holds the company chosen
    UnknownUser,    // no user of that name
    SharedUserName, // two users hold the name: which one signed in would be a guess
    WrongPassword,
};

// The sign-in of `user` to the company of catalogue row `companyId`: the user
// found by the name and the password checked; then the company's database
// connected, brought to this program's schema after a backup and its
// deletion record pruned, and a password still stored as plain text hashed.
// The catalogue's users stand on the user signed in. The database's errors
// are thrown; a company database this program cannot use is left disconnected.
SignInOutcome signIn(TFrm_DataModule_Firma& catalogue, TFrm_DataModule& company, const SignInPlaces& places,
                     const QVariant& companyId, const QString& user, const QString& password);

} // namespace data
