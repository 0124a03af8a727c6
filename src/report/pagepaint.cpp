/*
 * Gives the reports their drawing tools in millimetres. PageScale turns millimetres into device
 * dots, the free draw functions paint text, headings, amounts and rules with a given painter, and
 * PagePrinter ties them to one device and one painter for the length of printPages. A report
 * derives from PagePrinter, calls printPages with a page count and a page painter, and draws
 * through text, heading, amount and rule only inside that callback, as the painter exists only
 * then; the footer is added after each page.
 */
#include "report/pagepaint.h"

#include "core/formats.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace report {

// 25.4 mm to the inch: at the 300 dpi writePdf sets, this is about 11.81 dots a millimetre.
PageScale::PageScale(const QPaintDevice& device) : dotsPerMm_(device.logicalDpiY() / 25.4) {}

void drawRule(QPainter& painter, const PageScale& scale, double y, double width) {
    // A 0.2 mm black pen, which stays set after the call.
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
    // The painter's metrics follow its font on its own device, so the cut matches what is drawn;
    // the box width is truncated to whole dots.
    const QString shown =
        painter.fontMetrics().elidedText(value, Qt::ElideRight, static_cast<int>(box.width()));
    painter.drawText(box, flags | Qt::AlignVCenter, shown);
}

void drawHeading(QPainter& painter, const QRectF& box, int flags, const QString& value) {
    const QString shown =
        painter.fontMetrics().elidedText(value, Qt::ElideRight, static_cast<int>(box.width()));
    QRectF drawn;
    painter.drawText(box, flags | Qt::AlignVCenter, shown, &drawn);
    // Float metrics on the device give the font's own line thickness, used both as the pen width
    // and as the gap under the text.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QPen pen = painter.pen();
    painter.setPen(QPen(pen.color(), metrics.lineWidth()));
    // The text's box ends below its descenders.
    const double y = drawn.bottom() + metrics.lineWidth();
    painter.drawLine(QPointF(drawn.left(), y), QPointF(drawn.right(), y));
    // The caller's pen comes back, so later text keeps its colour.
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
    // The point size shrinks by the ratio of box to text. Example: 8 pt text 120 dots wide in a
    // 100-dot box is drawn at 8 x 100 / 120, about 6.67 pt; the font is restored afterwards.
    smaller.setPointSizeF(font.pointSizeF() * box.width() / width);
    painter.setFont(smaller);
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, value);
    painter.setFont(font);
}

QString headerLine(const QString& label, const QStringList& fields, const QString& separator) {
    QStringList filled;
    // Fields of blanks only are dropped, the others kept untrimmed; the label appears only when at
    // least one field remains.
    for (const QString& field : fields)
        if (!field.trimmed().isEmpty())
            filled << field;
    return filled.isEmpty() ? QString() : label + filled.join(separator);
}

void setA4(QPagedPaintDevice& device, QPageLayout::Orientation orientation) {
    // A4 landscape is 297 x 210 mm, so these margins leave 277 x 190 mm.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
}

void writePdf(QIODevice& out, const QString& title, const std::function<void(QPagedPaintDevice&)>& print) {
    QPdfWriter writer(&out);
    // 300 dots an inch fixes the scale PageScale reads from the writer.
    writer.setResolution(300);
    writer.setTitle(title);
    print(writer);
}

PagePrinter::PagePrinter(QPagedPaintDevice& device, double pageWidth, double pageHeight)
    : PageScale(device), device_(device), pageWidth_(pageWidth), pageHeight_(pageHeight) {}

void PagePrinter::printPages(int pageCount, const PageFooter& footer,
                             const std::function<void(int)>& paintPage) {
    QPainter painter;
    // A device that cannot be painted on stops the report with an error before any page is drawn.
    if (!painter.begin(&device_))
        throw std::runtime_error("Yazıcıya ya da dosyaya yazılamıyor.");
    // painter_ points at this local painter only until the loop ends, so painter() and the drawing
    // members work only inside paintPage.
    painter_ = &painter;
    for (int page = 0; page < pageCount; ++page) {
        // The first page is open once begin succeeds; each later page needs newPage.
        if (page > 0)
            device_.newPage();
        paintPage(page);
        paintFooter(footer, page + 1, pageCount);
    }
    painter.end();
    painter_ = nullptr;
}

void PagePrinter::text(const QRectF& box, int flags, const QString& value) const {
    drawText(*painter_, box, flags, value);
}

void PagePrinter::heading(const QRectF& box, int flags, const QString& value) const {
    drawHeading(*painter_, box, flags, value);
}

void PagePrinter::amount(const QRectF& box, const QString& value) const {
    drawAmount(*painter_, box, value);
}

void PagePrinter::rule(double y) const {
    drawRule(*painter_, *this, y, pageWidth_);
}

void PagePrinter::paintFooter(const PageFooter& footer, int page, int pageCount) const {
    // The footer band is the page's last 7 mm: a rule at its top and one 5 mm line of text 1 mm
    // below it.
    const double top = pageHeight_ - kFooterHeight;
    const double side = footer.sideWidth;
    rule(top);
    painter_->setFont(arial(8));
    const QDateTime& at = footer.printedAt;
    text(rect(0, top + 1, side, kLineHeight), Qt::AlignLeft,
         QStringLiteral("%1 -  %2")
             .arg(core::formatDate(at.date()), at.time().toString(core::formats().longTimeFormat)));
    text(rect(pageWidth_ - side, top + 1, side, kLineHeight), Qt::AlignRight,
         QStringLiteral("Sayfa No : %1 / %2").arg(page).arg(pageCount));
    // The pen is left grey for whatever is drawn next.
    painter_->setPen(Qt::gray);
    text(rect(side, top + 1, pageWidth_ - 2 * side, kLineHeight), Qt::AlignHCenter, footer.makerLine);
}

} // namespace report
