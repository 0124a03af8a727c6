#include "forms/card/receivablecommands.h"

#include "data/datamodul.h"
#include "forms/card/cardsupport.h"
#include "forms/card/cari_kart.h"

#include <QDate>

namespace forms {

void addReceivable(const QString& appDir) {
    data::TFrm_DataModule& dm = *data::Frm_DataModule;
    // A list edit stays no longer unwritten than the card takes.
    dm.Tbl_Cari_Liste.postIfEditing();
    TFrm_Cari_Kart card(appDir, TFrm_Cari_Kart::Row::Added);
    db::DataSet& kart = dm.Tbl_Cari_Kart;
    kart.close();
    kart.setSelectSql({QStringLiteral("SELECT BELVOR.*,"),
                       QStringLiteral("SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,"
                                      "SP_SORGU.OP_ODEME_TARIH "),
                       QStringLiteral("from BELVOR"),
                       QStringLiteral("left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID)")});
    kart.prepare();
    kart.open();
    kart.insert();
    kart.setValue(QStringLiteral("KULLANICI"), currentUserName());
    kart.setValue(QStringLiteral("KAYIT_TARIHI"), QDate::currentDate());
    kart.post();
    card.exec();
    // A list whose query failed stays closed until the list button next succeeds;
    // after "Kaydet" it has been re-read already.
    if (dm.Tbl_Cari_Liste.isOpen() && !card.listRefreshed())
        dm.Tbl_Cari_Liste.fullRefresh();
}

void openReceivable(const QString& appDir) {
    data::TFrm_DataModule& dm = *data::Frm_DataModule;
    db::DataSet& list = dm.Tbl_Cari_Liste;
    if (!list.isOpen() || list.currentRow() < 0)
        return;
    // The receivable's list edit is written before its card can change the same row.
    list.postIfEditing();
    db::DataSet& kart = dm.Tbl_Cari_Kart;
    kart.close();
    kart.setSelectSql({QStringLiteral("SELECT BELVOR.*,"),
                       QStringLiteral("SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,"
                                      "SP_SORGU.OP_ODEME_TARIH,SP_SORGU.OP_SONRAKI_TARIH "),
                       QStringLiteral("from BELVOR"),
                       QStringLiteral("left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID)"),
                       QStringLiteral("where  BELVOR.ID = :ID")});
    kart.setParam(0, list.value(QStringLiteral("ID")).toInt());
    kart.prepare();
    kart.open();
    TFrm_Cari_Kart card(appDir);
    card.exec();
    if (!card.listRefreshed())
        list.fullRefresh();
}

} // namespace forms
