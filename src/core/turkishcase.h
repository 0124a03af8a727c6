#pragma once

#include <QString>

#include <string>

namespace core {

// Turkish casing: i/İ and ı/I are pairs of their own.
QString turkishUpper(const QString& text);
QString turkishLower(const QString& text);
// Turkish lower case of the upper case, for comparing without case: it also
// folds letters with two small forms (ς/σ, ſ/s).
QString foldCase(const QString& text);
bool turkishEqualsIgnoreCase(const QString& a, const QString& b);

// A key that orders texts as the Turkish alphabet does, without regard to
// case: c < ç, g < ğ, h < ı < i, o < ö, s < ş, u < ü; other accented letters
// just after their base letter.
std::u32string collationKey(const QString& text);

} // namespace core
