/*
 * Lays out a grid as two tables side by side: one holds the scrolling bands and one the band
 * pinned to the right. Each has a footer beneath it, and outer scroll bars stand in for the
 * tables' own. Both tables share one row model and one selection. Column state lives in columns_,
 * indexed by model column, while order_ maps the list indices callers use onto model columns.
 * applyColumns turns each column's band, position, visibility and width into header sections of
 * both tables. Sorting and filtering go through GridRows, and the footers total the rows it shows.
 * The current row follows the data set both ways, and the following_, removing_ and successor
 * flags stop each direction from echoing the other.
 */
#include "widgets/grid/gridview.h"

#include "core/formats.h"
#include "db/dataset.h"
#include "platform/componenttexts.h"
#include "platform/errors.h"
#include "widgets/grid/datasetmodel.h"
#include "widgets/grid/gridaccessible.h"
#include "widgets/grid/gridfooter.h"
#include "widgets/grid/gridheader.h"
#include "widgets/grid/gridrows.h"
#include "widgets/grid/gridtable.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <numeric>
#include <utility>

namespace widgets {

namespace {

// The outer scroll bar stands in for the tables' own, which stay hidden.
void link(QScrollBar* inner, QScrollBar* outer, bool driveRange) {
    // With driveRange the outer bar copies the inner bar's steps and range, and it hides itself
    // when there is nothing to scroll, such as a range of 0..0.
    if (driveRange)
        QObject::connect(inner, &QAbstractSlider::rangeChanged, outer, [inner, outer](int min, int max) {
            outer->setPageStep(inner->pageStep());
            outer->setSingleStep(inner->singleStep());
            outer->setRange(min, max);
            outer->setVisible(max > min);
        });
    // Values pass both ways. QAbstractSlider emits valueChanged only when the value really
    // changes, so setting it back ends the exchange instead of looping.
    QObject::connect(inner, &QAbstractSlider::valueChanged, outer, &QAbstractSlider::setValue);
    QObject::connect(outer, &QAbstractSlider::valueChanged, inner, &QAbstractSlider::setValue);
}

// A column's total over the rows shown. Amounts add up exactly; other
// numbers, or a sum too large for that, only as doubles.
struct Sum {
    double value = 0;
    std::optional<core::Decimal> exact;
};

// Decimal amounts add up exactly while the sum fits; anything else as doubles.
Sum sumOf(const DataSetModel& model, const GridRows& rows, int column) {
    if (const std::optional<core::Decimal> exact = model.decimalSum(rows.shownRows(), column))
        return {exact->toDouble(), exact};
    double total = 0;
    for (const int row : rows.shownRows())
        total += model.value(row, column).toDouble();
    return {total, std::nullopt};
}

} // namespace

GridView::GridView(const QString& name, QWidget* parent)
    : QFrame(parent), noDataText_(platform::componentText("QuantumGrid.GridNoDataInfoText")) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    installGridAccessibleInterfaces();
    main_ = new GridTable(*this, false, this);
    pinned_ = new GridTable(*this, true, this);
    separator_ = new QFrame(this);
    separator_->setFrameShape(QFrame::VLine);
    separator_->setFrameShadow(QFrame::Plain);
    separator_->setFixedWidth(1);
    // The line before the pinned columns is one of the grid's lines.
    QStyleOption option;
    // The colour is the style's grid line colour for the main table. It is set as WindowText, the
    // colour a plain VLine frame draws with.
    option.initFrom(main_);
    QPalette lineColour = separator_->palette();
    lineColour.setColor(QPalette::WindowText, QColor::fromRgba(static_cast<QRgb>(main_->style()->styleHint(
                                                  QStyle::SH_Table_GridLineColor, &option, main_))));
    separator_->setPalette(lineColour);
    mainFooter_ = new GridFooter(main_->header(), this);
    pinnedFooter_ = new GridFooter(pinned_->header(), this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_->hide();
    hbar_->hide();

    // Row 0 holds the main table, the separator, the pinned table and the outer vertical bar. Row
    // 1 holds the footers, and row 2 the outer horizontal bar under the main table. Only column 0
    // stretches, so the pinned table keeps the fixed width applyColumns gives it.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    grid->setSpacing(0);
    grid->addWidget(main_, 0, 0);
    grid->addWidget(separator_, 0, 1, 2, 1);
    grid->addWidget(pinned_, 0, 2);
    grid->addWidget(vbar_, 0, 3);
    grid->addWidget(mainFooter_, 1, 0);
    grid->addWidget(pinnedFooter_, 1, 2);
    grid->addWidget(hbar_, 2, 0);
    grid->setColumnStretch(0, 1);

    // The main table sets both outer ranges. The pinned table shares only the vertical bar's
    // value, so both tables scroll up and down as one.
    link(main_->verticalScrollBar(), vbar_, true);
    link(pinned_->verticalScrollBar(), vbar_, false);
    link(main_->horizontalScrollBar(), hbar_, true);
    for (GridTable* t : {main_, pinned_}) {
        // Each header's filter row is placed again whenever its table scrolls sideways.
        connect(t->horizontalScrollBar(), &QAbstractSlider::valueChanged, this,
                [t] { t->header().filterRow().place(); });
        // Table signals carry model columns, and listIndex turns them into the list indices that
        // pressButton and clickCaption take.
        connect(t, &GridTable::buttonClicked, this,
                [this](const QModelIndex& index) { pressButton(index.row(), listIndex(index.column())); });
        connect(t, &GridTable::valueCommitted, this,
                [this](const QModelIndex& index) { emit valueChanged(columnAt(index.column()).name); });
        connect(t, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            // A double click on a command column belongs to its button and raises no row double
            // click.
            if (!columnAt(index.column()).isButton())
                emit rowDoubleClicked();
        });
        connect(&t->header(), &QHeaderView::sectionResized, this,
                [this](int logical, int, int size) { sectionResized(logical, size); });
        connect(&t->header(), &QHeaderView::sectionMoved, this, [this, t] { sectionMoved(*t); });
        connect(&t->header(), &QHeaderView::sectionClicked, this,
                [this](int logical) { clickCaption(listIndex(logical)); });
    }
    connect(main_->horizontalScrollBar(), &QAbstractSlider::valueChanged, mainFooter_, &GridFooter::place);
    // Pushes the initial row height, header height and invitation to both tables, which were built
    // after these members took their defaults.
    setRowHeight(rowHeight_);
    setHeaderHeight(headerHeight_);
    setFilterRowInvitation(platform::componentText("QuantumGrid.GridFilterRowInfoText"));
}

