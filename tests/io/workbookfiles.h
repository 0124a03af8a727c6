#pragma once

#include "io/table.h"
#include "io/workbookformat.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <utility>
#include <vector>

// Workbook files for the reading tests, written into one temporary folder.

QString testFolderPath(const QString& name);
QString writeFile(const QString& name, const QByteArray& bytes);

// A zip archive of the given members, as .xlsx and .ods files are.
QString writeZip(const QString& name, const std::vector<std::pair<const char*, QByteArray>>& members);

// One member of a zip archive made byte by byte: deflated, with the
// uncompressed size its headers declare, which need not be its real one.
struct RawMember {
    QByteArray name;
    QByteArray content;
    quint32 declaredSize;
};
QByteArray rawZip(const std::vector<RawMember>& members);

// The table written by one of our own writers.
QString written(const io::WorkbookFormat& format, const io::Table& table, const QString& name);

// A compound document holding the stream, as .xls files are.
QString oleFile(const QString& name, const QByteArray& stream, const char* streamName = "Workbook");

// An .ods file whose spreadsheet holds the given tables' XML.
QString odsFile(const QString& name, const QByteArray& tables);
// The same, with automatic styles before the body.
QString odsFile(const QString& name, const QByteArray& styles, const QByteArray& tables);

// An .xlsx file of one worksheet, its sheetData XML; the workbook element's
// own children before <sheets> may be given.
QString xlsxFile(const QString& name, const QByteArray& sheetData, const QByteArray& workbookHead = {},
                 const QByteArray& styles = {});

// The text of the WorkbookError reading the file throws; "no error" when it reads.
std::string errorOf(const QString& path);

// BIFF8 records as Excel writes them, not as our writer does.
class Biff {
public:
    Biff& record(quint16 type, const QByteArray& data) {
        put(bytes_, type);
        put(bytes_, static_cast<quint16>(data.size()));
        bytes_ += data;
        return *this;
    }
    qsizetype size() const { return bytes_.size(); }
    const QByteArray& bytes() const { return bytes_; }

    template <typename T> static void put(QByteArray& out, T v) {
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    template <typename... T> static QByteArray data(T... values) {
        QByteArray out;
        (put(out, values), ...);
        return out;
    }
    static QByteArray text(const QString& s) {
        QByteArray out = data(static_cast<quint16>(s.size()), static_cast<quint8>(1));
        out.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        return out;
    }

private:
    QByteArray bytes_;
};

// A BIFF8 workbook stream: the globals' records (from BOF on), one BOUNDSHEET
// a sheet with its options word (visibility low byte, kind high byte) and
// the sheets' records (from BOF to EOF).
QByteArray biffBook(const Biff& globals, const std::vector<std::pair<quint16, Biff>>& sheets);
