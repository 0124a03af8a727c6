#pragma once

#include "core/settings.h"

#include <QString>
#include <QTemporaryDir>

namespace db {
class Database;
}

const core::AdminCredentials kAdmin{QStringLiteral("SYSDBA"), QStringLiteral("zoprifant")};

// Company database files of the benchmark.
struct BenchCompanies {
    QString big;
    QString small;
    // The database folder holding them and the catalogue.
    QString folder;
};

// Makes, in `folder`, the catalogue and the companies "BUYUK" with `bigCount`
// demo receivables and "KUCUK" with `smallCount`; what is there already is reused.
BenchCompanies prepareCompanies(const QString& folder, int bigCount, int smallCount);

// The company "MILYON" of a million demo receivables in `folder`, which
// prepareCompanies has made; made on first use (many minutes), then reused.
QString millionCompany(const QString& folder);

// The companies in the folder a benchmark was given as its first argument,
// else in `scratch`.
BenchCompanies companiesFromArguments(int argc, char** argv, const QTemporaryDir& scratch, int bigCount,
                                      int smallCount);

// Windows are measured without a display unless the caller chose a platform.
void preferOffscreenPlatform();

// Connects a database of the benchmark as the administrator.
void connectAsAdmin(db::Database& database, const QString& file);