// Clearing the preview sets both vertical headers back to Fixed, so they stop sizing rows from
// their contents.
GridView::~GridView() {
    // The tables outlive this part of the view: their rows must stop asking it for heights.
    setPreview({}, 0);
}

// Returns the new band's index, the value a column stores in its band field.
int GridView::addBand(const GridBand& band) {
    bands_.push_back(band);
    return bandCount() - 1;
}

// A new column gets the next model column and, through order_, the same list index. setColumnOrder
// can renumber list indices later.
int GridView::addColumn(const GridColumn& column) {
    columns_.push_back(column);
    order_.push_back(static_cast<int>(columns_.size()) - 1);
    return columnCount() - 1;
}

void GridView::setDataSet(db::DataSet& dataSet) {
    dataSet_ = &dataSet;
    model_ = new DataSetModel(dataSet, columns_, this);
    rows_ = new GridRows(*model_, this);
    main_->setModel(rows_);
    pinned_->setModel(rows_);
    // Both tables share the main selection model, so they have one current row and one selection.
    // setSelectionModel does not delete the model it replaces, so the pinned table's own model is
    // deleted here.
    QItemSelectionModel* own = pinned_->selectionModel();
    pinned_->setSelectionModel(main_->selectionModel());
    delete own;

    connect(main_->selectionModel(), &QItemSelectionModel::currentChanged, this, &GridView::currentChanged);
    connect(rows_, &QAbstractItemModel::modelReset, this, &GridView::rowsReset);
    // Sorting leaves the totals as they are.
    connect(rows_, &GridRows::rowSetChanged, this, &GridView::updateFooters);
    connect(model_, &DataSetModel::failed, this, &GridView::report);
    connect(&dataSet, &db::DataSet::currentChanged, this, &GridView::followDataSet);
    // The current row going (a delete): the row below it in this view's order
    // takes its place, not the row the data set falls back on.
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                // first and last are compared with the data set's current row. successor_ keeps
                // the view row of that current row. removing_ makes currentChanged ignore the
                // table moving its index off the rows that go.
                const int current = dataSet_->currentRow();
                if (current >= first && current <= last)
                    successor_ = currentRow();
                removing_ = true;
            });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { removing_ = false; });
    // Tells the next followDataSet to use the remembered successor.
    connect(&dataSet, &db::DataSet::currentRowGone, this, [this] { successorWanted_ = true; });
    // Footer updates are held for the length of a refresh, and one update runs when it ends.
    connect(&dataSet, &db::DataSet::rowsRefreshing, this, [this] { footersHeld_ = true; });
    connect(&dataSet, &db::DataSet::rowsRefreshed, this, [this] {
        footersHeld_ = false;
        updateFooters();
    });
    // Now that there is a model, columns and sorting can be applied; then the current row is
    // placed.
    applyColumns();
    applySorting();
    rowsReset();
}

