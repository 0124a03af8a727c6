#pragma once

#include <QString>

namespace widgets {

// The name a screen reader gives a control, from its caption or label:
// "İ&ptal" is "İptal", "Şifre           :" is "Şifre".
QString accessibleText(const QString& caption);

} // namespace widgets
