#pragma once

#include <QString>

namespace platform {

// Switches the texts of Qt's own elements to Turkish, once per process: the
// component text table where one of its keys names the element (editors'
// context menus, for example), our own wording for the standard buttons and
// for what Qt's Turkish catalogue lacks, and that catalogue for the rest.
void applyComponentTexts();

// The text of a component text key ("QuantumGrid.GridNoDataInfoText") as the
// widgets show it: the table's text once applied, the key's entry name before.
QString componentText(const char* key);

} // namespace platform
