#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace report {

// Arial, or Liberation Sans with Arial's metrics where Arial is missing.
QFont arial(double points, bool bold = false);

// One line of text in a box, cut with an ellipsis where it does not fit.
void drawText(QPainter& painter, const QRectF& box, int flags, const QString& value);

// An amount right-aligned in its box; one too wide is set smaller, never cut short.
void drawAmount(QPainter& painter, const QRectF& box, const QString& value);

// A header line: its fields after the label, or nothing when all are empty.
QString headerLine(const QString& label, const QStringList& fields, const QString& separator);

} // namespace report
