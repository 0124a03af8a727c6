#include "io/xlsworkbook.h"

#include "io/biff.h"
#include "io/cellstyles.h"
#include "io/excelerrors.h"
#include "io/gsfdevice.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace io {

namespace {

using namespace biff;

static_assert(std::endian::native == std::endian::little, "records are written as they lie in memory");

constexpr size_t kMaxRecord = 8224;  // data bytes of one record
constexpr int kRowBlock = 32;        // rows whose ROW records go before their cells
constexpr quint16 kFirstCellXf = 15; // the cell formats follow the style formats

constexpr quint16 cellXf(int style) {
    return static_cast<quint16>(kFirstCellXf + style);
}
constexpr quint16 kCellXf = cellXf(CellStyles::kPlain);
constexpr quint16 kHeaderXf = cellXf(CellStyles::kHeader);
constexpr quint16 kDateXf = cellXf(CellStyles::kDate);
constexpr quint16 kDateTimeXf = cellXf(CellStyles::kDateTime);

class Bytes {
public:
    Bytes& u8(quint8 v) {
        data_.push_back(v);
        return *this;
    }
    Bytes& u16(quint16 v) { return raw(&v, 2); }
    Bytes& u32(quint32 v) { return raw(&v, 4); }
    Bytes& f64(double v) { return raw(&v, 8); }
    Bytes& raw(const void* p, size_t n) {
        const auto* b = static_cast<const quint8*>(p);
        data_.insert(data_.end(), b, b + n);
        return *this;
    }
    // Characters as one byte each when they all fit, else UTF-16; the flags
    // byte that says which comes first.
    Bytes& chars(QStringView text, bool wide) {
        u8(wide ? 1 : 0);
        return charsOnly(text, wide);
    }
    Bytes& charsOnly(QStringView text, bool wide) {
        if (wide)
            return raw(text.utf16(), static_cast<size_t>(text.size()) * 2);
        for (const QChar c : text)
            data_.push_back(static_cast<quint8>(c.unicode()));
        return *this;
    }
    // A string with a 16-bit length (XLUnicodeString) or an 8-bit one.
    Bytes& string16(QStringView text) {
        u16(static_cast<quint16>(text.size()));
        return chars(text, isWide(text));
    }
    Bytes& string8(QStringView text) {
        u8(static_cast<quint8>(text.size()));
        return chars(text, isWide(text));
    }

    static bool isWide(QStringView text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    }

    size_t size() const { return data_.size(); }
    const quint8* data() const { return data_.data(); }
    void clear() { data_.clear(); }

private:
    std::vector<quint8> data_;
};

// The workbook stream: records go through a buffer; the position counts every
// byte written, so that offsets can be filled in once known.
class Stream {
public:
    Stream(GsfOutput* out, GsfOutput* sink, QIODevice& device) : out_(out), sink_(sink), device_(device) {}

    qint64 pos() const { return written_ + static_cast<qint64>(buffer_.size()); }

    void record(quint16 id, const Bytes& body) {
        const quint16 head[2] = {id, static_cast<quint16>(body.size())};
        put(reinterpret_cast<const quint8*>(head), sizeof head);
        put(body.data(), body.size());
    }

    void patch(qint64 at, quint32 value) {
        flush();
        if (!gsf_output_seek(out_, at, G_SEEK_SET) ||
            !gsf_output_write(out_, 4, reinterpret_cast<guint8*>(&value)) ||
            !gsf_output_seek(out_, written_, G_SEEK_SET) || deviceFailed(sink_))
            throw WorkbookError::writeFailed(device_);
    }

    void flush() {
        if (buffer_.empty())
            return;
        if (!gsf_output_write(out_, buffer_.size(), buffer_.data()) || deviceFailed(sink_))
            throw WorkbookError::writeFailed(device_);
        written_ += static_cast<qint64>(buffer_.size());
        buffer_.clear();
    }

private:
    void put(const quint8* p, size_t n) {
        buffer_.insert(buffer_.end(), p, p + n);
        if (buffer_.size() >= 1 << 16)
            flush();
    }

