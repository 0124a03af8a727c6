#pragma once

#include "core/settings.h"
#include "db/database.h"

#include <QString>
#include <QVariant>

// What window and widget tests share: a database folder with a catalogue and
// the company "A", and connections made as the administrator.
inline const core::AdminCredentials kTestAdmin{QStringLiteral("SYSDBA"), QStringLiteral("zoprifant")};

// Makes the folder `root`/veri and returns company A's database file.
QString makeCompanyA(const QString& root);
void connectAsAdmin(db::Database& database, const QString& file);
// The first column of the first row, read in a transaction of its own.
QVariant readScalar(db::Database& database, const QString& sql);
// The first column of the first row as committed, read over a connection of its own.
QVariant readCommitted(const QString& file, const QString& sql);
// Runs one statement over a connection of its own and commits it.
void executeCommitted(const QString& file, const QString& sql);
