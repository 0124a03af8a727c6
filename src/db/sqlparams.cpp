/*
 * Rewrites a statement text for Firebird in one left-to-right pass. Quoted strings and comments
 * are copied as they stand. Each :NAME outside them becomes "?" and its name is collected in upper
 * case. Every other character is copied unchanged.
 */
#include "db/sqlparams.h"

namespace db {

namespace {
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
} // namespace

ParsedSql parseNamedParameters(const QString& text) {
    ParsedSql out;
    out.sql.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            // An unclosed quote runs to the end of the text, so nothing after it is read as a
            // parameter.
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out.sql += QStringView(text).mid(i, stop - i);
            i = stop;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            const qsizetype end = text.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out.sql += QStringView(text).mid(i, stop - i);
            i = stop;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.sql += QStringView(text).mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < n && isNameChar(text[i + 1]) && !text[i + 1].isDigit()) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j]))
                ++j;
            out.names << text.mid(i + 1, j - i - 1).toUpper();
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace db
