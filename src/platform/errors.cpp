#include "platform/errors.h"

#include "core/explainederror.h"
#include "platform/messagebox.h"

#include <QApplication>

namespace platform {

void showError(const QString& text) {
    messageBox(QApplication::activeWindow(),
               {text, QCoreApplication::applicationName(), QMessageBox::Critical, QMessageBox::Ok});
}

QString errorText(const std::exception& error) {
    // Every error of ours carries UTF-8 text, Firebird's included.
    const QString own = QString::fromUtf8(error.what());
    const auto* explained = dynamic_cast<const core::ExplainedError*>(&error);
    const QString sentence = explained ? explained->explanation() : QString();
    // The clerk reads the sentence; the error's own words stay for whoever helps.
    return sentence.isEmpty() ? own : sentence + QStringLiteral("\n\n") + own;
}

void showError(const std::exception& error) {
    showError(errorText(error));
}

} // namespace platform
