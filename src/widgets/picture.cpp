/*
 * Paints the application's simple pictures at run time: a captioned panel drawn into a pixmap of
 * any size, and two 16-pixel row icons.
 */
#include "widgets/picture.h"

#include <QLinearGradient>
#include <QPainter>

namespace widgets {

// The panel is a rounded rectangle inset 2 pixels, filled with a top-to-bottom gradient, with a
// bold, centred, word-wrapped caption. The font is a sixth of the height but never under 10
// pixels: 120 pixels high gives 20, and 48 gives 10.
QPixmap captionPicture(QSize size, const QString& caption) {
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(picture.rect()).adjusted(2, 2, -2, -2);
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, QColor(0xF4, 0xF7, 0xFA));
    gradient.setColorAt(1, QColor(0xC9, 0xD3, 0xDE));
    painter.setPen(QPen(QColor(0x8D, 0x99, 0xA6), 1.5));
    painter.setBrush(gradient);
    painter.drawRoundedRect(area, 8, 8);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::max(10, size.height() / 6));
    painter.setFont(font);
    painter.setPen(QColor(0x2E, 0x4A, 0x6B));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
    return picture;
}

QIcon rowPicture(RowPicture kind) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Any kind other than Company draws a circle above a rounded rectangle.
    if (kind == RowPicture::Company) {
        p.setPen(QColor(40, 70, 120));
        p.setBrush(QColor(120, 160, 210));
        p.drawRect(3, 2, 10, 13);
        p.setBrush(Qt::white);
        for (int y : {4, 8})
            for (int x : {5, 9})
                p.drawRect(x, y, 2, 2);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 110, 170));
        p.drawEllipse(5, 1, 6, 6);
        p.drawRoundedRect(2, 8, 12, 8, 4, 4);
    }
    return QIcon(pixmap);
}

} // namespace widgets
