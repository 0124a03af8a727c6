#include "report/pagepaint.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// The first and last pixel rows that hold ink.
std::pair<int, int> inkRows(const QImage& image) {
    int first = image.height(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    return {first, last};
}

// A page-like picture at a printer's resolution with one paint on it.
QImage painted(const std::function<void(QPainter&, const QRectF&)>& paint) {
    QImage image(600, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811); // 300 dots an inch
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(report::arial(8, true));
    paint(painter, QRectF(20, 20, 560, 160));
    return image;
}

// A heading's line runs under the cedillas of "ş" and "ç", apart from them.
TEST(PagePaint, AHeadingIsUnderlinedBelowItsDescenders) {
    for (const QString& heading :
         {QStringLiteral("Müşteri Kodu"), QStringLiteral("Açıklama"), QStringLiteral("ş")}) {
        SCOPED_TRACE(heading.toStdString());
        const QImage text = painted(
            [&](QPainter& p, const QRectF& box) { report::drawText(p, box, Qt::AlignLeft, heading); });
        const QImage underlined = painted(
            [&](QPainter& p, const QRectF& box) { report::drawHeading(p, box, Qt::AlignLeft, heading); });
        int lineTop = -1;
        for (int y = 0; y < underlined.height() && lineTop < 0; ++y)
            for (int x = 0; x < underlined.width(); ++x)
                if (qGray(underlined.pixel(x, y)) < 128 && qGray(text.pixel(x, y)) >= 128) {
                    lineTop = y;
                    break;
                }
        ASSERT_GE(lineTop, 0) << "a line is drawn";
        EXPECT_GT(lineTop, inkRows(text).second + 1) << "a blank row between the letters and the line";
        EXPECT_EQ(inkRows(underlined).first, inkRows(text).first);
    }
}

} // namespace
