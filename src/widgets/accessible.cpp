#include "widgets/accessible.h"

namespace widgets {

QString accessibleText(const QString& caption) {
    QString text = caption;
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

} // namespace widgets
