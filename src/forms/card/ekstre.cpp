/*
 * Builds the receivable's statement from the data modules, stamps it with the print time and maker
 * line, and hands it to the print preview along with a suggested PDF file name and two callbacks,
 * one painting onto a page device and one writing a PDF stream.
 */
#include "forms/card/ekstre.h"

#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/ekstre.h"
#include "forms/common/printpreview.h"
#include "forms/ui/maker.h"
#include "report/statementprint.h"

#include <QRegularExpression>

namespace forms {

QString statementFileName(const QString& cariKodu, const QDate& day) {
    // Slashes, backslashes, the characters : * ? " < > | and control characters are each replaced
    // by an underscore, so code "AB/12" gives "Ekstre_AB_12_" followed by the day as yyyy-MM-dd
    // and ".pdf".
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    QString code = cariKodu.trimmed();
    code.replace(unsafe, QStringLiteral("_"));
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    return code.isEmpty() ? QStringLiteral("Ekstre_%1.pdf").arg(date)
                          : QStringLiteral("Ekstre_%1_%2.pdf").arg(code, date);
}

void showStatement(QWidget* card) {
    report::Statement statement = data::readStatement(*data::Frm_DataModule, *data::Frm_DataModule_Firma);
    statement.printedAt = QDateTime::currentDateTime();
    statement.makerLine = maker::name + QStringLiteral(" - ") + maker::web;

    // The callbacks capture the local statement by reference, so they are valid only while
    // showPrintPreview runs.
    showPrintPreview(card,
                     {QStringLiteral("CARİ HESAP EKSTRESİ"), QStringLiteral("statementPreview"),
                      statementFileName(statement.cari.cariKodu, QDate::currentDate()),
                      [&statement](QPagedPaintDevice& target) { report::printStatement(statement, target); },
                      [&statement](QIODevice& out) { report::writeStatementPdf(statement, out); }});
}

} // namespace forms