    GsfOutput* out_;
    GsfOutput* sink_;
    QIODevice& device_;
    std::vector<quint8> buffer_;
    qint64 written_ = 0;
};

// The shared string table: every text cell's string in the order the sheets
// will name them, split over CONTINUE records where a record fills up.
class StringTable {
public:
    explicit StringTable(Stream& stream) : stream_(stream) {
        record_.u32(0).u32(0);
        start_ = stream_.pos();
    }

    void add(QStringView text) {
        const bool wide = Bytes::isWide(text);
        const size_t width = wide ? 2 : 1;
        if (record_.size() + 3 + (text.isEmpty() ? 0 : width) > kMaxRecord)
            next();
        if (count_ % kBucket == 0)
            buckets_.push_back({static_cast<quint32>(start_ + 4 + static_cast<qint64>(record_.size())),
                                static_cast<quint16>(4 + record_.size())});
        record_.u16(static_cast<quint16>(text.size())).u8(wide ? 1 : 0);
        while (!text.isEmpty()) {
            const size_t room = (kMaxRecord - record_.size()) / width;
            if (room == 0) {
                next();
                record_.u8(wide ? 1 : 0);
                continue;
            }
            const auto n = static_cast<qsizetype>(std::min(room, static_cast<size_t>(text.size())));
            record_.charsOnly(text.first(n), wide);
            text = text.sliced(n);
        }
        ++count_;
    }

    // Writes the last record, the counts at the table's head (cells that name
    // a string: one for each entry and the further sheets' captions; entries)
    // and the index Excel uses to find strings.
    void finish(qint64 countsAt, quint32 repeatedCaptions) {
        stream_.record(id_, record_);
        stream_.patch(countsAt, count_ + repeatedCaptions);
        stream_.patch(countsAt + 4, count_);
        // At most 128 buckets, each a whole number of the ones recorded.
        const size_t step = std::max<size_t>(1, (buckets_.size() + 127) / 128);
        Bytes ext;
        ext.u16(static_cast<quint16>(kBucket * step));
        for (size_t i = 0; i < buckets_.size(); i += step)
            ext.u32(buckets_[i].first).u16(buckets_[i].second).u16(0);
        stream_.record(kExtSst, ext);
    }

private:
    static constexpr quint32 kBucket = 8;

    void next() {
        stream_.record(id_, record_);
        record_.clear();
        id_ = kContinue;
        start_ = stream_.pos();
    }

