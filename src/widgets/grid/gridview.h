#pragma once

#include "widgets/grid/gridcolumn.h"

#include <QFrame>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QScrollBar;

namespace db {
class DataSet;
}

namespace widgets {

class DataSetModel;
class GridFooter;
class GridRows;
class GridTable;

// A banded table over a data set: a filter row under the captions, a footer
// of totals, command buttons in every row, sorting by a click on a caption,
// in-place editing where a column allows it. The columns of a band pinned to
// the right stay at the right edge while the others scroll.
//
// Columns are numbered by their place in the view's column list.
class GridView : public QFrame {
    Q_OBJECT
public:
    explicit GridView(const QString& name, QWidget* parent = nullptr);
    ~GridView() override;

    // Design: bands and columns first, then the data set.
    int addBand(const GridBand& band);
    int addColumn(const GridColumn& column);
    void setDataSet(db::DataSet& dataSet);
    void setFilterRowInvitation(const QString& text);
    void setNoDataText(const QString& text);
    const QString& noDataText() const { return noDataText_; }
    void setRowHeight(int pixels);
    void setHeaderHeight(int pixels);
    void setFooterVisible(bool visible);
    void setFilterRowVisible(bool visible);
    // Every second row in this colour; an invalid colour paints all rows alike.
    void setAlternateRowColour(const QColor& colour);
    // The last shown column takes what the view's width leaves, so no row scrolls sideways.
    void setColumnsFitted(bool fitted);
    bool isFooterVisible() const { return footerVisible_; }
    int rowHeight() const { return rowHeight_; }
    // Shows a data set column's text under each row, across the row's width,
    // one line of the text a line, up to maxLines.
    void setPreview(const QString& field, int maxLines);
    // The preview's lines of a shown row; none without a preview.
    QStringList previewLines(int row) const;

    int bandCount() const { return static_cast<int>(bands_.size()); }
    const GridBand& band(int index) const { return bands_[static_cast<size_t>(index)]; }
    void setBandVisible(int index, bool visible);

    int columnCount() const { return static_cast<int>(order_.size()); }
    const GridColumn& column(int index) const;
    // A column by its place in the tables' model, which never changes.
    const GridColumn& columnAt(int modelColumn) const { return columns_[static_cast<size_t>(modelColumn)]; }
    int columnIndex(const QString& name) const;
    void setColumnVisible(int index, bool visible);
    void setColumnWidth(int index, int width);
    // Moves a column to a place in a band; the band's other columns close up.
    void setColumnPosition(int index, int band, int position);
    // order[k] is the present index of the column that is to stand at k.
    void setColumnOrder(const std::vector<int>& order);
    // Columns in the order they sort by; an empty list shows the data set's order.
    void setSorting(const std::vector<std::pair<int, SortOrder>>& columns);
    // What a click on the caption does: sort by this column alone, ascending,
    // or turn the order round when it is already so sorted. Ignored when the
    // column does not sort.
    void clickCaption(int index);

    void setFilter(int index, const QString& text);
    QString filter(int index) const;
    void clearFilter();

    // Rows shown, after the filter row.
    int rowCount() const;
    // The data set row shown at a row of the view.
    int dataRow(int row) const;
    QString cellText(int row, int index) const;
    // The cell's text when the column is too narrow to show it all, else empty.
    QString cellHint(int row, int index) const;
    QString footerText(int index) const;
    // The model columns shown, left to right as on the screen, the pinned band's last.
    std::vector<int> shownModelColumns() const;
    // Every column's place in the column list, left to right as the columns
    // stand or would stand when shown, the pinned bands' last.
    std::vector<int> screenOrder() const;
    // The footer total of a model column over the rows shown; none without a summary.
    std::optional<double> footerTotal(int modelColumn) const;

    // The table that shows a column (the pinned band's or the scrolling one).
    GridTable* tableOf(int index) const;
    GridTable& mainTable() const { return *main_; }
    GridTable& pinnedTable() const { return *pinned_; }
    DataSetModel& model() const { return *model_; }
    GridRows& rows() const { return *rows_; }

    // Makes a shown row current, which moves the data set to it.
    void setCurrentRow(int row, int index = -1);
    int currentRow() const;
    // A command button of a shown row was pressed once its row was made
    // current: the command runs unless the data set could not move there.
    void pressButton(int row, int index);
    // Starts editing a cell, as typing into it would.
    bool editCell(int row, int index);

signals:
    // A command button was pressed; the data set stands on the button's row.
    void buttonClicked(const QString& columnName);
    void rowDoubleClicked();
    // The user changed the value of a cell; the data set row holds it.
    void valueChanged(const QString& columnName);
    // A data set operation started from the grid failed; the text is the error's own.
    void failed(const QString& text);

private:
    friend class GridTable;
    friend class FilterRow;

    int modelColumn(int index) const { return order_[static_cast<size_t>(index)]; }
    int listIndex(int modelColumn) const;
    bool shownIn(const GridTable& table, int modelColumn) const;
    bool isFocusable(const GridTable& table, int modelColumn) const;
    void setFilterAt(int modelColumn, const QString& text);

    void buildTables();
    void applyColumns();
    // Tab in the filter row walks the editors in the order their columns are
    // shown, the pinned band's last; past either end it goes to the rows.
    void tabFromFilter(QLineEdit* from, bool forward);
    void applySorting();
    void updateFooters();
    void syncScrollBars();
    void sectionResized(int modelColumn, int newSize);
    void sectionMoved(GridTable& table);
    void currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void followDataSet();
    void rowsReset();
    void report(const QString& text);

    std::vector<GridBand> bands_;
    std::vector<GridColumn> columns_; // in the order added: the model's columns
    std::vector<int> order_;          // the column list: model column of each place
    db::DataSet* dataSet_ = nullptr;
    DataSetModel* model_ = nullptr;
    GridRows* rows_ = nullptr;
    GridTable* main_ = nullptr;
    GridTable* pinned_ = nullptr;
    QFrame* separator_ = nullptr;
    GridFooter* mainFooter_ = nullptr;
    GridFooter* pinnedFooter_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QString invitation_;
    QString noDataText_;
    QString previewField_;
    int previewLines_ = 0;
    int rowHeight_ = 25;
    int headerHeight_ = 23;
    bool footerVisible_ = true;
    bool filterRowVisible_ = true;
    bool applying_ = false;
    bool following_ = false;
    // The next reset of the rows makes the first row current.
    bool fromTop_ = false;
    // While the data set takes rows away, the table's own moves are not followed.
    bool removing_ = false;
    // The view's row of a current row being taken away, and whether the data
    // set then told that its current row went (rather than moved).
    int successor_ = -1;
    bool successorWanted_ = false;
    // While the data set puts refreshed rows in place, the totals wait for the last one.
    bool footersHeld_ = false;
};

} // namespace widgets
