/*
 * Checks how a failed file operation is explained in Turkish. systemErrorSentence maps an error
 * number to a sentence, or to an empty string for a number it lacks. fileErrorReason works from a
 * file's error text as Qt made it from the number. When Qt kept no number, it falls back on a
 * number passed by the caller, and otherwise returns Qt's own text.
 */
#include "core/systemerrors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

// A file that failed as Qt reports it: with the text Qt made of the error number.
class FailedFile : public QFile {
public:
    // Only the error text is set, as Qt sets it from an error number, so fileErrorReason must work
    // from that text alone.
    FailedFile(const QString& name, int code) : QFile(name) { setErrorString(qt_error_string(code)); }
};

TEST(SystemErrors, AFailedFileSaysWhyInTurkishByItsErrorNumber) {
    const struct {
        int code;
        const char* sentence;
    } cases[] = {
        {EPERM, "Bu dosyaya ya da klasörüne erişim izni yok."},
        {EACCES, "Bu dosyaya ya da klasörüne erişim izni yok."},
        {ENOSPC, "Diskte yer kalmadı."},
        {EFBIG, "Dosya, diskin ya da sistemin izin verdiği en büyük boyutu aşıyor."},
        {EROFS, "Disk salt okunur; üzerine yazılamaz."},
        {ENOENT, "Dosya ya da bulunduğu klasör yok."},
        {EISDIR, "Bu adda bir klasör var."},
        {ENAMETOOLONG, "Dosyanın adı ya da yolu çok uzun."},
        {ETXTBSY, "Dosya başka bir program tarafından kullanılıyor."},
        {EIO, "Diske erişilirken bir donanım hatası oluştu."},
        {ESTALE, "Ağdaki klasöre ulaşılamıyor."},
    };
    for (const auto& c : cases) {
        // EPERM and EACCES share one sentence.
        SCOPED_TRACE(qt_error_string(c.code).toStdString());
        EXPECT_EQ(core::systemErrorSentence(c.code), QString::fromUtf8(c.sentence));
        EXPECT_EQ(core::fileErrorReason(FailedFile(QStringLiteral("/yok/liste.xls"), c.code)),
                  QString::fromUtf8(c.sentence));
    }
    // A number the table lacks keeps the system's own words: nothing is hidden.
    EXPECT_EQ(core::systemErrorSentence(EXDEV), QString());
    EXPECT_EQ(core::fileErrorReason(FailedFile(QStringLiteral("/yok/liste.xls"), EXDEV)),
              qt_error_string(EXDEV));
}

TEST(SystemErrors, WhenQtKeptNoNumberTheOneMetAtTheFailureSpeaks) {
    QFile unknown(QStringLiteral("/yok/liste.xls"));
    // A QFile that was never opened carries Qt's generic text, which names no number.
    ASSERT_EQ(unknown.errorString(), QStringLiteral("Unknown error"));
    EXPECT_EQ(core::fileErrorReason(unknown, EFBIG),
              QStringLiteral("Dosya, diskin ya da sistemin izin verdiği en büyük boyutu aşıyor."));
    EXPECT_EQ(core::fileErrorReason(unknown, 0), QStringLiteral("Unknown error"));
    // Qt's own number wins over the one met later.
    EXPECT_EQ(core::fileErrorReason(FailedFile(QStringLiteral("/yok/liste.xls"), ENOSPC), ENOENT),
              QStringLiteral("Diskte yer kalmadı."));
}

TEST(SystemErrors, WhatASaveMeetsOnDisk) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder under the file's name makes opening it for writing fail, as it would on a real
    // disk.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("klasor.xls")));
    const struct {
        const char* name;
        const char* sentence;
    } cases[] = {
        {"klasor.xls", "Bu adda bir klasör var."},
        {"yok/liste.xls", "Dosya ya da bulunduğu klasör yok."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QSaveFile writes through a temporary file in the same folder, so a missing folder
        // already fails at open.
        QSaveFile file(dir.filePath(QLatin1String(c.name)));
        ASSERT_FALSE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(core::fileErrorReason(file), QString::fromUtf8(c.sentence));
    }
}

} // namespace
