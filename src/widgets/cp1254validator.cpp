/*
 * Refuses any text holding a character that code page 1254 cannot store. The first such character
 * is reported through a queued error display, and the edit is marked Invalid.
 */
#include "widgets/cp1254validator.h"

#include "core/cp1254.h"
#include "platform/errors.h"

#include <QCoreApplication>

namespace widgets {

QValidator::State Cp1254Validator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    const std::optional<char32_t> outside = core::firstCharOutsideCp1254(input);
    if (!outside)
        return Acceptable;
    // Not shown from inside the editor's own key handling.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [c = *outside] { platform::showError(core::EncodingError(c)); },
        Qt::QueuedConnection);
    return Invalid;
}

} // namespace widgets
