#pragma once

#include <QString>
#include <QStringList>

namespace data {

// Statements that build the catalogue: companies, users and their generator.
QStringList catalogueSchema();
// Statements that build an empty company database, follow-up summary included.
QStringList companySchema();
// The indexes the worklist's sections read the follow-up summary through;
// part of companySchema().
QStringList worklistIndexes();

// Makes a new database file and runs a schema in it.
void createDatabase(const QString& path, const QString& user, const QString& password,
                    const QStringList& schema, bool forcedWrites = true);

} // namespace data
