#include "forms/card/receivablecommands.h"

#include "data/currentuser.h"
#include "data/datamodul.h"
#include "forms/card/cari_kart.h"

namespace forms {

void addReceivable(const QString& appDir) {
    data::TFrm_DataModule& dm = *data::Frm_DataModule;
    // A list edit stays no longer unwritten than the card takes.
    dm.Tbl_Cari_Liste.postIfEditing();
    TFrm_Cari_Kart card(appDir, TFrm_Cari_Kart::Row::Added);
    dm.openCardOnNewReceivable(data::currentUserName());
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
    editReceivable(appDir, list.value(QStringLiteral("ID")).toInt());
}

void editReceivable(const QString& appDir, int id) {
    data::TFrm_DataModule& dm = *data::Frm_DataModule;
    db::DataSet& list = dm.Tbl_Cari_Liste;
    // A list edit is written before the card can change the same row.
    list.postIfEditing();
    dm.openCardOnReceivable(id);
    TFrm_Cari_Kart card(appDir);
    card.exec();
    if (list.isOpen() && !card.listRefreshed())
        list.fullRefresh();
}

} // namespace forms