void GridView::setFilterRowInvitation(const QString& text) {
    invitation_ = text;
    main_->header().filterRow().setInvitation(text);
}

void GridView::setNoDataText(const QString& text) {
    noDataText_ = text;
    main_->viewport()->update();
}

void GridView::setRowHeight(int pixels) {
    rowHeight_ = pixels;
    for (GridTable* t : {main_, pinned_}) {
        // The header's minimum section size is lowered to 1 so it cannot keep rows taller than the
        // chosen height.
        t->verticalHeader()->setMinimumSectionSize(1);
        t->verticalHeader()->setDefaultSectionSize(pixels);
    }
}

// With maxLines above 0, rows resize to their contents, so each row's height comes from the size
// hints of its cells.
void GridView::setPreview(const QString& field, int maxLines) {
    previewField_ = field;
    previewLines_ = maxLines;
    // Rows take the height their preview needs.
    for (GridTable* t : {main_, pinned_})
        t->verticalHeader()->setSectionResizeMode(maxLines > 0 ? QHeaderView::ResizeToContents
                                                               : QHeaderView::Fixed);
}

QStringList GridView::previewLines(int row) const {
    // Returns empty unless a preview is set, rows exist, the data set is open, the view row is in
    // range and the preview field exists.
    if (previewLines_ <= 0 || !rows_ || !dataSet_ || !dataSet_->isOpen() || row < 0 ||
        row >= rows_->rowCount())
        return {};
    const int field = dataSet_->fieldIndex(previewField_);
    if (field < 0)
        return {};
    QString text = dataSet_->valueAt(rows_->sourceRow(row), field).toString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Trailing line breaks go so they do not add empty lines. Example with 2 lines: "a", CRLF,
    // "b", LF, "c", LF, LF becomes a, b, c and is cut to a and b.
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n').mid(0, previewLines_);
}

void GridView::setHeaderHeight(int pixels) {
    headerHeight_ = pixels;
    // A shown filter row is one text line tall plus 8 pixels; a height of 0 hides it in both
    // headers.
    const int filterHeight = filterRowVisible_ ? fontMetrics().height() + 8 : 0;
    for (GridTable* t : {main_, pinned_})
        t->header().setHeights(pixels, filterHeight);
}

void GridView::setFooterVisible(bool visible) {
    footerVisible_ = visible;
    // Visibility is applied by updateFooters. It therefore waits until a data set is set and no
    // refresh is holding the footers.
    updateFooters();
}

void GridView::setFilterRowVisible(bool visible) {
    filterRowVisible_ = visible;
    setHeaderHeight(headerHeight_);
}

void GridView::setAlternateRowColour(const QColor& colour) {
    for (GridTable* t : {main_, pinned_}) {
        QPalette p = t->palette();
        p.setColor(QPalette::AlternateBase, colour);
        t->setPalette(p);
        // An invalid colour turns alternating rows off.
        t->setAlternatingRowColors(colour.isValid());
    }
}

