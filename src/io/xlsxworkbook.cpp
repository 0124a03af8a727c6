#include "io/xlsxworkbook.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace io {

namespace {

[[noreturn]] void fail(const QString& reason) {
    throw WorkbookError::writeFailed(reason);
}

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        fail(QString::fromUtf8(lxw_strerror(error)));
}

// The library writes files only: the workbook is made in a folder of its own
// and then copied to the device.
void copyTo(const QString& path, QIODevice& device) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    QByteArray chunk;
    while (!(chunk = file.read(1 << 20)).isEmpty())
        if (device.write(chunk) != chunk.size())
            fail(device.errorString());
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());
}

} // namespace

bool writeXlsx(const Table& table, QIODevice& device, const Progress& progress) {
    QTemporaryDir folder;
    if (!folder.isValid())
        fail(folder.errorString());
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("liste.xlsx")));
    const QByteArray tmp = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book)
        fail(QStringLiteral("xlsx"));

    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sayfa1");
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm:ss");

    const std::vector<Column>& columns = table.columns();
    std::map<QString, lxw_format*> numberFormats;
    std::vector<lxw_format*> numberFormat;
    for (const Column& c : columns) {
        lxw_format*& f = numberFormats[c.numberFormat];
        if (!f && !c.numberFormat.isEmpty()) {
            f = workbook_add_format(book);
            format_set_num_format(f, c.numberFormat.toUtf8().constData());
        }
        numberFormat.push_back(f);
    }

    bool done = true;
    try {
        for (size_t c = 0; c < columns.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            check(worksheet_set_column_pixels(sheet, col, col, static_cast<uint32_t>(columns[c].width),
                                              nullptr));
            check(worksheet_write_string(sheet, 0, col, columns[c].caption.toUtf8().constData(), header));
        }
        const int rows = table.rowCount();
        for (int r = 0; r < rows; ++r) {
            if (progress && r % 512 == 0 && !progress(r, rows)) {
                done = false;
                break;
            }
            const auto at = static_cast<lxw_row_t>(r + 1);
            for (size_t c = 0; c < columns.size(); ++c) {
                const Cell cell = table.cell(r, static_cast<int>(c));
                const auto col = static_cast<lxw_col_t>(c);
                switch (cell.type) {
                case Cell::Type::Empty:
                    break;
                case Cell::Type::Text:
                    check(worksheet_write_string(sheet, at, col, cell.text.toUtf8().constData(), nullptr));
                    break;
                case Cell::Type::Number:
                    check(worksheet_write_number(sheet, at, col, cell.number, numberFormat[c]));
                    break;
                case Cell::Type::Date:
                    check(worksheet_write_number(sheet, at, col, cell.number, date));
                    break;
                case Cell::Type::DateTime:
                    check(worksheet_write_number(sheet, at, col, cell.number, dateTime));
                    break;
                case Cell::Type::Boolean:
                    check(worksheet_write_boolean(sheet, at, col, cell.number != 0, nullptr));
                    break;
                case Cell::Type::Error:
                    // libxlsxwriter writes no error values; the text keeps what the cell showed.
                    check(worksheet_write_string(sheet, at, col, cell.text.toUtf8().constData(), nullptr));
                    break;
                }
            }
        }
    } catch (...) {
        workbook_close(book);
        throw;
    }
    check(workbook_close(book));
    done = done && (!progress || progress(table.rowCount(), table.rowCount()));
    if (done)
        copyTo(QString::fromLocal8Bit(path), device);
    return done;
}

} // namespace io
