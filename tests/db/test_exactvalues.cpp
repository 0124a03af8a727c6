/*
 * Sends numbers and dates through db::Statement parameters into a scratch table N and reads them
 * back cast to VARCHAR. The check therefore sees the stored digits with no double in between.
 * ExactValueTest adds N to the fixture's schema. roundTrip and refused each open a transaction,
 * insert one row through the private insert helper, read the result and roll back. The cases cover
 * typed text with dots and a decimal comma, doubles, integers, core::Decimal, values past a
 * column's range or scale, and dates that do not exist.
 */
#include "core/decimal.h"
#include "db/error.h"
#include "db/statement.h"
#include "fixture.h"

#include <QDate>
#include <limits>

namespace {

// Numbers and dates written through parameters and read back as the database
// holds them: NUMERIC as its exact text, never through a double.
class ExactValueTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // N has columns of several numeric widths and scales plus a date. Every insert uses ID 1,
        // which works because each call rolls back.
        database.executeImmediate(QStringLiteral(
            "CREATE TABLE N (ID INTEGER NOT NULL PRIMARY KEY, AMOUNT NUMERIC(15,2), SMALL SMALLINT,"
            " WHOLE INTEGER, BIG BIGINT, TENTHS NUMERIC(4,1), PAID_ON DATE)"));
    }

    // Writes one value into one column of a new row; the column's text as stored, or NULL.
    // Nothing stays: every call starts from an empty table.
    QVariant roundTrip(const char* column, const QVariant& value) {
        db::Transaction tra(database);
        insert(tra, column, value);
        // The cast lets the database format the value, so 0,1 comes back with the column's two
        // places as 0.10.
        const QVariant stored =
            scalar(tra, QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM N").arg(QLatin1String(column)));
        // Rolling back leaves N empty for the next case.
        tra.rollback();
        return stored;
    }

    // The value is refused with an error and no row is written.
    bool refused(const char* column, const QVariant& value) {
        db::Transaction tra(database);
        bool threw = false;
        try {
            insert(tra, column, value);
        } catch (const db::Error&) {
            threw = true;
        }
        // Counted in the same transaction, so a row written before the error would show; a throw
        // alone would not prove that nothing stayed.
        const bool empty = scalar(tra, QStringLiteral("SELECT COUNT(*) FROM N")).toInt() == 0;
        tra.rollback();
        return threw && empty;
    }

private:
    static void insert(db::Transaction& tra, const char* column, const QVariant& value) {
        // One positional parameter; only the column name is put into the text.
        db::Statement statement(
            tra, QStringLiteral("INSERT INTO N (ID, %1) VALUES (1, ?)").arg(QLatin1String(column)));
        statement.execute({value});
    }
};

