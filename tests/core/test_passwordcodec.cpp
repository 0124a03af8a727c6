/*
 * Checks that EncodePassword turns text into cp1254 bytes and then into symbols of six bits each,
 * and that DecodePassword reverses it, stopping at the first character outside its symbol table.
 * The number of symbols follows from the bit count: n bytes need 8n/6 symbols, rounded up. Text
 * outside the code page makes EncodePassword throw EncodingError.
 */
#include "core/passwordcodec.h"

#include "core/cp1254.h"
#include "core/testfiles.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(PasswordCodec, EncodesTheWorkedExamples) {
    // Three bytes fill exactly four symbols, while one or two bytes leave spare bits, so 'a' takes
    // two symbols and 'ab' takes three.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"abc", "OM9Z"}, {"a", "OG"}, {"ab", "OM8"}, {"abcd", "OM9ZP0"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(EncodePassword(QString::fromLatin1(plain)), QString::fromLatin1(encoded));
    }
}

TEST(PasswordCodec, DecodesTheWorkedExamples) {
    // A lone symbol holds six bits, which is less than a byte, so 'O' decodes to nothing; 'OM9'
    // holds eighteen bits, enough for two bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"OM9Z", "abc"},
        {"OM9", "ab"},
        {"O", ""},
        {"", ""},
        {"OM9Z=", "abc"},
        // Decoding stops at the first character outside the table, even if symbols follow.
        {"OM9Z=OG", "abc"},
        {"OM9Z OG", "abc"},
        {"=OM9Z", ""},
    };
    for (const auto& [encoded, plain] : cases) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(DecodePassword(QString::fromLatin1(encoded)), QString::fromLatin1(plain));
    }
}

TEST(PasswordCodec, SymbolsAreCaseSensitive) {
    EXPECT_NE(DecodePassword(QStringLiteral("om9z")), QStringLiteral("abc"));
}

TEST(PasswordCodec, LengthOfOneToFourBytesGivesTwoThreeFourSixSymbols) {
    // These are edge values of a byte: 8, 16, 24 and 32 bits need 2, 3, 4 and 6 symbols.
    const QByteArray bytes("\xFF\x00\x80\x7F", 4);
    const int symbols[] = {2, 3, 4, 6};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const QString plain = decodeCp1254(bytes.left(n));
        const QString encoded = EncodePassword(plain);
        EXPECT_EQ(encoded.size(), symbols[n - 1]);
        EXPECT_EQ(DecodePassword(encoded), plain);
    }
}

TEST(PasswordCodec, EveryByteValueRoundTripsAtEachBitOffset) {
    // Alone, after one byte and after two, a byte's bits fall at each of the three
    // possible positions within the six-bit groups.
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        for (const QByteArray& bytes :
             {QByteArray(1, byte), QByteArray("\xA5") + byte,
              QByteArray("\x0F\xF0") + byte + QByteArray(1, static_cast<char>(255 - b))}) {
            SCOPED_TRACE(b);
            const QString plain = decodeCp1254(bytes);
            // Comparing bytes rather than text also checks the code page mapping in both
            // directions.
            EXPECT_EQ(encodeCp1254(DecodePassword(EncodePassword(plain))), bytes);
        }
    }
}

TEST(PasswordCodec, EncodesTurkishLettersAsSingleBytes) {
    const QString plain = QStringLiteral("şİğüÖç");
    const QString encoded = EncodePassword(plain);
    // Six cp1254 bytes make eight symbols; the twelve UTF-8 bytes would make sixteen.
    EXPECT_EQ(encoded.size(), 8);
    EXPECT_EQ(DecodePassword(encoded), plain);
}

TEST(PasswordCodec, RefusesCharactersOutsideTheCodePage) {
    // Every character before the last is in cp1254, so the refusal comes from U+0100 alone.
    EXPECT_THROW(EncodePassword(QStringLiteral("şifre€ok") + QChar(0x0100)), EncodingError);
}

} // namespace
