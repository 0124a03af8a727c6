#pragma once

#include "core/settings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace data {

// Work on a database folder: the catalogue, the empty company template and
// the company databases made from it. Each call either finishes or leaves
// the folder as it found it.
class DatabaseFolder {
public:
    DatabaseFolder(QString folder, core::AdminCredentials credentials);

    // Makes FIRMA.FDB and Bos_Data/DATA.FDB; refuses existing databases.
    void create(bool forcedWrites = true);
    // Copies the template to a new company database, adds its FIRMA_TANIM row
    // and returns the new database name (without folder and extension).
    QString addCompany(const QString& code, const QString& title, const QDateTime& now);
    // Adds a sign-in user whose password is stored as a salted hash.
    void addUser(const QString& userName, const QString& fullName, const QString& password);
    // Makes the database of a new company and returns its name: in a local
    // folder a copy of the template that never replaces a file, on a server a
    // database made there with the company schema. A failure leaves nothing.
    QString makeCompanyDatabase(const QDateTime& now) const;
    // Removes a database made by makeCompanyDatabase that no company took.
    void removeCompanyDatabase(const QString& name) const;
    // The company database file of a company code of the catalogue.
    QString companyDatabase(const QString& code) const;
    // The DATA_YOL of a company code of the catalogue.
    QString companyDataYol(const QString& code) const;
    // Points the company `code` at the database `name` of the folder, which must exist.
    void setCompanyDataYol(const QString& code, const QString& name);
    // Every company code of the catalogue, in its order.
    QStringList companyCodes() const;

    const QString& folder() const { return folder_; }
    const core::AdminCredentials& credentials() const { return credentials_; }

private:
    void requireLocal(const QString& what) const;

    QString folder_;
    core::AdminCredentials credentials_;
};

// Year and time of day, "2024_09_05_07"; when that file exists already a
// counter is added ("2024_09_05_07_2") so that no database is overwritten.
QString newCompanyDatabaseName(const QString& folder, const QDateTime& now);

} // namespace data
