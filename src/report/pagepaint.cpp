#include "report/pagepaint.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace report {

PageScale::PageScale(const QPaintDevice& device) : dotsPerMm_(device.logicalDpiY() / 25.4) {}

void drawRule(QPainter& painter, const PageScale& scale, double y, double width) {
    painter.setPen(QPen(Qt::black, scale.dots(0.2)));
    painter.drawLine(QPointF(0, scale.dots(y)), QPointF(scale.dots(width), scale.dots(y)));
}

QFont arial(double points, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void drawText(QPainter& painter, const QRectF& box, int flags, const QString& value) {
    const QString shown =
        painter.fontMetrics().elidedText(value, Qt::ElideRight, static_cast<int>(box.width()));
    painter.drawText(box, flags | Qt::AlignVCenter, shown);
}

void drawHeading(QPainter& painter, const QRectF& box, int flags, const QString& value) {
    const QString shown =
        painter.fontMetrics().elidedText(value, Qt::ElideRight, static_cast<int>(box.width()));
    QRectF drawn;
    painter.drawText(box, flags | Qt::AlignVCenter, shown, &drawn);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QPen pen = painter.pen();
    painter.setPen(QPen(pen.color(), metrics.lineWidth()));
    // The text's box ends below its descenders.
    const double y = drawn.bottom() + metrics.lineWidth();
    painter.drawLine(QPointF(drawn.left(), y), QPointF(drawn.right(), y));
    painter.setPen(pen);
}

void drawAmount(QPainter& painter, const QRectF& box, const QString& value) {
    const double width = painter.fontMetrics().horizontalAdvance(value);
    if (width <= box.width()) {
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, value);
        return;
    }
    const QFont font = painter.font();
    QFont smaller = font;
    smaller.setPointSizeF(font.pointSizeF() * box.width() / width);
    painter.setFont(smaller);
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, value);
    painter.setFont(font);
}

QString headerLine(const QString& label, const QStringList& fields, const QString& separator) {
    QStringList filled;
    for (const QString& field : fields)
        if (!field.trimmed().isEmpty())
            filled << field;
    return filled.isEmpty() ? QString() : label + filled.join(separator);
}

} // namespace report
