#include "fixture.h"

#include "data/listquery.h"
#include "data/sqltext.h"
#include "db/statement.h"

#include <QRegularExpression>

namespace {

const QStringList kBelvorColumns = {
    "ID",           "KAYIT_TARIHI", "KODU",       "ADI_UNVANI",    "TELEFON",   "IS_TEL",     "CEP_TEL",
    "SEHIR",        "SSK_DURUMU",   "TUTAR",      "VADE",          "KULLANICI", "GRUP",       "EVRAK_NO",
    "EVRAK_TARIHI", "EVRAK_TURU",   "DURUMU",     "KAPANMA_TARIH", "YAKIN1",    "YAKIN1_TEL", "YAKIN2",
    "YAKIN2_TEL",   "YAKIN3",       "YAKIN3_TEL", "NOTLAR"};
const QStringList kHatirlatmaColumns = {
    "ID", "BELVOR_ID", "NOTLAR", "HATIRLATMA_TARIHI", "GORUSME_SONUCU", "KULLANICI", "KAYIT_TARIH"};
const QStringList kOdemeColumns = {"ID",        "BELVOR_ID",   "KAYIT_TARIHI",
                                   "KULLANICI", "ODEME_TUTAR", "ODEME_TARIHI"};
const QStringList kFirmaColumns = {
    "ID",         "FIRMA_KODU",   "UNVANI",      "ADRES_1",     "ADRES_2",     "POSTA_KODU",    "ILCE",
    "IL",         "TELEFON_1",    "TELEFON_2",   "FAKS",        "GSM",         "VERGI_DAIRESI", "VERGI_NO",
    "WEB_ADRESI", "EMAIL_ADRESI", "OZEL_ALAN_1", "OZEL_ALAN_2", "OZEL_ALAN_3", "OZEL_ALAN_4",   "DATA_YOL",
    "NOTLAR"};
const QStringList kKullaniciColumns = {"ID",       "KULLANICI_ADI", "SIFRE",    "EKLE",      "SIL",
                                       "DEGISTIR", "INCELE",        "YONETICI", "ADI_SOYADI"};

const QStringList kCardSelect = {
    "SELECT BELVOR.*,",
    "SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,SP_SORGU.OP_ODEME_TARIH,",
    "SP_SORGU.OP_SONRAKI_TARIH", "from BELVOR", "left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID)"};

// One line per column made from `pattern` ("%1" is the column), a comma after all but the last.
QStringList perColumn(const QStringList& columns, const QString& pattern) {
    QStringList lines;
    for (qsizetype i = 0; i < columns.size(); ++i)
        lines << pattern.arg(columns[i]) + (i + 1 < columns.size() ? QStringLiteral(",") : QString());
    return lines;
}

QStringList companyInsert(const QString& table, const QStringList& columns) {
    return QStringList{"INSERT INTO " + table + "("} + perColumn(columns, "%1") +
           QStringList{")", "VALUES("} + perColumn(columns, ":%1") + QStringList{")"};
}

QStringList companyUpdate(const QString& table, const QStringList& columns) {
    return QStringList{"UPDATE " + table, "SET"} + perColumn(columns, "%1 = :%1") +
           QStringList{"WHERE", "ID = :OLD_ID"};
}

QStringList companyDelete(const QString& table) {
    return {"DELETE FROM", table, "WHERE", "ID = :OLD_ID"};
}

QStringList catalogueUpdate(const QString& table, const QStringList& columns) {
    return QStringList{"UPDATE " + table, "SET "} + perColumn(columns.mid(1), " %1 = :%1") +
           QStringList{"WHERE", " ID = :OLD_ID"};
}

// Blanks and line breaks carry no meaning where the layout is not fixed line by line.
QString compact(const QStringList& lines) {
    return lines.join(u' ').remove(QRegularExpression(QStringLiteral("\\s")));
}

struct TextCase {
    const char* name;
    const QStringList& actual;
    QStringList expected;
};

std::vector<TextCase> companyTexts(const data::TFrm_DataModule& m) {
    const QStringList cardRefresh = kCardSelect + QStringList{"WHERE", "BELVOR.ID = :OLD_ID"};
    return {
        {"Tbl_Cari_Kart select", m.Tbl_Cari_Kart.selectSql(), kCardSelect},
        {"Tbl_Cari_Kart refresh", m.Tbl_Cari_Kart.refreshSql(), cardRefresh},
        {"Tbl_Cari_Kart insert", m.Tbl_Cari_Kart.insertSql(), companyInsert("BELVOR", kBelvorColumns)},
        {"Tbl_Cari_Kart update", m.Tbl_Cari_Kart.updateSql(), companyUpdate("BELVOR", kBelvorColumns)},
        {"Tbl_Cari_Kart delete", m.Tbl_Cari_Kart.deleteSql(), companyDelete("BELVOR")},
        {"Tbl_Cari_Liste select", m.Tbl_Cari_Liste.selectSql(), {}},
        {"Tbl_Cari_Liste refresh", m.Tbl_Cari_Liste.refreshSql(), cardRefresh},
        {"Tbl_Cari_Liste insert", m.Tbl_Cari_Liste.insertSql(), companyInsert("BELVOR", kBelvorColumns)},
        {"Tbl_Cari_Liste update", m.Tbl_Cari_Liste.updateSql(), companyUpdate("BELVOR", kBelvorColumns)},
        {"Tbl_Cari_Liste delete", m.Tbl_Cari_Liste.deleteSql(), companyDelete("BELVOR")},
        {"Tbl_Hatirlatma select",
         m.Tbl_Hatirlatma.selectSql(),
         {"select * from hatirlatma", "where belvor_id=:id", "order by KAYIT_tarih desc"}},
        {"Tbl_Hatirlatma refresh",
         m.Tbl_Hatirlatma.refreshSql(),
         {"select * from hatirlatma", "where(  belvor_id=:id", ") and (  HATIRLATMA.ID = :OLD_ID", ")"}},
        {"Tbl_Hatirlatma insert", m.Tbl_Hatirlatma.insertSql(),
         companyInsert("HATIRLATMA", kHatirlatmaColumns)},
        {"Tbl_Hatirlatma update", m.Tbl_Hatirlatma.updateSql(),
         companyUpdate("HATIRLATMA", kHatirlatmaColumns)},
        {"Tbl_Hatirlatma delete", m.Tbl_Hatirlatma.deleteSql(), companyDelete("HATIRLATMA")},
        {"Tbl_Odeme select",
         m.Tbl_Odeme.selectSql(),
         {"select * from odeme_sozu", "where belvor_id=:id", "order by odeme_tarihi desc"}},
        {"Tbl_Odeme refresh",
         m.Tbl_Odeme.refreshSql(),
         {"select * from odeme_sozu", "where(  belvor_id=:id", ") and (  ODEME_SOZU.ID = :OLD_ID", ")"}},
        {"Tbl_Odeme insert", m.Tbl_Odeme.insertSql(), companyInsert("ODEME_SOZU", kOdemeColumns)},
        {"Tbl_Odeme update", m.Tbl_Odeme.updateSql(), companyUpdate("ODEME_SOZU", kOdemeColumns)},
        {"Tbl_Odeme delete", m.Tbl_Odeme.deleteSql(), companyDelete("ODEME_SOZU")},
    };
}

std::vector<TextCase> catalogueTexts(const data::TFrm_DataModule_Firma& m) {
    const QStringList firmaRefresh = {"SELECT * FROM FIRMA_TANIM", "", " WHERE ",
                                      "  FIRMA_TANIM.ID = :OLD_ID"};
    const QStringList userRefresh = {"select * from kullanici", "", " WHERE ", "  KULLANICI.ID = :OLD_ID"};
    const QStringList userDelete = {"DELETE FROM", " KULLANICI", "WHERE", "  ID = :OLD_ID"};
    std::vector<TextCase> cases = {
        {"Tbl_Firma_Tanim select", m.Tbl_Firma_Tanim.selectSql(), {"SELECT * FROM FIRMA_TANIM"}},
        {"Tbl_Firma_Tanim refresh", m.Tbl_Firma_Tanim.refreshSql(), firmaRefresh},
        {"Tbl_Firma_Tanim update", m.Tbl_Firma_Tanim.updateSql(),
         catalogueUpdate("FIRMA_TANIM", kFirmaColumns)},
        {"Tbl_Firma_Tanim delete",
         m.Tbl_Firma_Tanim.deleteSql(),
         {"DELETE FROM", " FIRMA_TANIM", "WHERE", "  ID = :OLD_ID"}},
        {"Tbl_Firmalar select", m.Tbl_Firmalar.selectSql(), {"SELECT * FROM FIRMA_TANIM"}},
        {"Tbl_Firmalar refresh", m.Tbl_Firmalar.refreshSql(), {}},
        {"Tbl_Firmalar insert", m.Tbl_Firmalar.insertSql(), {}},
        {"Tbl_Firmalar update", m.Tbl_Firmalar.updateSql(), {}},
        {"Tbl_Firmalar delete", m.Tbl_Firmalar.deleteSql(), {}},
    };
    for (const db::DataSet* users : {&m.Tbl_Kullanici, &m.Tbl_Kullanicilar}) {
        cases.push_back({"users select", users->selectSql(), {"select * from kullanici"}});
        cases.push_back({"users refresh", users->refreshSql(), userRefresh});
        cases.push_back(
            {"users update", users->updateSql(), catalogueUpdate("KULLANICI", kKullaniciColumns)});
        cases.push_back({"users delete", users->deleteSql(), userDelete});
    }
    return cases;
}

TEST(SqlTexts, CompanyModuleTextsLineByLine) {
    const data::TFrm_DataModule m;
    for (const TextCase& c : companyTexts(m)) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    // Spot checks of the ends, written out in full.
    const QStringList& insert = m.Tbl_Cari_Kart.insertSql();
    ASSERT_EQ(insert.size(), 54);
    EXPECT_EQ(insert[1], "ID,");
    EXPECT_EQ(insert[25], "NOTLAR");
    EXPECT_EQ(insert[27], "VALUES(");
    EXPECT_EQ(insert[28], ":ID,");
    EXPECT_EQ(insert[52], ":NOTLAR");
    const QStringList& update = m.Tbl_Cari_Kart.updateSql();
    EXPECT_EQ(update[2], "ID = :ID,");
    EXPECT_EQ(update[26], "NOTLAR = :NOTLAR");
}

TEST(SqlTexts, CatalogueModuleTextsLineByLine) {
    const data::TFrm_DataModule_Firma m;
    for (const TextCase& c : catalogueTexts(m)) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    const QStringList& update = m.Tbl_Kullanici.updateSql();
    EXPECT_EQ(update[2], " KULLANICI_ADI = :KULLANICI_ADI,");
    EXPECT_EQ(update[9], " ADI_SOYADI = :ADI_SOYADI");
}

TEST(SqlTexts, CatalogueInsertTexts) {
    const data::TFrm_DataModule_Firma m;
    struct Case {
        const char* name;
        const QStringList& actual;
        QString table;
        const QStringList& columns;
    };
    const Case cases[] = {
        {"Tbl_Firma_Tanim", m.Tbl_Firma_Tanim.insertSql(), "FIRMA_TANIM", kFirmaColumns},
        {"Tbl_Kullanici", m.Tbl_Kullanici.insertSql(), "KULLANICI", kKullaniciColumns},
        {"Tbl_Kullanicilar", m.Tbl_Kullanicilar.insertSql(), "KULLANICI", kKullaniciColumns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.actual.isEmpty());
        EXPECT_EQ(c.actual.first(), "INSERT INTO " + c.table + "(");
        EXPECT_TRUE(c.actual.contains("VALUES("));
        EXPECT_EQ(c.actual.last(), ")");
        QStringList params;
        for (const QString& column : c.columns)
            params << u':' + column;
        EXPECT_EQ(compact(c.actual),
                  "INSERTINTO" + c.table + "(" + c.columns.join(u',') + ")VALUES(" + params.join(u',') + ")");
    }
}

// Each reader of the receivables keeps its own layout of their select, blank for blank.
TEST(SqlTexts, ReceivableSelectLayouts) {
    using data::CardSelect;
    struct Case {
        const char* name;
        CardSelect layout;
        QStringList expected;
    };
    const Case cases[] = {
        {"module", CardSelect::Module, kCardSelect},
        {"new receivable",
         CardSelect::New,
         {"SELECT BELVOR.*,",
          "SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,SP_SORGU.OP_ODEME_TARIH ",
          "from BELVOR", "left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID)"}},
        {"one receivable", CardSelect::ById, kCardById},
        {"list",
         CardSelect::List,
         {"SELECT "
          "BELVOR.*,SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,SP_SORGU.OP_ODEME_TARIH,"
          "SP_SORGU.OP_SONRAKI_TARIH from BELVOR left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID) WHERE "
          "1=1 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(data::cardSelect(c.layout), c.expected);
    }
}

// Every text must also be one the database accepts: names of tables, columns and parameters.
TEST_F(CompanyTest, EveryTextPreparesAgainstTheSchema) {
    for (const TextCase& c : companyTexts(company)) {
        if (c.actual.isEmpty())
            continue;
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW(db::Statement(company.pFIBTransaction1, c.actual.join(u'\n')));
    }
    for (const TextCase& c : catalogueTexts(firma)) {
        if (c.actual.isEmpty())
            continue;
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW(db::Statement(firma.IBTransaction, c.actual.join(u'\n')));
    }
    for (const data::CardSelect layout : {data::CardSelect::New, data::CardSelect::ById}) {
        SCOPED_TRACE(static_cast<int>(layout));
        EXPECT_NO_THROW(db::Statement(company.pFIBTransaction1, data::cardSelect(layout).join(u'\n')));
    }
    data::ListFilter everyCondition;
    everyCondition.KAPANDI = QStringLiteral("1");
    everyCondition.OSF = everyCondition.SGF = everyCondition.GF = QDate(2024, 1, 2);
    everyCondition.OSE = everyCondition.SGE = everyCondition.GE = everyCondition.VT = QDate(2024, 2, 3);
    EXPECT_NO_THROW(db::Statement(company.Tr_Edit, data::listQuery(everyCondition)));
    for (const db::DataSet* ds : {&firma.Tbl_Firma_Tanim, &firma.Tbl_Kullanici}) {
        SCOPED_TRACE(ds->insertSql().first().toStdString());
        EXPECT_NO_THROW(db::Statement(firma.IBTransaction, ds->insertSql().join(u'\n')));
    }
}

} // namespace
