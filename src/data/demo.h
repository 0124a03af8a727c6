#pragma once

#include "core/settings.h"

#include <QDate>
#include <QString>

namespace data {

struct DemoCounts {
    int receivables = 0;
    int notes = 0;
    int promises = 0;
};

// Adds `count` made-up receivables to a company database, each with about
// three conversation notes and one payment promise, both states. Everything
// recorded happened by `today`; due dates, next calls and promised days fall
// before or after it. The same seed gives the same data.
DemoCounts fillDemo(const QString& companyDatabase, const core::AdminCredentials& credentials, int count,
                    const QDate& today, unsigned seed = 2024);

} // namespace data
