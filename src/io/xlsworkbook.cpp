#include "io/xlsworkbook.h"

#include "io/biff.h"
#include "io/cellstyles.h"
#include "io/excelerrors.h"
#include "io/gsfdevice.h"
#include "io/packedcells.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>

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
    Bytes& raw(const void* p, size_t n) {
        const size_t at = data_.size();
        data_.resize(at + n);
        std::memcpy(data_.data() + at, p, n);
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
        const size_t at = data_.size();
        data_.resize(at + static_cast<size_t>(text.size()));
        std::transform(text.begin(), text.end(), data_.begin() + static_cast<std::ptrdiff_t>(at),
                       [](QChar c) { return static_cast<quint8>(c.unicode()); });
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
    // Overwrites what was written at `at`.
    template <typename T> void set(size_t at, T v) { std::memcpy(data_.data() + at, &v, sizeof v); }

    static bool isWide(QStringView text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    }

    size_t size() const { return data_.size(); }
    const quint8* data() const { return data_.data(); }
    void reserve(size_t n) { data_.reserve(n); }

private:
    std::vector<quint8> data_;
};

// The workbook stream: records go through a buffer, which is written out
// while it is still in the processor's cache; the position counts every byte
// written, so that offsets can be filled in once known.
class Stream {
public:
    Stream(GsfOutput* out, GsfOutput* sink, QIODevice& device)
        : out_(out), sink_(sink), device_(device), buffer_(kBuffer) {}

    qint64 pos() const { return written_ + static_cast<qint64>(used_); }

    void record(quint16 id, const Bytes& body) {
        const quint16 head[2] = {id, static_cast<quint16>(body.size())};
        put(head, sizeof head);
        put(body.data(), body.size());
    }

    // A whole record of fixed-size fields, copied straight into the buffer.
    template <typename... T> void fixedRecord(quint16 id, T... fields) {
        constexpr size_t size = (sizeof(T) + ... + 0);
        static_assert(size + 4 <= kBuffer);
        if (used_ + 4 + size > kBuffer)
            flush();
        quint8* at = buffer_.data() + used_;
        const quint16 head[2] = {id, static_cast<quint16>(size)};
        std::memcpy(at, head, sizeof head);
        at += sizeof head;
        ((std::memcpy(at, &fields, sizeof fields), at += sizeof fields), ...);
        used_ += 4 + size;
    }

    // Bytes made beforehand, written as they are.
    void put(const void* p, size_t n) {
        if (n == 0)
            return;
        if (used_ + n > kBuffer)
            flush();
        if (n > kBuffer)
            return write(static_cast<const quint8*>(p), n);
        std::memcpy(buffer_.data() + used_, p, n);
        used_ += n;
    }

    void patch(qint64 at, quint32 value) {
        flush();
        if (!gsf_output_seek(out_, at, G_SEEK_SET) ||
            !gsf_output_write(out_, 4, reinterpret_cast<guint8*>(&value)) ||
            !gsf_output_seek(out_, written_, G_SEEK_SET) || deviceFailed(sink_))
            throw WorkbookError::writeFailed(device_);
    }

    void flush() {
        write(buffer_.data(), used_);
        used_ = 0;
    }

private:
    static constexpr size_t kBuffer = 1 << 16;

    void write(const quint8* p, size_t n) {
        if (n == 0)
            return;
        if (!gsf_output_write(out_, n, p) || deviceFailed(sink_))
            throw WorkbookError::writeFailed(device_);
        written_ += static_cast<qint64>(n);
    }

    GsfOutput* out_;
    GsfOutput* sink_;
    QIODevice& device_;
    std::vector<quint8> buffer_;
    size_t used_ = 0;
    qint64 written_ = 0;
};

// The shared string table, made in memory before the sheets are written:
// each entry once, split over CONTINUE records where a record fills up. Each
// record has memory of its own, so that a large table is never moved.
class StringTable {
public:
    StringTable() {
        begin(kSst);
        records_.back().u32(0).u32(0); // the counts, known at the end
    }

