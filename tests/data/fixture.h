#pragma once

#include "companyfolder.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/dbfolder.h"
#include "fbserver.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QVariant& value, std::ostream* os) {
    *os << (value.isNull() ? std::string("NULL") : value.toString().toStdString());
}

const core::AdminCredentials kAdmin{QStringLiteral("SYSDBA"), QStringLiteral("zoprifant")};

// The card's select text on one receivable, its id the parameter, as the card window sets it.
const QStringList kCardById = {QStringLiteral("SELECT BELVOR.*,"),
                               QStringLiteral("SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,"
                                              "SP_SORGU.OP_ODEME_TARIH,SP_SORGU.OP_SONRAKI_TARIH "),
                               QStringLiteral("from BELVOR"),
                               QStringLiteral("left join SP_SORGU on (belvor.id = SP_SORGU.OP_ID)"),
                               QStringLiteral("where  BELVOR.ID = :ID")};

// Runs one statement in a transaction of its own and commits it.
void execute(db::Database& database, const QString& sql, const std::vector<QVariant>& values = {});

// A database folder made for the test with a catalogue and the company "A",
// both data modules connected to it, through the test's Firebird server when
// `server` is set before SetUp.
class CompanyTest : public ::testing::Test {
protected:
    void SetUp() override;

    // How a connection names a database file of the folder.
    QString address(const QString& file) const { return addressOf(server, file); }

    QString folderPath() const { return dir.filePath(QStringLiteral("veri")); }
    void exec(const QString& sql, const std::vector<QVariant>& values = {}) {
        execute(company.Database, sql, values);
    }
    QVariant scalar(const QString& sql) { return readScalar(company.Database, sql); }

    // Rows added with ids from the tables' generators, committed.
    int addReceivable(const QVariant& vade = QDate(2024, 3, 5), int durumu = 1);
    int addNote(int belvorId, const QVariant& kayit, const QString& sonuc, const QVariant& sonraki = {});
    int addPromise(int belvorId, const QVariant& tarih, double tutar);

    const FirebirdServer* server = nullptr;
    QTemporaryDir dir;
    std::optional<data::DatabaseFolder> folder;
    QString companyName;
    data::TFrm_DataModule_Firma firma;
    data::TFrm_DataModule company;
};
