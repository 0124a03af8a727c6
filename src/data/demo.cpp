/*
 * Fills a company database with generated demo receivables, each with its notes and one payment
 * promise. fillDemo opens its own connection and a single transaction, and prepares the three
 * INSERT statements once. It reserves ID ranges from the generators before the loop, writes every
 * row, then commits and disconnects. Every random value comes from one Dice engine in a fixed
 * order of calls, so changing the order of draws or adding a draw changes all later rows for the
 * same seed.
 */
#include "data/demo.h"

#include "data/sonuclar.h"
#include "data/states.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <QDateTime>

#include <algorithm>
#include <random>

namespace data {

namespace {

const QStringList kFirstNames = {
    QStringLiteral("Ahmet"),   QStringLiteral("Mehmet"), QStringLiteral("Ayşe"),   QStringLiteral("Fatma"),
    QStringLiteral("Mustafa"), QStringLiteral("Zeynep"), QStringLiteral("Emine"),  QStringLiteral("Hüseyin"),
    QStringLiteral("İbrahim"), QStringLiteral("Şükrü"),  QStringLiteral("Gülşen"), QStringLiteral("Çağla"),
    QStringLiteral("Ömer"),    QStringLiteral("Özlem"),  QStringLiteral("Ilgın"),  QStringLiteral("Erdoğan")};
const QStringList kSurnames = {QStringLiteral("Yılmaz"), QStringLiteral("Kaya"),  QStringLiteral("Demir"),
                               QStringLiteral("Şahin"),  QStringLiteral("Çelik"), QStringLiteral("Yıldız"),
                               QStringLiteral("Öztürk"), QStringLiteral("Aydın"), QStringLiteral("Arslan"),
                               QStringLiteral("Doğan"),  QStringLiteral("Kılıç"), QStringLiteral("Güneş")};
const QStringList kCities = {QStringLiteral("İstanbul"),  QStringLiteral("Ankara"),
                             QStringLiteral("İzmir"),     QStringLiteral("Bursa"),
                             QStringLiteral("Eskişehir"), QStringLiteral("Muğla"),
                             QStringLiteral("Çanakkale"), QStringLiteral("Diyarbakır")};
const QStringList kGroups = {QStringLiteral("PERAKENDE"), QStringLiteral("TOPTAN"),
                             QStringLiteral("KURUMSAL")};
const QStringList kDocTypes = {QStringLiteral("SENET"), QStringLiteral("ÇEK"), QStringLiteral("FATURA")};
const QStringList kClerks = {QStringLiteral("Deneme Kullanıcısı"), QStringLiteral("Gökhan Işık")};
const QStringList kNoteTexts = {QStringLiteral("Müşteri arandı, ödeme için süre istedi."),
                                QStringLiteral("Telefona çıkmadı; tekrar aranacak."),
                                QStringLiteral("Ödeme sözü alındı.\nHesap numarası iletildi."),
                                QStringLiteral("Adres değişmiş, yeni adres soruldu.")};

// Wraps one seeded mt19937; each call builds a fresh distribution, so all state lives in engine_.
class Dice {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    // Both bounds are included: between(2, 4) gives 2, 3 or 4.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    const QString& pick(const QStringList& list) {
        // The list must not be empty, since the upper bound would become -1.
        return list[between(0, static_cast<int>(list.size()) - 1)];
    }
    // True for draws 1..percent of 1..100, so chance(20) holds about one time in five.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // A day from `first` to `last`, both included.
    QDate dayBetween(const QDate& first, const QDate& last) {
        // `last` must not lie before `first`, or the distribution gets lo > hi; fillDemo always
        // passes a `first` on or before today.
        return first.addDays(between(0, static_cast<int>(first.daysTo(last))));
    }

private:
    std::mt19937 engine_;
};

// Reserves `count` values of a generator and returns the first.
qlonglong reserve(db::Transaction& tra, const QString& generator, int count) {
    db::DataSet ds(tra);
    // GEN_ID advances the generator by `count` and returns the new value. If it stood at 100 and
    // count is 5, it returns 105, and 101..105 are this caller's, so 101 is returned.
    ds.setSelectSql({QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(count)});
    ds.open();
    const qlonglong last = ds.valueAt(0, 0).toLongLong();
    ds.close();
    return last - count + 1;
}

// Three draws make a number such as "(541)327-8815": 530–559, then three digits, then four.
QString phone(Dice& dice) {
    return QStringLiteral("(5%1)%2-%3")
        .arg(dice.between(30, 59))
        .arg(dice.between(100, 999))
        .arg(dice.between(1000, 9999));
}

} // namespace