void GridView::setColumnsFitted(bool fitted) {
    // Only the main table stretches its last section; the pinned table keeps its fixed width.
    main_->header().setStretchLastSection(fitted);
}

void GridView::setBandVisible(int index, bool visible) {
    bands_[static_cast<size_t>(index)].visible = visible;
    applyColumns();
}

const GridColumn& GridView::column(int index) const {
    return columnAt(modelColumn(index));
}

int GridView::columnIndex(const QString& name) const {
    // The match ignores case, and the first matching list index wins.
    for (int i = 0; i < columnCount(); ++i)
        if (column(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int GridView::listIndex(int modelColumn) const {
    // The inverse of order_: the list index that holds the model column, or -1 when none does.
    const auto it = std::find(order_.begin(), order_.end(), modelColumn);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

void GridView::setColumnVisible(int index, bool visible) {
    columns_[static_cast<size_t>(modelColumn(index))].visible = visible;
    applyColumns();
}

void GridView::setColumnWidth(int index, int width) {
    // A width below 1 is raised to 1.
    columns_[static_cast<size_t>(modelColumn(index))].width = std::max(1, width);
    applyColumns();
}

void GridView::setColumnPosition(int index, int band, int position) {
    // Moves the column into band at position among that band's other columns. Example: with A at
    // 0, B at 1 and C at 2, moving D to position 1 gives A 0, D 1, B 2, C 3.
    const int moved = modelColumn(index);
    std::vector<int> members;
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].band == band && static_cast<int>(c) != moved)
            members.push_back(static_cast<int>(c));
    // The stable sort keeps model order among columns with equal positions.
    std::stable_sort(members.begin(), members.end(),
                     [this](int a, int b) { return columnAt(a).position < columnAt(b).position; });
    // A position past the end appends. With three other members, 7 becomes 3, and a negative
    // position becomes 0.
    position = std::clamp(position, 0, static_cast<int>(members.size()));
    members.insert(members.begin() + position, moved);
    // The band left behind keeps a gap in its positions. Positions only order columns and are not
    // required to run without gaps.
    columns_[static_cast<size_t>(moved)].band = band;
    for (size_t i = 0; i < members.size(); ++i)
        columns_[static_cast<size_t>(members[i])].position = static_cast<int>(i);
    applyColumns();
}

void GridView::setColumnOrder(const std::vector<int>& order) {
    // Only a permutation of 0..n-1 is accepted; anything else is ignored.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(order_.size());
    std::iota(expected.begin(), expected.end(), 0);
    if (sorted != expected)
        return;
    // order is written in current list indices. Example: order_ {2,0,1} with order {1,2,0} gives
    // {0,1,2}.
    std::vector<int> next;
    for (const int from : order)
        next.push_back(order_[static_cast<size_t>(from)]);
    // Only the list numbering changes. Layout comes from band and position, so nothing is
    // reapplied.
    order_ = std::move(next);
}

bool GridView::shownIn(const GridTable& table, int modelColumn) const {
    const GridColumn& c = columnAt(modelColumn);
    // A column without a valid, visible band appears in neither table.
    if (!c.visible || c.band < 0 || c.band >= bandCount())
        return false;
    const GridBand& b = bands_[static_cast<size_t>(c.band)];
    return b.visible && b.pinnedRight == table.isPinned();
}

bool GridView::isFocusable(const GridTable& table, int modelColumn) const {
    return shownIn(table, modelColumn) && columnAt(modelColumn).focusable;
}

GridTable* GridView::tableOf(int index) const {
    const int c = modelColumn(index);
    const int band = columnAt(c).band;
    // A column whose band is out of range counts as part of the main table, though shownIn shows
    // it in neither.
    const bool pinned = band >= 0 && band < bandCount() && bands_[static_cast<size_t>(band)].pinnedRight;
    return pinned ? pinned_ : main_;
}

void GridView::applyColumns() {
    if (!model_)
        return;
    // applying_ stops the header signals raised by the moves and resizes below from being read
    // back as user edits.
    applying_ = true;
    const int count = static_cast<int>(columns_.size());
    int pinnedWidth = 0;
    for (GridTable* t : {main_, pinned_}) {
        GridHeader& h = t->header();
        // Every table has a section for each model column. Columns the table does not show are
        // sorted last and hidden, and the rest are ordered by band and position.
        std::vector<int> sequence(static_cast<size_t>(count));
        std::iota(sequence.begin(), sequence.end(), 0);
        std::stable_sort(sequence.begin(), sequence.end(), [&](int a, int b) {
            const GridColumn &x = columnAt(a), &y = columnAt(b);
            return std::tuple(!shownIn(*t, a), x.band, x.position) <
                   std::tuple(!shownIn(*t, b), y.band, y.position);
        });
        // Sections are placed from visual index 0 upwards. A move to i shifts only sections at i
        // and beyond, so earlier placements stay put.
        for (int i = 0; i < count; ++i)
            h.moveSection(h.visualIndex(sequence[static_cast<size_t>(i)]), i);
        for (int c = 0; c < count; ++c) {
            const bool shown = shownIn(*t, c);
            h.setSectionHidden(c, !shown);
            h.setSectionResizeMode(c, columnAt(c).sizable ? QHeaderView::Interactive : QHeaderView::Fixed);
            if (shown) {
                h.resizeSection(c, columnAt(c).width);
                if (t == pinned_)
                    pinnedWidth += columnAt(c).width;
            }
        }
        h.filterRow().rebuild();
    }
    // The pinned table is exactly as wide as its shown columns. It disappears, with the separator,
    // when it shows no columns.
    pinned_->setVisible(pinnedWidth > 0);
    pinned_->setFixedWidth(pinnedWidth);
    pinnedFooter_->setFixedWidth(pinnedWidth);
    separator_->setVisible(pinnedWidth > 0);
    applying_ = false;
    updateFooters();
}

void GridView::tabFromFilter(QLineEdit* from, bool forward) {
    // Tab order runs through the main table's filter editors and then the pinned table's, each in
    // shown order.
    std::vector<QLineEdit*> chain = main_->header().filterRow().editorsInShownOrder();
    for (QLineEdit* e : pinned_->header().filterRow().editorsInShownOrder())
        chain.push_back(e);
    const auto at = std::find(chain.begin(), chain.end(), from);
    if (at == chain.end())
        return;
    // Going back from the first editor yields the same editor, and going forward from the last
    // yields end. Both cases return focus to the main table.
    const auto next = forward ? at + 1 : at - (at == chain.begin() ? 0 : 1);
    if (next == chain.end() || next == at)
        main_->setFocus(Qt::TabFocusReason);
    else
        (*next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void GridView::sectionResized(int modelColumn, int newSize) {
    // The view's own resizes are ignored. A size of zero or less is never stored, so the column
    // keeps its last real width.
    if (applying_ || newSize <= 0)
        return;
    columns_[static_cast<size_t>(modelColumn)].width = newSize;
    // Pinned widths add up to the pinned table's fixed width, so only they need a full reapply.
    if (tableOf(listIndex(modelColumn)) == pinned_)
        applyColumns();
}

void GridView::sectionMoved(GridTable& table) {
    if (applying_)
        return;
    // The new order of each band this table shows, as the captions now stand.
    GridHeader& h = table.header();
    for (int band = 0; band < bandCount(); ++band) {
        if (bands_[static_cast<size_t>(band)].pinnedRight != table.isPinned())
            continue;
        std::vector<int> members;
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c)
            if (columnAt(c).band == band)
                members.push_back(c);
        std::sort(members.begin(), members.end(),
                  [&](int a, int b) { return h.visualIndex(a) < h.visualIndex(b); });
        for (size_t i = 0; i < members.size(); ++i)
            columns_[static_cast<size_t>(members[i])].position = static_cast<int>(i);
    }
    // Reapplying brings both headers in line with the renumbered positions.
    applyColumns();
}

void GridView::clickCaption(int index) {
    // Takes a list index; an index out of range is ignored.
    if (index < 0 || index >= columnCount())
        return;
    const GridColumn& c = column(index);
    if (!c.sortable) {
        // Reapplying the unchanged sort sets the headers' indicators back from the column state.
        applySorting();
        return;
    }
    int sorted = 0;
    for (const GridColumn& other : columns_)
        sorted += other.sortOrder != SortOrder::None;
    // Clicking the only sorted column flips it from ascending to descending. Any other click sorts
    // by that column alone, ascending, so a multi-column sort led by an ascending column collapses
    // to that column.
    const bool flip = sorted == 1 && c.sortOrder == SortOrder::Ascending;
    setSorting({{index, flip ? SortOrder::Descending : SortOrder::Ascending}});
}

// Ranks follow the order of the pairs. Pairs out of range, with None, on unsortable columns or
// naming a column twice are skipped. Example: {(2,Asc),(2,Desc),(5,Desc)} gives column 2 rank 0
// ascending and column 5 rank 1 descending.
void GridView::setSorting(const std::vector<std::pair<int, SortOrder>>& sortColumns) {
    for (GridColumn& c : columns_) {
        c.sortOrder = SortOrder::None;
        c.sortIndex = -1;
    }
    int rank = 0;
    for (const auto& [index, order] : sortColumns) {
        if (index < 0 || index >= columnCount() || order == SortOrder::None)
            continue;
        GridColumn& c = columns_[static_cast<size_t>(modelColumn(index))];
        if (!c.sortable || c.sortIndex >= 0)
            continue;
        c.sortOrder = order;
        c.sortIndex = rank++;
    }
    applySorting();
}

void GridView::applySorting() {
    std::vector<int> sorted;
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c)
        if (columnAt(c).sortIndex >= 0)
            sorted.push_back(c);
    std::sort(sorted.begin(), sorted.end(),
              [this](int a, int b) { return columnAt(a).sortIndex < columnAt(b).sortIndex; });
    std::vector<GridRows::SortKey> keys;
    for (const int c : sorted)
        keys.push_back({c, columnAt(c).sortOrder == SortOrder::Descending});
    for (GridTable* t : {main_, pinned_})
        t->header().setSortIndicator(-1, Qt::AscendingOrder);
    if (!sorted.empty()) {
        const int first = sorted.front();
        tableOf(listIndex(first))
            ->header()
            .setSortIndicator(first, keys.front().descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    if (!rows_)
        return;
    const auto& now = rows_->sort();
    const bool same =
        std::equal(now.begin(), now.end(), keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            return a.column == b.column && a.descending == b.descending;
        });
    // Matching keys leave the rows alone. A new sort makes the next rowsReset start at the top
    // instead of following the data set.
    if (!same) {
        fromTop_ = true;
        rows_->setSort(std::move(keys));
    }
}

void GridView::setFilterAt(int modelColumn, const QString& text) {
    if (!rows_)
        return;
    rows_->setFilter(modelColumn, text);
    // The editor is updated only when its text differs, and with its signals blocked, so the
    // update does not announce a change of its own.
    if (QLineEdit* e = tableOf(listIndex(modelColumn))->header().filterRow().editor(modelColumn);
        e && e->text() != text) {
        QSignalBlocker quiet(e);
        e->setText(text);
    }
}

void GridView::setFilter(int index, const QString& text) {
    setFilterAt(modelColumn(index), text);
}

QString GridView::filter(int index) const {
    return rows_ ? rows_->filter(modelColumn(index)) : QString();
}

void GridView::clearFilter() {
    if (!rows_)
        return;
    rows_->clearFilters();
    // Both filter rows are rebuilt after the filters are cleared.
    for (GridTable* t : {main_, pinned_})
        t->header().filterRow().rebuild();
}

int GridView::rowCount() const {
    return rows_ ? rows_->rowCount() : 0;
}

int GridView::dataRow(int row) const {
    // Requires setDataSet to have run; the row is a view row.
    return rows_->sourceRow(row);
}

QString GridView::cellText(int row, int index) const {
    return model_->text(rows_->sourceRow(row), modelColumn(index));
}

QString GridView::cellHint(int row, int index) const {
    // The hint comes from whichever table shows the column, using an index into the shared row
    // model.
    return tableOf(index)->hintFor(rows_->index(row, modelColumn(index)));
}

QString GridView::footerText(int index) const {
    const int c = modelColumn(index);
    GridFooter* footer = tableOf(index) == pinned_ ? pinnedFooter_ : mainFooter_;
    // Returns empty when the column's footer has no label.
    const QLabel* label = footer->label(c);
    return label ? label->text() : QString();
}

std::vector<int> GridView::shownModelColumns() const {
    // Lists the model columns of the main table and then the pinned table, in visual order,
    // leaving out any column a table does not show.
    std::vector<int> out;
    for (const GridTable* t : {main_, pinned_}) {
        const GridHeader& h = t->header();
        for (int v = 0; v < h.count(); ++v)
            if (const int c = h.logicalIndex(v); shownIn(*t, c))
                out.push_back(c);
    }
    return out;
}

std::vector<int> GridView::screenOrder() const {
    // Returns list indices in layout order, hidden ones included: main-table bands first, then
    // pinned ones, each by band and position. Ties keep list order.
    std::vector<int> out(order_.size());
    std::iota(out.begin(), out.end(), 0);
    const auto place = [this](int index) {
        const GridColumn& c = column(index);
        const bool pinned = c.band >= 0 && c.band < bandCount() && band(c.band).pinnedRight;
        return std::tuple(pinned, c.band, c.position);
    };
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) { return place(a) < place(b); });
    return out;
}

std::optional<double> GridView::footerTotal(int modelColumn) const {
    const Summary summary = columnAt(modelColumn).summary;
    if (summary == Summary::None || !rows_)
        return std::nullopt;
    // Count is the number of shown rows; otherwise the sum is converted to double.
    if (summary == Summary::Count)
        return rows_->rowCount();
    // The double nearest to the exact sum, as the footer shows it.
    const Sum total = sumOf(*model_, *rows_, modelColumn);
    return total.exact ? total.exact->toDouble() : total.value;
}

void GridView::updateFooters() {
    // Nothing happens before a data set exists or while a refresh holds the footers.
    if (!rows_ || footersHeld_)
        return;
    // Index 0 collects the main table's footer entries and index 1 the pinned table's, keyed by
    // model column with caption and text.
    std::map<int, std::pair<QString, QString>> totals[2];
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        const GridColumn& col = columnAt(c);
        if (col.summary == Summary::None)
            continue;
        const Sum total = col.summary == Summary::Count ? Sum{static_cast<double>(rows_->rowCount()), {}}
                                                        : sumOf(*model_, *rows_, c);
        // With no format, QString::number keeps 6 significant digits, so 1234567 shows as
        // 1.23457e+06. With a format, the exact decimal is used when there is one.
        const QString text = col.summaryFormat.isEmpty() ? QString::number(total.value)
                             : total.exact               ? core::formatFloat(col.summaryFormat, *total.exact)
                                                         : core::formatFloat(col.summaryFormat, total.value);
        totals[tableOf(listIndex(c)) == pinned_][c] = {col.caption, text};
    }
    mainFooter_->setTotals(totals[0]);
    pinnedFooter_->setTotals(totals[1]);
    mainFooter_->setVisible(footerVisible_);
    // The pinned footer also hides while the pinned table shows no columns.
    pinnedFooter_->setVisible(footerVisible_ && pinned_->isVisibleTo(this));
}

