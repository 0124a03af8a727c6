#pragma once

#include <QString>
#include <QStringView>

#include <span>
#include <string_view>

namespace core {

// The Turkish texts of the grid, editor, filter, navigator, page-control and
// export components, keyed "Group.Entry" (for example
// "QuantumGrid.GridNoDataInfoText"). Every entry of the table is listed; one
// whose text the program never shows has an empty text.
struct ComponentText {
    std::string_view key;  // UTF-8
    std::string_view text; // UTF-8
};

std::span<const ComponentText> componentTexts();

// The text of a key; empty for an unknown key or an entry without a text.
QString componentText(QStringView key);

} // namespace core
