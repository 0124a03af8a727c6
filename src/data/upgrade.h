#pragma once

#include "core/settings.h"
#include "data/schema.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace db {
class Database;
}

namespace data {

// A database made by a newer program: this one must not write to it.
class SchemaTooNew : public std::runtime_error {
public:
    explicit SchemaTooNew(const QString& message);
};

// The schema version a database records; 1, the first schema, when it records none.
int schemaVersion(db::Database& database);

// Brings a connected database to the latest version of `steps` in one
// transaction, each step once even when several programs start together.
// `beforeUpgrade` runs first, only when there is something to do (the
// backup). A newer database is refused with SchemaTooNew, nothing written; a
// failed step leaves the old version and throws. Returns the version found.
int upgradeSchema(db::Database& database, const std::vector<SchemaStep>& steps,
                  const std::function<void(int from)>& beforeUpgrade = {});

// At sign-in: the connected database brought to this program's schema. Before
// an upgrade it is backed up into `backupFolder` under `code`; a failed
// upgrade leaves that backup and the old version, and throws saying both.
void upgradeAtSignIn(db::Database& database, const std::vector<SchemaStep>& steps,
                     const core::AdminCredentials& admin, const QString& backupFolder, const QString& code);

} // namespace data
