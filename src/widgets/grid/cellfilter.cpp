/*
 * Matches grid cells against the filter typed by the user. The typed text is folded to lower case
 * once. Each cell is then compared for equality, or walked together with the pattern by a wildcard
 * matcher.
 */
#include "widgets/grid/cellfilter.h"

#include "core/turkishcase.h"

namespace widgets {

CellFilter::CellFilter(const QString& typed)
    : lowered_(core::foldCase(typed)), pattern_(typed.contains(u'%') || typed.contains(u'_')) {}

bool CellFilter::matches(QStringView cell) const {
    if (!pattern_)
        return cell == lowered_;
    // Greedy matching with one backtrack point for the last "%": linear for
    // the patterns people type, never exponential.
    const QStringView pattern(lowered_);
    qsizetype p = 0, c = 0, starP = -1, starC = 0;
    while (c < cell.size()) {
        if (p < pattern.size() && pattern[p] == u'%') {
            starP = p++;
            starC = c;
        } else if (p < pattern.size() && (pattern[p] == u'_' || pattern[p] == cell[c])) {
            ++p;
            ++c;
        } else if (starP >= 0) {
            // A mismatch after a "%": that "%" takes one more cell character, and matching resumes
            // just past it.
            p = starP + 1;
            c = ++starC;
        } else {
            return false;
        }
    }
    // Trailing "%" signs match the empty rest of the cell.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

} // namespace widgets
