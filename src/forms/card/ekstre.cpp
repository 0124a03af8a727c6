#include "forms/card/ekstre.h"

#include "core/systemerrors.h"

#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/ekstre.h"
#include "forms/ui/maker.h"
#include "platform/errors.h"
#include "platform/filedialog.h"
#include "report/statementprint.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolBar>

#include <cerrno>
#include <stdexcept>

namespace forms {

namespace {

// The documents folder where there is one: a folder that does not exist would make the save fail.
QString proposedFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void savePdf(QWidget* parent, const report::Statement& statement) {
    const QString folder = proposedFolder();
    const QString path =
        platform::saveFileName(
            parent, {QStringLiteral("PDF olarak kaydet"),
                     {QStringLiteral("PDF dosyaları (*.pdf)")},
                     QStringLiteral("pdf"),
                     QDir(folder).filePath(statementFileName(statement.cari.cariKodu, QDate::currentDate()))})
            .fileName;
    if (path.isEmpty())
        return;
    // Written beside the target and put in its place at the end, so a failed write leaves no half file.
    QSaveFile file(path);
    const auto failed = [&] {
        return std::runtime_error(QStringLiteral("%1 dosyası yazılamadı: %2")
                                      .arg(path, core::fileErrorReason(file, errno))
                                      .toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    report::writeStatementPdf(statement, file);
    if (!file.commit())
        throw failed();
}

} // namespace

QString statementFileName(const QString& cariKodu, const QDate& day) {
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    QString code = cariKodu.trimmed();
    code.replace(unsafe, QStringLiteral("_"));
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    return code.isEmpty() ? QStringLiteral("Ekstre_%1.pdf").arg(date)
                          : QStringLiteral("Ekstre_%1_%2.pdf").arg(code, date);
}

void showStatement(QWidget* card, const DataModules& modules) {
    report::Statement statement = data::readStatement(*modules.company, *modules.firma);
    statement.printedAt = QDateTime::currentDateTime();
    statement.makerLine = maker::name + QStringLiteral(" - ") + maker::web;

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("CARİ HESAP EKSTRESİ"));
    QPrintPreviewDialog preview(&printer, card);
    preview.setObjectName(QStringLiteral("statementPreview"));
    preview.setWindowTitle(QStringLiteral("CARİ HESAP EKSTRESİ"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&statement](QPrinter* target) {
                         platform::guarded([&] { report::printStatement(statement, *target); });
                     });

    auto* save = new QAction(QStringLiteral("PDF olarak kaydet"), &preview);
    save->setObjectName(QStringLiteral("savePdfAction"));
    QObject::connect(save, &QAction::triggered, &preview,
                     [&preview, &statement] { platform::guarded([&] { savePdf(&preview, statement); }); });
    if (auto* bar = preview.findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(save);
    }
    preview.resize(1000, 760);
    preview.exec();
}

} // namespace forms
