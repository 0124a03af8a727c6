#pragma once

#include "forms/common/datamodules.h"

#include <QDate>
#include <QString>

class QWidget;

namespace forms {

// The statement of the card's receivable in a print preview, from which it is
// printed or saved as PDF.
void showStatement(QWidget* card, const DataModules& modules);

// The file name offered for a statement's PDF: the customer code, with
// characters a file name cannot hold replaced, and the day.
QString statementFileName(const QString& cariKodu, const QDate& day);

} // namespace forms
