#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace report {

// Amounts are whole kuruş, so that a long statement sums without rounding.
using Kurus = std::int64_t;

// The issuing company, as its row in the catalogue holds it.
struct Company {
    QString unvani, adres1, adres2;
    QString vergiDairesi, vergiNo;
    // Bank name, branch, branch code and account number.
    QString ozelAlan1, ozelAlan2, ozelAlan3, ozelAlan4;
    QString telefon1, telefon2, faks, emailAdresi, webAdresi;
};

// The customer the statement is addressed to.
struct Customer {
    QString cariKodu, unvani, telNo1, faksNo;
};

// One line: a debt owed (borc) or a closing (belvor).
struct Movement {
    QDate tarih;
    QString evrakTipi, evrakNo;
    QDate vadeTarihi;
    QString aciklama;
    Kurus borc = 0;
    Kurus belvor = 0;
};

struct Statement {
    Company firma;
    Customer cari;
    std::vector<Movement> lines;
    // Shown in every page footer.
    QDateTime printedAt;
    QString makerLine;
};

// The balance after each line: debits raise it, closings lower it.
std::vector<Kurus> runningBalances(const std::vector<Movement>& lines);

struct Totals {
    int count = 0;
    Kurus borc = 0;
    Kurus belvor = 0;
    Kurus bakiye = 0;
};
Totals totals(const std::vector<Movement>& lines);

// An amount with thousands grouping and two decimals, signed: "-1.234,50".
QString amountText(Kurus amount);
// A balance as shown: its size unsigned, and "B" when the customer owes,
// "A" when he is owed, nothing when it is settled.
QString balanceText(Kurus balance);
QString balanceMark(Kurus balance);

} // namespace report