TEST_F(ExactValueTest, NumbersAreStoredDigitForDigit) {
    struct Case {
        const char* column;
        QVariant value;
        const char* stored;
    };
    // AMOUNT is NUMERIC(15,2), yet an amount up to 92.233.720.368.547.758,07 is stored, and one
    // hundredth more is refused in the next test. 2.675, whose double lies just below 2.675, still
    // stores 2.68. Decimal(99999999999999999, 2) is 999999999999999.99.
    const Case cases[] = {
        {"AMOUNT", QStringLiteral("999.999.999.999.999,99"), "999999999999999.99"},
        {"AMOUNT", QStringLiteral("-999999999999999,99"), "-999999999999999.99"},
        {"AMOUNT", QStringLiteral("92.233.720.368.547.758,07"), "92233720368547758.07"},
        {"AMOUNT", QStringLiteral("0,1"), "0.10"},
        {"AMOUNT", QStringLiteral("12,500"), "12.50"}, // trailing zeros are no lost digits
        {"AMOUNT", QVariant(0.1 + 0.2), "0.30"},       // a computed double rounds to the column
        {"AMOUNT", QVariant(2.675), "2.68"},
        {"AMOUNT", QVariant(-0.005), "-0.01"},
        {"AMOUNT", QVariant(qlonglong(123456789012345)), "123456789012345.00"},
        {"AMOUNT", core::toVariant(core::Decimal(99999999999999999, 2)), "999999999999999.99"},
        {"SMALL", QStringLiteral("-32768"), "-32768"},
        {"WHOLE", QStringLiteral("2.147.483.647"), "2147483647"},
        {"BIG", QStringLiteral("9223372036854775807"), "9223372036854775807"},
        {"BIG", QVariant(4.0), "4"},
        {"TENTHS", QStringLiteral("-3276,8"), "-3276.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        EXPECT_EQ(roundTrip(c.column, c.value).toString(), QLatin1String(c.stored));
    }
}

TEST_F(ExactValueTest, ValuesBeyondTheColumnAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* column;
        QVariant value;
    };
    // A third decimal is refused unless it is zero: 1,234, and Decimal 12345 at scale 3 (12.345),
    // are refused, while 12,500 above passes. Exponents, infinity, NaN and values past a column's
    // range are refused. WHOLE takes no decimals at all. TENTHS takes -3276,8 but not 3276,8,
    // limits like SMALL's at -32768 and 32768.
    const Case cases[] = {
        {"AMOUNT", QStringLiteral("1e20")},
        {"AMOUNT", QStringLiteral("1,5E3")},
        {"AMOUNT", QStringLiteral("123456789012345678901234")},
        {"AMOUNT", QStringLiteral("92.233.720.368.547.758,08")},
        {"AMOUNT", QStringLiteral("1,234")},
        {"AMOUNT", QVariant(1e20)},
        {"AMOUNT", QVariant(std::numeric_limits<double>::infinity())},
        {"AMOUNT", QVariant(std::numeric_limits<double>::quiet_NaN())},
        {"AMOUNT", QVariant(std::numeric_limits<qulonglong>::max())},
        {"AMOUNT", core::toVariant(core::Decimal(12345, 3))},
        {"SMALL", QStringLiteral("32768")},
        {"SMALL", QVariant(40000)},
        {"WHOLE", QVariant(3e9)},
        {"WHOLE", QStringLiteral("2.147.483.648")},
        {"WHOLE", QVariant(2.5)},
        {"WHOLE", QStringLiteral("1,5")},
        {"BIG", QStringLiteral("9223372036854775808")},
        {"BIG", QVariant(1e19)},
        {"TENTHS", QStringLiteral("3276,8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        EXPECT_TRUE(refused(c.column, c.value));
    }
}

TEST_F(ExactValueTest, AnAmountReadBackIsExactAndConvertsForSumsAndText) {
    db::Transaction tra(database);
    db::Statement(tra, QStringLiteral("INSERT INTO N (ID, AMOUNT) VALUES (1, 999999999999999.99)"))
        .execute({});
    // scalar gives AMOUNT as an exact decimal inside the QVariant, which core::decimalIn reads
    // back without loss.
    const QVariant amount = scalar(tra, QStringLiteral("SELECT AMOUNT FROM N"));
    EXPECT_EQ(core::decimalIn(amount), core::Decimal(99999999999999999, 2));
    EXPECT_EQ(amount.toString(), QStringLiteral("999999999999999.99"));
    EXPECT_DOUBLE_EQ(amount.toDouble(), 999999999999999.99);
    // 999999999999999990 at scale 3 is 999999999999999.990, the same number as the stored
    // 99999999999999999 at scale 2.
    EXPECT_EQ(amount, core::toVariant(core::Decimal(999999999999999990, 3))) << "equal whatever the scale";
    tra.rollback();
}

TEST_F(ExactValueTest, ADateThatDoesNotExistIsStoredAsNull) {
    // A null QDate, the impossible QDate(2024, 2, 31) and a null QDateTime all store NULL instead
    // of failing.
    for (const QVariant& value : {QVariant(QDate()), QVariant(QDate(2024, 2, 31)), QVariant(QDateTime())}) {
        SCOPED_TRACE(value.typeName());
        EXPECT_TRUE(roundTrip("PAID_ON", value).isNull());
    }
    // 2024 is a leap year, so 29 February is kept, and the cast reads it back as year-month-day.
    EXPECT_EQ(roundTrip("PAID_ON", QDate(2024, 2, 29)).toString(), QStringLiteral("2024-02-29"));
    EXPECT_TRUE(refused("PAID_ON", QStringLiteral("31.02.2024"))) << "typed text that is no date is an error";
}

} // namespace
