#include "companyfolder.h"

#include "data/dbfolder.h"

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
