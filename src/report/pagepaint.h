#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPainter;

namespace report {

// Millimetres on a device's page in the device's dots; the reports lay their pages out in millimetres.
class PageScale {
public:
    explicit PageScale(const QPaintDevice& device);
    double dotsPerMm() const { return dotsPerMm_; }
    double dots(double mm) const { return mm * dotsPerMm_; }
    QRectF rect(double left, double top, double width, double height) const {
        return {dots(left), dots(top), dots(width), dots(height)};
    }

private:
    double dotsPerMm_;
};

// A thin black line `width` millimetres long from the left edge, `y` millimetres from the top.
void drawRule(QPainter& painter, const PageScale& scale, double y, double width);

// Arial, or Liberation Sans with Arial's metrics where Arial is missing.
QFont arial(double points, bool bold = false);

// One line of text in a box, cut with an ellipsis where it does not fit.
void drawText(QPainter& painter, const QRectF& box, int flags, const QString& value);

// A column heading: drawText with a line under its descenders. A font's own
// underline runs through the cedilla of "ş" and "ç".
void drawHeading(QPainter& painter, const QRectF& box, int flags, const QString& value);

// An amount right-aligned in its box; one too wide is set smaller, never cut short.
void drawAmount(QPainter& painter, const QRectF& box, const QString& value);

// A header line: its fields after the label, or nothing when all are empty.
QString headerLine(const QString& label, const QStringList& fields, const QString& separator);

} // namespace report
