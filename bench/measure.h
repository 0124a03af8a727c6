#pragma once

#include "db/transaction.h"

#include <QString>
#include <functional>
#include <vector>

// Medians of one measurement: wall time and the process's processor time
// (user and system, the embedded engine included), in seconds. Processor
// time is what the ratios use, as it hardly depends on other load.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

// The process's processor time so far, in seconds.
double cpuSeconds();

// Times taken one by one, as their medians.
class Samples {
public:
    void take(const std::function<void()>& f);
    Timing result() const;

private:
    std::vector<double> wall_, cpu_;
};

// Runs f `runs` times after one warming call.
Timing timeRuns(int runs, const std::function<void()>& f);

// Runs a and b alternately `runs` times each, after one warming call of each.
std::pair<Timing, Timing> timePair(int runs, const std::function<void()>& a, const std::function<void()>& b);

// The thinnest read of a select through the Firebird API: prepare, open the
// cursor with the statement's output metadata, fetch every row into one
// message buffer. Returns the number of rows.
int rawFetchAll(db::Transaction& tra, const QString& sql);

// Peak resident memory of the process (VmHWM) in megabytes; resetPeak starts a new peak.
double peakMegabytes();
void resetPeak();

// A time as "processor (wall) ms".
QString ms(const Timing& t);
// One line of a result table: what was measured, its value and the goal.
void line(const QString& what, const QString& value, const QString& goal);
// The goal followed by whether it was met.
QString verdict(bool met, const QString& goal);
// A figure at a million receivables against the same at 100,000, in
// processor time, as one line with the goal of at most 10.5 times.
void growth(const QString& what, const Timing& hundredThousand, const Timing& million);
