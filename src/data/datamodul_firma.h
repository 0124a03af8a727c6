#pragma once

#include "data/currentuser.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/transaction.h"

namespace data {

// The catalogue of companies and users, one per program run.
class TFrm_DataModule_Firma {
public:
    TFrm_DataModule_Firma();
    ~TFrm_DataModule_Firma();
    TFrm_DataModule_Firma(const TFrm_DataModule_Firma&) = delete;
    TFrm_DataModule_Firma& operator=(const TFrm_DataModule_Firma&) = delete;

    // Stores a new password of the current row of `users` as a salted hash.
    static void setPassword(db::DataSet& users, const QString& plain);
    // Checks a typed password against the stored SIFRE of the current row.
    static bool checkPassword(const db::DataSet& users, const QString& typed);
    // After a sign-in with a password still stored as plain text (a catalogue
    // made elsewhere), stores its hash for the signed-in row of Tbl_Kullanicilar
    // and commits. On failure nothing of it stays pending.
    void replacePlainPassword(const QString& typed);

    // The companies whose code is `code` as the sign-in takes it (the whole
    // text, letter case folded the Turkish way: "MERKEZ" is "merkez", "İ" is
    // "i", "I" is "ı"): their IDs in the order the catalogue returns them, as
    // this connection's transaction sees them.
    QVariantList companiesWithCode(const QString& code);
    // The users named `name` as the sign-in takes it (the whole text, exactly,
    // letter case included), in the same way.
    QVariantList usersWithName(const QString& name);
    // Deletes the current row of `users` and commits at once; on failure
    // nothing of it stays pending.
    void deleteUser(db::DataSet& users);
    // Takes back what the definitions windows posted and nobody saved.
    void undoUnsavedDefinitions();

    db::Database IBDatabase;
    db::Transaction IBTransaction{IBDatabase};
    db::DataSet Tbl_Firma_Tanim{IBTransaction};
    db::DataSet Tbl_Kullanici{IBTransaction};
    db::DataSet Tbl_Firmalar{IBTransaction};
    db::DataSet Tbl_Kullanicilar{IBTransaction};
    // Taken from Tbl_Kullanicilar once the sign-in succeeded.
    CurrentUser currentUser;
};

} // namespace data
