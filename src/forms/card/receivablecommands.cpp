#include "forms/card/receivablecommands.h"

#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/card/cari_kart.h"

namespace forms {

void addReceivable(const QString& appDir, DataModules& modules) {
    data::TFrm_DataModule& dm = *modules.company;
    // A list edit stays no longer unwritten than the card takes.
    dm.Tbl_Cari_Liste.postIfEditing();
    TFrm_Cari_Kart card(appDir, modules, TFrm_Cari_Kart::Row::Added);
    dm.openCardOnNewReceivable(modules.firma->currentUser.fullName());
    card.exec();
    // A list whose query failed stays closed until the list button next succeeds;
    // after "Kaydet" it has been re-read already.
    if (dm.Tbl_Cari_Liste.isOpen() && !card.listRefreshed())
        dm.refreshList();
}

void openReceivable(const QString& appDir, DataModules& modules) {
    data::TFrm_DataModule& dm = *modules.company;
    db::DataSet& list = dm.Tbl_Cari_Liste;
    if (!list.isOpen() || list.currentRow() < 0)
        return;
    editReceivable(appDir, modules, list.value(QStringLiteral("ID")).toInt());
}

void editReceivable(const QString& appDir, DataModules& modules, int id) {
    data::TFrm_DataModule& dm = *modules.company;
    db::DataSet& list = dm.Tbl_Cari_Liste;
    // A list edit is written before the card can change the same row.
    list.postIfEditing();
    dm.openCardOnReceivable(id);
    TFrm_Cari_Kart card(appDir, modules);
    card.exec();
    if (list.isOpen() && !card.listRefreshed())
        dm.refreshList();
}

} // namespace forms
