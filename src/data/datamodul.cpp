#include "data/datamodul.h"

#include "data/commitwork.h"
#include "data/sqltext.h"

namespace data {

namespace {

const QStringList kHatirlatmaColumns = {QStringLiteral("ID"),
                                        QStringLiteral("BELVOR_ID"),
                                        QStringLiteral("NOTLAR"),
                                        QStringLiteral("HATIRLATMA_TARIHI"),
                                        QStringLiteral("GORUSME_SONUCU"),
                                        QStringLiteral("KULLANICI"),
                                        QStringLiteral("KAYIT_TARIH")};

const QStringList kOdemeColumns = {QStringLiteral("ID"),           QStringLiteral("BELVOR_ID"),
                                   QStringLiteral("KAYIT_TARIHI"), QStringLiteral("KULLANICI"),
                                   QStringLiteral("ODEME_TUTAR"),  QStringLiteral("ODEME_TARIHI")};

QStringList deleteText(const QString& table) {
    return {QStringLiteral("DELETE FROM"), table, QStringLiteral("WHERE"), QStringLiteral("ID = :OLD_ID")};
}

QStringList updateCompany(const QString& table, const QStringList& columns) {
    return updateText(table, QStringLiteral("SET"), columns, QString(), QStringLiteral("ID = :OLD_ID"));
}

void setUpReceivables(db::DataSet& ds) {
    ds.setRefreshSql(cardSelect(CardSelect::Module) +
                     QStringList{QStringLiteral("WHERE"), QStringLiteral("BELVOR.ID = :OLD_ID")});
    ds.setInsertSql(insertText(QStringLiteral("BELVOR"), belvorColumns()));
    ds.setUpdateSql(updateCompany(QStringLiteral("BELVOR"), belvorColumns()));
    ds.setDeleteSql(deleteText(QStringLiteral("BELVOR")));
    ds.setKeyField(QStringLiteral("ID"));
}

void setUpDetail(db::DataSet& ds, const QString& table, const QString& order, const QStringList& columns,
                 db::DataSet& master) {
    const QString lower = table.toLower();
    ds.setSelectSql(
        {QStringLiteral("select * from %1").arg(lower), QStringLiteral("where belvor_id=:id"), order});
    ds.setRefreshSql({QStringLiteral("select * from %1").arg(lower), QStringLiteral("where(  belvor_id=:id"),
                      QStringLiteral(") and (  %1.ID = :OLD_ID").arg(table), QStringLiteral(")")});
    ds.setInsertSql(insertText(table, columns));
    ds.setUpdateSql(updateCompany(table, columns));
    ds.setDeleteSql(deleteText(table));
    ds.setKeyField(QStringLiteral("ID"));
    ds.setGenerator(QStringLiteral("GEN_HATIRLATMA_ID"));
    ds.setMaster(&master);
}

} // namespace

const QStringList& belvorColumns() {
    static const QStringList columns = {
        QStringLiteral("ID"),         QStringLiteral("KAYIT_TARIHI"), QStringLiteral("KODU"),
        QStringLiteral("ADI_UNVANI"), QStringLiteral("TELEFON"),      QStringLiteral("IS_TEL"),
        QStringLiteral("CEP_TEL"),    QStringLiteral("SEHIR"),        QStringLiteral("SSK_DURUMU"),
        QStringLiteral("TUTAR"),      QStringLiteral("VADE"),         QStringLiteral("KULLANICI"),
        QStringLiteral("GRUP"),       QStringLiteral("EVRAK_NO"),     QStringLiteral("EVRAK_TARIHI"),
        QStringLiteral("EVRAK_TURU"), QStringLiteral("DURUMU"),       QStringLiteral("KAPANMA_TARIH"),
        QStringLiteral("YAKIN1"),     QStringLiteral("YAKIN1_TEL"),   QStringLiteral("YAKIN2"),
        QStringLiteral("YAKIN2_TEL"), QStringLiteral("YAKIN3"),       QStringLiteral("YAKIN3_TEL"),
        QStringLiteral("NOTLAR")};
    return columns;
}

TFrm_DataModule::TFrm_DataModule() {
    Tbl_Cari_Kart.setSelectSql(cardSelect(CardSelect::Module));
    setUpReceivables(Tbl_Cari_Kart);
    Tbl_Cari_Kart.setGenerator(QStringLiteral("GEN_BELVOR_ID"));
    setUpReceivables(Tbl_Cari_Liste);
    // What is typed in the list is committed as soon as its row is left.
    Tbl_Cari_Liste.setAutoCommit(true);
    setUpDetail(Tbl_Hatirlatma, QStringLiteral("HATIRLATMA"), QStringLiteral("order by KAYIT_tarih desc"),
                kHatirlatmaColumns, Tbl_Cari_Kart);
    setUpDetail(Tbl_Odeme, QStringLiteral("ODEME_SOZU"), QStringLiteral("order by odeme_tarihi desc"),
                kOdemeColumns, Tbl_Cari_Kart);
}

TFrm_DataModule::~TFrm_DataModule() = default;

void TFrm_DataModule::saveCardWork() {
    Tbl_Cari_Kart.postIfEditing();
    Tbl_Odeme.postIfEditing();
    Tbl_Hatirlatma.postIfEditing();
    keepCardRows();
    commitWork(pFIBTransaction1);
}

void TFrm_DataModule::keepCardRows() {
    // The card shows one receivable with all its notes and promises; once
    // those are read no cursor needs the transaction, and it can end for good.
    Tbl_Cari_Kart.stopReading();
    Tbl_Hatirlatma.fetchAll();
    Tbl_Odeme.fetchAll();
}

void TFrm_DataModule::undoCardWork() {
    Tbl_Cari_Kart.cancelIfEditing();
    Tbl_Odeme.cancelIfEditing();
    Tbl_Hatirlatma.cancelIfEditing();
    pFIBTransaction1.rollbackRetaining();
    // Nothing is left to commit: the transaction ends so that it holds nothing back.
    keepCardRows();
    pFIBTransaction1.commitKeepingRows();
}

void TFrm_DataModule::openCardOnNewReceivable(const QString& user) {
    Tbl_Cari_Kart.close();
    Tbl_Cari_Kart.setSelectSql(cardSelect(CardSelect::New));
    Tbl_Cari_Kart.prepare();
    Tbl_Cari_Kart.open();
    Tbl_Cari_Kart.insert();
    Tbl_Cari_Kart.setValue(QStringLiteral("KULLANICI"), user);
    Tbl_Cari_Kart.setValue(QStringLiteral("KAYIT_TARIHI"), QDate::currentDate());
    Tbl_Cari_Kart.post();
}

void TFrm_DataModule::openCardOnReceivable(int id) {
    Tbl_Cari_Kart.close();
    Tbl_Cari_Kart.setSelectSql(cardSelect(CardSelect::ById));
    Tbl_Cari_Kart.setParam(0, id);
    Tbl_Cari_Kart.prepare();
    Tbl_Cari_Kart.open();
}

void TFrm_DataModule::openList(const ListFilter& filter) {
    Tbl_Cari_Liste.close();
    Tbl_Cari_Liste.setSelectSql({});
    Tbl_Cari_Liste.setSelectSql({listQuery(filter)});
    Tbl_Cari_Liste.prepare();
    Tbl_Cari_Liste.open();
}

void TFrm_DataModule::deleteListReceivable() {
    Tbl_Cari_Liste.postIfEditing();
    Tr_Edit.start();
    Tbl_Genel.close();
    Tbl_Genel.setSql({QStringLiteral(" delete from BELVOR where ID =:PR_ID")});
    Tbl_Genel.setParam(0, Tbl_Cari_Liste.value(QStringLiteral("ID")).toInt());
    Tbl_Genel.execute();
    Tr_Edit.commitKeepingRows();
    Tbl_Genel.close();
    Tbl_Cari_Liste.fullRefresh();
}

} // namespace data
