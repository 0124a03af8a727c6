/*
 * Turns a password into text of six-bit symbols and back: EncodePassword feeds cp1254 bytes into a
 * bit accumulator eight bits at a time and takes symbols out six at a time, and DecodePassword
 * does the reverse.
 */
#include "core/passwordcodec.h"

#include "core/cp1254.h"

#include <string_view>

namespace core {
namespace {

constexpr std::u16string_view kSymbols = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";

} // namespace

QString EncodePassword(const QString& plain) {
    QString result;
    unsigned accumulator = 0;
    int bits = 0;
    for (const char byte : encodeCp1254(plain)) {
        accumulator = (accumulator << 8) | static_cast<unsigned char>(byte);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            // After each symbol the accumulator keeps only the bits not yet emitted, fewer than
            // six; "A" (0x41) first gives 010000, which is 16.
            result += QChar(kSymbols[accumulator >> bits]);
            accumulator &= (1u << bits) - 1;
        }
    }
    if (bits > 0) {
        // Leftover bits are padded with zeros on the right: the 01 left over from "A" becomes
        // 010000, so "A" encodes as "GG".
        result += QChar(kSymbols[accumulator << (6 - bits)]);
    }
    return result;
}

QString DecodePassword(const QString& encoded) {
    QByteArray bytes;
    unsigned accumulator = 0;
    int bits = 0;
    for (const QChar c : encoded) {
        const auto index = kSymbols.find(c.unicode());
        if (index == std::u16string_view::npos) {
            break;
        }
        accumulator = (accumulator << 6) | static_cast<unsigned>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Decoding "GG": 16 and 16 make 1040 over 12 bits, the top 8 give 65 ("A"), and the
            // remaining 4 zero bits are dropped at the end.
            bytes += static_cast<char>(accumulator >> bits);
            accumulator &= (1u << bits) - 1;
        }
    }
    return decodeCp1254(bytes);
}

} // namespace core
