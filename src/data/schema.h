#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace data {

// One change of a database's schema: the statements that bring it from the
// version before to `version`.
struct SchemaStep {
    int version;
    QStringList statements;
};

// The changes made since the first schema, oldest first. A change of the
// schema is a new step appended here: new databases and upgraded ones both get it.
const std::vector<SchemaStep>& catalogueSteps();
const std::vector<SchemaStep>& companySteps();
// The version `steps` lead to; the first schema is version 1.
int latestVersion(const std::vector<SchemaStep>& steps);

// The schemas as first released (version 1), which never change: databases
// made with them are upgraded by the steps.
QStringList firstCatalogueSchema();
QStringList firstCompanySchema();
// The one-row table SEMA_SURUMU recording the schema version, set to `version`.
QStringList versionTable(int version);

// Statements that build the catalogue: companies, users and their generator.
QStringList catalogueSchema();
// Statements that build an empty company database, follow-up summary included.
QStringList companySchema();
// The indexes the worklist's sections read the follow-up summary through;
// the company schema's step to version 3.
QStringList worklistIndexes();
// The company schema's step to version 4: no summary rows for receivables
// without notes or promises, the summary row locked before it is computed.
// Running it again changes nothing.
QStringList severalClerksUpgrade();

// The company schema's step to version 7: receivables without a state made
// active, the result "TEBLİĞ EİLDİ" stored in notes and summaries spelt right.
QStringList storedValuesMended();

// Makes a new database file and runs a schema in it.
void createDatabase(const QString& path, const QString& user, const QString& password,
                    const QStringList& schema, bool forcedWrites = true);

} // namespace data
