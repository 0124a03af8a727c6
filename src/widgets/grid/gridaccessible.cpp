/*
 * Gives screen readers a view of a grid through one factory installed with the toolkit's
 * accessibility system. For a grid table the factory makes a table interface, for the filter row a
 * row that can be pressed, and for a label inside a footer a static text whose value is the
 * label's text. The table interface makes one cell interface per (row, logical column) the first
 * time that cell is asked for, registers it and keeps its id until a model change or its own
 * destruction deletes them all. Row -1 stands for the header cells, which come before the data
 * rows in child order. Cell actions go through the grid view, which makes a row current, presses a
 * button or clicks a caption.
 */
#include "widgets/grid/gridaccessible.h"

#include "widgets/accessibleitem.h"

#include "widgets/grid/gridfooter.h"
#include "widgets/grid/gridheader.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>

#include <map>

namespace widgets {
namespace {

// A cell, or with row -1 a column header cell.
class CellInterface : public AccessibleItem<GridTable>, public QAccessibleTableCellInterface {
public:
    CellInterface(GridTable* table, int row, int logical)
        : AccessibleItem(table), row_(row), logical_(logical) {}

    bool isValid() const override {
        // A header cell has row -1, which passes the row check. A cell whose row or column has
        // left the model after a change reports no text, rectangle, state or actions.
        return owner() && owner()->model() && row_ < owner()->model()->rowCount() &&
               logical_ < owner()->model()->columnCount();
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const GridColumn& c = column();
        // A header cell has only a name, its caption.
        if (row_ < 0)
            return t == QAccessible::Name ? c.caption : QString();
        // A button cell is named by its button text rather than model data, and it has no value.
        if (t == QAccessible::Name)
            return c.isButton() ? c.buttonText : index().data(Qt::DisplayRole).toString();
        if (t == QAccessible::Value && !c.isButton())
            return index().data(Qt::DisplayRole).toString();
        if (t == QAccessible::Description)
            return c.caption;
        return {};
    }
    QRect rect() const override {
        if (!isValid())
            return {};
        if (row_ < 0) {
            const QHeaderView& h = owner()->header();
            // Section positions are in the header viewport's coordinates, so the rectangle is
            // mapped through that viewport to the screen; it spans the header's full height.
            const QRect r(h.sectionViewportPosition(logical_), 0, h.sectionSize(logical_), h.height());
            return QRect(h.viewport()->mapToGlobal(r.topLeft()), r.size());
        }
        return onScreen(owner()->visualRect(index()));
    }
    QAccessible::Role role() const override {
        if (row_ < 0)
            return QAccessible::ColumnHeader;
        return column().isButton() ? QAccessible::PushButton : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = row_ >= 0;
        s.selected = isSelected();
        s.focusable = row_ >= 0;
        s.focused = row_ >= 0 && owner()->hasFocus() && owner()->currentIndex() == index();
        // A cell of a hidden column gets an empty rectangle, so it is reported invisible.
        s.invisible = rect().isEmpty();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // This one object answers both table cell and action requests; any other interface type
        // gets null.
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override {
        return row_ >= 0 && owner()->selectionModel() && owner()->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return logical_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override {
        if (!isValid())
            return {};
        // A header can be pressed only when its column sorts. A data cell either presses, if it is
        // a button, or takes the focus.
        if (row_ < 0)
            return column().sortable ? QStringList{pressAction()} : QStringList();
        return column().isButton() ? QStringList{pressAction()} : QStringList{setFocusAction()};
    }
    void doAction(const QString& action) override {
        if (!actionNames().contains(action))
            return;
        GridView& view = owner()->view();
        // Cells hold the model's logical column, but the view's calls take the column's place in
        // its own list, found by the column's name.
        const int listIndex = view.columnIndex(column().name);
        if (row_ < 0)
            return view.clickCaption(listIndex);
        // The row is made current before a button press, so the press acts on that row.
        view.setCurrentRow(row_, listIndex);
        if (column().isButton())
            view.pressButton(row_, listIndex);
    }

private:
    const GridColumn& column() const { return owner()->view().columnAt(logical_); }
    QModelIndex index() const { return owner()->model()->index(row_, logical_); }

    int row_;
    int logical_;
};

class TableInterface : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableInterface(GridTable* table) : QAccessibleWidget(table, QAccessible::Table) {}
    // Deletes every registered cell so that none outlives its table.
    ~TableInterface() override { forget(); }

    GridTable* grid() const { return static_cast<GridTable*>(widget()); }

    // Headers first, then the cells row by row.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    // Child indices 0 to columns-1 are the header cells (row -1). With 3 columns, index 7 gives
    // 7/3-1 = 1 and 7%3 = 1, which is row 1, column 1.
    QAccessibleInterface* child(int index) const override {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        return cell(index / columns - 1, index % columns);
    }
    // Searches only the cached cells, which include every cell handed out, and inverts child():
    // (row+1)*columns+column, so a header cell's index is its column.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [key, id] : cells_)
            if (QAccessible::accessibleInterface(id) == child)
                return (key.first + 1) * columnCount() + key.second;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint inView = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        // indexAt covers only the table's viewport, so a point over the header finds no cell.
        const QModelIndex index = grid()->indexAt(inView);
        return index.isValid() ? cell(index.row(), index.column()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return row >= 0 && row < rowCount() && column >= 0 && column < columnCount() ? cell(row, column)
                                                                                     : nullptr;
    }
    // Builds the full list, which makes an interface for every cell of every selected row.
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        // Selection is by whole rows: every model column of a selected row counts, hidden ones
        // included.
        for (const int row : selectedRows())
            for (int c = 0; c < columnCount(); ++c)
                out << cell(row, c);
        return out;
    }
    QString columnDescription(int column) const override {
        return column >= 0 && column < columnCount() ? grid()->view().columnAt(column).caption : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    // Columns by their place in the model, hidden ones included, as the toolkit's tables count them.
    int columnCount() const override { return grid()->model() ? grid()->model()->columnCount() : 0; }
    int rowCount() const override { return grid()->model() ? grid()->model()->rowCount() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> out;
        if (grid()->selectionModel())
            for (const QModelIndex& index : grid()->selectionModel()->selectedRows())
                out << index.row();
        return out;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    bool selectRow(int row) override {
        // Selecting goes through the view, which makes the row current; the result reports whether
        // that selected it.
        grid()->view().setCurrentRow(row);
        return isRowSelected(row);
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cache is keyed by position, so any row or column change drops all cells.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forget(); }

private:
    // Cells are made when asked for and kept until the rows or columns change.
    QAccessibleInterface* cell(int row, int logical) const {
        const auto key = std::pair(row, logical);
        const auto it = cells_.find(key);
        if (it != cells_.end())
            return QAccessible::accessibleInterface(it->second);
        auto* made = new CellInterface(grid(), row, logical);
        // Registration hands the interface to the accessibility system; only its id is kept, to
        // look it up again or delete it.
        cells_[key] = QAccessible::registerAccessibleInterface(made);
        return made;
    }
    void forget() {
        for (const auto& [key, id] : cells_)
            QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    // Mutable because cells are made from const lookups such as child() and cellAt().
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

QList<QAccessibleInterface*> CellInterface::columnHeaderCells() const {
    if (row_ < 0 || !isValid())
        return {};
    // A column's header cell is the child at its logical index, since the header cells take the
    // first child indices.
    return {parent()->child(logical_)};
}

// The filter row: pressing it opens its editors, as a click does.
class FilterRowInterface : public QAccessibleWidget {
public:
    explicit FilterRowInterface(FilterRow* row) : QAccessibleWidget(row, QAccessible::Row) {}

    QStringList actionNames() const override {
        // Press is listed first, ahead of the widget's own actions.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<FilterRow*>(widget())->open();
        else
            QAccessibleWidget::doAction(action);
    }
};

// A footer total: named after its column, its text is the value.
class TotalInterface : public QAccessibleWidget {
public:
    explicit TotalInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return static_cast<QLabel*>(widget())->text().trimmed();
        return QAccessibleWidget::text(t);
    }
};

// The class name is ignored. Returning null leaves the object to other factories or the default
// interface.
QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
    if (auto* table = qobject_cast<GridTable*>(object))
        return new TableInterface(table);
    if (auto* filterRow = qobject_cast<FilterRow*>(object))
        return new FilterRowInterface(filterRow);
    auto* label = qobject_cast<QLabel*>(object);
    // Only labels parented by a footer, which are its totals, get this interface.
    if (label && qobject_cast<GridFooter*>(label->parent()))
        return new TotalInterface(label);
    return nullptr;
}

} // namespace

void installGridAccessibleInterfaces() {
    // A function-local static is initialised once, so repeated calls from each grid part install
    // the factory a single time.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
}

} // namespace widgets
