/*
 * Saves and restores the layout a user gives grid views, in an initialisation file whose section
 * names start with the view's object name. storeGridLayout first removes every section of a view
 * and then writes a view section, one section for each band and one for each column.
 * restoreGridLayout goes on only when the Main version is empty or matches, and restoreView only
 * when the view section's own version matches. Restoring runs in a fixed order: column visibility
 * and widths, then band places, then sorting, then the column list's order; any value that is
 * missing or out of range keeps the designed one.
 */
#include "widgets/grid/gridlayout.h"

#include "core/inifile.h"
#include "widgets/grid/gridview.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace widgets {

namespace {

const QString kMain = QStringLiteral("Main");
// Checked against Main's Version by restoreGridLayout; a file with no such key still restores.
const QString kFileVersion = QStringLiteral("2");
// The view sections' own version: a layout of another shape is left alone.
const QString kViewVersion = QStringLiteral("1");

// Each section name is the object name followed by ':' or '/', the two prefixes storeView removes
// before it writes.
QString viewSection(const GridView& view) {
    return view.objectName() + QStringLiteral(": View");
}
QString bandSection(const GridView& view, const GridBand& band) {
    return view.objectName() + u'/' + band.name + QStringLiteral(": Band");
}
QString columnSection(const GridView& view, const GridColumn& column) {
    return view.objectName() + u'/' + column.name + QStringLiteral(": Column");
}

QString boolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Matching ignores case, so "true" and "TRUE" both read; any other text gives nullopt and the
// caller keeps its own value.
std::optional<bool> readBool(const core::IniFile& file, const QString& section, const QString& key) {
    const QString text = file.value(section, key);
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Both bounds are inclusive; for example a Width of "0" read with min 1 gives nullopt and the
// designed width stays.
std::optional<int> readInt(const core::IniFile& file, const QString& section, const QString& key, int min,
                           int max) {
    bool ok = false;
    const int value = file.value(section, key).toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

void restoreView(const core::IniFile& file, GridView& view) {
    const QString section = viewSection(view);
    if (file.value(section, QStringLiteral("Version")) != kViewVersion)
        return;
    if (const auto footer = readBool(file, section, QStringLiteral("Footer")))
        view.setFooterVisible(*footer);
    // A band is found by its name inside the section name, so a band the file never stored keeps
    // its visibility.
    for (int b = 0; b < view.bandCount(); ++b)
        if (const auto visible = readBool(file, bandSection(view, view.band(b)), QStringLiteral("Visible")))
            view.setBandVisible(b, *visible);

    // Values are held by column name because the placing steps below move columns, and columnIndex
    // then finds each column again where it now is.
    struct Stored {
        QString name;
        std::optional<int> index, band, position, sortOrder, sortIndex;
    };
    const int count = view.columnCount();
    std::vector<Stored> stored;
    for (int i = 0; i < count; ++i) {
        const GridColumn& c = view.column(i);
        const QString s = columnSection(view, c);
        if (const auto visible = readBool(file, s, QStringLiteral("Visible")))
            view.setColumnVisible(i, *visible);
        if (const auto width = readInt(file, s, QStringLiteral("Width"), 1, 10000))
            view.setColumnWidth(i, *width);
        // The ranges fit the numbers to this view: Index and ColIndex below the column count, Band
        // below the band count, SortOrder 0 to 2 and SortIndex from -1.
        stored.push_back({c.name, readInt(file, s, QStringLiteral("Index"), 0, count - 1),
                          readInt(file, s, QStringLiteral("Band"), 0, view.bandCount() - 1),
                          readInt(file, s, QStringLiteral("ColIndex"), 0, count - 1),
                          readInt(file, s, QStringLiteral("SortOrder"), 0, 2),
                          readInt(file, s, QStringLiteral("SortIndex"), -1, count - 1)});
    }

    // Places in bands, leftmost first, so each one lands where it was.
    std::vector<const Stored*> placed;
    // Only columns that have both a band and a place in it are moved.
    for (const Stored& s : stored)
        if (s.band && s.position)
            placed.push_back(&s);
    // For example stored (band, place) pairs (1,0), (0,2), (0,0) are applied as (0,0), (0,2),
    // (1,0); the stable sort keeps equal pairs in file order.
    std::stable_sort(placed.begin(), placed.end(), [](const Stored* a, const Stored* b) {
        return std::pair(*a->band, *a->position) < std::pair(*b->band, *b->position);
    });
    for (const Stored* s : placed)
        view.setColumnPosition(view.columnIndex(s->name), *s->band, *s->position);

    std::vector<std::tuple<int, int, SortOrder>> ranks;
    // SortOrder 0 or a negative SortIndex leaves a column out of the sort; 1 reads as ascending
    // and 2 as descending.
    for (const Stored& s : stored)
        if (s.sortOrder && *s.sortOrder != 0 && s.sortIndex && *s.sortIndex >= 0)
            ranks.emplace_back(*s.sortIndex, view.columnIndex(s.name),
                               *s.sortOrder == 1 ? SortOrder::Ascending : SortOrder::Descending);
    // Tuples order by SortIndex first; for example A at rank 1 descending and B at rank 0
    // ascending give sorting B ascending, then A descending.
    std::sort(ranks.begin(), ranks.end());
    std::vector<std::pair<int, SortOrder>> sorting;
    for (const auto& [rank, index, order] : ranks)
        sorting.emplace_back(index, order);
    view.setSorting(sorting);

    // The column list's order last: the file names each column's place in it.
    std::vector<int> order(static_cast<size_t>(count), -1);
    for (const Stored& s : stored) {
        // A column with no valid Index, or two columns claiming one place, end the restore here:
        // the column order stays as designed, while the steps above are already applied.
        if (!s.index || order[static_cast<size_t>(*s.index)] >= 0)
            return;
        order[static_cast<size_t>(*s.index)] = view.columnIndex(s.name);
    }
    view.setColumnOrder(order);
}

// Writes one view's layout in the same keys that restoreView reads back.
void storeView(core::IniFile& file, const GridView& view) {
    const QString name = view.objectName();
    // Removing by prefix, ignoring case, also drops sections of bands and columns the view no
    // longer has.
    file.removeSectionsIf([&name](const QString& section) {
        return section.startsWith(name + u':', Qt::CaseInsensitive) ||
               section.startsWith(name + u'/', Qt::CaseInsensitive);
    });
    file.setValue(kMain, QStringLiteral("Version"), kFileVersion);
    const QString section = viewSection(view);
    file.setValue(section, QStringLiteral("Version"), kViewVersion);
    file.setValue(section, QStringLiteral("Footer"), boolText(view.isFooterVisible()));
    for (int b = 0; b < view.bandCount(); ++b)
        file.setValue(bandSection(view, view.band(b)), QStringLiteral("Visible"),
                      boolText(view.band(b).visible));
    for (int i = 0; i < view.columnCount(); ++i) {
        const GridColumn& c = view.column(i);
        const QString s = columnSection(view, c);
        // Index is the column's place in the whole list; ColIndex, written below, is its place
        // inside its band.
        file.setValue(s, QStringLiteral("Index"), QString::number(i));
        file.setValue(s, QStringLiteral("Visible"), boolText(c.visible));
        file.setValue(s, QStringLiteral("Width"), QString::number(c.width));
        // The sort order is stored as its integer value, which restoreView reads back as 1 for
        // ascending and 2 for descending.
        file.setValue(s, QStringLiteral("SortOrder"), QString::number(static_cast<int>(c.sortOrder)));
        file.setValue(s, QStringLiteral("SortIndex"), QString::number(c.sortIndex));
        file.setValue(s, QStringLiteral("Band"), QString::number(c.band));
        file.setValue(s, QStringLiteral("ColIndex"), QString::number(c.position));
    }
}

} // namespace

void restoreGridLayout(const QString& path, const std::vector<GridView*>& views) {
    // One file is read once and serves every view.
    const core::IniFile file(path);
    const QString version = file.value(kMain, QStringLiteral("Version"));
    if (!version.isEmpty() && version != kFileVersion)
        return;
    for (GridView* view : views)
        restoreView(file, *view);
}

void storeGridLayout(const QString& path, const std::vector<GridView*>& views) {
    // The file is loaded once; each storeView changes it in memory, and each save writes every
    // view handled so far.
    core::IniFile file(path);
    for (const GridView* view : views) {
        storeView(file, *view);
        file.save();
    }
}

} // namespace widgets
