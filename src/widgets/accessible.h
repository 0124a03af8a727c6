#pragma once

#include <QString>

namespace widgets {

// The name a screen reader gives a control, from its caption or label:
// "İ&ptal" is "İptal", "Şifre           :" is "Şifre".
QString accessibleText(const QString& caption);

// What screen readers need beyond the toolkit: drop-down lists named by
// their label, with a choice set as their value; check list items to toggle.
// Each control that needs it calls this; the first call installs. The grid
// installs its own (installGridAccessibleInterfaces).
void installAccessibleInterfaces();

} // namespace widgets
