#pragma once

#include "db/database.h"
#include "db/dataset.h"
#include "db/transaction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh database per test: a table with every kind of column the program
// uses, a trigger that computes a column, a generator and a detail table.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString path() const { return dir.filePath(QStringLiteral("TEST.FDB")); }
    // A data set over T with the texts the program's data sets use.
    std::unique_ptr<db::DataSet> table(db::Transaction& tra, const QString& where = {});
    // Reads one value with its own statement in the given transaction.
    QVariant scalar(db::Transaction& tra, const QString& sql);

    QTemporaryDir dir;
    db::Database database;
};

// Inserts and posts a row of T with the given name; the data set stays on it.
void addRow(db::DataSet& ds, const QString& name);
