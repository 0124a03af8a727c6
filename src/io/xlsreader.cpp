/*
 * Reads an Excel 97-2003 (BIFF8) workbook into a Worksheet. workbookStream pulls the "Workbook"
 * stream out of the compound document with libgsf. readGlobals then reads the global records up to
 * their EOF: date mode, number formats, cell formats (XF), worksheet offsets and shared strings.
 * readSheet seeks the same Stream to the first visible worksheet, or the first worksheet if none
 * is visible, and passes each cell record to Worksheet::set. The byte readers call unreadable()
 * whenever a record is shorter than a field, so a truncated or damaged file ends in a
 * WorkbookError rather than a read out of bounds.
 */
#include "io/workbookreader.h"

#include "io/biff.h"
#include "io/excelerrors.h"
#include "io/gsfdevice.h"
#include "io/numberformat.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

// Excel 97-2003 workbooks: the BIFF8 records of the compound document's
// "Workbook" stream, read here rather than through FreeXL, which took more
// time than the rest of an import and reads booleans and error values as numbers.
namespace io {

namespace {

using namespace biff;

// Looks up messages under the "io" translation context.
QString tr(const char* text) {
    return QCoreApplication::translate("io", text);
}

[[noreturn]] void unreadable() {
    throw WorkbookError(
        tr("Dosya okunamadı: Excel 97-2003 çalışma kitabı değil, bozuk ya da parola ile korunuyor.")
            .toStdString());
}

// Reads little-endian: bytes 0x34 0x12 give 0x1234.
quint16 u16(QByteArrayView b, qsizetype at) {
    if (at + 2 > b.size())
        unreadable();
    return static_cast<quint16>(static_cast<quint8>(b[at]) | static_cast<quint8>(b[at + 1]) << 8);
}

// The record's data from `at` on; the record must be that long.
QByteArrayView from(QByteArrayView b, qsizetype at) {
    if (at > b.size())
        unreadable();
    return b.sliced(at);
}

// The low word comes first, as in every BIFF field.
quint32 u32(QByteArrayView b, qsizetype at) {
    return u16(b, at) | static_cast<quint32>(u16(b, at + 2)) << 16;
}

double f64(QByteArrayView b, qsizetype at) {
    if (at + 8 > b.size())
        unreadable();
    double v = 0;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

// An RK number: a 30-bit integer or the high bits of a double, perhaps hundredths.
double rkValue(quint32 rk) {
    double v = 0;
    if (rk & 2) {
        v = static_cast<qint32>(rk) >> 2;
    } else {
        const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return rk & 1 ? v / 100 : v;
}

// A record's data followed by that of its CONTINUE records; a text that runs
// over a boundary starts there with a new byte saying whether it is 8 or 16 bits wide.
class Pieces {
public:
    explicit Pieces(std::vector<QByteArrayView> pieces) : pieces_(std::move(pieces)) {}

    quint8 byte() {
        nextPieceIfAtEnd();
        return static_cast<quint8>(pieces_[piece_][at_++]);
    }
    quint16 word() { return static_cast<quint16>(byte() | byte() << 8); }
    quint32 dword() { return word() | static_cast<quint32>(word()) << 16; }
    void skip(quint64 count) {
        while (count > 0) {
            nextPieceIfAtEnd();
            const auto step = std::min<quint64>(count, static_cast<quint64>(pieces_[piece_].size() - at_));
            at_ += static_cast<qsizetype>(step);
            count -= step;
        }
    }
    // At a piece boundary the next piece starts with a flags byte, whose bit 0 gives the width of
    // the rest of the text. So one string may switch between 8- and 16-bit characters.
    QString text(quint16 length, bool wide) {
        QString out;
        out.reserve(length);
        while (out.size() < length) {
            if (at_ >= pieces_[piece_].size()) {
                nextPieceIfAtEnd();
                wide = byte() & 1;
            }
            out += QChar(wide ? word() : byte());
        }
        return out;
    }

private:
    // Running past the last piece means the record promised more data than it holds.
    void nextPieceIfAtEnd() {
        while (at_ >= pieces_[piece_].size()) {
            if (piece_ + 1 >= pieces_.size())
                unreadable();
            ++piece_;
            at_ = 0;
        }
    }
    std::vector<QByteArrayView> pieces_;
    size_t piece_ = 0;
    qsizetype at_ = 0;
};

// One unicode string as the SST, FORMAT and LABEL records write it.
QString unicodeString(Pieces& in) {
    // Flag 0x08 adds a run count and 0x04 adds an extra byte count. Both come after the text: 4
    // bytes per run plus the extra bytes. For example, runs=2 and extra=6 skip 14 bytes.
    const quint16 length = in.word();
    const quint8 flags = in.byte();
    const quint16 runs = flags & 0x08 ? in.word() : 0;
    const quint32 extra = flags & 0x04 ? in.dword() : 0;
    QString text = in.text(length, flags & 0x01);
    in.skip(4 * quint64(runs) + extra);
    return text;
}

class Stream {
public:
    explicit Stream(QByteArray bytes) : bytes_(std::move(bytes)) {}

    void seek(qsizetype at) { next_ = at; }
    // The next record; false at the stream's end.
    bool next(quint16& type, QByteArrayView& data) {
        // Fewer than 4 bytes left cannot hold a record header, so they count as the end. A header
        // whose size runs past the stream is damage and throws.
        if (next_ + 4 > bytes_.size())
            return false;
        type = u16(bytes_, next_);
        const quint16 size = u16(bytes_, next_ + 2);
        if (next_ + 4 + size > bytes_.size())
            unreadable();
        data = QByteArrayView(bytes_).sliced(next_ + 4, size);
        next_ += 4 + size;
        return true;
    }
    // The data of the CONTINUE records that follow.
    void continuations(std::vector<QByteArrayView>& pieces) {
        // Reads ahead to the first record that is not CONTINUE. It then rewinds to that record's
        // start, so the caller's next() still gets it.
        quint16 type = 0;
        QByteArrayView data;
        qsizetype at = next_;
        while (next(type, data) && type == kContinue) {
            pieces.push_back(data);
            at = next_;
        }
        next_ = at;
    }

private:
    QByteArray bytes_;
    qsizetype next_ = 0;
};

// The "Workbook" stream of the compound document.
QByteArray workbookStream(const QByteArray& file) {
    // FALSE leaves the QByteArray owning its bytes, so the stream is read without a copy.
    GsfInput* input =
        gsf_input_memory_new(reinterpret_cast<const guint8*>(file.constData()), file.size(), FALSE);
    GError* error = nullptr;
    const GPtr<GsfInfile> ole(gsf_infile_msole_new(input, &error));
    // The library's error detail is dropped: every failure here gives the same unreadable message.
    g_clear_error(&error);
    g_object_unref(input);
    if (!ole)
        unreadable();
    const GPtr<GsfInput> stream(gsf_infile_child_by_name(ole.get(), "Workbook"));
    // A password-protected .xlsx is a compound document around its encrypted package.
    if (!stream && GPtr<GsfInput>(gsf_infile_child_by_name(ole.get(), "EncryptedPackage")))
        throw WorkbookError(tr("Çalışma kitabı parola ile korunuyor.").toStdString());
    QByteArray out;
    if (!stream || !readMember(stream.get(), kMaxMemberBytes, QStringLiteral("Workbook"), out) ||
        out.isEmpty())
        unreadable();
    return out;
}

// What the sheet's cells need from the workbook's global records.
struct Globals {
    std::vector<QString> strings;
    // Indexed by XF number, in the order the XF records come. Cells name their format by that
    // number.
    std::vector<bool> dateXfs;
    bool date1904 = false;
    // Where the first worksheet and the first visible one begin.
    qsizetype firstSheet = -1;
    qsizetype firstVisibleSheet = -1;

    // An XF number beyond the recorded ones reads as a plain number, not a date.
    Cell number(quint16 xf, double value) const {
        const bool date = xf < dateXfs.size() && dateXfs[xf];
        return storedNumber(value, date, date1904);
    }
};

Globals readGlobals(Stream& stream) {
    Globals g;
    std::map<int, QString> formats;
    quint16 type = 0;
    QByteArrayView data;
    // 0x0600 is the BIFF8 version. Any other version, or a stream that does not start with BOF, is
    // refused.
    if (!stream.next(type, data) || type != kBof || u16(data, 0) != 0x0600)
        unreadable();
    while (stream.next(type, data) && type != kEof) {
        switch (type) {
        // FILEPASS means the records after it are encrypted.
        case kFilePass:
            throw WorkbookError(tr("Çalışma kitabı parola ile korunuyor.").toStdString());
        case kDateMode:
            g.date1904 = u16(data, 0) != 0;
            break;
        case kFormat: {
            Pieces in({from(data, 2)});
            formats[u16(data, 0)] = unicodeString(in);
            break;
        }
        case kXf: {
            // The number format id is at offset 2. A built-in id with no FORMAT record yields an
            // empty code, so isDateFormat must decide by the id alone.
            const int id = u16(data, 2);
            g.dateXfs.push_back(isDateFormat(id, formats[id]));
            break;
        }
        case kBoundSheet:
            // Worksheets only: charts, macro sheets and modules are passed over.
            if (u16(data, 4) >> 8 != 0)
                break;
            if (g.firstSheet < 0)
                g.firstSheet = u32(data, 0);
            if (g.firstVisibleSheet < 0 && (data[4] & 0x03) == 0)
                g.firstVisibleSheet = u32(data, 0);
            break;
        case kSst: {
            // The count is the file's word: strings are kept as they really come.
            std::vector<QByteArrayView> pieces{from(data, 8)};
            stream.continuations(pieces);
            Pieces in(std::move(pieces));
            // Offset 4 holds the count of unique strings, which is the number of entries that
            // LABELSST indexes. If the data runs out before that many strings, Pieces throws.
            const quint32 count = u32(data, 4);
            for (quint32 i = 0; i < count; ++i)
                g.strings.push_back(unicodeString(in));
            break;
        }
        default:
            break;
        }
    }
    if (g.firstSheet < 0)
        throw WorkbookError(tr("Çalışma kitabında çalışma sayfası yok.").toStdString());
    return g;
}

Cell formulaResult(QByteArrayView data, const Globals& g, bool& textFollows) {
    textFollows = false;
    // A result of 0xFFFF in bytes 12-13 marks a non-number. Then byte 6 gives the kind and byte 8
    // gives the value. Type 0 leaves the text to the STRING record that follows, and unknown kinds
    // leave the cell empty.
    if (u16(data, 12) != 0xFFFF)
        return g.number(u16(data, 4), f64(data, 6));
    const auto value = static_cast<quint8>(data[8]);
    switch (static_cast<quint8>(data[6])) {
    case 0:
        textFollows = true;
        return {};
    case 1:
        return Cell::ofBoolean(value != 0);
    case 2:
        return Cell::ofError(excelErrorText(value));
    default:
        return {};
    }
}

void readSheet(Stream& stream, const Globals& g, Worksheet& sheet) {
    // The offset comes from BOUNDSHEET, so readGlobals must already have run on this Stream.
    stream.seek(g.firstVisibleSheet >= 0 ? g.firstVisibleSheet : g.firstSheet);
    quint16 type = 0;
    QByteArrayView data;
    if (!stream.next(type, data) || type != kBof)
        unreadable();
    int textRow = -1, textColumn = -1;
    while (stream.next(type, data) && type != kEof) {
        // A formula's text result follows it, without a cell address of its own.
        if (type == kString) {
            // STRING is taken only right after a formula that announced text. textRow is then
            // reset, so a stray STRING record is ignored.
            if (textRow >= 0) {
                std::vector<QByteArrayView> pieces{data};
                stream.continuations(pieces);
                Pieces in(std::move(pieces));
                const quint16 length = in.word();
                const bool wide = in.byte() & 1;
                sheet.set(textRow, textColumn, Cell::ofText(in.text(length, wide)));
                textRow = -1;
            }
            continue;
        }
        // Shorter records cannot hold a row, column and XF, so no cell record is among them.
        if (data.size() < 6)
            continue;
        const int row = u16(data, 0), column = u16(data, 2);
        const quint16 xf = u16(data, 4);
        if (column >= biff::kColumns)
            continue; // no cell of the format
        switch (type) {
        case kNumber:
            sheet.set(row, column, g.number(xf, f64(data, 6)));
            break;
        case kRk:
            sheet.set(row, column, g.number(xf, rkValue(u32(data, 6))));
            break;
        case kMulRk:
            // Entries of XF plus RK, 6 bytes each, start at offset 4. The last 2 bytes give the
            // last column. With 18 bytes, entries at 4 and 10 are read, and 16 stops the loop: two
            // cells.
            for (qsizetype at = 4, c = column; at + 6 <= data.size() - 2 && c < biff::kColumns; at += 6, ++c)
                sheet.set(row, static_cast<int>(c), g.number(u16(data, at), rkValue(u32(data, at + 2))));
            break;
        case kLabelSst: {
            // An index past the table means the file is damaged, not that the cell is empty.
            const quint32 index = u32(data, 6);
            if (index >= g.strings.size())
                unreadable();
            sheet.set(row, column, Cell::ofText(g.strings[index]));
            break;
        }
        case kLabel: {
            Pieces in({from(data, 6)});
            sheet.set(row, column, Cell::ofText(unicodeString(in)));
            break;
        }
        case kBoolErr:
            // Byte 6 is the value and byte 7 says whether it is an error code or a boolean.
            if (data.size() >= 8)
                sheet.set(row, column,
                          data[7] ? Cell::ofError(excelErrorText(static_cast<quint8>(data[6])))
                                  : Cell::ofBoolean(data[6] != 0));
            break;
        case kFormula: {
            bool textFollows = false;
            sheet.set(row, column, formulaResult(data, g, textFollows));
            // textColumn matters only while textRow is set.
            textRow = textFollows ? row : -1;
            textColumn = column;
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

std::unique_ptr<Worksheet> readXls(QIODevice& device, const CellSelection& wanted) {
    // The whole file is read into memory first, since the compound document is parsed from a
    // buffer.
    Stream stream(workbookStream(device.readAll()));
    const Globals globals = readGlobals(stream);
    auto sheet = std::make_unique<Worksheet>(biff::kRows, biff::kColumns, wanted);
    readSheet(stream, globals, *sheet);
    return sheet;
}

} // namespace io
