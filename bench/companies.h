#pragma once

#include "core/settings.h"

#include <QString>

namespace db {
class Database;
}

const core::AdminCredentials kAdmin{QStringLiteral("SYSDBA"), QStringLiteral("zoprifant")};

// Company database files of the benchmark.
struct BenchCompanies {
    QString big;
    QString small;
};

// Makes, in `folder`, the catalogue and the companies "BUYUK" with `bigCount`
// demo receivables and "KUCUK" with `smallCount`; what is there already is reused.
BenchCompanies prepareCompanies(const QString& folder, int bigCount, int smallCount);

// Connects a database of the benchmark as the administrator.
void connectAsAdmin(db::Database& database, const QString& file);
