#include "data/datamodul.h"

#include "data/commitwork.h"
#include "data/sqltext.h"
#include "data/states.h"

namespace data {

namespace {

const QStringList kHatirlatmaColumns = {QStringLiteral("ID"),
                                        QStringLiteral("BELVOR_ID"),
                                        QStringLiteral("NOTLAR"),
                                        QStringLiteral("HATIRLATMA_TARIHI"),
                                        QStringLiteral("GORUSME_SONUCU"),
                                        QStringLiteral("KULLANICI"),
                                        QStringLiteral("KAYIT_TARIH")};

// Reading more changed receivables than this by key costs about what
// reading the whole list does.
constexpr int kMostChangedRows = 2000;

// The first column of the first row a select gives; null when it gives none.
QVariant firstValue(db::Transaction& tra, const QString& sql) {
    db::DataSet ds(tra);
    ds.setSelectSql({sql});
    ds.open();
    const QVariant value = ds.isEmpty() ? QVariant() : ds.valueAt(0, 0);
    ds.close();
    return value;
}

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

void pruneDeletionRecord(db::Database& database, int keep) {
    db::Transaction tra(database);
    const QVariant oldest = firstValue(
        tra,
        QStringLiteral("SELECT FIRST 1 SKIP %1 DEGISIM FROM BELVOR_SILINEN ORDER BY DEGISIM DESC").arg(keep));
    if (oldest.isNull()) {
        tra.commit();
        return;
    }
    const qint64 upTo = oldest.toLongLong();
    // The bound is raised before anything goes, and outside the transaction,
    // so that no list can miss a deletion it still needed.
    db::Query raise(tra);
    raise.setSql({QStringLiteral("EXECUTE BLOCK AS DECLARE N BIGINT; BEGIN"
                                 " N = GEN_ID(GEN_BELVOR_SILINEN_BUDANAN, 0);"
                                 " IF (N < %1) THEN N = GEN_ID(GEN_BELVOR_SILINEN_BUDANAN, %1 - N); END")
                      .arg(upTo)});
    raise.execute();
    db::Query drop(tra);
    drop.setSql({QStringLiteral("DELETE FROM BELVOR_SILINEN WHERE DEGISIM <= %1").arg(upTo)});
    drop.execute();
    tra.commit();
}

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
    Tbl_Cari_Liste.setLocalOrder(listOrderField());
    setUpDetail(Tbl_Hatirlatma, QStringLiteral("HATIRLATMA"), QStringLiteral("order by KAYIT_tarih desc"),
                kHatirlatmaColumns, Tbl_Cari_Kart);
    setUpDetail(Tbl_Odeme, QStringLiteral("ODEME_SOZU"), QStringLiteral("order by odeme_tarihi desc"),
                kOdemeColumns, Tbl_Cari_Kart);
    pFIBTransaction1.setBeforeEnd([this] { keepCardRows(); });
}

TFrm_DataModule::~TFrm_DataModule() = default;

void TFrm_DataModule::saveCardWork() {
    Tbl_Cari_Kart.postIfEditing();
    Tbl_Odeme.postIfEditing();
    Tbl_Hatirlatma.postIfEditing();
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
    // Nothing is left to commit: the transaction ends, within its first
    // second, so that it holds nothing back.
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
    // Open ("Aktif") until the clerk says otherwise, as imported receivables are:
    // the list's default filter shows only those.
    Tbl_Cari_Kart.setValue(QStringLiteral("DURUMU"), kActiveState);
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
    if (listReadsItsQuery() && filter == listFilter_) {
        refreshList();
        return;
    }
    Tbl_Cari_Liste.close();
    listMark_.reset();
    listFilter_ = filter;
    Tbl_Cari_Liste.setSelectSql({});
    Tbl_Cari_Liste.setSelectSql({listQuery(filter)});
    Tbl_Cari_Liste.prepare();
    const qint64 mark = listMark();
    Tbl_Cari_Liste.open();
    listMark_ = mark;
}

bool TFrm_DataModule::listReadsItsQuery() const {
    return Tbl_Cari_Liste.isOpen() && listMark_ &&
           Tbl_Cari_Liste.selectSql() == QStringList{listQuery(listFilter_)};
}

// No transaction below the mark is still running, so none can still commit a
// lower change stamp. The engine looks again for the oldest running
// transaction when one starts: the list's own, started here, makes the
// figure current rather than as of the last start.
qint64 TFrm_DataModule::listMark() {
    Tr_Edit.start();
    return Database.oldestActive();
}

void TFrm_DataModule::readWholeList() {
    listMark_.reset();
    const qint64 mark = listMark();
    Tbl_Cari_Liste.fullRefresh();
    listMark_ = mark;
}

// A full read stands in when the list has not read through its own query
// since it opened (a select text set from outside, a failed read), when it
// holds rows not yet read, on a schema without change stamps, when
// deletions were pruned from the record past the list's mark, and when more
// receivables changed than reading them by key is worth.
void TFrm_DataModule::refreshList() {
    if (!Tbl_Cari_Liste.isOpen())
        return;
    Tbl_Cari_Liste.postIfEditing();
    if (!listReadsItsQuery() || !Tbl_Cari_Liste.allFetched() ||
        !Tbl_Cari_Liste.hasField(QStringLiteral("DEGISIM"))) {
        readWholeList();
        return;
    }
    // The list's transaction ends first: running, it would hold the mark back.
    Tr_Edit.commitKeepingRows(db::Transaction::IfYoung::End);
    const qint64 mark = listMark();
    const std::optional<std::vector<int>> changed = listChanges(*listMark_);
    if (!changed) {
        Tr_Edit.commitKeepingRows(db::Transaction::IfYoung::End);
        readWholeList();
        return;
    }
    if (!changed->empty()) {
        std::vector<QVariant> keys(changed->begin(), changed->end());
        Tbl_Cari_Liste.refreshKeys({listQueryForKeys(listFilter_, *changed)}, keys, listOrderField());
    }
    Tr_Edit.commitKeepingRows();
    listMark_ = mark;
}

// An empty key stands for deletions pruned from the record past the mark.
std::optional<std::vector<int>> TFrm_DataModule::listChanges(qint64 since) {
    if (changes_.selectSql().isEmpty())
        changes_.setSelectSql(
            {QStringLiteral("SELECT FIRST %1 ID FROM (SELECT CAST(NULL AS INTEGER) AS ID"
                            " FROM RDB$DATABASE WHERE GEN_ID(GEN_BELVOR_SILINEN_BUDANAN, 0) >= :M"
                            " UNION SELECT ID FROM BELVOR WHERE DEGISIM >= :M"
                            " UNION SELECT OZ_ID FROM SORGU_OZET WHERE OZ_DEGISIM >= :M"
                            " UNION SELECT ID FROM BELVOR_SILINEN WHERE DEGISIM >= :M)")
                 .arg(kMostChangedRows + 1)});
    changes_.close();
    changes_.setParam(QStringLiteral("M"), since);
    changes_.open();
    changes_.fetchAll();
    const int count = changes_.recordCount();
    bool pruned = false;
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        const QVariant id = changes_.valueAt(row, 0);
        pruned = pruned || id.isNull();
        ids.push_back(id.toInt());
    }
    changes_.close();
    if (pruned || count > kMostChangedRows)
        return std::nullopt;
    return ids;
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
    refreshList();
}

} // namespace data
