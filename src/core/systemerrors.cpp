/*
 * Turns an operating-system error number, or the error text of a Qt file, into a Turkish sentence
 * for the user. One table pairs groups of errno values with a sentence. systemErrorSentence looks
 * a number up in that table. fileErrorReason first matches the file's error text against Qt's text
 * for each number in the table, then looks at what lies at the file's path, and last uses the
 * number the caller passes.
 */
#include "core/systemerrors.h"

#include <QFileDevice>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <initializer_list>

namespace core {
namespace {

struct Sentence {
    std::initializer_list<int> codes;
    const char* text;
};

// Rows are searched in order, and the first row holding the code gives the sentence.
const Sentence kSentences[] = {
    {{ENOSPC, EDQUOT}, "Diskte yer kalmadı."},
    {{EFBIG}, "Dosya, diskin ya da sistemin izin verdiği en büyük boyutu aşıyor."},
    {{EACCES, EPERM}, "Bu dosyaya ya da klasörüne erişim izni yok."},
    {{EROFS}, "Disk salt okunur; üzerine yazılamaz."},
    {{ENOENT, ENOTDIR}, "Dosya ya da bulunduğu klasör yok."},
    {{EISDIR}, "Bu adda bir klasör var."},
    {{ENAMETOOLONG}, "Dosyanın adı ya da yolu çok uzun."},
    {{EBUSY, ETXTBSY}, "Dosya başka bir program tarafından kullanılıyor."},
    {{EIO}, "Diske erişilirken bir donanım hatası oluştu."},
    {{EMFILE, ENFILE}, "Aynı anda açık dosya sayısı sınıra ulaştı."},
    {{ESTALE, ENOTCONN, ETIMEDOUT, EHOSTDOWN, EHOSTUNREACH, ENETDOWN, ENETUNREACH},
     "Ağdaki klasöre ulaşılamıyor."},
};

} // namespace

QString systemErrorSentence(int code) {
    for (const Sentence& s : kSentences)
        if (std::find(s.codes.begin(), s.codes.end(), code) != s.codes.end())
            return QString::fromUtf8(s.text);
    return {};
}

QString fileErrorReason(const QFileDevice& file, int code) {
    // Qt keeps no error number, only the text it made of it.
    const QString text = file.errorString();
    // The text must equal, character for character, what qt_error_string gives for a listed code.
    // A text Qt wrote in its own words matches none.
    for (const Sentence& s : kSentences)
        for (const int known : s.codes)
            if (text == qt_error_string(known))
                return QString::fromUtf8(s.text);
    const QFileInfo place(file.fileName());
    // A folder at the path reads as EISDIR, and an existing file that may not be written reads as
    // EACCES, both before the passed code.
    if (place.isDir())
        return systemErrorSentence(EISDIR);
    if (place.exists() && !place.isWritable())
        return systemErrorSentence(EACCES);
    const QString sentence = systemErrorSentence(code);
    // A code of 0, the default, or a number missing from the table returns Qt's own text.
    return sentence.isEmpty() ? text : sentence;
}

} // namespace core