    // Adds an entry; its number.
    quint32 add(QStringView text) {
        const bool wide = Bytes::isWide(text);
        const size_t width = wide ? 2 : 1;
        if (used() + 3 + (text.isEmpty() ? 0 : width) > kMaxRecord)
            begin(kContinue);
        if (count_ % kBucket == 0)
            buckets_.push_back({done_ + records_.back().size(), static_cast<quint16>(4 + used())});
        records_.back().u16(static_cast<quint16>(text.size())).u8(wide ? 1 : 0);
        while (!text.isEmpty()) {
            const size_t room = (kMaxRecord - used()) / width;
            if (room == 0) {
                begin(kContinue);
                records_.back().u8(wide ? 1 : 0);
                continue;
            }
            const auto n = static_cast<qsizetype>(std::min(room, static_cast<size_t>(text.size())));
            records_.back().charsOnly(text.first(n), wide);
            text = text.sliced(n);
        }
        return count_++;
    }

    // Writes the table with its counts (cells that name a string; entries)
    // and the index Excel uses to find strings.
    void write(Stream& stream, quint32 references) {
        end();
        records_.front().set<quint32>(4, references);
        records_.front().set<quint32>(8, count_);
        const qint64 at = stream.pos();
        for (const Bytes& record : records_)
            stream.put(record.data(), record.size());
        std::vector<Bytes>().swap(records_);
        // At most 128 buckets, each a whole number of the ones recorded.
        const size_t step = std::max<size_t>(1, (buckets_.size() + 127) / 128);
        Bytes ext;
        ext.u16(static_cast<quint16>(kBucket * step));
        for (size_t i = 0; i < buckets_.size(); i += step)
            ext.u32(static_cast<quint32>(at + static_cast<qint64>(buckets_[i].first)))
                .u16(buckets_[i].second)
                .u16(0);
        stream.record(kExtSst, ext);
    }

private:
    static constexpr quint32 kBucket = 8;

    // Bytes of the record being filled, after its header.
    size_t used() const { return records_.back().size() - 4; }
    void begin(quint16 id) {
        if (!records_.empty()) {
            end();
            done_ += records_.back().size();
        }
        records_.emplace_back().reserve(4 + kMaxRecord);
        records_.back().u16(id).u16(0);
    }
    void end() { records_.back().set<quint16>(2, static_cast<quint16>(used())); }

    std::vector<Bytes> records_; // each with its header
    size_t done_ = 0;            // bytes of the records before the last
    quint32 count_ = 0;
    std::vector<std::pair<size_t, quint16>> buckets_; // where an entry starts, in the table and in its record
};

// Which string table entry a cell's text names. A column's repeated texts
// share one entry, which makes the file smaller and quicker to open; a column
// whose first texts are mostly new (codes, numbers) stops looking them up, as
// sharing would not pay there.
class SharedTexts {
public:
    explicit SharedTexts(size_t columns) : columns_(columns) {}

    // Whether the column's texts are still looked up: those of a column that
    // stopped each take a new entry.
    bool sharing(size_t column) const { return columns_[column].sharing; }

    quint32 entry(size_t column, QStringView text, StringTable& table) {
        Column& c = columns_[column];
        if (!c.sharing)
            return table.add(text);
        ++c.looked;
        if (const auto found = known_.find(text); found != known_.end())
            return found->second;
        const quint32 entry = table.add(text);
        if (known_.size() < kMostKnown)
            known_.emplace(text.toString(), entry);
        c.sharing = ++c.fresh * 2 <= c.looked || c.looked < kSample;
        return entry;
    }

private:
    static constexpr int kSample = 1000;          // a column's texts before it is judged
    static constexpr size_t kMostKnown = 1 << 16; // keeps the memory small

    struct Column {
        bool sharing = true;
        int looked = 0;
        int fresh = 0; // texts met the first time
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView text) const { return qHash(text); }
    };

    std::vector<Column> columns_;
    std::unordered_map<QString, quint32, Hash, std::equal_to<>> known_;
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