int GridView::currentRow() const {
    const QModelIndex current =
        main_->selectionModel() ? main_->selectionModel()->currentIndex() : QModelIndex();
    // Returns the view row of the shared current index, or -1.
    return current.isValid() ? current.row() : -1;
}

void GridView::setCurrentRow(int row, int index) {
    // A row out of range is ignored.
    if (!rows_ || row < 0 || row >= rows_->rowCount())
        return;
    // With no column given, the current column stays, or column 0 when there is none. The new row
    // replaces any selection, and currentChanged then moves the data set.
    int c = index >= 0 ? modelColumn(index) : main_->currentIndex().column();
    if (c < 0)
        c = 0;
    main_->selectionModel()->setCurrentIndex(rows_->index(row, c),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GridView::pressButton(int row, int index) {
    // When the data set could not move to the button's row (a pending edit
    // failed to post), the command must not act on another row.
    if (dataSet_ && row >= 0 && row < rows_->rowCount() && dataSet_->currentRow() == rows_->sourceRow(row))
        emit buttonClicked(column(index).name);
}

bool GridView::editCell(int row, int index) {
    // Returns false when no editor opened. An out-of-range row is one case: setCurrentRow then
    // does nothing and the index is invalid.
    setCurrentRow(row, index);
    const QModelIndex cell = rows_->index(row, modelColumn(index));
    GridTable* table = tableOf(index);
    table->setFocus();
    table->edit(cell);
    return table->isEditing();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The table moves its current index off rows that go; the data set decides.
    if (following_ || removing_ || !current.isValid())
        return;
    // following_ guards against re-entry while the view moves the data set.
    following_ = true;
    QModelIndex cell = current;
    GridTable* table = tableOf(listIndex(current.column()));
    if (!isFocusable(*table, current.column())) {
        // A column that takes no focus leaves the focus where it was, on the new row.
        int column =
            previous.isValid() && isFocusable(*tableOf(listIndex(previous.column())), previous.column())
                ? previous.column()
                : -1;
        // Falls back on the first model column that either table can focus.
        for (int c = 0; column < 0 && c < static_cast<int>(columns_.size()); ++c)
            if (isFocusable(*main_, c) || isFocusable(*pinned_, c))
                column = c;
        if (column >= 0) {
            cell = rows_->index(current.row(), column);
            // NoUpdate moves only the current index. The currentChanged this raises finds
            // following_ set and is ignored.
            main_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        }
    }
    const int target = rows_->sourceRow(cell.row());
    if (dataSet_->currentRow() != target) {
        // If moveTo throws, for example when a pending edit fails to post, following_ is cleared
        // first. That lets followDataSet put the table back on the data set's row before the error
        // is reported.
        try {
            dataSet_->moveTo(target);
        } catch (const std::exception& e) {
            following_ = false;
            followDataSet();
            report(platform::errorText(e));
            return;
        }
    }
    following_ = false;
}

void GridView::followDataSet() {
    // Ignored while the view itself is moving the data set.
    if (following_ || !rows_)
        return;
    // Both successor values are consumed on every call, so a stale successor cannot apply to a
    // later move.
    const int successor = std::exchange(successor_, -1);
    if (std::exchange(successorWanted_, false) && successor >= 0 && rows_->rowCount() > 0) {
        // The table already stands on a neighbour: the data set must be moved all the same.
        main_->selectionModel()->clearCurrentIndex();
        setCurrentRow(std::min(successor, rows_->rowCount() - 1));
        return;
    }
    const int row = rows_->rowOf(dataSet_->currentRow());
    // When the data set's row is not among the shown rows, the table stays where it is.
    if (row < 0)
        return;
    following_ = true;
    const QModelIndex current = main_->selectionModel()->currentIndex();
    int column = current.isValid() ? current.column() : -1;
    for (int c = 0; column < 0 && c < static_cast<int>(columns_.size()); ++c)
        if (isFocusable(*main_, c))
            column = c;
    // Keeps the current column, or else the main table's first focusable column, or else column 0.
    const QModelIndex cell = rows_->index(row, std::max(column, 0));
    // Following the data set moves between rows; the columns in sight stay.
    QScrollBar* across = main_->horizontalScrollBar();
    const int kept = across->value();
    main_->selectionModel()->setCurrentIndex(cell,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    main_->scrollTo(cell);
    across->setValue(kept);
    following_ = false;
}

void GridView::rowsReset() {
    // A list opened anew, or sorted, shows its top; a data set reopened on its
    // remembered row shows that row.
    if (!dataSet_ || !dataSet_->isOpen()) {
        // Marks the next opening to start at the top.
        fromTop_ = true;
        return;
    }
    // An empty list gets no current row.
    if (rows_->rowCount() == 0)
        return;
    // fromTop_ is consumed here, so only the first reset after a new sort or a reopening starts at
    // the top.
    if (!std::exchange(fromTop_, false) && rows_->rowOf(dataSet_->currentRow()) >= 0)
        followDataSet();
    else
        setCurrentRow(0);
}

void GridView::report(const QString& text) {
    // Errors from the model and from moving the data set all reach callers through failed.
    emit failed(text);
}

} // namespace widgets
