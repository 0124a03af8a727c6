#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <stdexcept>

namespace core {

// Raised when text holds a character that the Turkish code page cannot store.
class EncodingError : public std::runtime_error {
public:
    explicit EncodingError(char32_t character);
    char32_t character() const { return character_; }

private:
    char32_t character_;
};

// Every byte maps to its own character, so bytes survive a decode/encode round trip.
QString decodeCp1254(QByteArrayView bytes);
// The same into `out`, which has room for bytes.size() characters: many texts
// in one buffer without a string each.
void decodeCp1254(QByteArrayView bytes, char16_t* out);
QByteArray encodeCp1254(const QString& text);

// The first character (a whole code point) that cp1254 cannot hold, if any.
std::optional<char32_t> firstCharOutsideCp1254(const QString& text);
bool fitsCp1254(const QString& text);

} // namespace core
