/*
 * Converts between Qt dates and times and Firebird's ISC_DATE day counts and ISC_TIME counts of
 * tenths of a millisecond; time is multiplied or divided by 10, so reading drops any
 * sub-millisecond part.
 */
#pragma once

#include <QDate>
#include <QTime>
#include <ibase.h>

namespace db {

// Firebird counts days from 17 November 1858 and time in 1/10000 seconds.
inline constexpr qint64 kIscEpochJulianDay = 2400001;

inline ISC_DATE toIscDate(const QDate& d) {
    return static_cast<ISC_DATE>(d.toJulianDay() - kIscEpochJulianDay);
}
inline QDate fromIscDate(ISC_DATE d) {
    return QDate::fromJulianDay(d + kIscEpochJulianDay);
}
inline ISC_TIME toIscTime(const QTime& t) {
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}
inline QTime fromIscTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

} // namespace db
