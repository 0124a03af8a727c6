#include "data/schema.h"

#include "db/database.h"

namespace data {

QStringList catalogueSchema() {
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

QStringList companySchema() {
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
        // The follow-up summary is read, never stored: nothing shared per receivable is
        // written, so two clerks noting one receivable never conflict, and a card sees
        // its own uncommitted notes. Each side is one probe of a descending index,
        // joined back by key: the last note is the newest KAYIT_TARIH (then the higher
        // ID), the promise that counts the latest ODEME_TARIHI (then the higher ID).
        QStringLiteral("CREATE DESCENDING INDEX HATIRLATMA_SON ON HATIRLATMA (BELVOR_ID, KAYIT_TARIH, ID)"),
        QStringLiteral("CREATE DESCENDING INDEX ODEME_SOZU_SON ON ODEME_SOZU (BELVOR_ID, ODEME_TARIHI, ID)"),
        QStringLiteral(
            "CREATE VIEW SP_SORGU (OP_ID, OP_TARIH, OP_SONUC, OP_ODEME_TUTAR, OP_ODEME_TARIH,"
            " OP_SONRAKI_TARIH) AS"
            " SELECT B.ID, CAST(H.KAYIT_TARIH AS DATE), H.GORUSME_SONUCU, O.ODEME_TUTAR, O.ODEME_TARIHI,"
            " H.HATIRLATMA_TARIHI"
            " FROM BELVOR B"
            " LEFT JOIN HATIRLATMA H ON H.ID = (SELECT FIRST 1 N.ID FROM HATIRLATMA N WHERE N.BELVOR_ID = "
            "B.ID"
            "  ORDER BY N.BELVOR_ID DESC, N.KAYIT_TARIH DESC NULLS LAST, N.ID DESC)"
            " LEFT JOIN ODEME_SOZU O ON O.ID = (SELECT FIRST 1 S.ID FROM ODEME_SOZU S WHERE S.BELVOR_ID = "
            "B.ID"
            "  ORDER BY S.BELVOR_ID DESC, S.ODEME_TARIHI DESC NULLS LAST, S.ID DESC)"),
    };
}

void createDatabase(const QString& path, const QString& user, const QString& password,
                    const QStringList& schema, bool forcedWrites) {
    db::Database::create(path, user, password, forcedWrites);
    db::Database database;
    database.setDatabaseName(path);
    database.setCredentials(user, password);
    database.connect();
    for (const QString& statement : schema)
        database.executeImmediate(statement);
    database.disconnect();
}

} // namespace data