    Stream& stream_;
    Bytes record_;
    quint16 id_ = kSst;
    qint64 start_ = 0;
    quint32 count_ = 0;
    std::vector<std::pair<quint32, quint16>> buckets_;
};

Bytes bof(quint16 type) {
    Bytes b;
    b.u16(0x0600).u16(type).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
    return b;
}

Bytes font(bool bold) {
    Bytes b;
    b.u16(200).u16(0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(0).u8(0).u8(0).string8(u"Arial");
    return b;
}

// A cell format; style formats are the parents every cell format names.
Bytes xf(quint16 font, quint16 format, bool style, quint8 used) {
    Bytes b;
    b.u16(font).u16(format).u16(style ? 0xFFF5 : 0x0001).u8(0x20).u8(0).u8(0).u8(used);
    b.u32(0).u32(0).u16(0x20C0);
    return b;
}

QString sheetName(int index) {
    return QStringLiteral("Sayfa%1").arg(index + 1);
}

class XlsWriter {
public:
    XlsWriter(const Table& table, Stream& stream, const Progress& progress)
        : table_(table), columns_(table.columns()), styles_(columns_), stream_(stream), progress_(progress) {
        const int rows = table.rowCount();
        sheets_ = std::max(1, (rows + kXlsRowsPerSheet - 1) / kXlsRowsPerSheet);
        total_ = 2 * static_cast<qint64>(rows);
        for (const Column& c : columns_)
            captionEntry_.push_back(c.caption.isEmpty() ? -1 : static_cast<int>(nextString_++));
    }

    bool write() {
        std::vector<qint64> sheetOffsets;
        if (!writeGlobals(sheetOffsets))
            return false;
        for (int s = 0; s < sheets_; ++s) {
            stream_.patch(sheetOffsets[static_cast<size_t>(s)], static_cast<quint32>(stream_.pos()));
            if (!writeSheet(s))
                return false;
        }
        stream_.flush();
        return tick(total_, true);
    }

private:
    // Every so many rows, and at the end of each pass.
    bool tick(qint64 done, bool always = false) {
        return !progress_ || (!always && done % 512 != 0) || progress_(done, total_);
    }

    bool writeGlobals(std::vector<qint64>& sheetOffsets) {
        stream_.record(kBof, bof(0x0005));
        stream_.record(kCodepage, Bytes().u16(1200));
        stream_.record(
            kWindow1,
            Bytes().u16(0).u16(0).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(600));
        stream_.record(kDateMode, Bytes().u16(0));
        // Font 4 does not exist in this format: the bold one is number 5.
        for (int i = 0; i < 4; ++i)
            stream_.record(kFont, font(false));
        stream_.record(kFont, font(true));
        for (int s = CellStyles::kDate; s < styles_.count(); ++s)
            stream_.record(kFormat,
                           Bytes()
                               .u16(static_cast<quint16>(CellStyles::numberFormat(s)))
                               .string16(styles_.codes()[static_cast<size_t>(s - CellStyles::kDate)]));
        stream_.record(kXf, xf(0, 0, true, 0));
        for (int i = 1; i < 15; ++i)
            stream_.record(kXf, xf(0, 0, true, 0xF4));
        stream_.record(kXf, xf(0, 0, false, 0));
        stream_.record(kXf, xf(5, 0, false, 0x08));
        for (int s = CellStyles::kDate; s < styles_.count(); ++s)
            stream_.record(kXf, xf(0, static_cast<quint16>(CellStyles::numberFormat(s)), false, 0x04));
        stream_.record(kStyle, Bytes().u16(0x8000).u8(0).u8(0xFF));
        for (int s = 0; s < sheets_; ++s) {
            sheetOffsets.push_back(stream_.pos() + 4);
            stream_.record(kBoundSheet, Bytes().u32(0).u8(0).u8(0).string8(sheetName(s)));
        }

        const qint64 countsAt = stream_.pos() + 4;
        // The captions first, as every sheet's header row names them; then
        // each text cell's own entry, in the order the sheets name them.
        StringTable strings(stream_);
        for (const Column& c : columns_)
            if (!c.caption.isEmpty())
                strings.add(clippedText(c.caption));
        for (int r = 0; r < table_.rowCount(); ++r) {
            if (!tick(r))
                return false;
            for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
                const Cell cell = table_.cell(r, c);
                if (cell.type == Cell::Type::Text && !cell.text.isEmpty())
                    strings.add(clippedText(cell.text));
            }
        }
        // nextString_ counts the captions until the sheets number the cells after them.
        strings.finish(countsAt, nextString_ * static_cast<quint32>(sheets_ - 1));
        stream_.record(kEof, Bytes());
        return tick(table_.rowCount(), true);
    }

    bool writeSheet(int sheet) {
        const int first = sheet * kXlsRowsPerSheet;
        const int last = std::min(table_.rowCount(), first + kXlsRowsPerSheet); // past the end
        const auto width = static_cast<quint16>(columns_.size());
        const quint32 rows = static_cast<quint32>(last - first) + 1;
        stream_.record(kBof, bof(0x0010));
        for (quint16 c = 0; c < width; ++c) {
            const int chars256 = std::clamp(columns_[c].width * 256 / 7, 256, 255 * 256);
            stream_.record(
                kColInfo,
                Bytes().u16(c).u16(c).u16(static_cast<quint16>(chars256)).u16(kCellXf).u16(0).u16(0));
        }
        stream_.record(kDimensions, Bytes().u32(0).u32(rows).u16(0).u16(width).u16(0));

        for (quint32 block = 0; block < rows; block += kRowBlock) {
            const quint32 end = std::min(rows, block + kRowBlock);
            for (quint32 r = block; r < end; ++r)
                stream_.record(kRow, Bytes()
                                         .u16(static_cast<quint16>(r))
                                         .u16(0)
                                         .u16(width)
                                         .u16(0x00FF)
                                         .u16(0)
                                         .u16(0)
                                         .u32(0x000F0100));
            for (quint32 r = block; r < end; ++r) {
                if (r == 0) {
                    for (quint16 c = 0; c < width; ++c)
                        if (captionEntry_[c] >= 0)
                            stream_.record(kLabelSst, Bytes().u16(0).u16(c).u16(kHeaderXf).u32(
                                                          static_cast<quint32>(captionEntry_[c])));
                    continue;
                }
                const int row = first + static_cast<int>(r) - 1;
                if (!tick(table_.rowCount() + row))
                    return false;
                writeRow(static_cast<quint16>(r), row);
            }
        }
        stream_.record(
            kWindow2,
            Bytes().u16(sheet == 0 ? 0x06B6 : 0x04B6).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0));
        stream_.record(kEof, Bytes());
        return true;
    }

