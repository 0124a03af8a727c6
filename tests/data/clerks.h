#pragma once

// Two clerks on one company: each has the program's data module on its own
// connection, its card's work held open as the card window holds it.
#include "fixture.h"

#include <QDateTime>

inline const QString kChanged = QStringLiteral("başka bir kullanıcı tarafından değiştirildi");
inline const QString kGone = QStringLiteral("başka bir kullanıcı silmiş olabilir");

// Opens a module's card on one receivable, as the card window does.
inline void openCard(data::TFrm_DataModule& m, int id) {
    m.openCardOnReceivable(id);
    m.Tbl_Hatirlatma.open();
    m.Tbl_Odeme.open();
}

// Opens a module's list on one receivable, for edits typed in the list.
inline void openListOn(data::TFrm_DataModule& m, int id) {
    m.Tbl_Cari_Liste.close();
    m.Tbl_Cari_Liste.setSelectSql({QStringLiteral("SELECT BELVOR.* from BELVOR WHERE ID = %1").arg(id)});
    m.Tbl_Cari_Liste.open();
}

inline void note(data::TFrm_DataModule& m, const QDateTime& kayit, const QString& sonuc) {
    m.Tbl_Hatirlatma.insert();
    m.Tbl_Hatirlatma.setValue(QStringLiteral("BELVOR_ID"), m.Tbl_Cari_Kart.value(QStringLiteral("ID")));
    m.Tbl_Hatirlatma.setValue(QStringLiteral("KAYIT_TARIH"), kayit);
    m.Tbl_Hatirlatma.setValue(QStringLiteral("GORUSME_SONUCU"), sonuc);
    m.Tbl_Hatirlatma.post();
}

inline void promise(data::TFrm_DataModule& m, const QDate& tarih, int tutar) {
    m.Tbl_Odeme.insert();
    m.Tbl_Odeme.setValue(QStringLiteral("BELVOR_ID"), m.Tbl_Cari_Kart.value(QStringLiteral("ID")));
    m.Tbl_Odeme.setValue(QStringLiteral("ODEME_TARIHI"), tarih);
    m.Tbl_Odeme.setValue(QStringLiteral("ODEME_TUTAR"), tutar);
    m.Tbl_Odeme.post();
}

inline void setField(db::DataSet& ds, const char* column, const QString& value) {
    ds.setValue(QLatin1String(column), value);
    ds.post();
}

inline void save(data::TFrm_DataModule& m) {
    m.pFIBTransaction1.commitRetaining();
}

// Run over the company's files directly and through a Firebird server.
class ClerksTest : public CompanyTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam())
            server = &FirebirdServer::shared();
        CompanyTest::SetUp();
        other.Database.setDatabaseName(company.Database.databaseName());
        other.Database.setCredentials(kAdmin.user, kAdmin.password);
        other.Database.connect();
    }
    // The committed phone and name of a receivable; null once it is deleted.
    QVariant row(int id) {
        return scalar(QStringLiteral("SELECT COALESCE(TELEFON, '') || '/' || COALESCE(ADI_UNVANI, '')"
                                     " FROM BELVOR WHERE ID = %1")
                          .arg(id));
    }
    data::TFrm_DataModule other;
};

inline QDateTime at(int day, int hour) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0));
}
