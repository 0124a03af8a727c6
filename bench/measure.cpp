/*
 * Timing, memory and reporting helpers for the benchmarks. Samples records wall time and process
 * CPU time around each call and reduces both to medians. timeRuns and timePair build on Samples
 * after warming calls, and timePair interleaves its two functions so both see the same conditions.
 * rawFetchAll reads a query straight through the Firebird OO API, peakMegabytes and resetPeak use
 * Linux /proc files, and the printing helpers lay results out in fixed-width columns.
 */
#include "measure.h"

#include "core/cp1254.h"
#include "db/database.h"
#include "db/fb.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

double cpuSeconds() {
    timespec t{};
    // Seconds and nanoseconds are combined, so 2 s and 500000000 ns give 2.5.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // With an even count this takes the upper middle without averaging: of four sorted samples,
    // the third. At least one sample is needed.
    return v[v.size() / 2];
}

} // namespace

void Samples::take(const std::function<void()>& f) {
    QElapsedTimer timer;
    const double cpu0 = cpuSeconds();
    timer.start();
    f();
    wall_.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    cpu_.push_back(cpuSeconds() - cpu0);
}

Timing Samples::result() const {
    return {median(wall_), median(cpu_)};
}

Timing timeRuns(int runs, const std::function<void()>& f) {
    // The warming call's time is not recorded.
    f();
    Samples samples;
    for (int i = 0; i < runs; ++i)
        samples.take(f);
    return samples.result();
}

std::pair<Timing, Timing> timePair(int runs, const std::function<void()>& a, const std::function<void()>& b) {
    a();
    b();
    Samples sa, sb;
    // a and b alternate within each iteration rather than running in two blocks.
    for (int i = 0; i < runs; ++i) {
        sa.take(a);
        sb.take(b);
    }
    return {sa.result(), sb.result()};
}

int rawFetchAll(db::Transaction& tra, const QString& sql) {
    const QByteArray text = core::encodeCp1254(sql);
    Firebird::IAttachment* att = db::attachmentOf(tra.database());
    Firebird::ITransaction* t = db::transactionOf(tra);
    int rows = 0;
    db::call([&](auto* st) {
        db::Ref<Firebird::IStatement> statement(
            att->prepare(st, t, 0, text.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        db::Ref<Firebird::IMessageMetadata> meta(statement->getOutputMetadata(st));
        // One buffer, sized to the output message, is reused for every row, and the values are
        // never decoded.
        std::vector<unsigned char> buffer(meta->getMessageLength(st));
        db::Ref<Firebird::IResultSet> cursor(statement->openCursor(st, t, nullptr, nullptr, meta.get(), 0));
        while (cursor->fetchNext(st, buffer.data()) == Firebird::IStatus::RESULT_OK)
            ++rows;
        cursor->close(st);
        cursor.release();
        statement->free(st);
        statement.release();
    });
    return rows;
}

double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void resetPeak() {
    // Writing 5 to clear_refs resets VmHWM to the current resident size.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

QString ms(const Timing& t) {
    // Processor time comes first and wall time in parentheses, each with one decimal: 0.01234 s
    // and 0.015 s give "12.3 (15.0) ms".
    return QStringLiteral("%1 (%2) ms").arg(t.cpu * 1000, 0, 'f', 1).arg(t.wall * 1000, 0, 'f', 1);
}

void line(const QString& what, const QString& value, const QString& goal) {
    // leftJustified and rightJustified pad to 52, 26 and 22 characters but do not cut longer text,
    // which then shifts the columns after it.
    std::printf("%s\n",
                qPrintable(what.leftJustified(52) + value.rightJustified(26) + goal.rightJustified(22)));
}

QString verdict(bool met, const QString& goal) {
    return goal + (met ? QStringLiteral(" tamam") : QStringLiteral(" AŞILDI"));
}

void growth(const QString& what, const Timing& hundredThousand, const Timing& million) {
    // Only processor time is compared: 0.8 s at 100,000 and 8.4 s at a million give 10.50, which
    // meets the goal.
    const double ratio = million.cpu / hundredThousand.cpu;
    line(what, QString::number(ratio, 'f', 2), verdict(ratio <= 10.5, QStringLiteral("≤ 10,5")));
}
