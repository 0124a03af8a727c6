#include "platform/application.h"

#include "platform/errors.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace platform {
namespace {

// A light silver look close to the one the users know.
QPalette silverPalette() {
    QPalette palette = QApplication::style()->standardPalette();
    const QColor silver(0xE3, 0xE8, 0xEE);
    palette.setColor(QPalette::Window, silver);
    palette.setColor(QPalette::Button, QColor(0xF1, 0xF4, 0xF7));
    palette.setColor(QPalette::Mid, QColor(0xA7, 0xB2, 0xBF));
    palette.setColor(QPalette::Dark, QColor(0x8D, 0x99, 0xA6));
    palette.setColor(QPalette::Highlight, QColor(0x3B, 0x7B, 0xBF));
    palette.setColor(QPalette::Link, Qt::blue);
    return palette;
}

// The windows are laid out for Tahoma 8 point. The Tahoma that comes with
// Wine draws "İ" as a bare stem with a gap after it and sets the marks of
// "Ö", "Ü" and "Ğ" above its line, where captions cut them off. DejaVu Sans
// draws Turkish whole within its line; set no wider than Tahoma, it keeps the
// designed widths. Its condensed face, fully hinted, does so at 8 point,
// where the plain one shrinks to 7 and the dot of "İ" runs into the stem.
constexpr auto kSample = "Ödeme Sözü Tutarı 05.03.2024 Müşteri Kodu";
// How wide Tahoma 8 point sets the sample, in pixels at 96 dots an inch.
constexpr qreal kTahomaSampleWidth = 216.7;

QFont layoutFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (const QString& family : {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")}) {
        if (QFontDatabase::hasFamily(family)) {
            font = QFont(family);
            break;
        }
    }
    font.setHintingPreference(QFont::PreferFullHinting);
    for (qreal size = 8; size > 5; size -= 0.25) {
        font.setPointSizeF(size);
        if (QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(kSample)) <= kTahomaSampleWidth)
            break;
    }
    return font;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("NOLT Belvor Takip 2.0.0"));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(silverPalette());
    setFont(layoutFont());
}

bool Application::swallowsDoubleClick(QObject* receiver, const QEvent* event) {
    if (!receiver->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(receiver);
    if (event->type() == QEvent::MouseButtonPress) {
        pressedWindow_ = widget->window();
        return false;
    }
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    // The first click closed its window ("Kaydet"): the second must not land
    // on the window beneath. A double click presses a push button only once.
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    return pressedWindow_ != widget->window() || (button && !button->isCheckable());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (swallowsDoubleClick(receiver, event))
        return true;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(error);
    } catch (...) {
        showError(QStringLiteral("Beklenmeyen bir hata oluştu."));
    }
    return false;
}

} // namespace platform
