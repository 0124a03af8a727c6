#pragma once

#include "io/gsfdevice.h"

#include <gsf/gsf-infile.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace io {

// The sheet limits of the zip workbooks, .xlsx and .ods alike.
inline constexpr int kZipSheetRows = 1'048'576;
inline constexpr int kZipSheetColumns = 16'384;

// Throws the WorkbookError of a zip workbook that cannot be read.
[[noreturn]] void zipDamaged();
// Throws that error when the XML was not well formed.
void checkXml(const QXmlStreamReader& xml);

// A count or row number of the XML, its digits alone; past 2^40 it stays
// there, which every limit refuses. -1 when it is not one.
qint64 xmlCount(QStringView digits);

// A zip archive held in memory. Members are found by their path; nothing is
// unpacked before it is asked for.
class ZipArchive {
public:
    explicit ZipArchive(QByteArray bytes);
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    ~ZipArchive();

    bool valid() const { return zip_ != nullptr; }
    bool has(const QString& path) const;
    // The member's first bytes, at most `count`; empty when it is missing or shorter.
    QByteArray head(const QString& path, qsizetype count) const;
    // The member whole, at most kMaxMemberBytes; empty when it is missing.
    QByteArray read(const QString& path) const;
    // The same, the member being required.
    QByteArray required(const QString& path) const;

private:
    GsfInput* open(const QString& path) const;

    QByteArray bytes_; // gsf reads the archive in place
    GsfInfile* zip_ = nullptr;
};

} // namespace io
