/*
 * Sets up the catalogue's company and user data sets and gives the sign-in and definitions windows
 * their password, lookup, delete and undo steps. All four data sets share IBTransaction. Writes
 * end with commitRetaining, and failures end with rollbackRetaining, so the transaction and the
 * open sets live on. Name lookups read ID and one name column through a separate data set and
 * compare the names here rather than in SQL.
 */
#include "data/datamodul_firma.h"

#include "core/passwordhash.h"
#include "core/turkishcase.h"
#include "data/sqltext.h"

#include <functional>

namespace data {

namespace {

// ID must stay first: updateCatalogue drops the first column from the SET list, so the key is
// never rewritten.
const QStringList kFirmaColumns = {QStringLiteral("ID"),
                                   QStringLiteral("FIRMA_KODU"),
                                   QStringLiteral("UNVANI"),
                                   QStringLiteral("ADRES_1"),
                                   QStringLiteral("ADRES_2"),
                                   QStringLiteral("POSTA_KODU"),
                                   QStringLiteral("ILCE"),
                                   QStringLiteral("IL"),
                                   QStringLiteral("TELEFON_1"),
                                   QStringLiteral("TELEFON_2"),
                                   QStringLiteral("FAKS"),
                                   QStringLiteral("GSM"),
                                   QStringLiteral("VERGI_DAIRESI"),
                                   QStringLiteral("VERGI_NO"),
                                   QStringLiteral("WEB_ADRESI"),
                                   QStringLiteral("EMAIL_ADRESI"),
                                   QStringLiteral("OZEL_ALAN_1"),
                                   QStringLiteral("OZEL_ALAN_2"),
                                   QStringLiteral("OZEL_ALAN_3"),
                                   QStringLiteral("OZEL_ALAN_4"),
                                   QStringLiteral("DATA_YOL"),
                                   QStringLiteral("NOTLAR")};

// The same rule as for kFirmaColumns applies: ID comes first and is left out of the update's SET
// list.
const QStringList kKullaniciColumns = {
    QStringLiteral("ID"),     QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"),
    QStringLiteral("EKLE"),   QStringLiteral("SIL"),           QStringLiteral("DEGISTIR"),
    QStringLiteral("INCELE"), QStringLiteral("YONETICI"),      QStringLiteral("ADI_SOYADI")};

QStringList updateCatalogue(const QString& table, const QStringList& columns) {
    // columns.mid(1) leaves out ID, and the row is found by its old key instead; for users the SET
    // runs from KULLANICI_ADI to ADI_SOYADI.
    return updateText(table, QStringLiteral("SET "), columns.mid(1), QStringLiteral(" "),
                      QStringLiteral(" ID = :OLD_ID"));
}

// Used for both Tbl_Kullanici and Tbl_Kullanicilar; only the caller gives Tbl_Kullanici a key
// field and generator.
void setUpUsers(db::DataSet& ds) {
    ds.setSelectSql({QStringLiteral("select * from kullanici")});
    ds.setRefreshSql({QStringLiteral("select * from kullanici"), QString(), QStringLiteral(" WHERE "),
                      QStringLiteral("  KULLANICI.ID = :OLD_ID")});
    ds.setInsertSql(insertText(QStringLiteral("KULLANICI"), kKullaniciColumns));
    ds.setUpdateSql(updateCatalogue(QStringLiteral("KULLANICI"), kKullaniciColumns));
    ds.setDeleteSql({QStringLiteral("DELETE FROM"), QStringLiteral(" KULLANICI"), QStringLiteral("WHERE"),
                     QStringLiteral("  ID = :OLD_ID")});
}

// The IDs of the rows `select` returns (ID and AD, narrowed by the parameter
// AD when given) whose AD `same` takes, in the order the catalogue returns them.
QVariantList idsWhere(db::Transaction& transaction, const QStringList& select, const QVariant& param,
                      const std::function<bool(const QString&)>& same) {
    // A data set of its own, so the current rows of the module's shown data sets are not moved by
    // the search.
    db::DataSet rows(transaction);
    rows.setSelectSql(select);
    if (param.isValid())
        rows.setParam(QStringLiteral("AD"), param);
    rows.open();
    QVariantList ids;
    // On an empty result moveTo(0) is false, so no row is read and an empty list comes back.
    for (bool more = rows.moveTo(0); more; more = rows.next())
        if (same(rows.text(QStringLiteral("AD"))))
            ids << rows.value(QStringLiteral("ID"));
    return ids;
}

} // namespace

TFrm_DataModule_Firma::TFrm_DataModule_Firma() {
    Tbl_Firma_Tanim.setSelectSql({QStringLiteral("SELECT * FROM FIRMA_TANIM")});
    Tbl_Firma_Tanim.setRefreshSql({QStringLiteral("SELECT * FROM FIRMA_TANIM"), QString(),
                                   QStringLiteral(" WHERE "), QStringLiteral("  FIRMA_TANIM.ID = :OLD_ID")});
    Tbl_Firma_Tanim.setInsertSql(insertText(QStringLiteral("FIRMA_TANIM"), kFirmaColumns));
    Tbl_Firma_Tanim.setUpdateSql(updateCatalogue(QStringLiteral("FIRMA_TANIM"), kFirmaColumns));
    Tbl_Firma_Tanim.setDeleteSql({QStringLiteral("DELETE FROM"), QStringLiteral(" FIRMA_TANIM"),
                                  QStringLiteral("WHERE"), QStringLiteral("  ID = :OLD_ID")});
    Tbl_Firma_Tanim.setKeyField(QStringLiteral("ID"));
    Tbl_Firma_Tanim.setGenerator(QStringLiteral("GEN_FIRMA_TANIM_ID"));

    setUpUsers(Tbl_Kullanici);
    Tbl_Kullanici.setKeyField(QStringLiteral("ID"));
    Tbl_Kullanici.setGenerator(QStringLiteral("GEN_FIRMA_TANIM_ID"));

    // Tbl_Firmalar gets only a select text and is used for reading; Tbl_Kullanicilar gets the user
    // texts but no key field or generator.
    Tbl_Firmalar.setSelectSql({QStringLiteral("SELECT * FROM FIRMA_TANIM")});
    setUpUsers(Tbl_Kullanicilar);
}

TFrm_DataModule_Firma::~TFrm_DataModule_Firma() = default;

// The caller puts the row into insert or edit first and posts afterwards, as addUser and
// replacePlainPassword do.
void TFrm_DataModule_Firma::setPassword(db::DataSet& users, const QString& plain) {
    users.setValue(QStringLiteral("SIFRE"), core::hashPassword(plain));
}

void TFrm_DataModule_Firma::replacePlainPassword(const QString& typed) {
    db::DataSet& users = Tbl_Kullanicilar;
    // A SIFRE that already reads as a hash is left alone, so a second call after the replacement
    // does nothing.
    if (core::isPasswordHash(users.text(QStringLiteral("SIFRE"))))
        return;
    try {
        users.edit();
        setPassword(users, typed);
        users.post();
        IBTransaction.commitRetaining();
    } catch (...) {
        // Cancelling before the roll-back leaves no half-edited row in the set; the rethrow passes
        // the original error on.
        users.cancelIfEditing();
        IBTransaction.rollbackRetaining();
        throw;
    }
}

// Every match is returned, not only the first; setCompanyDataYol treats more than one as an error.
QVariantList TFrm_DataModule_Firma::companiesWithCode(const QString& code) {
    // The catalogue holds a handful of companies: every code is read and folded here.
    return idsWhere(IBTransaction, {QStringLiteral("SELECT ID, FIRMA_KODU AS AD FROM FIRMA_TANIM")}, {},
                    [&](const QString& stored) { return core::turkishEqualsIgnoreCase(stored, code); });
}

// For a typed "ali", a stored "ali " comes back from the select but fails stored == name and is
// left out.
QVariantList TFrm_DataModule_Firma::usersWithName(const QString& name) {
    // The database's equality passes over trailing blanks; the sign-in does not.
    return idsWhere(
        IBTransaction,
        {QStringLiteral("SELECT ID, KULLANICI_ADI AS AD FROM KULLANICI WHERE KULLANICI_ADI = :AD")}, name,
        [&](const QString& stored) { return stored == name; });
}

void TFrm_DataModule_Firma::deleteUser(db::DataSet& users) {
    try {
        users.remove();
        IBTransaction.commitRetaining();
    } catch (...) {
        // The retaining roll-back also discards any other work pending in IBTransaction, not just
        // this deletion.
        IBTransaction.rollbackRetaining();
        throw;
    }
}

// Only Tbl_Firma_Tanim and Tbl_Kullanici are cancelled; the roll-back then drops everything posted
// in IBTransaction since its last commit.
void TFrm_DataModule_Firma::undoUnsavedDefinitions() {
    Tbl_Firma_Tanim.cancelIfEditing();
    Tbl_Kullanici.cancelIfEditing();
    IBTransaction.rollbackRetaining();
}

bool TFrm_DataModule_Firma::checkPassword(const db::DataSet& users, const QString& typed) {
    return core::verifyPassword(users.text(QStringLiteral("SIFRE")), typed);
}

} // namespace data
