/*
 * Tests day-first dates and date-times, numbers formatted by a pattern with a comma decimal mark
 * and dot grouping, the exact Decimal type with its parsing and double conversion, and
 * parseFloat's separator rules. Every test runs after installTurkishFormats through the fixture.
 * The cases are tables traced with SCOPED_TRACE, so a failure names the input that caused it.
 */
#include "core/formats.h"

#include "core/testfiles.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <tuple>

using namespace core;

namespace {

class FormatsTest : public testing::Test {
protected:
    // Each test calls this first; every expected string below uses a comma for decimals and dots
    // between thousands.
    void SetUp() override { installTurkishFormats(); }
};

TEST_F(FormatsTest, FormatsDatesDayFirstWithTwoDigits) {
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(formatDate(QDate(2024, 12, 31)), QStringLiteral("31.12.2024"));
    // An invalid date or date-time formats to an empty string, not to an error.
    EXPECT_EQ(formatDate(QDate()), QString());
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("05.03.2024 14:07:09"));
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0))),
              QStringLiteral("05.03.2024 00:00:00"));
    EXPECT_EQ(formatDateTime(QDateTime()), QString());
}

TEST_F(FormatsTest, ParsesDates) {
    const std::pair<const char*, QDate> valid[] = {
        {"05.03.2024", QDate(2024, 3, 5)},   {"5.3.2024", QDate(2024, 3, 5)},
        {"05.3.2024", QDate(2024, 3, 5)},    {" 29.02.2024 ", QDate(2024, 2, 29)},
        {"31.12.1999", QDate(1999, 12, 31)},
    };
    for (const auto& [text, date] : valid) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseDate(QString::fromLatin1(text)), date);
        // Formatting and then parsing must give the same date, so formatDate's output always stays
        // readable by parseDate.
        EXPECT_EQ(parseDate(formatDate(date)), date);
    }
    // Refused: impossible days such as 31 February or 29 February 2023, day or month zero or 13,
    // two-digit years, ISO and slash forms, blank text, trailing characters or a time, and a
    // three-digit day.
    for (const char* text : {"31.02.2024", "29.02.2023", "00.01.2024", "1.13.2024", "5.3.24", "2024-03-05",
                             "05/03/2024", "", " ", "05.03.2024x", "05.03.2024 10:00", "005.03.2024"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseDate(QString::fromLatin1(text)), std::nullopt);
    }
}

TEST_F(FormatsTest, ParsesDatesWithAnOptionalTime) {
    // A date alone reads as midnight. A time needs hours and two-digit minutes, with seconds
    // optional, and whitespace is allowed around the text and between date and time.
    const std::pair<const char*, QDateTime> valid[] = {
        {"05.03.2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05.03.2024 14:07", QDateTime(QDate(2024, 3, 5), QTime(14, 7))},
        {"5.3.2024 9:05", QDateTime(QDate(2024, 3, 5), QTime(9, 5))},
        {"05.03.2024 14:07:09", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
        {" 31.12.2024  23:59:59 ", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))},
    };
    for (const auto& [text, dateTime] : valid) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseDateTime(QString::fromLatin1(text)), dateTime);
    }
    // Refused: hour 24, minute or second 60, a one-digit minute, an hour with no minutes, no space
    // between date and time, a time with no date, and empty text.
    for (const char* text : {"05.03.2024 24:00", "05.03.2024 14:60", "05.03.2024 14:07:60", "05.03.2024 14:7",
                             "05.03.2024 14", "05.03.202414:07", "31.02.2024 10:00", "14:07", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseDateTime(QString::fromLatin1(text)), std::nullopt);
    }
}

