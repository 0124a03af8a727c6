/*
 * Draws and drives the table part of a grid view. GridDelegate paints cells, draws push buttons in
 * button columns and follows a press until its release to emit buttonClicked, paints preview lines
 * under a row, and makes cell editors from the data set's column info, keeping an editor open
 * while its value is refused. GridTable uses a shared style without a focus frame margin, moves
 * across cells by the view's focusable columns in header order, and emits valueCommitted only when
 * a commit changed the value. It shows a tooltip only for text its column cuts off, and paints the
 * view's no-data text over an empty, unpinned table.
 */
#include "widgets/grid/gridtable.h"

#include "db/dataset.h"
#include "widgets/grid/celleditor.h"
#include "widgets/grid/datasetmodel.h"
#include "widgets/grid/gridheader.h"
#include "widgets/grid/gridview.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QToolTip>

namespace widgets {

GridDelegate::GridDelegate(GridView& view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}

bool GridDelegate::isButton(const QModelIndex& index) const {
    return index.isValid() && view_.columnAt(index.column()).isButton();
}

// The button is the text width plus 16, at most the cell width less 2, and centred; for example a
// 100-pixel cell with 50-pixel text gives width 66 at left + 17.
QRect GridDelegate::buttonRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = std::min(option.fontMetrics.horizontalAdvance(text) + 16, option.rect.width() - 2);
    // A row with a preview keeps its button in the row's own line.
    const int height = std::min(option.rect.height(), view_.rowHeight()) - 4;
    return {option.rect.x() + (option.rect.width() - width) / 2, option.rect.y() + 2, width, height};
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    // With the focus state dropped no focus rectangle is drawn; row selection already marks the
    // current row.
    opt.state &= ~QStyle::State_HasFocus;
    // A cell taller than the row height carries preview lines: the preview is painted first, then
    // the cell is drawn into the top strip one row high.
    if (option.rect.height() > view_.rowHeight()) {
        paintPreview(painter, opt, index);
        opt.rect.setHeight(view_.rowHeight());
    }
    if (!isButton(index)) {
        QStyledItemDelegate::paint(painter, opt, index);
        partRows(painter, option);
        return;
    }
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The item panel is drawn without text, keeping background and selection, and the text goes
    // onto the button instead.
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (!style)
        return;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QStyleOptionButton button;
    button.rect = buttonRect(option, index);
    button.text = text;
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    // The button is drawn sunken only while pressed_ holds this index, between a press and its
    // release.
    button.state = QStyle::State_Enabled | (pressed_ == index ? QStyle::State_Sunken : QStyle::State_Raised);
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    partRows(painter, option);
}

void GridDelegate::partRows(QPainter* painter, const QStyleOptionViewItem& option) const {
    // A table that hides its grid parts its rows by horizontal lines only.
    const auto* table = qobject_cast<const QTableView*>(option.widget);
    if (!table || table->showGrid())
        return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

void GridDelegate::paintPreview(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem back = option;
    initStyleOption(&back, index);
    back.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (!style)
        return;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &back, painter, widget);
    // Each cell draws its share of lines that run across the whole row.
    const auto* table = qobject_cast<const QTableView*>(widget);
    // Lines start at the row's left edge less the scroll offset, so each cell, clipped to its own
    // rectangle, draws its part of the same line.
    const int left = table ? -table->horizontalHeader()->offset() : option.rect.left();
    const int width = table ? table->horizontalHeader()->length() : option.rect.width();
    const int step = option.fontMetrics.lineSpacing();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Link));
    // Preview lines start below the strip one row high that holds the cells.
    int top = option.rect.top() + view_.rowHeight();
    for (const QString& line : view_.previewLines(index.row())) {
        const QRect area(left + 6, top, width - 12, step);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(line, Qt::ElideRight, area.width()));
        top += step;
    }
    painter->restore();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const auto lines = static_cast<int>(view_.previewLines(index.row()).size());
    // For example a row height of 20 with two preview lines of spacing 15 gives 20 + 30 + 4 = 54.
    size.setHeight(view_.rowHeight() + (lines > 0 ? lines * option.fontMetrics.lineSpacing() + 4 : 0));
    return size;
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (!isButton(index))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            buttonRect(option, index).contains(mouse->position().toPoint()))
            pressed_ = index;
        // The view makes the row current on the press, before the button acts.
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release counts as a click only over the button of the cell that was pressed; pressed_
        // is cleared either way.
        const bool click =
            pressed_ == index && buttonRect(option, index).contains(mouse->position().toPoint());
        pressed_ = QPersistentModelIndex();
        if (click)
            emit buttonClicked(index);
        // Returning true consumes the release that clicked, so the view does not act on it.
        return click;
    }
    case QEvent::MouseButtonDblClick:
        // A quick second press on a button is not a double click on the row.
        return true;
    default:
        return false;
    }
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const db::DataSet& data = view_.model().dataSet();
    // -1 when the data set is closed or has no such field; the editor is then made from a default
    // ColumnInfo.
    const int field = data.isOpen() ? data.fieldIndex(view_.columnAt(index.column()).field) : -1;
    QWidget* editor =
        createCellEditor(field >= 0 ? data.columns()[static_cast<size_t>(field)] : db::ColumnInfo{}, parent);
    // A line edit loses its frame so it fits inside the cell.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setFrame(false);
    editor->setAccessibleName(view_.columnAt(index.column()).caption);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    setCellEditorValue(editor, index.data(Qt::EditRole));
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // When the editor gives no value the model is left unchanged.
    if (const auto value = cellEditorValue(editor))
        model->setData(index, *value, Qt::EditRole);
}

