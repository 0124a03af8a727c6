#include "forms/common/gridexport.h"

#include "core/formats.h"
#include "core/systemerrors.h"
#include "forms/common/busycursor.h"
#include "forms/common/gridsheet.h"
#include "io/workbookformat.h"
#include "platform/componenttexts.h"
#include "platform/filedialog.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QSaveFile>

#include <cerrno>
#include <stdexcept>

namespace forms {

namespace {

// The grid export's error text, then which file could not be written and why, in Turkish.
[[noreturn]] void fail(const char* key, const QFileDevice& file, const QString& reason) {
    throw std::runtime_error(
        (platform::componentText(key) + u'\n' +
         QStringLiteral("%1 dosyası yazılamadı: %2").arg(QDir::toNativeSeparators(file.fileName()), reason))
            .toStdString());
}

} // namespace

QString exportGrid(QWidget* parent, const widgets::GridView& view, int progressDelayMs) {
    const platform::SaveFileAnswer answer =
        platform::saveFileName(parent, {QString(), io::writeFilters(), QStringLiteral("xls")});
    if (answer.fileName.isEmpty())
        return {};
    // The name's extension decides; a name of another kind is written as its filter says.
    const io::WorkbookFormat* format = io::formatOfFile(answer.fileName);
    if (!format || !format->canWrite())
        format = io::formatOfFilter(answer.filter);
    if (!format || !format->canWrite())
        format = &io::workbookFormats().front();

    const GridSheet sheet(view);
    QSaveFile file(answer.fileName);
    if (!file.open(QIODevice::WriteOnly))
        fail("QuantumGrid.CantCreateExportOutputFile", file, core::fileErrorReason(file, errno));

    BusyCursor busy;
    // A step for each percent the bar shows: each step repaints it, and finer
    // ones would only cost time.
    QProgressDialog progress(
        QStringLiteral("%1 satır yazılıyor...").arg(core::formatFloat(QStringLiteral(",0"), view.rowCount())),
        QStringLiteral("İptal"), 0, 100, parent);
    progress.setWindowTitle(QApplication::applicationName());
    progress.setAccessibleName(progress.labelText());
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(progressDelayMs);
    progress.setValue(0);
    bool written = false;
    try {
        written = format->write(sheet, file, [&progress](qint64 done, qint64 total) {
            progress.setValue(total > 0 ? static_cast<int>(done * 100 / total) : 0);
            return !progress.wasCanceled();
        });
    } catch (const io::WorkbookError& e) {
        // Read first: the system's reason for the write that failed.
        const int code = errno;
        // The system's reason when there is one, the writer's own words otherwise.
        QString reason = core::fileErrorReason(file, code);
        if (reason == file.errorString())
            reason = QString::fromUtf8(e.what());
        file.cancelWriting();
        fail("GridExport.WorkbookWrite", file, reason);
    }
    if (!written) {
        file.cancelWriting();
        return {};
    }
    if (!file.commit())
        fail("GridExport.WorkbookWrite", file, core::fileErrorReason(file, errno));
    return answer.fileName;
}

} // namespace forms
