#include "platform/errors.h"

#include "platform/messagebox.h"

#include <QApplication>

namespace platform {

void showError(const QString& text) {
    messageBox(QApplication::activeWindow(),
               {text, QCoreApplication::applicationName(), QMessageBox::Critical, QMessageBox::Ok});
}

void showError(const std::exception& error) {
    // Every error of ours carries UTF-8 text, Firebird's included.
    showError(QString::fromUtf8(error.what()));
}

} // namespace platform
