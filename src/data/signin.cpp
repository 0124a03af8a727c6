/*
 * Signs a user into a company through the catalogue's data module and the company's data module.
 * Both databases go the same way: connect with the administrator's account, then
 * upgradeOrDisconnect, which backs up, upgrades and, on any error, disconnects before rethrowing.
 * openCatalogue positions nothing; signIn locates the company and user rows in the catalogue's
 * open tables, so it expects them open, as openCatalogue and rereadCatalogue leave them. The
 * company's data module gets its code only after every step has passed.
 */
#include "data/signin.h"

#include "data/backup.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/schema.h"
#include "data/upgrade.h"

namespace data {

namespace {

// Catalogue columns: the company's code names its backups and becomes companyCode; Data_Yol is the
// part of the company database's path under the folder.
const QString kFirmaKodu = QStringLiteral("Firma_Kodu");
const QString kDataYol = QStringLiteral("Data_Yol");

// Brings a database just connected to this program's schema (backed up
// first); one it cannot be used with is disconnected and the error thrown.
void upgradeOrDisconnect(db::Database& database, const std::vector<SchemaStep>& steps,
                         const SignInPlaces& places, const QString& code) {
    try {
        upgradeAtSignIn(database, steps, places.admin, places.backupFolder, code);
    } catch (...) {
        // The bare throw keeps the original exception, so a caller can still tell SchemaTooNew
        // from a database error.
        database.disconnect();
        throw;
    }
}

void connect(db::Database& database, const QString& path, const core::AdminCredentials& admin) {
    // The name and credentials are set while disconnected, so an older connection is closed before
    // they change.
    if (database.connected())
        database.disconnect();
    database.setDatabaseName(path);
    database.setCredentials(admin.user, admin.password);
    database.connect();
}

} // namespace

void openCatalogue(TFrm_DataModule_Firma& catalogue, const SignInPlaces& places) {
    connect(catalogue.IBDatabase, core::catalogueDatabasePath(places.databaseFolder), places.admin);
    upgradeOrDisconnect(catalogue.IBDatabase, catalogueSteps(), places, catalogueBackupCode());
    catalogue.Tbl_Firmalar.open();
}

void rereadCatalogue(TFrm_DataModule_Firma& catalogue) {
    // Users are read again first, then companies; each table is closed before it is opened so that
    // it reads afresh.
    catalogue.Tbl_Kullanicilar.close();
    catalogue.Tbl_Kullanicilar.open();
    catalogue.Tbl_Firmalar.close();
    catalogue.Tbl_Firmalar.open();
}

SignInOutcome signIn(TFrm_DataModule_Firma& catalogue, TFrm_DataModule& company, const SignInPlaces& places,
                     const QVariant& companyId, const QString& user, const QString& password) {
    if (!catalogue.Tbl_Firmalar.locate(QStringLiteral("ID"), companyId))
        return SignInOutcome::CompanyGone;
    const QVariantList users = catalogue.usersWithName(user);
    // The locate also puts Tbl_Kullanicilar on the user, the row that checkPassword and
    // replacePlainPassword read.
    if (users.isEmpty() || !catalogue.Tbl_Kullanicilar.locate(QStringLiteral("ID"), users.front()))
        return SignInOutcome::UnknownUser;
    // The row found is only the first of several matches, so a shared name is refused before any
    // password is checked.
    if (users.size() > 1)
        return SignInOutcome::SharedUserName;
    if (!TFrm_DataModule_Firma::checkPassword(catalogue.Tbl_Kullanicilar, password))
        return SignInOutcome::WrongPassword;

    const QString code = catalogue.Tbl_Firmalar.text(kFirmaKodu);
    connect(company.Database,
            core::companyDatabasePath(places.databaseFolder, catalogue.Tbl_Firmalar.text(kDataYol)),
            places.admin);
    upgradeOrDisconnect(company.Database, companySteps(), places, code);
    // Pruned only after the upgrade, so it runs against this program's schema.
    pruneDeletionRecord(company.Database);
    company.companyCode = code;
    // Reached only when the connection and upgrade succeeded; any earlier failure leaves the
    // stored password as it was.
    catalogue.replacePlainPassword(password);
    return SignInOutcome::SignedIn;
}

} // namespace data