// Reads the table once: its cells are packed while the string table, which
// the file holds before them, fills; then everything is written, each sheet
// as its records are made.
class XlsWriter {
public:
    XlsWriter(const Table& table, Stream& stream, const Progress& progress)
        : table_(table), columns_(table.columns()), styles_(columns_), stream_(stream), progress_(progress),
          shared_(columns_.size()), cells_(columns_.size()), tags_(columns_.size()) {
        const int rows = table.rowCount();
        sheets_ = std::max(1, (rows + kXlsRowsPerSheet - 1) / kXlsRowsPerSheet);
        for (const Column& c : columns_)
            captionEntry_.push_back(
                c.caption.isEmpty() ? -1 : static_cast<int>(strings_.add(clippedText(c.caption))));
        captions_ = static_cast<quint32>(
            std::count_if(captionEntry_.begin(), captionEntry_.end(), [](int entry) { return entry >= 0; }));
        nextNew_ = captions_;
    }

    bool write() {
        const int rows = table_.rowCount();
        for (int row = 0; row < rows; ++row) {
            if (!tick(row))
                return false;
            packRow(row);
        }
        if (!tick(rows, true))
            return false;
        std::vector<qint64> sheetOffsets;
        writeGlobals(sheetOffsets);
        for (int s = 0; s < sheets_; ++s) {
            stream_.patch(sheetOffsets[static_cast<size_t>(s)], static_cast<quint32>(stream_.pos()));
            writeSheet(s);
            stream_.flush();
            if (!tick(rows + s + 1, true))
                return false;
        }
        return true;
    }

private:
    using Packed = PackedCells;

    // Every so many rows read, at the end of reading and as each sheet is
    // written out, which counts as one step more.
    bool tick(qint64 done, bool always = false) {
        return !progress_ || (!always && done % 512 != 0) || progress_(done, table_.rowCount() + sheets_);
    }

    void packRow(int row) {
        const std::span<const CellView> cells = table_.row(row);
        values_.clear();
        for (size_t c = 0; c < tags_.size(); ++c) {
            const CellView cell = c < cells.size() ? cells[c] : CellView{};
            switch (cell.type) {
            case Cell::Type::Empty:
                tags_[c] = Packed::kEmpty;
                break;
            case Cell::Type::Text:
                tags_[c] = packText(c, cell.text);
                break;
            case Cell::Type::Number:
                tags_[c] = packNumber(Packed::kNumber, cell.number);
                break;
            case Cell::Type::Date:
                tags_[c] = packNumber(Packed::kDate, cell.number);
                break;
            case Cell::Type::DateTime:
                tags_[c] = packNumber(Packed::kDateTime, cell.number);
                break;
            case Cell::Type::Boolean:
                tags_[c] = cell.number != 0 ? Packed::kTrue : Packed::kFalse;
                break;
            case Cell::Type::Error:
                tags_[c] = Packed::kError;
                put(excelErrorCode(cell.text));
                break;
            }
        }
        cells_.add(tags_, values_);
    }

    // An empty text is written as an empty cell.
    quint8 packText(size_t column, QStringView text) {
        if (text.isEmpty())
            return Packed::kEmpty;
        ++references_;
        if (!shared_.sharing(column)) {
            shared_.entry(column, clippedText(text), strings_);
            return Packed::kNewText;
        }
        put(shared_.entry(column, clippedText(text), strings_));
        return Packed::kText;
    }

    quint8 packNumber(Packed::Kind kind, double number) {
        qint32 packed = 0;
        const Packed::Encoding encoding = Packed::encode(number, packed);
        if (encoding == Packed::kDouble)
            put(number);
        else
            put(packed);
        return static_cast<quint8>(Packed::kNumbers + 3 * kind + encoding);
    }

