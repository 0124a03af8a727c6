/*
 * Test helpers: PrintTo overloads let GoogleTest show Qt strings and byte arrays in failure
 * messages, and testfiles reads and writes whole files and reports permission bits.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ostream>

// Readable failure output for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// CR and LF are shown by name and other control or non-ASCII bytes as a backslash-x escape, so
// cp1254 text stays readable.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"';
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r') {
            *os << "\\r";
        } else if (c == '\n') {
            *os << "\\n";
        } else if (b < 0x20 || b >= 0x7F) {
            // Four characters and a terminator fit in eight bytes.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            *os << hex;
        } else {
            *os << c;
        }
    }
    *os << '"';
}

namespace testfiles {

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // When the file cannot be opened, the test is marked failed and empty bytes come back.
    return file.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Permission bits as the file system holds them.
inline unsigned modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // The mask drops the file type bits and keeps only the permission bits, so results compare
    // directly with values such as 0600.
    return info.st_mode & 0777u;
}

} // namespace testfiles
