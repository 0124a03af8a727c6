/*
 * Pins the SQL text each data set carries, line by line, against fixed lists, and then prepares
 * the same texts against the company schema. companyTexts and catalogueTexts pair each data set's
 * text with its expected list. The comparison tests and the preparing test both walk those lists,
 * so one list feeds both checks. Catalogue insert texts are compared only after compact strips
 * their blanks, receivable select layouts come from cardSelect, and the summary triggers are read
 * as text from companySchema.
 */
#include "fixture.h"

#include "data/listquery.h"
#include "data/schema.h"
#include "data/sqltext.h"
#include "db/statement.h"

#include <QRegularExpression>

namespace {

// The texts as the data sets hold them, line by line.
const QStringList kBelvorInsert = {"INSERT INTO BELVOR(",
                                   "ID,",
                                   "KAYIT_TARIHI,",
                                   "KODU,",
                                   "ADI_UNVANI,",
                                   "TELEFON,",
                                   "IS_TEL,",
                                   "CEP_TEL,",
                                   "SEHIR,",
                                   "SSK_DURUMU,",
                                   "TUTAR,",
                                   "VADE,",
                                   "KULLANICI,",
                                   "GRUP,",
                                   "EVRAK_NO,",
                                   "EVRAK_TARIHI,",
                                   "EVRAK_TURU,",
                                   "DURUMU,",
                                   "KAPANMA_TARIH,",
                                   "YAKIN1,",
                                   "YAKIN1_TEL,",
                                   "YAKIN2,",
                                   "YAKIN2_TEL,",
                                   "YAKIN3,",
                                   "YAKIN3_TEL,",
                                   "NOTLAR",
                                   ")",
                                   "VALUES(",
                                   ":ID,",
                                   ":KAYIT_TARIHI,",
                                   ":KODU,",
                                   ":ADI_UNVANI,",
                                   ":TELEFON,",
                                   ":IS_TEL,",
                                   ":CEP_TEL,",
                                   ":SEHIR,",
                                   ":SSK_DURUMU,",
                                   ":TUTAR,",
                                   ":VADE,",
                                   ":KULLANICI,",
                                   ":GRUP,",
                                   ":EVRAK_NO,",
                                   ":EVRAK_TARIHI,",
                                   ":EVRAK_TURU,",
                                   ":DURUMU,",
                                   ":KAPANMA_TARIH,",
                                   ":YAKIN1,",
                                   ":YAKIN1_TEL,",
                                   ":YAKIN2,",
                                   ":YAKIN2_TEL,",
                                   ":YAKIN3,",
                                   ":YAKIN3_TEL,",
                                   ":NOTLAR",
                                   ")"};
// ID is assigned from :ID while the row is found by :OLD_ID, so a changed key is written as well.
// The assignments sit at indexes 2 to 26, which the spot checks below rely on.
const QStringList kBelvorUpdate = {"UPDATE BELVOR",
                                   "SET",
                                   "ID = :ID,",
                                   "KAYIT_TARIHI = :KAYIT_TARIHI,",
                                   "KODU = :KODU,",
                                   "ADI_UNVANI = :ADI_UNVANI,",
                                   "TELEFON = :TELEFON,",
                                   "IS_TEL = :IS_TEL,",
                                   "CEP_TEL = :CEP_TEL,",
                                   "SEHIR = :SEHIR,",
                                   "SSK_DURUMU = :SSK_DURUMU,",
                                   "TUTAR = :TUTAR,",
                                   "VADE = :VADE,",
                                   "KULLANICI = :KULLANICI,",
                                   "GRUP = :GRUP,",
                                   "EVRAK_NO = :EVRAK_NO,",
                                   "EVRAK_TARIHI = :EVRAK_TARIHI,",
                                   "EVRAK_TURU = :EVRAK_TURU,",
                                   "DURUMU = :DURUMU,",
                                   "KAPANMA_TARIH = :KAPANMA_TARIH,",
                                   "YAKIN1 = :YAKIN1,",
                                   "YAKIN1_TEL = :YAKIN1_TEL,",
                                   "YAKIN2 = :YAKIN2,",
                                   "YAKIN2_TEL = :YAKIN2_TEL,",
                                   "YAKIN3 = :YAKIN3,",
                                   "YAKIN3_TEL = :YAKIN3_TEL,",
                                   "NOTLAR = :NOTLAR",
                                   "WHERE",
                                   "ID = :OLD_ID"};
// The same shape as the BELVOR texts: columns and parameters in matching order, and an update that
// finds its row by :OLD_ID.
const QStringList kHatirlatmaInsert = {"INSERT INTO HATIRLATMA(",
                                       "ID,",
                                       "BELVOR_ID,",
                                       "NOTLAR,",
                                       "HATIRLATMA_TARIHI,",
                                       "GORUSME_SONUCU,",
                                       "KULLANICI,",
                                       "KAYIT_TARIH",
                                       ")",
                                       "VALUES(",
                                       ":ID,",
                                       ":BELVOR_ID,",
                                       ":NOTLAR,",
                                       ":HATIRLATMA_TARIHI,",
                                       ":GORUSME_SONUCU,",
                                       ":KULLANICI,",
                                       ":KAYIT_TARIH",
                                       ")"};
const QStringList kHatirlatmaUpdate = {"UPDATE HATIRLATMA",
                                       "SET",
                                       "ID = :ID,",
                                       "BELVOR_ID = :BELVOR_ID,",
                                       "NOTLAR = :NOTLAR,",
                                       "HATIRLATMA_TARIHI = :HATIRLATMA_TARIHI,",
                                       "GORUSME_SONUCU = :GORUSME_SONUCU,",
                                       "KULLANICI = :KULLANICI,",
                                       "KAYIT_TARIH = :KAYIT_TARIH",
                                       "WHERE",
                                       "ID = :OLD_ID"};
const QStringList kOdemeInsert = {"INSERT INTO ODEME_SOZU(",
                                  "ID,",
                                  "BELVOR_ID,",
                                  "KAYIT_TARIHI,",
                                  "KULLANICI,",
                                  "ODEME_TUTAR,",
                                  "ODEME_TARIHI",
                                  ")",
                                  "VALUES(",
                                  ":ID,",
                                  ":BELVOR_ID,",
                                  ":KAYIT_TARIHI,",
                                  ":KULLANICI,",
                                  ":ODEME_TUTAR,",
                                  ":ODEME_TARIHI",
                                  ")"};
const QStringList kOdemeUpdate = {"UPDATE ODEME_SOZU",
                                  "SET",
                                  "ID = :ID,",
                                  "BELVOR_ID = :BELVOR_ID,",
                                  "KAYIT_TARIHI = :KAYIT_TARIHI,",
                                  "KULLANICI = :KULLANICI,",
                                  "ODEME_TUTAR = :ODEME_TUTAR,",
                                  "ODEME_TARIHI = :ODEME_TARIHI",
                                  "WHERE",
                                  "ID = :OLD_ID"};
// Unlike the lists above, these lines carry leading blanks and SET carries a trailing one. Because
// the comparison is exact, those blanks are part of the expected text. ID is not among the
// assignments here.
const QStringList kFirmaUpdate = {"UPDATE FIRMA_TANIM",
                                  "SET ",
                                  " FIRMA_KODU = :FIRMA_KODU,",
                                  " UNVANI = :UNVANI,",
                                  " ADRES_1 = :ADRES_1,",
                                  " ADRES_2 = :ADRES_2,",
                                  " POSTA_KODU = :POSTA_KODU,",
                                  " ILCE = :ILCE,",
                                  " IL = :IL,",
                                  " TELEFON_1 = :TELEFON_1,",
                                  " TELEFON_2 = :TELEFON_2,",
                                  " FAKS = :FAKS,",
                                  " GSM = :GSM,",
                                  " VERGI_DAIRESI = :VERGI_DAIRESI,",
                                  " VERGI_NO = :VERGI_NO,",
                                  " WEB_ADRESI = :WEB_ADRESI,",
                                  " EMAIL_ADRESI = :EMAIL_ADRESI,",
                                  " OZEL_ALAN_1 = :OZEL_ALAN_1,",
                                  " OZEL_ALAN_2 = :OZEL_ALAN_2,",
                                  " OZEL_ALAN_3 = :OZEL_ALAN_3,",
                                  " OZEL_ALAN_4 = :OZEL_ALAN_4,",
                                  " DATA_YOL = :DATA_YOL,",
                                  " NOTLAR = :NOTLAR",
                                  "WHERE",
                                  " ID = :OLD_ID"};
// Both user data sets must hold this text. Indexes 2 and 9 are the first and last assignments,
// checked again below.
const QStringList kKullaniciUpdate = {"UPDATE KULLANICI",
                                      "SET ",
                                      " KULLANICI_ADI = :KULLANICI_ADI,",
                                      " SIFRE = :SIFRE,",
                                      " EKLE = :EKLE,",
                                      " SIL = :SIL,",
                                      " DEGISTIR = :DEGISTIR,",
                                      " INCELE = :INCELE,",
                                      " YONETICI = :YONETICI,",
                                      " ADI_SOYADI = :ADI_SOYADI",
                                      "WHERE",
                                      " ID = :OLD_ID"};

// Five lines; the card refresh is these plus a WHERE on BELVOR.ID = :OLD_ID. The left join keeps
// receivables that have no SP_SORGU row.
const QStringList kCardSelect = {
    "SELECT BELVOR.*,",
    "SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,SP_SORGU.OP_ODEME_TARIH,",
    "SP_SORGU.OP_SONRAKI_TARIH", "from BELVOR", "left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID)"};

// Blanks and line breaks carry no meaning where the layout is not fixed line by line.
QString compact(const QStringList& lines) {
    // Joining with a blank and then removing every whitespace character makes texts with different
    // line splits compare equal. It also fuses keywords, as in INSERTINTO, which is why the first
    // line is checked on its own.
    return lines.join(u' ').remove(QRegularExpression(QStringLiteral("\\s")));
}

// expected must equal actual element by element, and an empty expected means the data set is to
// carry no text of that kind.
struct TextCase {
    const char* name;
    const QStringList& actual;
    QStringList expected;
};

std::vector<TextCase> companyTexts(const data::TFrm_DataModule& m) {
    // A refresh of either card list rereads one receivable: the card select with its key condition
    // appended as two more lines.
    const QStringList cardRefresh = kCardSelect + QStringList{"WHERE", "BELVOR.ID = :OLD_ID"};
    return {
        {"Tbl_Cari_Kart select", m.Tbl_Cari_Kart.selectSql(), kCardSelect},
        {"Tbl_Cari_Kart refresh", m.Tbl_Cari_Kart.refreshSql(), cardRefresh},
        {"Tbl_Cari_Kart insert", m.Tbl_Cari_Kart.insertSql(), kBelvorInsert},
        {"Tbl_Cari_Kart update", m.Tbl_Cari_Kart.updateSql(), kBelvorUpdate},
        {"Tbl_Cari_Kart delete",
         m.Tbl_Cari_Kart.deleteSql(),
         {"DELETE FROM", "BELVOR", "WHERE", "ID = :OLD_ID"}},
        {"Tbl_Cari_Liste select", m.Tbl_Cari_Liste.selectSql(), {}},
        {"Tbl_Cari_Liste refresh", m.Tbl_Cari_Liste.refreshSql(), cardRefresh},
        {"Tbl_Cari_Liste insert", m.Tbl_Cari_Liste.insertSql(), kBelvorInsert},
        {"Tbl_Cari_Liste update", m.Tbl_Cari_Liste.updateSql(), kBelvorUpdate},
        {"Tbl_Cari_Liste delete",
         m.Tbl_Cari_Liste.deleteSql(),
         {"DELETE FROM", "BELVOR", "WHERE", "ID = :OLD_ID"}},
        {"Tbl_Hatirlatma select",
         m.Tbl_Hatirlatma.selectSql(),
         {"select * from hatirlatma", "where belvor_id=:id", "order by KAYIT_tarih desc"}},
        {"Tbl_Hatirlatma refresh",
         m.Tbl_Hatirlatma.refreshSql(),
         {"select * from hatirlatma", "where(  belvor_id=:id", ") and (  HATIRLATMA.ID = :OLD_ID", ")"}},
        {"Tbl_Hatirlatma insert", m.Tbl_Hatirlatma.insertSql(), kHatirlatmaInsert},
        {"Tbl_Hatirlatma update", m.Tbl_Hatirlatma.updateSql(), kHatirlatmaUpdate},
        {"Tbl_Hatirlatma delete",
         m.Tbl_Hatirlatma.deleteSql(),
         {"DELETE FROM", "HATIRLATMA", "WHERE", "ID = :OLD_ID"}},
        {"Tbl_Odeme select",
         m.Tbl_Odeme.selectSql(),
         {"select * from odeme_sozu", "where belvor_id=:id", "order by odeme_tarihi desc"}},
        {"Tbl_Odeme refresh",
         m.Tbl_Odeme.refreshSql(),
         {"select * from odeme_sozu", "where(  belvor_id=:id", ") and (  ODEME_SOZU.ID = :OLD_ID", ")"}},
        {"Tbl_Odeme insert", m.Tbl_Odeme.insertSql(), kOdemeInsert},
        {"Tbl_Odeme update", m.Tbl_Odeme.updateSql(), kOdemeUpdate},
        {"Tbl_Odeme delete", m.Tbl_Odeme.deleteSql(), {"DELETE FROM", "ODEME_SOZU", "WHERE", "ID = :OLD_ID"}},
    };
}

std::vector<TextCase> catalogueTexts(const data::TFrm_DataModule_Firma& m) {
    // The empty line between the select and the WHERE is an element of its own and must match as
    // well.
    const QStringList firmaRefresh = {"SELECT * FROM FIRMA_TANIM", "", " WHERE ",
                                      "  FIRMA_TANIM.ID = :OLD_ID"};
    const QStringList userRefresh = {"select * from kullanici", "", " WHERE ", "  KULLANICI.ID = :OLD_ID"};
    const QStringList userDelete = {"DELETE FROM", " KULLANICI", "WHERE", "  ID = :OLD_ID"};
    std::vector<TextCase> cases = {
        {"Tbl_Firma_Tanim select", m.Tbl_Firma_Tanim.selectSql(), {"SELECT * FROM FIRMA_TANIM"}},
        {"Tbl_Firma_Tanim refresh", m.Tbl_Firma_Tanim.refreshSql(), firmaRefresh},
        {"Tbl_Firma_Tanim update", m.Tbl_Firma_Tanim.updateSql(), kFirmaUpdate},
        {"Tbl_Firma_Tanim delete",
         m.Tbl_Firma_Tanim.deleteSql(),
         {"DELETE FROM", " FIRMA_TANIM", "WHERE", "  ID = :OLD_ID"}},
        {"Tbl_Firmalar select", m.Tbl_Firmalar.selectSql(), {"SELECT * FROM FIRMA_TANIM"}},
        {"Tbl_Firmalar refresh", m.Tbl_Firmalar.refreshSql(), {}},
        {"Tbl_Firmalar insert", m.Tbl_Firmalar.insertSql(), {}},
        {"Tbl_Firmalar update", m.Tbl_Firmalar.updateSql(), {}},
        {"Tbl_Firmalar delete", m.Tbl_Firmalar.deleteSql(), {}},
    };
    // Both user data sets are held to the same four texts. Their inserts are checked in
    // CatalogueInsertTexts, since no insert list is given here.
    for (const db::DataSet* users : {&m.Tbl_Kullanici, &m.Tbl_Kullanicilar}) {
        cases.push_back({"users select", users->selectSql(), {"select * from kullanici"}});
        cases.push_back({"users refresh", users->refreshSql(), userRefresh});
        cases.push_back({"users update", users->updateSql(), kKullaniciUpdate});
        cases.push_back({"users delete", users->deleteSql(), userDelete});
    }
    return cases;
}

TEST(SqlTexts, CompanyModuleTextsLineByLine) {
    // No fixture and no database: the texts are read from a module built with its default
    // constructor.
    const data::TFrm_DataModule m;
    for (const TextCase& c : companyTexts(m)) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    // Spot checks of the ends, written out in full.
    const QStringList& insert = m.Tbl_Cari_Kart.insertSql();
    // The size is asserted first so the indexed lines below stay in range. 1 and 25 are the first
    // and last columns, 27 is the VALUES line, and 28 and 52 are the first and last parameters.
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
    // The first and last assignments, with their leading blank.
    const QStringList& update = m.Tbl_Kullanici.updateSql();
    EXPECT_EQ(update[2], " KULLANICI_ADI = :KULLANICI_ADI,");
    EXPECT_EQ(update[9], " ADI_SOYADI = :ADI_SOYADI");
}

TEST(SqlTexts, CatalogueInsertTexts) {
    const data::TFrm_DataModule_Firma m;
    struct Case {
        const char* name;
        const QStringList& actual;
        QString first;
        QString compacted;
    };
    // Compacted, so only names, commas, colons and parentheses are compared, and any line split or
    // indentation passes.
    const QString firma =
        "INSERTINTOFIRMA_TANIM(ID,FIRMA_KODU,UNVANI,ADRES_1,ADRES_2,POSTA_KODU,ILCE,IL,TELEFON_1,TELEFON_2,"
        "FAKS,GSM,VERGI_DAIRESI,VERGI_NO,WEB_ADRESI,EMAIL_ADRESI,OZEL_ALAN_1,OZEL_ALAN_2,OZEL_ALAN_3,OZEL_"
        "ALAN_4,DATA_YOL,NOTLAR)VALUES(:ID,:FIRMA_KODU,:UNVANI,:ADRES_1,:ADRES_2,:POSTA_KODU,:ILCE,:IL,:"
        "TELEFON_1,:TELEFON_2,:FAKS,:GSM,:VERGI_DAIRESI,:VERGI_NO,:WEB_ADRESI,:EMAIL_ADRESI,:OZEL_ALAN_1,:"
        "OZEL_ALAN_2,:OZEL_ALAN_3,:OZEL_ALAN_4,:DATA_YOL,:NOTLAR)";
    const QString users =
        "INSERTINTOKULLANICI(ID,KULLANICI_ADI,SIFRE,EKLE,SIL,DEGISTIR,INCELE,YONETICI,ADI_SOYADI)VALUES(:ID,:"
        "KULLANICI_ADI,:SIFRE,:EKLE,:SIL,:DEGISTIR,:INCELE,:YONETICI,:ADI_SOYADI)";
    // Both user data sets must give the same compacted insert.
    const Case cases[] = {
        {"Tbl_Firma_Tanim", m.Tbl_Firma_Tanim.insertSql(), "INSERT INTO FIRMA_TANIM(", firma},
        {"Tbl_Kullanici", m.Tbl_Kullanici.insertSql(), "INSERT INTO KULLANICI(", users},
        {"Tbl_Kullanicilar", m.Tbl_Kullanicilar.insertSql(), "INSERT INTO KULLANICI(", users},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The assert guards first() and last() against an empty list.
        ASSERT_FALSE(c.actual.isEmpty());
        EXPECT_EQ(c.actual.first(), c.first);
        // contains needs a whole element equal to "VALUES(", so the values part must start a line
        // of its own.
        EXPECT_TRUE(c.actual.contains("VALUES("));
        EXPECT_EQ(c.actual.last(), ")");
        EXPECT_EQ(compact(c.actual), c.compacted);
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
    // The new-receivable layout ends at OP_ODEME_TARIH with a trailing blank and has no
    // OP_SONRAKI_TARIH. The list layout is a single line ending in WHERE 1=1 and a blank.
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

// The notes and the promises each record the receivables they change, before and after, for the summary.
TEST(SqlTexts, NotesAndPromisesRecordTheReceivablesTheyChange) {
    // The schema is a list of statements with each trigger in one element. filter keeps elements
    // containing the text, case-sensitively, and the blank after the name keeps out other triggers
    // whose names begin the same way.
    const QStringList schema = data::companySchema();
    // An insert or update records the new BELVOR_ID, and an update or delete records the old one.
    // An update that moves a note records both receivables. When the two IDs are equal, MATCHING
    // (ID) leaves one row. A null BELVOR_ID records nothing.
    EXPECT_EQ(schema.filter("CREATE TRIGGER HATIRLATMA_OZET "),
              QStringList{"CREATE TRIGGER HATIRLATMA_OZET FOR HATIRLATMA AFTER INSERT OR UPDATE OR DELETE AS"
                          " BEGIN"
                          "  IF (NOT DELETING AND NEW.BELVOR_ID IS NOT NULL) THEN"
                          "   UPDATE OR INSERT INTO SORGU_DEGISEN (ID) VALUES (NEW.BELVOR_ID) MATCHING (ID);"
                          "  IF (NOT INSERTING AND OLD.BELVOR_ID IS NOT NULL) THEN"
                          "   UPDATE OR INSERT INTO SORGU_DEGISEN (ID) VALUES (OLD.BELVOR_ID) MATCHING (ID);"
                          " END"});
    EXPECT_EQ(schema.filter("CREATE TRIGGER ODEME_SOZU_OZET "),
              QStringList{"CREATE TRIGGER ODEME_SOZU_OZET FOR ODEME_SOZU AFTER INSERT OR UPDATE OR DELETE AS"
                          " BEGIN"
                          "  IF (NOT DELETING AND NEW.BELVOR_ID IS NOT NULL) THEN"
                          "   UPDATE OR INSERT INTO SORGU_DEGISEN (ID) VALUES (NEW.BELVOR_ID) MATCHING (ID);"
                          "  IF (NOT INSERTING AND OLD.BELVOR_ID IS NOT NULL) THEN"
                          "   UPDATE OR INSERT INTO SORGU_DEGISEN (ID) VALUES (OLD.BELVOR_ID) MATCHING (ID);"
                          " END"});
}

// Every text must also be one the database accepts: names of tables, columns and parameters.
TEST_F(CompanyTest, EveryTextPreparesAgainstTheSchema) {
    // Empty texts are skipped because there is nothing to prepare. Lines are joined with newlines,
    // so words at the ends of lines without a blank stay apart.
    for (const TextCase& c : companyTexts(company)) {
        if (c.actual.isEmpty())
            continue;
        SCOPED_TRACE(c.name);
        // Building a Statement on the module's transaction is expected to prepare the text, so a
        // name unknown to the schema shows up as a thrown exception.
        EXPECT_NO_THROW(db::Statement(company.pFIBTransaction1, c.actual.join(u'\n')));
    }
    for (const TextCase& c : catalogueTexts(firma)) {
        if (c.actual.isEmpty())
            continue;
        SCOPED_TRACE(c.name);
        // The catalogue texts are prepared on the catalogue module's own transaction.
        EXPECT_NO_THROW(db::Statement(firma.IBTransaction, c.actual.join(u'\n')));
    }
    // The module layout equals Tbl_Cari_Kart's select, which was prepared above, so only these two
    // layouts are prepared here.
    for (const data::CardSelect layout : {data::CardSelect::New, data::CardSelect::ById}) {
        // The layout is traced by its number.
        SCOPED_TRACE(static_cast<int>(layout));
        EXPECT_NO_THROW(db::Statement(company.pFIBTransaction1, data::cardSelect(layout).join(u'\n')));
    }
    // With every condition set, each optional part of the list query is present and gets prepared.
    // The first three dates share one day and the other four share another.
    data::ListFilter everyCondition;
    everyCondition.KAPANDI = QStringLiteral("1");
    everyCondition.OSF = everyCondition.SGF = everyCondition.GF = QDate(2024, 1, 2);
    everyCondition.OSE = everyCondition.SGE = everyCondition.GE = everyCondition.VT = QDate(2024, 2, 3);
    EXPECT_NO_THROW(db::Statement(company.Tr_Edit, data::listQuery(everyCondition)));
    // catalogueTexts holds no inserts, so the two catalogue inserts are prepared here.
    // Tbl_Kullanicilar's insert compacts to the same text as Tbl_Kullanici's.
    for (const db::DataSet* ds : {&firma.Tbl_Firma_Tanim, &firma.Tbl_Kullanici}) {
        // Traced by the first line, which names the table.
        SCOPED_TRACE(ds->insertSql().first().toStdString());
        EXPECT_NO_THROW(db::Statement(firma.IBTransaction, ds->insertSql().join(u'\n')));
    }
}

} // namespace