    void writeRow(quint16 at, int row) {
        for (quint16 c = 0; c < static_cast<quint16>(columns_.size()); ++c) {
            const Cell cell = table_.cell(row, c);
            Bytes& b = cell_;
            b.clear();
            b.u16(at).u16(c);
            switch (cell.type) {
            case Cell::Type::Empty:
                continue;
            case Cell::Type::Text:
                if (!cell.text.isEmpty())
                    stream_.record(kLabelSst, b.u16(kCellXf).u32(nextString_++));
                continue;
            case Cell::Type::Number:
                b.u16(cellXf(styles_.ofColumn(c)));
                break;
            case Cell::Type::Date:
                b.u16(kDateXf);
                break;
            case Cell::Type::DateTime:
                b.u16(kDateTimeXf);
                break;
            case Cell::Type::Boolean:
                stream_.record(kBoolErr, b.u16(kCellXf).u8(cell.number != 0 ? 1 : 0).u8(0));
                continue;
            case Cell::Type::Error:
                stream_.record(kBoolErr, b.u16(kCellXf).u8(excelErrorCode(cell.text)).u8(1));
                continue;
            }
            stream_.record(kNumber, b.f64(cell.number));
        }
    }

    const Table& table_;
    const std::vector<Column>& columns_;
    const CellStyles styles_;
    Stream& stream_;
    const Progress& progress_;
    Bytes cell_; // one cell's record, reused
    int sheets_ = 1;
    qint64 total_ = 0;
    std::vector<int> captionEntry_; // -1 for an empty caption
    quint32 nextString_ = 0;
};

} // namespace

bool writeXls(const Table& table, QIODevice& device, const Progress& progress) {
    gsf_init();
    GPtr<GsfOutput> sink(gsfOutputOn(device));
    GPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
    GPtr<GsfOutput> workbook(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
    if (!workbook)
        throw WorkbookError::writeFailed(device);
    Stream stream(workbook.get(), sink.get(), device);
    const bool done = XlsWriter(table, stream, progress).write();
    const bool closed = gsf_output_close(workbook.get()) && gsf_output_close(GSF_OUTPUT(ole.get())) &&
                        (gsf_output_is_closed(sink.get()) || gsf_output_close(sink.get()));
    if (!closed || deviceFailed(sink.get()))
        throw WorkbookError::writeFailed(device);
    return done;
}

} // namespace io
