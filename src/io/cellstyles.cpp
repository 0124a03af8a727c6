/*
 * Gives each distinct column number format one style, in order of first use; count() is read
 * before the code is added, so the formats "0,00", none, "0,00", "%" yield styles 4, 0, 4, 5.
 */
#include "io/cellstyles.h"

#include <map>

namespace io {

CellStyles::CellStyles(const std::vector<Column>& columns)
    : codes_{QStringLiteral("dd.mm.yyyy"), QStringLiteral("dd.mm.yyyy hh:mm:ss")} {
    std::map<QString, int> styles;
    for (const Column& c : columns) {
        if (c.numberFormat.isEmpty()) {
            ofColumn_.push_back(kPlain);
            continue;
        }
        const auto [at, added] = styles.try_emplace(c.numberFormat, count());
        if (added)
            codes_.push_back(c.numberFormat);
        ofColumn_.push_back(at->second);
    }
}

} // namespace io
