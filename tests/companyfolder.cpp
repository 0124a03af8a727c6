/*
 * Helpers for tests that need a real company database. makeCompanyA builds the folder `root`/veri
 * with company A and returns A's database file, and the other helpers connect as the test
 * administrator. readCommitted and executeCommitted open a connection of their own and close it
 * afterwards, so they work beside whatever connection a test already holds.
 */
#include "companyfolder.h"

#include "data/dbfolder.h"
#include "db/dataset.h"
#include "db/transaction.h"

#include <QDateTime>
#include <QDir>

QString makeCompanyA(const QString& root) {
    data::DatabaseFolder folder(QDir(root).filePath(QStringLiteral("veri")), kTestAdmin);
    folder.create(false);
    folder.addCompany(QStringLiteral("A"), QStringLiteral("Firma A"),
                      QDateTime(QDate(2024, 9, 5), QTime(9, 5)));
    return folder.companyDatabase(QStringLiteral("A"));
}

void connectAsAdmin(db::Database& database, const QString& file) {
    database.setDatabaseName(file);
    database.setCredentials(kTestAdmin.user, kTestAdmin.password);
    database.connect();
}

QVariant readScalar(db::Database& database, const QString& sql) {
    db::Transaction tra(database);
    QVariant value;
    {
        db::DataSet ds(tra);
        ds.setSelectSql({sql});
        ds.open();
        if (!ds.isEmpty())
            value = ds.valueAt(0, 0);
    }
    tra.commit();
    return value;
}

QVariant readCommitted(const QString& file, const QString& sql) {
    db::Database database;
    connectAsAdmin(database, file);
    const QVariant value = readScalar(database, sql);
    database.disconnect();
    return value;
}

void executeCommitted(const QString& file, const QString& sql) {
    db::Database database;
    connectAsAdmin(database, file);
    database.executeImmediate(sql);
    database.disconnect();
}
