/*
 * Fixed-point decimals: a Decimal holds a signed 64-bit count of units and a scale, and its value
 * is units divided by ten to the scale. Values are built from digit strings or doubles, change
 * scale only when exact, and are added and compared at the larger of two scales. Any step that
 * would overflow or lose digits returns nullopt. toVariant registers QVariant conversions to
 * double and QString once before wrapping a value, and decimalIn unwraps only a variant holding a
 * Decimal.
 */
#include "core/decimal.h"

#include <charconv>
#include <cmath>

namespace core {

namespace {

// 10^18 is the largest power of ten a qint64 can hold.
constexpr int kMaxScale = 18;

std::optional<qint64> powerOfTen(int exponent) {
    if (exponent < 0 || exponent > kMaxScale)
        return std::nullopt;
    qint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// Appends decimal digits to a magnitude; nullopt on overflow.
std::optional<qint64> appendDigits(qint64 magnitude, std::string_view digits) {
    for (const char c : digits) {
        // Each digit multiplies by ten and then adds; an overflow at either step, or any non-digit
        // character, fails. For example, 12 followed by "34" gives 1234.
        if (c < '0' || c > '9' || __builtin_mul_overflow(magnitude, 10, &magnitude) ||
            __builtin_add_overflow(magnitude, c - '0', &magnitude))
            return std::nullopt;
    }
    return magnitude;
}

std::string magnitudeDigits(qint64 units) {
    // The magnitude of the most negative units does not fit qint64; unsigned holds it.
    const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    return std::to_string(magnitude);
}

} // namespace

std::optional<Decimal> Decimal::fromDigits(bool negative, std::string_view integer, std::string_view fraction,
                                           int scale) {
    if (!powerOfTen(scale))
        return std::nullopt;
    // Fraction digits beyond the scale are accepted only when they are zeros: "1.2300" at scale 2
    // gives 123 units, while "1.234" fails rather than rounding.
    const auto kept = std::min(fraction.size(), static_cast<std::size_t>(scale));
    if (fraction.substr(kept).find_first_not_of('0') != std::string_view::npos)
        return std::nullopt;
    auto units = appendDigits(0, integer);
    if (units)
        units = appendDigits(*units, fraction.substr(0, kept));
    // Missing decimal places are filled with zeros, so "1.5" at scale 3 becomes 1500 units.
    for (auto i = kept; units && i < static_cast<std::size_t>(scale); ++i)
        units = appendDigits(*units, "0");
    if (!units)
        return std::nullopt;
    return Decimal(negative ? -*units : *units, scale);
}

std::optional<Decimal> Decimal::fromDouble(double value, int scale) {
    if (!std::isfinite(value) || !powerOfTen(scale))
        return std::nullopt;
    // The shortest text that reads back as the value: 0.1 is "0.1", not 0.1000000000000000055.
    char buffer[400];
    // Fixed format without a precision gives the shortest text that reads back exactly. The 400
    // characters cover the roughly 309 integer digits of the largest double.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (written.ec != std::errc())
        return std::nullopt;
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const auto point = text.find('.');
    const std::string_view integer = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto kept = std::min(fraction.size(), static_cast<std::size_t>(scale));
    auto rounded = fromDigits(false, integer, fraction.substr(0, kept), scale);
    // Rounding looks only at the first dropped digit and is applied to the magnitude: 0.125 at
    // scale 2 gives 13 units and -0.125 gives -13.
    if (rounded && fraction.size() > kept && fraction[kept] >= '5') {
        qint64 units = rounded->units_;
        if (__builtin_add_overflow(units, 1, &units))
            return std::nullopt;
        rounded->units_ = units;
    }
    if (rounded && value < 0)
        rounded->units_ = -rounded->units_;
    return rounded;
}

std::optional<Decimal> Decimal::rescaled(int scale) const {
    if (scale == scale_)
        return *this;
    if (scale > scale_) {
        const auto factor = powerOfTen(scale - scale_);
        qint64 units = 0;
        // Scaling up multiplies, so 15 units at scale 1 become 1500 at scale 3; a product that
        // overflows fails.
        if (!factor || __builtin_mul_overflow(units_, *factor, &units))
            return std::nullopt;
        return Decimal(units, scale);
    }
    const auto factor = powerOfTen(scale_ - scale);
    // Scaling down must be exact: 1500 at scale 3 becomes 150 at scale 1, while 1505 fails.
    if (!factor || units_ % *factor != 0)
        return std::nullopt;
    return Decimal(units_ / *factor, scale);
}

double Decimal::toDouble() const {
    // Read back from the exact text, so the double is the one nearest to the value.
    const QByteArray text = toString().toLatin1();
    double value = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return value;
}

std::string Decimal::integerDigits() const {
    const std::string all = magnitudeDigits(units_);
    const auto scale = static_cast<std::size_t>(scale_);
    // Units -12345 at scale 2 give "123"; units 5 at scale 2 have no integer digits left and give
    // "0".
    return all.size() > scale ? all.substr(0, all.size() - scale) : std::string("0");
}

std::string Decimal::fractionDigits() const {
    std::string all = magnitudeDigits(units_);
    const auto scale = static_cast<std::size_t>(scale_);
    // Short magnitudes are padded on the left, so units 5 at scale 3 give "005".
    if (all.size() < scale)
        all.insert(0, scale - all.size(), '0');
    return all.substr(all.size() - scale);
}

QString Decimal::toString() const {
    QString text = QString::fromLatin1(isNegative() ? "-" : "") + QString::fromLatin1(integerDigits());
    if (scale_ > 0)
        text += QLatin1Char('.') + QString::fromLatin1(fractionDigits());
    return text;
}

std::optional<Decimal> sum(const Decimal& a, const Decimal& b) {
    // 1.5 (15 units, scale 1) plus 0.25 (25 units, scale 2) is added at scale 2 as 150 + 25 = 175.
    const int scale = std::max(a.scale_, b.scale_);
    const auto x = a.rescaled(scale);
    const auto y = b.rescaled(scale);
    qint64 units = 0;
    if (!x || !y || __builtin_add_overflow(x->units_, y->units_, &units))
        return std::nullopt;
    return Decimal(units, scale);
}

bool operator==(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.scale_, b.scale_);
    // Rescaling to the larger scale makes 1.5 and 1.50 equal.
    const auto x = a.rescaled(scale);
    const auto y = b.rescaled(scale);
    // A value too large to take the other's decimals cannot equal it.
    return x && y && x->units_ == y->units_;
}

QVariant toVariant(const Decimal& value) {
    // The converters are registered once, on the first call, through a function-local static.
    static const bool registered = [] {
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        return true;
    }();
    Q_UNUSED(registered);
    return QVariant::fromValue(value);
}

std::optional<Decimal> decimalIn(const QVariant& value) {
    // No conversion is tried: a variant holding a double or a string gives nullopt.
    if (value.metaType() != QMetaType::fromType<Decimal>())
        return std::nullopt;
    return value.value<Decimal>();
}

} // namespace core
