#include "platform/application.h"

#include "platform/errors.h"

#include <QFont>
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

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("NOLT Belvor Takip 2.0.0"));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(silverPalette());
    setFont(QFont(QStringLiteral("Tahoma"), 8));
}

bool Application::notify(QObject* receiver, QEvent* event) {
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