TEST_F(FormatsTest, FormatsNumbersByPattern) {
    struct Case {
        const char* pattern;
        double value;
        const char16_t* expected;
    };
    // Rounding is half away from zero: 2.5 gives 3 and -2.5 gives -3. A result that rounds to zero
    // loses its minus sign, so -0.4 gives 0 and -0.004 gives 0,00. A ',' in the integer part turns
    // on dot grouping every three digits, so 999.995 rounds up into a new group as 1.000,00. A
    // leading space is kept as text: " ,0" on 12 gives " 12".
    const Case cases[] = {
        {"0", 0, u"0"},
        {"0", 1234.4, u"1234"},
        {"0", 2.5, u"3"},
        {"0", -2.5, u"-3"},
        {"0", -0.4, u"0"},
        {"0.00", 0, u"0,00"},
        {"0.00", 0.125, u"0,13"},
        // Binary doubles just below the half still round the way they read.
        {"0.00", 2.675, u"2,68"},
        {"0.00", 1.005, u"1,01"},
        {"0.00", 0.1 + 0.2, u"0,30"},
        {"0.00", -0.005, u"-0,01"},
        {"0.00", -0.004, u"0,00"},
        {"0.00", 1e-20, u"0,00"},
        {"0.00", 1234567.891, u"1234567,89"},
        {",0.00", 1234567.891, u"1.234.567,89"},
        {",0.00", 999.995, u"1.000,00"},
        {",0.00", 123456, u"123.456,00"},
        {",0.00", 100, u"100,00"},
        {",0.00", 0.5, u"0,50"},
        {",0.00", -1234.5, u"-1.234,50"},
        {",0", 1e15, u"1.000.000.000.000.000"},
        {" ,0", 1234567, u" 1.234.567"},
        {" ,0", 999.5, u" 1.000"},
        {" ,0", 12, u" 12"},
        {" ,0", 0, u" 0"},
        {",0.00 ;-,0.00 ", 1234.5, u"1.234,50 "},
        {",0.00 ;-,0.00 ", -1234.5, u"-1.234,50 "},
        {",0.00 ;-,0.00 ", 0, u"0,00 "},
        {",0.00 ;-,0.00 ", -0.001, u"0,00 "},
        {"#,##0.##", 1234.5, u"1.234,5"},
        {"#,##0.##", 1234, u"1.234"},
        {"#.##", 0.5, u",5"},
        {"0.00;(0.00);'sıfır'", 1, u"1,00"},
        {"0.00;(0.00);'sıfır'", -3.456, u"(3,46)"},
        {"0.00;(0.00);'sıfır'", 0.001, u"sıfır"},
        {"0.00 'TL'", 5, u"5,00 TL"},
    };
    // A ';' splits a pattern into positive, negative and zero sections. The negative section
    // brings its own sign or brackets, as in (3,46). The zero section is used when the value
    // rounds to zero, so 0.001 gives sıfır. '#' places are optional: 1234 under "#,##0.##" drops
    // the comma entirely, and 0.5 under "#.##" keeps no leading zero. Quoted text is copied as is.
    for (const auto& [pattern, value, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "'" << pattern << "' " << value);
        // fromUtf8 because some patterns hold Turkish letters inside quotes.
        EXPECT_EQ(formatFloat(QString::fromUtf8(pattern), value), QString::fromUtf16(expected));
    }
}

TEST_F(FormatsTest, FormatsExactDecimalsDigitForDigit) {
    // Decimal(units, scale) is read as units over ten to the scale: Decimal(5, 2) prints 0,05, and
    // Decimal(-5, 3) is -0.005, which rounds away from zero to -0,01. The qint64 limits have more
    // digits than a double holds exactly, so those cases pass only if the digits come from the
    // integer units.
    const std::tuple<const char*, Decimal, const char16_t*> cases[] = {
        {",0.00 ;-,0.00 ", Decimal(99999999999999999, 2), u"999.999.999.999.999,99 "},
        {",0.00 ;-,0.00 ", Decimal(-99999999999999999, 2), u"-999.999.999.999.999,99 "},
        {",0.00", Decimal(std::numeric_limits<qint64>::max(), 2), u"92.233.720.368.547.758,07"},
        {",0.00", Decimal(std::numeric_limits<qint64>::min(), 2), u"-92.233.720.368.547.758,08"},
        {",0.00", Decimal(5, 2), u"0,05"},
        {",0.00", Decimal(-5, 3), u"-0,01"}, // halves away from zero, as for doubles
        {",0.00", Decimal(-4, 3), u"0,00"},
        {" ,0", Decimal(12, 0), u" 12"},
        {"0.##########", Decimal(123450, 4), u"12,345"},
    };
    for (const auto& [pattern, value, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "'" << pattern << "' " << value.toString().toStdString());
        EXPECT_EQ(formatFloat(QString::fromUtf8(pattern), value), QString::fromUtf16(expected));
        // Formatting the variant made by toVariant must give the same text as formatting the
        // Decimal itself, the qint64 limits included.
        EXPECT_EQ(formatNumber(QString::fromUtf8(pattern), toVariant(value)), QString::fromUtf16(expected));
    }
}

