#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>
#include <string>
#include <string_view>

namespace core {

// An exact decimal number, units / 10^scale, as the database keeps NUMERIC
// values: amounts never pass through binary floating point on their way from
// the editor to the database and back. In a QVariant it converts to double
// (sums, sorting) and to plain text ("-1234.50").
class Decimal {
public:
    Decimal() = default;
    Decimal(qint64 units, int scale) : units_(units), scale_(scale) {}

    // The nearest value with `scale` decimals, halves away from zero; nullopt
    // for NaN, infinities and values whose units do not fit 64 bits.
    static std::optional<Decimal> fromDouble(double value, int scale);
    // From plain digits (no sign, no separators). More decimals than `scale`
    // are refused unless they are zeros; nullopt also when it does not fit.
    static std::optional<Decimal> fromDigits(bool negative, std::string_view integer,
                                             std::string_view fraction, int scale);

    qint64 units() const { return units_; }
    int scale() const { return scale_; }
    bool isNegative() const { return units_ < 0; }

    // The same value with `scale` decimals; nullopt when a digit would be lost or it does not fit.
    std::optional<Decimal> rescaled(int scale) const;

    double toDouble() const;
    QString toString() const;
    // The magnitude's digits before and after the point (scale() of them).
    std::string integerDigits() const;
    std::string fractionDigits() const;

    // The exact sum with the larger scale of the two; nullopt when it does not fit.
    friend std::optional<Decimal> sum(const Decimal& a, const Decimal& b);
    // Equal values compare equal whatever their scales.
    friend bool operator==(const Decimal& a, const Decimal& b);

private:
    qint64 units_ = 0;
    int scale_ = 0;
};

// The QVariant every amount travels in; registers the conversions above once.
QVariant toVariant(const Decimal& value);
// The decimal a variant holds, if it holds one.
std::optional<Decimal> decimalIn(const QVariant& value);

} // namespace core

Q_DECLARE_METATYPE(core::Decimal)
