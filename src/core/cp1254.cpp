#include "core/cp1254.h"

#include <array>
#include <unordered_map>
#include <utility>

namespace core {
namespace {

constexpr std::array<char16_t, 256> makeTable() {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = static_cast<char16_t>(b);
    }
    // Bytes 0x81, 0x8D-0x90, 0x9D and 0x9E are unassigned; they keep their Latin-1
    // value so that any byte read from a file can be written back unchanged.
    constexpr std::array<std::pair<unsigned char, char16_t>, 31> windowsSpecific{{
        {0x80, u'€'}, {0x82, u'‚'}, {0x83, u'ƒ'}, {0x84, u'„'}, {0x85, u'…'}, {0x86, u'†'}, {0x87, u'‡'},
        {0x88, u'ˆ'}, {0x89, u'‰'}, {0x8A, u'Š'}, {0x8B, u'‹'}, {0x8C, u'Œ'}, {0x91, u'‘'}, {0x92, u'’'},
        {0x93, u'“'}, {0x94, u'”'}, {0x95, u'•'}, {0x96, u'–'}, {0x97, u'—'}, {0x98, u'˜'}, {0x99, u'™'},
        {0x9A, u'š'}, {0x9B, u'›'}, {0x9C, u'œ'}, {0x9F, u'Ÿ'}, {0xD0, u'Ğ'}, {0xDD, u'İ'}, {0xDE, u'Ş'},
        {0xF0, u'ğ'}, {0xFD, u'ı'}, {0xFE, u'ş'},
    }};
    for (const auto& [byte, ch] : windowsSpecific) {
        table[byte] = ch;
    }
    return table;
}

constexpr std::array<char16_t, 256> kToUnicode = makeTable();

// The byte for c, or -1 when cp1254 has none.
int byteFor(char16_t c) {
    if (c < 0x80) {
        return c;
    }
    static const std::unordered_map<char16_t, int> fromUnicode = [] {
        std::unordered_map<char16_t, int> map;
        for (int b = 0x80; b < 256; ++b) {
            map.emplace(kToUnicode[b], b);
        }
        return map;
    }();
    const auto it = fromUnicode.find(c);
    return it == fromUnicode.end() ? -1 : it->second;
}

// Code point starting at index i; a lone surrogate is reported as itself.
char32_t codePointAt(const QString& text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    return c.unicode();
}

} // namespace

EncodingError::EncodingError(char32_t character)
    : std::runtime_error(
          QStringLiteral("'%1' karakteri Türkçe kod sayfasında (Windows-1254) yoktur; bu metin "
                         "kaydedilemez.")
              .arg(QString::fromUcs4(&character, 1))
              .toStdString()),
      character_(character) {}

QString decodeCp1254(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    decodeCp1254(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

void decodeCp1254(QByteArrayView bytes, char16_t* out) {
    for (const char byte : bytes)
        *out++ = kToUnicode[static_cast<unsigned char>(byte)];
}

QByteArray encodeCp1254(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = byteFor(text.at(i).unicode());
        if (byte < 0) {
            throw EncodingError(codePointAt(text, i));
        }
        bytes[i] = static_cast<char>(byte);
    }
    return bytes;
}

std::optional<char32_t> firstCharOutsideCp1254(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteFor(text.at(i).unicode()) < 0) {
            return codePointAt(text, i);
        }
    }
    return std::nullopt;
}

bool fitsCp1254(const QString& text) {
    return !firstCharOutsideCp1254(text).has_value();
}

// Per code unit, so the length never changes; characters outside the BMP have
// no place in cp1254 text anyway.
} // namespace core
