/*
 * Case mapping and sort keys for Turkish text. Upper and lower case map the dotted and dotless i
 * pairs by hand and leave other characters to QChar, one UTF-16 unit for one, so a result always
 * has its input's length. foldCase runs both for comparing without case. collationKey turns each
 * folded unit into a weight so that keys compare in Turkish alphabet order.
 */
#include "core/turkishcase.h"

#include <vector>

namespace core {

QString turkishUpper(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        c = c == u'i' ? QChar(u'İ') : c == u'ı' ? QChar(u'I') : c.toUpper();
    }
    return result;
}

QString turkishLower(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        c = c == u'I' ? QChar(u'ı') : c == u'İ' ? QChar(u'i') : c.toLower();
    }
    return result;
}

QString foldCase(const QString& text) {
    return turkishLower(turkishUpper(text));
}

bool turkishEqualsIgnoreCase(const QString& a, const QString& b) {
    return foldCase(a) == foldCase(b);
}

namespace {

// ASCII c weighs 2c. An accented letter whose decomposition starts with ASCII weighs one more than
// its base: 'c' gives 198, 'ç' 199, 'd' 200. The letter 'ı' gives 209, between 'h' at 208 and 'i'
// at 210.
char32_t weight(char16_t c) {
    if (c == u'ı')
        return 2 * U'i' - 1;
    if (c < 0x80)
        return 2 * static_cast<char32_t>(c);
    const QString d = QChar(c).decomposition();
    if (!d.isEmpty() && d[0].unicode() < 0x80)
        return 2 * static_cast<char32_t>(d[0].unicode()) + 1;
    return 2 * static_cast<char32_t>(c);
}

} // namespace

std::u32string collationKey(const QString& text) {
    // Case is folded in the table, so a key costs one look-up per character.
    static const std::vector<char32_t> table = [] {
        std::vector<char32_t> t(0x250);
        for (char16_t c = 0; c < t.size(); ++c)
            t[c] = weight(foldCase(QString(QChar(c)))[0].unicode());
        return t;
    }();
    std::u32string key(static_cast<size_t>(text.size()), U'\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        key[static_cast<size_t>(i)] =
            c < table.size() ? table[c] : weight(foldCase(QString(text[i]))[0].unicode());
    }
    return key;
}

} // namespace core