DemoCounts fillDemo(const QString& companyDatabase, const core::AdminCredentials& credentials, int count,
                    const QDate& today, unsigned seed) {
    // A private connection, independent of any data module, with the admin credentials.
    db::Database database;
    database.setDatabaseName(companyDatabase);
    database.setCredentials(credentials.user, credentials.password);
    database.connect();
    // All rows go through this one transaction, so nothing is visible to others until the commit
    // below.
    db::Transaction tra(database);
    Dice dice(seed);

    db::Statement receivable(
        tra, QStringLiteral(
                 "INSERT INTO BELVOR (ID, KAYIT_TARIHI, KODU, ADI_UNVANI, TELEFON, CEP_TEL, SEHIR,"
                 " SSK_DURUMU, TUTAR, VADE, KULLANICI, GRUP, EVRAK_NO, EVRAK_TARIHI, EVRAK_TURU, DURUMU,"
                 " KAPANMA_TARIH, YAKIN1, YAKIN1_TEL) VALUES (:ID, :KAYIT_TARIHI, :KODU, :ADI_UNVANI,"
                 " :TELEFON, :CEP_TEL, :SEHIR, :SSK_DURUMU, :TUTAR, :VADE, :KULLANICI, :GRUP, :EVRAK_NO,"
                 " :EVRAK_TARIHI, :EVRAK_TURU, :DURUMU, :KAPANMA_TARIH, :YAKIN1, :YAKIN1_TEL)"));
    db::Statement note(
        tra, QStringLiteral("INSERT INTO HATIRLATMA (ID, BELVOR_ID, NOTLAR, HATIRLATMA_TARIHI,"
                            " GORUSME_SONUCU, KULLANICI, KAYIT_TARIH) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    db::Statement promise(tra,
                          QStringLiteral("INSERT INTO ODEME_SOZU (ID, BELVOR_ID, KAYIT_TARIHI, KULLANICI,"
                                         " ODEME_TUTAR, ODEME_TARIHI) VALUES (?, ?, ?, ?, ?, ?)"));

    DemoCounts made;
    // IDs are consecutive from the first reserved value; the loop's ++id steps through them.
    qlonglong id = reserve(tra, QStringLiteral("GEN_BELVOR_ID"), count);
    // Notes and promises share one generator; reserve generously and use what is needed.
    qlonglong detailId = reserve(tra, QStringLiteral("GEN_HATIRLATMA_ID"), count * 6);
    // What happened (entry, documents, calls, promises made, closing) happened
    // by today; what is planned (due dates, next calls, promised days) may lie
    // ahead. No promise is for more than the receivable's amount.
    for (int i = 0; i < count; ++i, ++id) {
        // Entry day is 0 to 500 days before today.
        const QDate entered = today.addDays(-dice.between(0, 500));
        // Due 30 to 200 days after entry, so it may fall after today.
        const QDate due = entered.addDays(dice.between(30, 200));
        // About one receivable in five is written closed and gets a closing day.
        const bool closed = dice.chance(20);
        const QString name = dice.pick(kFirstNames) + u' ' + dice.pick(kSurnames);
        // An amount of 123456 kuruş is stored as TUTAR 1234.56 through the division by 100.0
        // below.
        const int amount = dice.between(1000, 5000000); // kuruş
        // Values follow the column order of the INSERT. The code pads the ID to six digits (42
        // gives M000042). KAPANMA_TARIH is null unless the receivable is closed.
        receivable.execute(
            {id, entered, QStringLiteral("M%1").arg(id, 6, 10, QChar(u'0')), name, phone(dice), phone(dice),
             dice.pick(kCities), dice.chance(50) ? QStringLiteral("True") : QStringLiteral("False"),
             amount / 100.0, due, dice.pick(kClerks), dice.pick(kGroups), QStringLiteral("E-%1").arg(id),
             entered, dice.pick(kDocTypes), closed ? kClosedState : kActiveState,
             closed ? QVariant(dice.dayBetween(entered, today)) : QVariant(),
             dice.pick(kFirstNames) + u' ' + dice.pick(kSurnames), phone(dice)});
        ++made.receivables;

        // At most 4 notes plus 1 promise use 5 detail IDs per receivable, within the 6 reserved
        // for each.
        const int notes = dice.between(2, 4);
        for (int n = 0; n < notes; ++n) {
            // Each note was taken on a day from entry to today, between 08:00 and 18:59.
            const QDateTime at(dice.dayBetween(entered, today),
                               QTime(dice.between(8, 18), dice.between(0, 59)));
            // The next-call date is 1 to 30 days after the note, so it may lie ahead of today.
            note.execute({detailId++, id, dice.pick(kNoteTexts), at.date().addDays(dice.between(1, 30)),
                          dice.pick(gorusmeSonuclari()), dice.pick(kClerks), at});
            ++made.notes;
        }
        // The promise was made at 10:00 within the last 60 days, but never before the entry day.
        const QDateTime promised(dice.dayBetween(std::max(entered, today.addDays(-60)), today), QTime(10, 0));
        promise.execute({detailId++, id, promised, dice.pick(kClerks),
                         dice.between(amount / 10, amount) / 100.0,
                         promised.date().addDays(dice.between(0, 60))});
        ++made.promises;
    }
    // The commit comes first, so the disconnect never drops uncommitted rows.
    tra.commit();
    database.disconnect();
    return made;
}

} // namespace data
