#include "data/schema.h"

#include "data/states.h"
#include "db/database.h"
#include "db/error.h"

namespace data {

QStringList firstCatalogueSchema() {
    return {
        QStringLiteral("CREATE TABLE FIRMA_TANIM ("
                       " ID INTEGER NOT NULL PRIMARY KEY,"
                       " FIRMA_KODU VARCHAR(30), UNVANI VARCHAR(150),"
                       " ADRES_1 VARCHAR(150), ADRES_2 VARCHAR(150), POSTA_KODU VARCHAR(10),"
                       " ILCE VARCHAR(50), IL VARCHAR(50),"
                       " TELEFON_1 VARCHAR(20), TELEFON_2 VARCHAR(20), FAKS VARCHAR(20), GSM VARCHAR(20),"
                       " VERGI_DAIRESI VARCHAR(50), VERGI_NO VARCHAR(20),"
                       " WEB_ADRESI VARCHAR(150), EMAIL_ADRESI VARCHAR(150),"
                       " OZEL_ALAN_1 VARCHAR(100), OZEL_ALAN_2 VARCHAR(100), OZEL_ALAN_3 VARCHAR(100),"
                       " OZEL_ALAN_4 VARCHAR(100),"
                       " DATA_YOL VARCHAR(100), NOTLAR VARCHAR(8000))"),
        // SIFRE holds a salted hash (up to 128 characters) or, from older catalogues, plain text.
        QStringLiteral("CREATE TABLE KULLANICI ("
                       " ID INTEGER NOT NULL PRIMARY KEY,"
                       " KULLANICI_ADI VARCHAR(50), SIFRE VARCHAR(255),"
                       " EKLE VARCHAR(5), SIL VARCHAR(5), DEGISTIR VARCHAR(5), INCELE VARCHAR(5),"
                       " YONETICI CHAR(5), ADI_SOYADI VARCHAR(100))"),
        QStringLiteral("CREATE SEQUENCE GEN_FIRMA_TANIM_ID"),
    };
}

namespace {

// A trigger on `table` (notes or promises) that records the receivables its
// rows belonged to before and after a change, for the summary to recompute.
QString changesRecorded(const QString& table) {
    return QStringLiteral("CREATE TRIGGER %1_OZET FOR %1 AFTER INSERT OR UPDATE OR DELETE AS"
                          " BEGIN"
                          "  IF (NOT DELETING AND NEW.BELVOR_ID IS NOT NULL) THEN"
                          "   UPDATE OR INSERT INTO SORGU_DEGISEN (ID) VALUES (NEW.BELVOR_ID) MATCHING (ID);"
                          "  IF (NOT INSERTING AND OLD.BELVOR_ID IS NOT NULL) THEN"
                          "   UPDATE OR INSERT INTO SORGU_DEGISEN (ID) VALUES (OLD.BELVOR_ID) MATCHING (ID);"
                          " END")
        .arg(table);
}

} // namespace

QStringList firstCompanySchema() {
    return {
        QStringLiteral(
            "CREATE TABLE BELVOR ("
            " ID INTEGER NOT NULL PRIMARY KEY,"
            " KAYIT_TARIHI DATE, KODU VARCHAR(30), ADI_UNVANI VARCHAR(150),"
            " TELEFON VARCHAR(30), IS_TEL VARCHAR(30), CEP_TEL VARCHAR(30), SEHIR VARCHAR(50),"
            " SSK_DURUMU CHAR(5), TUTAR NUMERIC(15,2), VADE DATE, KULLANICI VARCHAR(100),"
            " GRUP VARCHAR(50), EVRAK_NO VARCHAR(30), EVRAK_TARIHI DATE, EVRAK_TURU VARCHAR(30),"
            " DURUMU INTEGER, KAPANMA_TARIH DATE,"
            " YAKIN1 VARCHAR(100), YAKIN1_TEL VARCHAR(30), YAKIN2 VARCHAR(100), YAKIN2_TEL VARCHAR(30),"
            " YAKIN3 VARCHAR(100), YAKIN3_TEL VARCHAR(30), NOTLAR VARCHAR(8000))"),
        QStringLiteral("CREATE INDEX BELVOR_VADE ON BELVOR (VADE)"),
        // The card writes a note or promise first with its key alone, so every other column may be empty.
        QStringLiteral("CREATE TABLE HATIRLATMA ("
                       " ID INTEGER NOT NULL PRIMARY KEY,"
                       " BELVOR_ID INTEGER REFERENCES BELVOR (ID) ON DELETE CASCADE,"
                       " NOTLAR VARCHAR(8000), HATIRLATMA_TARIHI DATE, GORUSME_SONUCU VARCHAR(50),"
                       " KULLANICI VARCHAR(100), KAYIT_TARIH TIMESTAMP)"),
        QStringLiteral("CREATE TABLE ODEME_SOZU ("
                       " ID INTEGER NOT NULL PRIMARY KEY,"
                       " BELVOR_ID INTEGER REFERENCES BELVOR (ID) ON DELETE CASCADE,"
                       " KAYIT_TARIHI TIMESTAMP, KULLANICI VARCHAR(100),"
                       " ODEME_TUTAR NUMERIC(15,2), ODEME_TARIHI DATE)"),
        QStringLiteral("CREATE SEQUENCE GEN_BELVOR_ID"),
        QStringLiteral("CREATE SEQUENCE GEN_HATIRLATMA_ID"),
        // The follow-up summary is kept per receivable so that the list joins it by
        // key. Only a committing transaction writes it, from the receivables it
        // touched: a card holding new notes open for minutes holds nothing another
        // clerk needs. Until then the card reads its own receivables' summary live.
        QStringLiteral("CREATE TABLE SORGU_OZET ("
                       " OZ_ID INTEGER NOT NULL PRIMARY KEY,"
                       " OZ_TARIH DATE, OZ_SONUC VARCHAR(50), OZ_ODEME_TUTAR NUMERIC(15,2),"
                       " OZ_ODEME_TARIH DATE, OZ_SONRAKI_TARIH DATE)"),
        QStringLiteral("CREATE GLOBAL TEMPORARY TABLE SORGU_DEGISEN (ID INTEGER NOT NULL PRIMARY KEY)"
                       " ON COMMIT DELETE ROWS"),
        // The last note is the newest by KAYIT_TARIH (then the higher ID); the
        // promise that counts has the latest ODEME_TARIHI (then the higher ID).
        QStringLiteral(
            "CREATE PROCEDURE SORGU_HESAPLA (P_ID INTEGER) RETURNS (N_TARIH DATE, N_SONUC VARCHAR(50),"
            " O_TUTAR NUMERIC(15,2), O_TARIH DATE, N_SONRAKI DATE) AS"
            " BEGIN"
            "  SELECT FIRST 1 CAST(KAYIT_TARIH AS DATE), GORUSME_SONUCU, HATIRLATMA_TARIHI"
            "   FROM HATIRLATMA WHERE BELVOR_ID = :P_ID ORDER BY KAYIT_TARIH DESC NULLS LAST, ID DESC"
            "   INTO :N_TARIH, :N_SONUC, :N_SONRAKI;"
            "  SELECT FIRST 1 ODEME_TUTAR, ODEME_TARIHI"
            "   FROM ODEME_SOZU WHERE BELVOR_ID = :P_ID ORDER BY ODEME_TARIHI DESC NULLS LAST, ID DESC"
            "   INTO :O_TUTAR, :O_TARIH;"
            "  SUSPEND;"
            " END"),
        QStringLiteral("CREATE VIEW SP_SORGU (OP_ID, OP_TARIH, OP_SONUC, OP_ODEME_TUTAR, OP_ODEME_TARIH,"
                       " OP_SONRAKI_TARIH) AS"
                       " SELECT OZ_ID, OZ_TARIH, OZ_SONUC, OZ_ODEME_TUTAR, OZ_ODEME_TARIH, OZ_SONRAKI_TARIH"
                       " FROM SORGU_OZET WHERE NOT EXISTS (SELECT 1 FROM SORGU_DEGISEN D WHERE D.ID = OZ_ID)"
                       " UNION ALL"
                       " SELECT D.ID, H.N_TARIH, H.N_SONUC, H.O_TUTAR, H.O_TARIH, H.N_SONRAKI"
                       " FROM SORGU_DEGISEN D CROSS JOIN SORGU_HESAPLA (D.ID) H"
                       " WHERE EXISTS (SELECT 1 FROM BELVOR B WHERE B.ID = D.ID)"),
        changesRecorded(QStringLiteral("HATIRLATMA")),
        changesRecorded(QStringLiteral("ODEME_SOZU")),
        // Every receivable has its summary row from the start, written by the
        // transaction that adds it, so a commit only ever updates one.
        QStringLiteral("CREATE TRIGGER BELVOR_OZET_EKLE FOR BELVOR AFTER INSERT AS"
                       " BEGIN"
                       "  INSERT INTO SORGU_OZET (OZ_ID) VALUES (NEW.ID);"
                       " END"),
        QStringLiteral("CREATE TRIGGER BELVOR_OZET_SIL FOR BELVOR AFTER DELETE AS"
                       " BEGIN"
                       "  DELETE FROM SORGU_OZET WHERE OZ_ID = OLD.ID;"
                       " END"),
        // What the transaction's own work made of its receivables' summaries, as
        // the view computes it for them, becomes the stored summary. It runs at
        // every commit, so it reads by key only what this transaction touched.
        QStringLiteral(
            "CREATE TRIGGER SORGU_OZET_YAZ ON TRANSACTION COMMIT AS"
            " DECLARE P_ID INTEGER; DECLARE N_TARIH DATE; DECLARE N_SONUC VARCHAR(50);"
            " DECLARE O_TUTAR NUMERIC(15,2); DECLARE O_TARIH DATE; DECLARE N_SONRAKI DATE;"
            " BEGIN"
            "  FOR SELECT ID FROM SORGU_DEGISEN INTO :P_ID DO"
            "   FOR SELECT OP_TARIH, OP_SONUC, OP_ODEME_TUTAR, OP_ODEME_TARIH, OP_SONRAKI_TARIH"
            "    FROM SP_SORGU WHERE OP_ID = :P_ID"
            "    INTO :N_TARIH, :N_SONUC, :O_TUTAR, :O_TARIH, :N_SONRAKI DO"
            "    UPDATE OR INSERT INTO SORGU_OZET (OZ_ID, OZ_TARIH, OZ_SONUC, OZ_ODEME_TUTAR, OZ_ODEME_TARIH,"
            "     OZ_SONRAKI_TARIH) VALUES (:P_ID, :N_TARIH, :N_SONUC, :O_TUTAR, :O_TARIH, :N_SONRAKI)"
            "     MATCHING (OZ_ID);"
            " END"),
    };
}

const std::vector<SchemaStep>& catalogueSteps() {
    static const std::vector<SchemaStep> steps;
    return steps;
}

QStringList worklistIndexes() {
    return {QStringLiteral("CREATE INDEX SORGU_OZET_SONRAKI ON SORGU_OZET (OZ_SONRAKI_TARIH)"),
            QStringLiteral("CREATE INDEX SORGU_OZET_ODEME ON SORGU_OZET (OZ_ODEME_TARIH)"),
            QStringLiteral("CREATE INDEX SORGU_OZET_TARIH ON SORGU_OZET (OZ_TARIH)")};
}

namespace {

// What the transaction's own work made of its receivables' summaries becomes
// the stored summary. It runs at every commit, so it reads by key only what
// this transaction touched. The summary row is locked before it is computed:
// a clerk committing the same receivable meanwhile meets the lock (and retries)
// instead of leaving a summary older than his note. A receivable without notes
// or promises keeps no row.
QString summaryWriter(bool stamped) {
    // With stamps, a summary written carries the committing transaction's and
    // a summary that goes is recorded as a deletion, so the list reads the
    // receivable again.
    const QString stamp = stamped ? QStringLiteral(", OZ_DEGISIM = CURRENT_TRANSACTION") : QString();
    const QString gone = stamped
                             ? QStringLiteral("    INSERT INTO BELVOR_SILINEN (ID, DEGISIM) VALUES (:P_ID,"
                                              " CURRENT_TRANSACTION);")
                             : QString();
    return QStringLiteral("CREATE OR ALTER TRIGGER SORGU_OZET_YAZ ON TRANSACTION COMMIT AS"
                          " DECLARE P_ID INTEGER; DECLARE N_TARIH DATE; DECLARE N_SONUC VARCHAR(50);"
                          " DECLARE O_TUTAR NUMERIC(15,2); DECLARE O_TARIH DATE; DECLARE N_SONRAKI DATE;"
                          " BEGIN"
                          "  FOR SELECT D.ID FROM SORGU_DEGISEN D"
                          "   WHERE EXISTS (SELECT 1 FROM BELVOR B WHERE B.ID = D.ID)"
                          "   ORDER BY D.ID INTO :P_ID DO"
                          "  BEGIN"
                          "   UPDATE SORGU_OZET SET OZ_ID = OZ_ID WHERE OZ_ID = :P_ID;"
                          "   IF (ROW_COUNT = 0) THEN"
                          "   BEGIN"
                          "    INSERT INTO SORGU_OZET (OZ_ID) VALUES (:P_ID);"
                          "    WHEN GDSCODE UNIQUE_KEY_VIOLATION DO"
                          "     UPDATE SORGU_OZET SET OZ_ID = OZ_ID WHERE OZ_ID = :P_ID;"
                          "   END"
                          "   SELECT N_TARIH, N_SONUC, O_TUTAR, O_TARIH, N_SONRAKI FROM SORGU_HESAPLA (:P_ID)"
                          "    INTO :N_TARIH, :N_SONUC, :O_TUTAR, :O_TARIH, :N_SONRAKI;"
                          "   IF (N_TARIH IS NULL AND N_SONUC IS NULL AND O_TUTAR IS NULL AND O_TARIH IS NULL"
                          "       AND N_SONRAKI IS NULL) THEN"
                          "   BEGIN"
                          "    DELETE FROM SORGU_OZET WHERE OZ_ID = :P_ID;%1"
                          "   END"
                          "   ELSE"
                          "    UPDATE SORGU_OZET SET OZ_TARIH = :N_TARIH, OZ_SONUC = :N_SONUC,"
                          "     OZ_ODEME_TUTAR = :O_TUTAR, OZ_ODEME_TARIH = :O_TARIH,"
                          "     OZ_SONRAKI_TARIH = :N_SONRAKI%2 WHERE OZ_ID = :P_ID;"
                          "  END"
                          " END")
        .arg(gone, stamp);
}

// The list joins the summary to every receivable it shows. Whether this
// transaction changed any notes or promises is asked once for the whole
// select, so the usual case takes the stored row without a look-up in
// SORGU_DEGISEN for each receivable; its few changed rows are found by a scan.
QString summaryView() {
    return QStringLiteral(
        "CREATE OR ALTER VIEW SP_SORGU (OP_ID, OP_TARIH, OP_SONUC, OP_ODEME_TUTAR, OP_ODEME_TARIH,"
        " OP_SONRAKI_TARIH) AS"
        " SELECT OZ_ID, OZ_TARIH, OZ_SONUC, OZ_ODEME_TUTAR, OZ_ODEME_TARIH, OZ_SONRAKI_TARIH"
        " FROM SORGU_OZET WHERE NOT EXISTS (SELECT 1 FROM SORGU_DEGISEN)"
        "  OR NOT EXISTS (SELECT 1 FROM SORGU_DEGISEN D WHERE D.ID = OZ_ID)"
        " UNION ALL"
        " SELECT COALESCE(D.ID, 0), H.N_TARIH, H.N_SONUC, H.O_TUTAR, H.O_TARIH, H.N_SONRAKI"
        " FROM SORGU_DEGISEN D CROSS JOIN SORGU_HESAPLA (D.ID) H"
        " WHERE EXISTS (SELECT 1 FROM BELVOR B WHERE B.ID = D.ID)");
}

} // namespace

QStringList changeStamps() {
    return {
        QStringLiteral("ALTER TABLE BELVOR ADD DEGISIM BIGINT"),
        QStringLiteral("CREATE INDEX BELVOR_DEGISIM ON BELVOR (DEGISIM)"),
        QStringLiteral("ALTER TABLE SORGU_OZET ADD OZ_DEGISIM BIGINT"),
        QStringLiteral("CREATE INDEX SORGU_OZET_DEGISIM ON SORGU_OZET (OZ_DEGISIM)"),
        QStringLiteral("CREATE TABLE BELVOR_SILINEN (ID INTEGER NOT NULL, DEGISIM BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX BELVOR_SILINEN_DEGISIM ON BELVOR_SILINEN (DEGISIM)"),
        // Deletions up to this stamp are no longer recorded: a list that read
        // before it cannot learn from the record what went.
        QStringLiteral("CREATE SEQUENCE GEN_BELVOR_SILINEN_BUDANAN"),
        // The stamp is the writing transaction's number: a reader that knows
        // the oldest transaction still running knows that no lower stamp can
        // still be committed, which a number drawn from a generator would not
        // tell it.
        QStringLiteral("CREATE TRIGGER BELVOR_DEGISIM FOR BELVOR BEFORE INSERT OR UPDATE AS"
                       " BEGIN"
                       "  NEW.DEGISIM = CURRENT_TRANSACTION;"
                       " END"),
        QStringLiteral("CREATE TRIGGER BELVOR_SILINEN_YAZ FOR BELVOR AFTER DELETE AS"
                       " BEGIN"
                       "  INSERT INTO BELVOR_SILINEN (ID, DEGISIM) VALUES (OLD.ID, CURRENT_TRANSACTION);"
                       " END"),
        summaryWriter(true),
    };
}

QStringList storedValuesMended() {
    return {
        QStringLiteral("UPDATE BELVOR SET DURUMU = %1 WHERE DURUMU IS NULL").arg(kActiveState),
        // The summary keeps a copy of the last note's result.
        QStringLiteral("UPDATE HATIRLATMA SET GORUSME_SONUCU = 'TEBLİĞ EDİLDİ'"
                       " WHERE GORUSME_SONUCU = 'TEBLİĞ EİLDİ'"),
        QStringLiteral("UPDATE SORGU_OZET SET OZ_SONUC = 'TEBLİĞ EDİLDİ' WHERE OZ_SONUC = 'TEBLİĞ EİLDİ'"),
    };
}

QStringList severalClerksUpgrade() {
    return {
        QStringLiteral(
            "EXECUTE BLOCK AS BEGIN"
            " IF (EXISTS (SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'BELVOR_OZET_EKLE')) THEN"
            "  EXECUTE STATEMENT 'DROP TRIGGER BELVOR_OZET_EKLE';"
            " END"),
        summaryWriter(false),
        QStringLiteral("DELETE FROM SORGU_OZET WHERE OZ_TARIH IS NULL AND OZ_SONUC IS NULL"
                       " AND OZ_ODEME_TUTAR IS NULL AND OZ_ODEME_TARIH IS NULL AND OZ_SONRAKI_TARIH IS NULL"),
    };
}

const std::vector<SchemaStep>& companySteps() {
    static const std::vector<SchemaStep> steps = {
        // The statement of account reads a customer's receivables by code.
        {2, {QStringLiteral("CREATE INDEX BELVOR_KODU ON BELVOR (KODU)")}},
        // The worklist's sections read the follow-up summary by these dates.
        {3, worklistIndexes()},
        // Several clerks at once: the summary row locked before it is computed,
        // none kept for a receivable without notes or promises.
        {4, severalClerksUpgrade()},
        // The list reads again only what changed since it last read: a stamp on
        // each receivable and its summary, and a record of deletions.
        {5, changeStamps()},
        // A list of every receivable: the summary joined without a look-up of the
        // transaction's own changes for each.
        {6, {summaryView()}},
        // Receivables added on the card without a state are open ones; a
        // conversation result stored misspelt takes the card's spelling.
        {7, storedValuesMended()},
    };
    return steps;
}

int latestVersion(const std::vector<SchemaStep>& steps) {
    return steps.empty() ? 1 : steps.back().version;
}

QStringList versionTable(int version) {
    return {QStringLiteral("CREATE TABLE SEMA_SURUMU (ID SMALLINT NOT NULL PRIMARY KEY CHECK (ID = 1),"
                           " SURUM INTEGER NOT NULL)"),
            QStringLiteral("INSERT INTO SEMA_SURUMU (ID, SURUM) VALUES (1, %1)").arg(version)};
}

namespace {

// A new database is the first schema brought up by every step, so that it
// matches an old one upgraded.
QStringList currentSchema(QStringList schema, const std::vector<SchemaStep>& steps) {
    for (const SchemaStep& step : steps)
        schema += step.statements;
    return schema + versionTable(latestVersion(steps));
}

} // namespace

QStringList catalogueSchema() {
    return currentSchema(firstCatalogueSchema(), catalogueSteps());
}

QStringList companySchema() {
    return currentSchema(firstCompanySchema(), companySteps());
}

void createDatabase(const QString& path, const QString& user, const QString& password,
                    const QStringList& schema, bool forcedWrites) {
    db::Database::create(path, user, password, forcedWrites);
    db::Database database;
    database.setDatabaseName(path);
    database.setCredentials(user, password);
    database.connect();
    try {
        for (const QString& statement : schema)
            database.executeImmediate(statement);
    } catch (const db::Error&) {
        // A half-built database is of no use to anyone; the schema's error is the one to report.
        try {
            database.drop();
        } catch (const db::Error&) {
        }
        throw;
    }
    database.disconnect();
}

} // namespace data
