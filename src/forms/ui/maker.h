#pragma once

#include <QString>

namespace forms::maker {

// The maker's details shown in the sign-in dialog and the about window. They
// are placeholders: no real person or company stands behind them.
inline const QString name = QStringLiteral("NOLT Belvor Takip");
inline const QString phone = QStringLiteral("0 (000) 000 00 00");
inline const QString gsm = QStringLiteral("0 (000) 000 00 01");
inline const QString web = QStringLiteral("www.example.com");
inline const QString email = QStringLiteral("destek@example.com");

} // namespace forms::maker
