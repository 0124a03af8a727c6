/*
 * Builds one company for each test: a temporary database folder with the company "A", and the
 * catalogue and company data modules connected to it as admin. When `server` is set, SetUp also
 * proves that the company connection really goes over TCP. The add helpers take each id from a
 * generator and then insert through exec, so every row is committed in its own transaction before
 * the helper returns.
 */
#include "fixture.h"

#include "core/settings.h"
#include "db/statement.h"

void CompanyTest::SetUp() {
    // An ASSERT in SetUp ends the test here, before any folder or connection is made in a
    // directory that does not exist.
    ASSERT_TRUE(dir.isValid());
    folder.emplace(folderPath(), kAdmin);
    folder->create(false);
    companyName = folder->addCompany(QStringLiteral("A"), QStringLiteral("Firma A"),
                                     QDateTime(QDate(2024, 9, 5), QTime(9, 5, 7)));

    firma.IBDatabase.setDatabaseName(address(core::catalogueDatabasePath(folderPath())));
    firma.IBDatabase.setCredentials(kAdmin.user, kAdmin.password);
    firma.IBDatabase.connect();
    company.Database.setDatabaseName(address(folder->companyDatabase(QStringLiteral("A"))));
    company.Database.setCredentials(kAdmin.user, kAdmin.password);
    company.Database.connect();
    // With a server set, this connection must report TCPv4, so a server test can never pass while
    // it quietly runs embedded.
    if (server) {
        ASSERT_EQ(
            readScalar(company.Database, QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS"
                                                        " WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")),
            QStringLiteral("TCPv4"));
    }
}

void execute(db::Database& database, const QString& sql, const std::vector<QVariant>& values) {
    db::Transaction tra(database);
    {
        // The inner scope destroys the statement before tra.commit() runs.
        db::Statement statement(tra, sql);
        statement.execute(values);
    }
    tra.commit();
}

int CompanyTest::addReceivable(const QVariant& vade, int durumu) {
    // The id is read first so that ID and KODU share one value; for example, id 7 gives the code
    // "M7".
    const int id = scalar(QStringLiteral("SELECT GEN_ID(GEN_BELVOR_ID, 1) FROM RDB$DATABASE")).toInt();
    exec(QStringLiteral("INSERT INTO BELVOR (ID, KODU, VADE, DURUMU) VALUES (?, ?, ?, ?)"),
         {id, QStringLiteral("M%1").arg(id), vade, durumu});
    return id;
}

int CompanyTest::addNote(int belvorId, const QVariant& kayit, const QString& sonuc, const QVariant& sonraki) {
    const int id = scalar(QStringLiteral("SELECT GEN_ID(GEN_HATIRLATMA_ID, 1) FROM RDB$DATABASE")).toInt();
    exec(QStringLiteral(
             "INSERT INTO HATIRLATMA (ID, BELVOR_ID, KAYIT_TARIH, GORUSME_SONUCU, HATIRLATMA_TARIHI)"
             " VALUES (?, ?, ?, ?, ?)"),
         {id, belvorId, kayit, sonuc, sonraki});
    return id;
}

int CompanyTest::addPromise(int belvorId, const QVariant& tarih, double tutar) {
    const int id = scalar(QStringLiteral("SELECT GEN_ID(GEN_HATIRLATMA_ID, 1) FROM RDB$DATABASE")).toInt();
    exec(QStringLiteral(
             "INSERT INTO ODEME_SOZU (ID, BELVOR_ID, ODEME_TARIHI, ODEME_TUTAR) VALUES (?, ?, ?, ?)"),
         {id, belvorId, tarih, tutar});
    return id;
}