bool GridDelegate::eventFilter(QObject* editor, QEvent* event) {
    // Focus leaving, or Tab, Backtab, Return or Enter, would end the edit.
    const auto leaves = [event] {
        if (event->type() == QEvent::FocusOut)
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
    };
    // The event is consumed, so the edit does not end while the editor holds no valid value.
    if (auto* widget = qobject_cast<QWidget*>(editor); widget && leaves() && !cellEditorValue(widget)) {
        // Refused input keeps the editor open, its text there to correct or to undo with Escape.
        cellEditorAccepts(widget);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Also a masked editor emptied on purpose moves on; Qt's own Tab would wait for a full mask.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            auto* widget = static_cast<QWidget*>(editor);
            // The value is committed first, then the editor closes with a hint to edit the next
            // cell, or the previous one for Backtab.
            emit commitData(widget);
            emit closeEditor(widget, key == Qt::Key_Backtab ? QAbstractItemDelegate::EditPreviousItem
                                                            : QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

namespace {

// Cell text stands a pixel from the grid line, as in the grids the column
// widths were designed for: "05.09.2024 09:05:07" fits its 105 pixels.
class GridStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // Only the horizontal focus frame margin is changed, to 0; every other metric comes from
        // the base style.
        return metric == PM_FocusFrameHMargin ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* cellTextStyle() {
    // One style serves every table. QPointer turns null if the style is deleted, and the next call
    // then makes a new one; the application object, which must exist, owns it.
    static QPointer<QStyle> style;
    if (!style) {
        style = new GridStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

GridTable::GridTable(GridView& view, bool pinned, QWidget* parent)
    : QTableView(parent), view_(view), pinned_(pinned), header_(new GridHeader(view, this)),
      delegate_(new GridDelegate(view, this)) {
    setStyle(cellTextStyle());
    setHorizontalHeader(header_);
    // Taking the header, the table hides its sort indicator: it sorts through the view.
    header_->setSortIndicatorShown(true);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // A click on the selected cell, the edit key or any typed key starts editing.
    setEditTriggers(SelectedClicked | EditKeyPressed | AnyKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Tab then leaves the table instead of moving across cells; Enter moves between cells through
    // keyPressEvent.
    setTabKeyNavigation(false);
    connect(delegate_, &GridDelegate::buttonClicked, this, &GridTable::buttonClicked);
}

int GridTable::nextFocusable(int row, int fromColumn, int step, bool wrapRows, int* rowOut) const {
    const int sections = header_->count();
    // Positions are visual; a negative fromColumn starts just before the first section going
    // right, or just after the last going left.
    int visual = fromColumn < 0 ? (step > 0 ? -1 : sections) : header_->visualIndex(fromColumn);
    const int rows = model() ? model()->rowCount() : 0;
    // 2 * sections + 2 steps are enough to cover every column of the start row and of the next, so
    // the loop ends even when no column is focusable; for example 4 sections allow 10 steps.
    for (int guard = 0; guard < 2 * sections + 2; ++guard) {
        visual += step;
        if (visual < 0 || visual >= sections) {
            if (!wrapRows)
                return -1;
            // From the last cell to the first of the next row; the last row wraps onto itself.
            const int next = row + step;
            // At the first or last row the row stays, and the search goes on in the same row.
            if (next >= 0 && next < rows)
                row = next;
            visual = step > 0 ? 0 : sections - 1;
        }
        const int logical = header_->logicalIndex(visual);
        // rowOut is written only when a focusable column is found.
        if (view_.isFocusable(*this, logical)) {
            *rowOut = row;
            return logical;
        }
    }
    return -1;
}

QModelIndex GridTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    int step = 0;
    bool wrap = false;
    switch (action) {
    case MoveRight:
        step = 1;
        break;
    case MoveLeft:
        step = -1;
        break;
    case MoveNext:
        step = 1;
        wrap = true;
        break;
    case MovePrevious:
        step = -1;
        wrap = true;
        break;
    default:
        // Only left, right, next and previous go through the focusable columns; every other move
        // is the base table's.
        return QTableView::moveCursor(action, modifiers);
    }
    if (!current.isValid())
        return QTableView::moveCursor(action, modifiers);
    int row = current.row();
    const int column = nextFocusable(row, current.column(), step, wrap, &row);
    // With no focusable column found the cursor stays where it is.
    return column < 0 ? current : model()->index(row, column);
}

void GridTable::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // While editing, Enter reaches the editor and is handled by the delegate's eventFilter.
    if (current.isValid() && state() != EditingState) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Enter acts as MoveNext: the next focusable cell, going on to the next row past the
            // last column.
            setCurrentIndex(moveCursor(MoveNext, event->modifiers()));
            return;
        }
        if (event->key() == Qt::Key_Space && view_.columnAt(current.column()).isButton()) {
            emit buttonClicked(current);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridTable::commitData(QWidget* editor) {
    // A persistent index follows the row if the committed value moves it through the sort.
    const QPersistentModelIndex index = currentIndex();
    const QVariant before = index.data(Qt::EditRole);
    QTableView::commitData(editor);
    // A commit that leaves the value as it was emits nothing.
    if (index.isValid() && index.data(Qt::EditRole) != before)
        emit valueCommitted(index);
}

QString GridTable::hintFor(const QModelIndex& index) const {
    if (!index.isValid() || view_.columnAt(index.column()).isButton())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    // The margin is the style's focus frame margin, 0 under GridStyle, plus one pixel on each side
    // of the text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int needed = fontMetrics().horizontalAdvance(text) + 2 * margin;
    // For example 104-pixel text with a 1-pixel margin needs 106, more than a 105-pixel column, so
    // the full text becomes the tip.
    return needed > columnWidth(index.column()) ? text : QString();
}

bool GridTable::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = hintFor(indexAt(help->pos()));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(indexAt(help->pos())));
        // Every tooltip event is taken here; with no hint any shown tip is hidden.
        return true;
    }
    return QTableView::viewportEvent(event);
}

bool GridTable::event(QEvent* event) {
    if (event->type() != QEvent::Show)
        return QTableView::event(event);
    // Shown, the table brings its current cell into sight; a row filled while
    // hidden stands on the first editable column, far to the right. The rows
    // come into sight, the columns stay where they were.
    const int across = horizontalScrollBar()->value();
    // The base class scrolls to the current cell on show; restoring the horizontal value
    // afterwards undoes only the sideways part.
    const bool handled = QTableView::event(event);
    horizontalScrollBar()->setValue(across);
    return handled;
}

void GridTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // Nothing is drawn for a pinned table, without a model, with rows, or when the view has no
    // no-data text.
    if (pinned_ || !model() || model()->rowCount() > 0 || view_.noDataText().isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The text is drawn 4 pixels inside the viewport, centred at its top.
    const QRect area = viewport()->rect().adjusted(4, 4, -4, -4);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, view_.noDataText());
}

} // namespace widgets
