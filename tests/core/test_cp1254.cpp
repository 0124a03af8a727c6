/*
 * Checks the cp1254 codec in both directions. Single bytes are checked against a table of expected
 * characters, and all 256 byte values must round-trip. Characters the code page lacks must be
 * refused, with the exact error text, and Turkish text must pass through unchanged. A refused
 * character must throw EncodingError carrying that character, and firstCharOutsideCp1254 must
 * report the same one.
 */
#include "core/cp1254.h"

#include "core/testfiles.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace core;

namespace {

// One expected pair: the byte and the single UTF-16 unit it decodes to and encodes from.
struct ByteMapping {
    unsigned char byte;
    char16_t character;
};

// The whole 0x80-0x9F block, where cp1254 leaves Latin-1, plus the Turkish
// letters that replace Latin-1 ones and a few that stay.
constexpr ByteMapping kMappings[] = {
    {0x00, u'\0'},   {0x41, u'A'},    {0x7F, u'\x7F'}, {0x80, u'€'},    {0x81, u'\x81'}, {0x82, u'‚'},
    {0x83, u'ƒ'},    {0x84, u'„'},    {0x85, u'…'},    {0x86, u'†'},    {0x87, u'‡'},    {0x88, u'ˆ'},
    {0x89, u'‰'},    {0x8A, u'Š'},    {0x8B, u'‹'},    {0x8C, u'Œ'},    {0x8D, u'\x8D'}, {0x8E, u'\x8E'},
    {0x8F, u'\x8F'}, {0x90, u'\x90'}, {0x91, u'‘'},    {0x92, u'’'},    {0x93, u'“'},    {0x94, u'”'},
    {0x95, u'•'},    {0x96, u'–'},    {0x97, u'—'},    {0x98, u'˜'},    {0x99, u'™'},    {0x9A, u'š'},
    {0x9B, u'›'},    {0x9C, u'œ'},    {0x9D, u'\x9D'}, {0x9E, u'\x9E'}, {0x9F, u'Ÿ'},    {0xA0, u'\xA0'},
    {0xC7, u'Ç'},    {0xD0, u'Ğ'},    {0xD6, u'Ö'},    {0xDC, u'Ü'},    {0xDD, u'İ'},    {0xDE, u'Ş'},
    {0xDF, u'ß'},    {0xE7, u'ç'},    {0xF0, u'ğ'},    {0xF6, u'ö'},    {0xFC, u'ü'},    {0xFD, u'ı'},
    {0xFE, u'ş'},    {0xFF, u'ÿ'},
};

TEST(Cp1254, MapsBytesToTheirCharactersAndBack) {
    // Each pair is tested both ways, so a byte that decodes right but encodes to some other byte
    // fails here.
    for (const auto& [byte, character] : kMappings) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(byte));
        const QByteArray bytes(1, static_cast<char>(byte));
        EXPECT_EQ(decodeCp1254(bytes), QString(QChar(character)));
        EXPECT_EQ(encodeCp1254(QString(QChar(character))), bytes);
    }
}

TEST(Cp1254, EveryByteRoundTripsThroughItsOwnCharacter) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const QString text = decodeCp1254(all);
    ASSERT_EQ(text.size(), 256);
    // A length of 256 with 256 distinct characters shows that decoding is one-to-one, which is
    // what lets encodeCp1254 give back the exact input bytes.
    EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256);
    EXPECT_EQ(encodeCp1254(text), all);
    EXPECT_TRUE(fitsCp1254(text));
}

TEST(Cp1254, RefusesCharactersItCannotHold) {
    // Latin-1 letters displaced by Ğ İ Ş ğ ı ş, other scripts and a character outside the BMP.
    const char32_t outside[] = {U'Ð', U'Ý', U'Þ', U'ð', U'ý', U'þ', U'Ā', U'中', U'\U0001F600'};
    for (const char32_t bad : outside) {
        // For the last entry fromUcs4 yields a surrogate pair, so the error must carry the whole
        // code point rather than one half of it.
        const QString character = QString::fromUcs4(&bad, 1);
        SCOPED_TRACE(character.toStdString());
        // Ş before the bad character is non-ASCII but held, and Ý after it is refused too, so only
        // the first refused character may be reported.
        const QString text = QStringLiteral("Şirket ") + character + QStringLiteral(" ve Ý");
        EXPECT_FALSE(fitsCp1254(text));
        EXPECT_EQ(firstCharOutsideCp1254(text), bad);
        try {
            encodeCp1254(text);
            ADD_FAILURE() << "no EncodingError";
        } catch (const EncodingError& error) {
            EXPECT_EQ(error.character(), bad);
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      QStringLiteral("'%1' karakteri Türkçe kod sayfasında (Windows-1254) yoktur; bu metin "
                                     "kaydedilemez.")
                          .arg(character));
        }
    }
}

TEST(Cp1254, ReportsALoneSurrogateAsItself) {
    // 0xD83D is a high surrogate with no low one after it; it is reported as that unit's own
    // value, not joined with 'c'.
    const QString text = QStringLiteral("ab") + QChar(0xD83D) + QStringLiteral("c");
    EXPECT_EQ(firstCharOutsideCp1254(text), U'\xD83D');
    EXPECT_THROW(encodeCp1254(text), EncodingError);
}

TEST(Cp1254, AcceptsTurkishText) {
    const QString text = QStringLiteral("Şirket İşleri: ğüşıöç ĞÜŞİÖÇ 1.250,00 €");
    EXPECT_FALSE(firstCharOutsideCp1254(text).has_value());
    EXPECT_EQ(decodeCp1254(encodeCp1254(text)), text);
    EXPECT_EQ(encodeCp1254(QStringLiteral("İı")), QByteArray("\xDD\xFD"));
}

} // namespace