TEST_F(FormatsTest, ReadsDecimalsExactlyWithoutExponentOrLostDigits) {
    // The second field is the scale asked for, and the parsed value must have exactly that scale.
    // So ",5" at scale 2 gives 50 units, and "00012" at scale 0 gives 12.
    const std::tuple<const char*, int, Decimal> valid[] = {
        {"999.999.999.999.999,99", 2, Decimal(99999999999999999, 2)},
        {"-1.234,5", 2, Decimal(-123450, 2)},
        {"  7,250  ", 2, Decimal(725, 2)},
        {",5", 2, Decimal(50, 2)},
        {"+3", 0, Decimal(3, 0)},
        {"92233720368547758,07", 2, Decimal(std::numeric_limits<qint64>::max(), 2)},
        {"00012", 0, Decimal(12, 0)},
    };
    for (const auto& [text, decimals, value] : valid) {
        SCOPED_TRACE(text);
        const auto parsed = parseDecimal(QString::fromLatin1(text), decimals);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->units(), value.units());
        EXPECT_EQ(parsed->scale(), decimals);
    }
    // Refused: any exponent, more digits than 64-bit units hold, one unit past the qint64 maximum,
    // more decimals than the scale allows (1,234 at 2, 1,5 at 0), a dot that is not a thousands
    // group, letters, empty text, a bare sign or comma, and an inner space.
    const std::pair<const char*, int> refused[] = {
        {"1e20", 2},
        {"1,5E3", 2},
        {"2e-2", 2},
        {"123456789012345678901234", 2},
        {"92233720368547758,08", 2},
        {"1,234", 2},
        {"1,5", 0},
        {"12.5", 2},
        {"abc", 2},
        {"", 2},
        {"-", 2},
        {",", 2},
        {"1 234", 2},
    };
    for (const auto& [text, decimals] : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseDecimal(QString::fromLatin1(text), decimals), std::nullopt);
    }
}

TEST_F(FormatsTest, DecimalsConvertFromDoublesToTheNearestAtTheirScale) {
    // Conversion rounds to the nearest unit at the scale: 0.1 + 0.2 gives 30 units, and 2.675
    // gives 268, the way it reads.
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2, 2), Decimal(30, 2));
    EXPECT_EQ(Decimal::fromDouble(2.675, 2), Decimal(268, 2));
    EXPECT_EQ(Decimal::fromDouble(-1234.5, 2), Decimal(-123450, 2));
    // 1e17 at scale 2 needs 1e19 units, beyond the qint64 maximum of about 9.2e18, so no value
    // comes back.
    EXPECT_EQ(Decimal::fromDouble(1e17, 2), std::nullopt) << "units beyond 64 bits";
    EXPECT_EQ(Decimal::fromDouble(std::numeric_limits<double>::infinity(), 2), std::nullopt);
    // Rescaling up multiplies the units by ten per step, so 1 at scale 1 becomes 100 at scale 3.
    EXPECT_EQ(Decimal(1, 1).rescaled(3), Decimal(100, 3));
    // 101 at scale 2 is 1.01, and scale 1 has no room for its last digit, so no value comes back.
    EXPECT_EQ(Decimal(101, 2).rescaled(1), std::nullopt) << "a digit would be lost";
    // The variant's text uses a dot and a leading zero, not the Turkish display format.
    EXPECT_EQ(toVariant(Decimal(-5, 2)).toString(), QStringLiteral("-0.05"));
}

TEST_F(FormatsTest, RefusesTextBetweenDigitPlaces) {
    // Digit places on both sides of literal text make the pattern invalid, and formatting throws
    // instead of guessing.
    EXPECT_THROW(formatFloat(QStringLiteral("0 TL 0"), 1), std::invalid_argument);
}

TEST_F(FormatsTest, ParsesNumbersWithTurkishSeparators) {
    // Unlike parseDecimal, parseFloat accepts an exponent. A comma is the decimal mark, either
    // side of it may be empty, and dots must split the integer part into groups of three.
    const std::pair<const char*, double> valid[] = {
        {"1.234,50", 1234.5}, {"1234,5", 1234.5}, {"-12", -12},           {"  7,25  ", 7.25},      {"+3", 3},
        {",5", 0.5},          {"5,", 5},          {"1.234.567", 1234567}, {"-1.000,01", -1000.01}, {"0", 0},
        {"1,5E3", 1500},      {"2e-2", 0.02},
    };
    for (const auto& [text, value] : valid) {
        SCOPED_TRACE(text);
        const auto parsed = parseFloat(QString::fromLatin1(text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_DOUBLE_EQ(*parsed, value);
    }
    // Refused: two commas, a dot group of other than three digits or one placed after the comma, a
    // leading dot, a double sign, inner spaces, trailing letters, a lone comma or sign, an
    // exponent with no digits, and one that overflows a double.
    for (const char* text : {"12,3,4", "abc", "", " ", "12.5", "1.2345", "1.23,4", ".5", "--1", "1 234",
                             "12a", ",", "-", "1e", "1e999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseFloat(QString::fromLatin1(text)), std::nullopt);
    }
}

} // namespace
