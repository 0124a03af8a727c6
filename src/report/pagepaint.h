#pragma once

#include <QDateTime>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class QPagedPaintDevice;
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

// The reports' line of text, the blank either side of a cell's text and the
// footer under every page, in millimetres.
constexpr double kLineHeight = 5;
constexpr double kPadding = 0.5;
constexpr double kFooterHeight = 7;

// An A4 page with 10 mm margins.
void setA4(QPagedPaintDevice& device, QPageLayout::Orientation orientation);

// A PDF document titled `title` written to `out`, its pages painted by `print`.
void writePdf(QIODevice& out, const QString& title, const std::function<void(QPagedPaintDevice&)>& print);

// What the footer of every page shows besides "Sayfa No : n / N": when the
// report was printed, at the left, and the maker's line in grey between.
struct PageFooter {
    QDateTime printedAt;
    QString makerLine;
    double sideWidth; // of the date at the left and of the page number at the right
};

// A report's pages on a device, `pageWidth` x `pageHeight` millimetres each.
class PagePrinter : protected PageScale {
protected:
    PagePrinter(QPagedPaintDevice& device, double pageWidth, double pageHeight);

    // Paints `pageCount` pages: `paintPage` with the page's index, then the footer.
    void printPages(int pageCount, const PageFooter& footer, const std::function<void(int)>& paintPage);

    QPagedPaintDevice& device() const { return device_; }
    // The painter of the pages, while printPages runs.
    QPainter& painter() const { return *painter_; }

    void text(const QRectF& box, int flags, const QString& value) const;
    void heading(const QRectF& box, int flags, const QString& value) const;
    void amount(const QRectF& box, const QString& value) const;
    // A rule across the page, `y` millimetres from the top.
    void rule(double y) const;

private:
    void paintFooter(const PageFooter& footer, int page, int pageCount) const;

    QPagedPaintDevice& device_;
    const double pageWidth_;
    const double pageHeight_;
    QPainter* painter_ = nullptr;
};

} // namespace report
