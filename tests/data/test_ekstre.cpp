/*
 * Tests data::readStatement, which builds a customer statement from the BELVOR rows sharing the
 * card's KODU, and data::signedInCompany. StatementDataTest inserts receivables directly and opens
 * the card on one of them with an extra where clause. Each statement line is reduced to its date,
 * document number, debit and credit in kuruş for comparison. The cases cover line order, credit
 * lines for closed receivables, missing codes, unsaved card values that are read but never
 * written, and a company header taken from the current catalogue row.
 */
#include "fixture.h"

#include "data/ekstre.h"
#include "db/statement.h"

namespace {

// A receivable as the statement reads it.
struct Row {
    const char* kodu;
    QDate kayit, evrak, vade, kapanma;
    const char* evrakNo;
    double tutar;
    int durumu;
};

// One statement line, as compared.
struct Seen {
    QDate tarih;
    QString evrakNo;
    report::Kurus borc, belvor;
    // The defaulted == compares all four fields; PrintTo lets GoogleTest print a failing line
    // readably.
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.tarih.toString(Qt::ISODate).toStdString() << ' ' << s.evrakNo.toStdString() << ' ' << s.borc
        << '/' << s.belvor;
}

class StatementDataTest : public CompanyTest {
protected:
    int add(const Row& r) {
        // A step of 1 advances GEN_BELVOR_ID and returns the new value, so these rows never reuse
        // an ID the data sets could also give out.
        const int id = scalar(QStringLiteral("SELECT GEN_ID(GEN_BELVOR_ID, 1) FROM RDB$DATABASE")).toInt();
        // A null kodu stores NULL in KODU, invalid dates are stored as NULL through date(), and
        // CEP_TEL receives the second phone number.
        exec(QStringLiteral("INSERT INTO BELVOR (ID, KODU, ADI_UNVANI, TELEFON, CEP_TEL, KAYIT_TARIHI,"
                            " EVRAK_TARIHI, VADE, KAPANMA_TARIH, EVRAK_NO, EVRAK_TURU, TUTAR, DURUMU)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, r.kodu ? QVariant(QString::fromUtf8(r.kodu)) : QVariant(),
              QStringLiteral("Müşteri %1").arg(id), QStringLiteral("0212 000 00 %1").arg(id),
              QStringLiteral("0532 000 00 %1").arg(id), date(r.kayit), date(r.evrak), date(r.vade),
              date(r.kapanma), QString::fromUtf8(r.evrakNo), QStringLiteral("Fatura"), r.tutar, r.durumu});
        return id;
    }
    static QVariant date(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

    // The card standing on a receivable, as the edit command opens it.
    void openCard(int id) {
        db::DataSet& card = company.Tbl_Cari_Kart;
        // The clause is added to the card's existing select, and the ID parameter picks the
        // receivable, so the card holds that single row.
        card.setSelectSql(card.selectSql() + QStringList{QStringLiteral("where  BELVOR.ID = :ID")});
        card.setParam(QStringLiteral("ID"), id);
        card.open();
        ASSERT_FALSE(card.isEmpty());
    }

    report::Statement read() { return data::readStatement(company, firma); }

    static std::vector<Seen> seen(const report::Statement& s) {
        std::vector<Seen> out;
        for (const report::Movement& m : s.lines)
            out.push_back({m.tarih, m.evrakNo, m.borc, m.belvor});
        return out;
    }
};

TEST_F(StatementDataTest, TakesEveryReceivableOfTheCodeInDateOrderWithClosingsAsCredits) {
    const QDate d1(2024, 1, 10), d2(2024, 2, 1), d3(2024, 3, 15), d4(2024, 4, 20);
    // Expected lines: E1's debit on d1 (its document date), E2's on d2 (its entry date), E3's on
    // d3, and E1's credit on d4 (its closing date). Amounts are in kuruş: 1234.56 becomes 123456,
    // 0.05 becomes 5 and 100.10 becomes 10010; the K2 and k1 rows are left out.
    const int open = add({"K1", d1, d3, d4, {}, "E3", 100.10, 1});
    add({"K1", d1, d1, d2, d4, "E1", 1234.56, 2}); // closed: debit on its document date, credit on closing
    add({"K1", d2, {}, d3, {}, "E2", 0.05, 1});    // no document date: the entry date stands
    add({"K2", d1, d1, d2, {}, "X", 999, 1});      // another customer
    add({"k1", d1, d1, d2, {}, "Y", 999, 1});      // codes are compared exactly
    openCard(open);

    const report::Statement s = read();
    EXPECT_EQ(seen(s),
              (std::vector<Seen>{
                  {d1, "E1", 123456, 0}, {d2, "E2", 5, 0}, {d3, "E3", 10010, 0}, {d4, "E1", 0, 123456}}));
    EXPECT_EQ(s.lines[0].evrakTipi, QStringLiteral("Fatura"));
    EXPECT_EQ(s.lines[0].vadeTarihi, d2);
    EXPECT_EQ(s.lines[3].aciklama, QStringLiteral("Kapandı"));
    // A closing line carries no due date.
    EXPECT_FALSE(s.lines[3].vadeTarihi.isValid());
    EXPECT_EQ(s.cari.cariKodu, QStringLiteral("K1"));
    EXPECT_EQ(s.cari.unvani, QStringLiteral("Müşteri %1").arg(open));
    EXPECT_EQ(s.cari.telNo1, QStringLiteral("0212 000 00 %1").arg(open));
    // faksNo carries the CEP_TEL value.
    EXPECT_EQ(s.cari.faksNo, QStringLiteral("0532 000 00 %1").arg(open));
}

TEST_F(StatementDataTest, AReceivableWithoutCodeStandsAlone) {
    const QDate d(2024, 5, 1);
    // A receivable with a NULL code gets a statement of itself alone: neither the other NULL-coded
    // row nor the empty-coded one joins it.
    const int open = add({nullptr, d, d, d, {}, "A1", 10, 1});
    add({nullptr, d, d, d, {}, "A2", 20, 1});
    add({"", d, d, d, {}, "A3", 30, 1});
    openCard(open);
    EXPECT_EQ(seen(read()), (std::vector<Seen>{{d, "A1", 1000, 0}}));
}

TEST_F(StatementDataTest, OnOneDayDebitsComeBeforeClosings) {
    const QDate d(2024, 6, 3);
    // DURUMU 2 marks a closed receivable.
    const int open = add({"K", {}, d, {}, d, "B", 7.5, 2});
    add({"K", {}, d, {}, {}, "A", 2, 2});  // closed without a closing day: on its debit's day
    add({"K", {}, {}, {}, {}, "U", 1, 1}); // no date at all: first
    openCard(open);
    // The undated debit comes first, debits on d come before credits on d, and the credit of A,
    // which has no closing date, comes last with no date.
    EXPECT_EQ(seen(read()), (std::vector<Seen>{{QDate(), "U", 100, 0},
                                               {d, "B", 750, 0},
                                               {d, "A", 200, 0},
                                               {d, "B", 0, 750},
                                               {QDate(), "A", 0, 200}}));
}

TEST_F(StatementDataTest, ReadsTheCardsUnsavedValuesAndWritesNothing) {
    const QDate d1(2024, 1, 1), d2(2024, 2, 2);
    const int open = add({"ESKI", d1, d1, d2, {}, "O", 10, 1});
    add({"YENI", d1, d2, d2, {}, "N", 5, 1});
    // Posted in the card transaction, not committed: the card sees it.
    db::Statement(company.pFIBTransaction1,
                  QStringLiteral("UPDATE BELVOR SET TUTAR = 6.25 WHERE EVRAK_NO = 'N'"))
        .execute({});
    openCard(open);
    db::DataSet& card = company.Tbl_Cari_Kart;
    // The card stays in edit with unsaved values. The new code moves the statement to the YENI
    // customer, and the closing date gives O a debit and a credit of 2001.
    card.setValue(QStringLiteral("KODU"), QStringLiteral("YENI"));
    card.setValue(QStringLiteral("ADI_UNVANI"), QStringLiteral("Yeni Ünvan"));
    card.setValue(QStringLiteral("TUTAR"), 20.01);
    card.setValue(QStringLiteral("DURUMU"), 2);
    card.setValue(QStringLiteral("KAPANMA_TARIH"), QDate(2024, 3, 3));

    const report::Statement s = read();
    EXPECT_EQ(s.cari.cariKodu, QStringLiteral("YENI"));
    EXPECT_EQ(s.cari.unvani, QStringLiteral("Yeni Ünvan"));
    EXPECT_EQ(seen(s),
              (std::vector<Seen>{{d1, "O", 2001, 0}, {d2, "N", 625, 0}, {QDate(2024, 3, 3), "O", 0, 2001}}));

    // The card is still in Edit, and scalar still sees the committed values, so reading the
    // statement posted and committed nothing.
    EXPECT_EQ(card.state(), db::DataSet::State::Edit);
    EXPECT_EQ(scalar(QStringLiteral("SELECT KODU FROM BELVOR WHERE EVRAK_NO = 'O'")), QStringLiteral("ESKI"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TUTAR FROM BELVOR WHERE EVRAK_NO = 'N'")).toDouble(), 5.0);
}

TEST_F(StatementDataTest, TheCompanyIsTheSignedInOneAsItStandsNow) {
    execute(firma.IBDatabase, QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI) VALUES "
                                             "(GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'B', 'Firma B')"));
    // No company has been located in Tbl_Firmalar yet, so the title is empty.
    EXPECT_EQ(data::signedInCompany(firma).unvani, QString()) << "no company chosen yet";

    firma.Tbl_Firmalar.open();
    ASSERT_TRUE(firma.Tbl_Firmalar.locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("A")));
    // The catalogue row is changed after the cursor was positioned; the expected new values show
    // signedInCompany reads the row as it stands in the database.
    execute(
        firma.IBDatabase,
        QStringLiteral("UPDATE FIRMA_TANIM SET UNVANI = ?, ADRES_1 = ?, ADRES_2 = ?, VERGI_DAIRESI = ?,"
                       " VERGI_NO = ?, OZEL_ALAN_1 = ?, OZEL_ALAN_2 = ?, OZEL_ALAN_3 = ?, OZEL_ALAN_4 = ?,"
                       " TELEFON_1 = ?, TELEFON_2 = ?, FAKS = ?, EMAIL_ADRESI = ?, WEB_ADRESI = ?"
                       " WHERE FIRMA_KODU = 'A'"),
        {QStringLiteral("Yeni Ünvan A.Ş."), QStringLiteral("Adres 1"), QStringLiteral("Adres 2"),
         QStringLiteral("Kadıköy"), QStringLiteral("1234567890"), QStringLiteral("Banka"),
         QStringLiteral("Şube"), QStringLiteral("042"), QStringLiteral("TR00"), QStringLiteral("T1"),
         QStringLiteral("T2"), QStringLiteral("F"), QStringLiteral("e@x"), QStringLiteral("w.x")});

    const report::Company c = data::signedInCompany(firma);
    // Comparing whole vectors checks all fourteen fields in one assertion and prints every
    // mismatch.
    const std::vector<QString> got = {c.unvani,    c.adres1,    c.adres2,      c.vergiDairesi, c.vergiNo,
                                      c.ozelAlan1, c.ozelAlan2, c.ozelAlan3,   c.ozelAlan4,    c.telefon1,
                                      c.telefon2,  c.faks,      c.emailAdresi, c.webAdresi};
    const std::vector<QString> want = {QStringLiteral("Yeni Ünvan A.Ş."),
                                       QStringLiteral("Adres 1"),
                                       QStringLiteral("Adres 2"),
                                       QStringLiteral("Kadıköy"),
                                       QStringLiteral("1234567890"),
                                       QStringLiteral("Banka"),
                                       QStringLiteral("Şube"),
                                       QStringLiteral("042"),
                                       QStringLiteral("TR00"),
                                       QStringLiteral("T1"),
                                       QStringLiteral("T2"),
                                       QStringLiteral("F"),
                                       QStringLiteral("e@x"),
                                       QStringLiteral("w.x")};
    EXPECT_EQ(got, want);
}

} // namespace