    template <typename T> void put(T value) {
        const auto* bytes = reinterpret_cast<const quint8*>(&value);
        values_.insert(values_.end(), bytes, bytes + sizeof value);
    }

    void writeGlobals(std::vector<qint64>& sheetOffsets) {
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
        // Every sheet's header row names the captions.
        strings_.write(stream_, references_ + captions_ * static_cast<quint32>(sheets_));
        stream_.record(kEof, Bytes());
    }

    // The sheet's rows: each block of rows has its ROW records before its cells.
    void writeSheet(int sheet) {
        const auto width = static_cast<quint16>(columns_.size());
        const int first = sheet * kXlsRowsPerSheet;
        const quint32 rows =
            static_cast<quint32>(std::min(table_.rowCount(), first + kXlsRowsPerSheet) - first) + 1;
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
                stream_.fixedRecord(kRow, static_cast<quint16>(r), quint16(0), width, quint16(0x00FF),
                                    quint16(0), quint16(0), quint32(0x000F0100));
            for (quint32 r = block; r < end; ++r) {
                if (r > 0) {
                    writeRow(static_cast<quint16>(r));
                    continue;
                }
                for (quint16 c = 0; c < width; ++c)
                    if (captionEntry_[c] >= 0)
                        stream_.fixedRecord(kLabelSst, quint16(0), c, kHeaderXf,
                                            static_cast<quint32>(captionEntry_[c]));
            }
        }
        stream_.record(
            kWindow2,
            Bytes().u16(sheet == 0 ? 0x06B6 : 0x04B6).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0));
        stream_.record(kEof, Bytes());
    }

    void writeRow(quint16 at) {
        const std::span<const quint8> tags = cells_.nextRow();
        for (quint16 c = 0; c < static_cast<quint16>(tags.size()); ++c) {
            switch (const quint8 tag = tags[c]) {
            case Packed::kEmpty:
                break;
            case Packed::kText: {
                // A text met the first time took the next new entry.
                const quint32 entry = cells_.value<quint32>();
                nextNew_ += entry == nextNew_ ? 1 : 0;
                stream_.fixedRecord(kLabelSst, at, c, kCellXf, entry);
                break;
            }
            case Packed::kNewText:
                stream_.fixedRecord(kLabelSst, at, c, kCellXf, nextNew_++);
                break;
            case Packed::kFalse:
            case Packed::kTrue:
                stream_.fixedRecord(kBoolErr, at, c, kCellXf, quint8(tag == Packed::kTrue ? 1 : 0),
                                    quint8(0));
                break;
            case Packed::kError:
                stream_.fixedRecord(kBoolErr, at, c, kCellXf, cells_.value<quint8>(), quint8(1));
                break;
            default: {
                const auto kind = static_cast<Packed::Kind>((tag - Packed::kNumbers) / 3);
                const auto encoding = static_cast<Packed::Encoding>((tag - Packed::kNumbers) % 3);
                const double number = encoding == Packed::kDouble
                                          ? cells_.value<double>()
                                          : Packed::decode(encoding, cells_.value<qint32>());
                const quint16 xf = kind == Packed::kDate       ? kDateXf
                                   : kind == Packed::kDateTime ? kDateTimeXf
                                                               : cellXf(styles_.ofColumn(c));
                stream_.fixedRecord(kNumber, at, c, xf, number);
            }
            }
        }
    }

    const Table& table_;
    const std::vector<Column>& columns_;
    const CellStyles styles_;
    Stream& stream_;
    const Progress& progress_;
    StringTable strings_;
    SharedTexts shared_;
    PackedCells cells_;
    std::vector<quint8> tags_;   // of the row being packed
    std::vector<quint8> values_; // of its cells
    int sheets_ = 1;
    std::vector<int> captionEntry_; // -1 for an empty caption
    quint32 captions_ = 0;          // entries of the captions
    quint32 references_ = 0;        // text cells in the rows
    quint32 nextNew_ = 0;           // the entry a text met the first time takes, as the cells are written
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
