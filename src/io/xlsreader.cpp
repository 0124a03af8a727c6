#include "io/workbookreader.h"

#include "io/excelerrors.h"

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryFile>

namespace io {

namespace {

constexpr int kXlsRows = 65'536;
constexpr int kXlsColumns = 256;

QString tr(const char* text) {
    return QCoreApplication::translate("io", text);
}

// FreeXL reads files only; a device that is not one is copied to a temporary file.
class XlsHandle {
public:
    explicit XlsHandle(const QByteArray& path) {
        if (freexl_open(path.constData(), &handle_) != FREEXL_OK) {
            freexl_close(handle_);
            throw WorkbookError(
                tr("Dosya okunamadı: Excel 97-2003 çalışma kitabı değil, bozuk ya da parola ile korunuyor.")
                    .toStdString());
        }
        unsigned int password = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
            password == FREEXL_BIFF_OBFUSCATED) {
            freexl_close(handle_);
            throw WorkbookError(tr("Çalışma kitabı parola ile korunuyor.").toStdString());
        }
    }
    ~XlsHandle() { freexl_close(handle_); }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

Cell cellOf(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        return Cell::ofNumber(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return Cell::ofNumber(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return Cell::ofText(QString::fromUtf8(v.value.text_value));
    case FREEXL_CELL_DATE:
        return Cell::ofDate(
            QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd")));
    case FREEXL_CELL_DATETIME:
        return Cell::ofDateTime(QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case FREEXL_CELL_TIME: {
        // A time of day alone is day 0 of Excel's count.
        const QTime t =
            QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss"));
        return {Cell::Type::DateTime, t.msecsSinceStartOfDay() / 86'400'000.0, {}};
    }
    default:
        return {};
    }
}

// The records of a BIFF8 stream, one after another.
class Records {
public:
    explicit Records(QByteArray stream) : stream_(std::move(stream)) {}

    void seek(qsizetype at) { next_ = at; }
    // The next record's type and data; false at the stream's end.
    bool next(quint16& type, QByteArrayView& data) {
        if (next_ + 4 > stream_.size())
            return false;
        type = u16(stream_, next_);
        const quint16 size = u16(stream_, next_ + 2);
        if (next_ + 4 + size > stream_.size())
            return false;
        data = QByteArrayView(stream_).sliced(next_ + 4, size);
        next_ += 4 + size;
        return true;
    }

    static quint16 u16(QByteArrayView b, qsizetype at) {
        return static_cast<quint16>(static_cast<quint8>(b[at]) | static_cast<quint8>(b[at + 1]) << 8);
    }
    static quint32 u32(QByteArrayView b, qsizetype at) {
        return u16(b, at) | static_cast<quint32>(u16(b, at + 2)) << 16;
    }

private:
    QByteArray stream_;
    qsizetype next_ = 0;
};

QByteArray workbookStream(const QByteArray& path) {
    GError* error = nullptr;
    GsfInput* file = gsf_input_stdio_new(path.constData(), &error);
    g_clear_error(&error);
    GsfInfile* ole = file ? gsf_infile_msole_new(file, &error) : nullptr;
    g_clear_error(&error);
    if (file)
        g_object_unref(file);
    GsfInput* stream = ole ? gsf_infile_child_by_name(ole, "Workbook") : nullptr;
    QByteArray out;
    if (stream) {
        out.resize(static_cast<qsizetype>(gsf_input_size(stream)));
        if (!gsf_input_read(stream, static_cast<size_t>(out.size()), reinterpret_cast<guint8*>(out.data())))
            out.clear();
        g_object_unref(stream);
    }
    if (ole)
        g_object_unref(ole);
    return out;
}

// FreeXL reads booleans and error values as numbers and skips the results of
// formulas that are no numbers: those cells of the first sheet are read here.
void readBooleansErrorsAndResults(const QByteArray& path, Worksheet& sheet) {
    constexpr quint16 kBoundSheet = 0x0085, kBoolErr = 0x0205, kFormula = 0x0006, kString = 0x0207,
                      kEof = 0x000A;
    Records records(workbookStream(path));
    quint16 type = 0;
    QByteArrayView data;
    qsizetype firstSheet = -1;
    while (firstSheet < 0 && records.next(type, data))
        if (type == kBoundSheet && data.size() >= 4)
            firstSheet = Records::u32(data, 0);
    if (firstSheet < 0)
        return;
    records.seek(firstSheet);
    records.next(type, data); // the sheet's BOF
    int stringRow = -1, stringColumn = -1;
    while (records.next(type, data) && type != kEof) {
        if (data.size() < 6)
            continue;
        const int row = Records::u16(data, 0), column = Records::u16(data, 2);
        if (type == kBoolErr && data.size() >= 8) {
            const auto value = static_cast<quint8>(data[6]);
            sheet.set(row, column,
                      data[7] ? Cell::ofError(excelErrorText(value)) : Cell::ofBoolean(value != 0));
        } else if (type == kFormula && data.size() >= 14 && Records::u16(data, 12) == 0xFFFF) {
            const auto value = static_cast<quint8>(data[8]);
            switch (static_cast<quint8>(data[6])) {
            case 0: // text, in the STRING record that follows
                stringRow = row;
                stringColumn = column;
                break;
            case 1:
                sheet.set(row, column, Cell::ofBoolean(value != 0));
                break;
            case 2:
                sheet.set(row, column, Cell::ofError(excelErrorText(value)));
                break;
            default:
                break;
            }
        } else if (type == kString && stringRow >= 0 && data.size() >= 3) {
            const quint16 length = Records::u16(data, 0);
            const bool wide = data[2] & 1;
            const QByteArrayView chars = data.sliced(3);
            QString text;
            if (wide && chars.size() >= 2 * length)
                text = QString(reinterpret_cast<const QChar*>(chars.data()), length);
            else if (!wide && chars.size() >= length)
                text = QString::fromLatin1(chars.first(length));
            sheet.set(stringRow, stringColumn, Cell::ofText(text));
            stringRow = -1;
        }
    }
}

std::unique_ptr<Worksheet> readFile(const QByteArray& path) {
    XlsHandle book(path);
    unsigned int sheets = 0;
    if (freexl_get_info(book.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        throw WorkbookError(tr("Çalışma kitabında çalışma sayfası yok.").toStdString());
    if (freexl_select_active_worksheet(book.get(), 0) != FREEXL_OK)
        throw WorkbookError(tr("İlk çalışma sayfası okunamadı.").toStdString());
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(book.get(), &rows, &columns);
    auto sheet = std::make_unique<Worksheet>(kXlsRows, kXlsColumns);
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(book.get(), r, c, &v) != FREEXL_OK)
                throw WorkbookError(tr("Çalışma sayfasının bir hücresi okunamadı.").toStdString());
            sheet->set(static_cast<int>(r), c, cellOf(v));
        }
    readBooleansErrorsAndResults(path, *sheet);
    return sheet;
}

} // namespace

std::unique_ptr<Worksheet> readXls(QIODevice& device) {
    if (auto* file = qobject_cast<QFile*>(&device))
        return readFile(QFile::encodeName(file->fileName()));
    QTemporaryFile copy;
    if (!copy.open() || copy.write(device.readAll()) < 0 || !copy.flush())
        throw WorkbookError(tr("Geçici dosya yazılamadı: %1").arg(copy.errorString()).toStdString());
    return readFile(QFile::encodeName(copy.fileName()));
}

} // namespace io
