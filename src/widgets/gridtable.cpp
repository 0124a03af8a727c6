/*
 * Draws and drives one table of the grid view. The delegate paints command columns as push buttons
 * inside their cells and turns a press and release on the same button into buttonClicked, which
 * the table passes on as its own signal; other cells edit in a frameless line edit that Enter
 * commits. The table also does four things: arrow keys and Enter skip cells the view reports as
 * unfocusable, Space presses a button, a tooltip shows a cell's full text when its column clips
 * it, and the view's no-data text is drawn over an empty scrolling table. Every fact about a
 * column comes from the GridView, looked up by model column.
 */
#include "widgets/gridtable.h"

#include "widgets/gridheader.h"
#include "widgets/gridview.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace widgets {

GridDelegate::GridDelegate(GridView& view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}

bool GridDelegate::isButton(const QModelIndex& index) const {
    return index.isValid() && view_.columnAt(index.column()).isButton();
}

// The button is the caption's width plus 16 pixels, capped at the cell's width less 2, centred
// across the cell and inset 2 pixels at the top and bottom. A 40-pixel caption in a 100-pixel cell
// gives a 56-pixel button that starts 22 pixels in; in a 30-pixel cell it shrinks to 28 pixels and
// starts at 1.
QRect GridDelegate::buttonRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = std::min(option.fontMetrics.horizontalAdvance(text) + 16, option.rect.width() - 2);
    const int height = option.rect.height() - 4;
    return {option.rect.x() + (option.rect.width() - width) / 2, option.rect.y() + 2, width, height};
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    // The focus state is cleared, so no cell of either kind draws a focus frame.
    opt.state &= ~QStyle::State_HasFocus;
    if (!isButton(index)) {
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }
    // For a button cell, the cell's background is drawn with its text cleared, so the caption
    // appears only on the button painted over it.
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    // Without a widget or a style, a button cell is left unpainted.
    if (!style)
        return;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QStyleOptionButton button;
    button.rect = buttonRect(option, index);
    button.text = text;
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    // Only the cell whose press is still held, as recorded in pressed_, draws its button sunken.
    button.state = QStyle::State_Enabled | (pressed_ == index ? QStyle::State_Sunken : QStyle::State_Raised);
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (!isButton(index))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    // A press counts only with the left button inside the button's rectangle, and pressed_
    // remembers that cell.
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            buttonRect(option, index).contains(mouse->position().toPoint()))
            pressed_ = index;
        // The view makes the row current on the press, before the button acts.
        return false;
    }
    // A click is a release over the button of the same cell that took the press. pressed_ is
    // cleared on every release, so leaving the button and releasing elsewhere does nothing.
    // Returning true consumes the release only when it clicked.
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool click =
            pressed_ == index && buttonRect(option, index).contains(mouse->position().toPoint());
        pressed_ = QPersistentModelIndex();
        if (click)
            emit buttonClicked(index);
        return click;
    }
    case QEvent::MouseButtonDblClick:
        // A quick second press on a button is not a double click on the row.
        return true;
    default:
        return false;
    }
}

// Every edited cell gets a frameless QLineEdit that screen readers name by its column's caption;
// the column's kind is not consulted here.
QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAccessibleName(view_.columnAt(index.column()).caption);
    return editor;
}

// Return or Enter in an editor commits its text and closes it with a request to move to the next
// item. The key is consumed, so the base filter does not act on it a second time.
bool GridDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* widget = static_cast<QWidget*>(editor);
            emit commitData(widget);
            emit closeEditor(widget, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

// Rows are selected whole and one at a time. Editing starts on a click in an already selected
// cell, on the edit key or on typing. Both scroll bars are off and the row headers are hidden with
// a fixed size.
GridTable::GridTable(GridView& view, bool pinned, QWidget* parent)
    : QTableView(parent), view_(view), pinned_(pinned), header_(new GridHeader(view, this)),
      delegate_(new GridDelegate(view, this)) {
    setHorizontalHeader(header_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(SelectedClicked | EditKeyPressed | AnyKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setTabKeyNavigation(false);
    connect(delegate_, &GridDelegate::buttonClicked, this, &GridTable::buttonClicked);
}

// Walks the header sections in visual order from fromColumn by step. It returns the logical column
// of the first section the view calls focusable and writes that cell's row to *rowOut only on
// success. A negative fromColumn starts just outside the end the step leaves. Without wrapRows,
// passing either end returns -1. With it, the walk continues on the next or previous row, but
// stays on the same row at the first or last row. The guard of two rounds plus two stops the walk
// when no column is focusable. With 3 sections, visual 2 and step 1 on row 0 of 5 move to row 1,
// visual 0.
int GridTable::nextFocusable(int row, int fromColumn, int step, bool wrapRows, int* rowOut) const {
    const int sections = header_->count();
    int visual = fromColumn < 0 ? (step > 0 ? -1 : sections) : header_->visualIndex(fromColumn);
    const int rows = model() ? model()->rowCount() : 0;
    for (int guard = 0; guard < 2 * sections + 2; ++guard) {
        visual += step;
        if (visual < 0 || visual >= sections) {
            if (!wrapRows)
                return -1;
            // From the last cell to the first of the next row; the last row wraps onto itself.
            const int next = row + step;
            if (next >= 0 && next < rows)
                row = next;
            visual = step > 0 ? 0 : sections - 1;
        }
        const int logical = header_->logicalIndex(visual);
        if (view_.isFocusable(*this, logical)) {
            *rowOut = row;
            return logical;
        }
    }
    return -1;
}

// Only Right, Left, Next and Previous are redirected: the first two stay in the row, while the
// last two wrap onto neighbouring rows. Other moves, and any move with no current cell, go to
// QTableView. When no focusable cell is found, the current cell stays.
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
        return QTableView::moveCursor(action, modifiers);
    }
    if (!current.isValid())
        return QTableView::moveCursor(action, modifiers);
    int row = current.row();
    const int column = nextFocusable(row, current.column(), step, wrap, &row);
    return column < 0 ? current : model()->index(row, column);
}

// Outside editing, Enter moves on like MoveNext, wrapping rows, instead of starting an edit, and
// Space on a command column presses it as a click would. Every other key, and any key while
// editing, goes to QTableView.
void GridTable::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && state() != EditingState) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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

// The text's width plus the focus-frame margin and one extra pixel on each side is compared with
// the column's width. With a metric of 1 the margin is 2, so 95-pixel text needs 99 pixels: it
// gives a hint in a 98-pixel column but not in a 99-pixel one. Button columns never give a hint.
QString GridTable::hintFor(const QModelIndex& index) const {
    if (!index.isValid() || view_.columnAt(index.column()).isButton())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int needed = fontMetrics().horizontalAdvance(text) + 2 * margin;
    return needed > columnWidth(index.column()) ? text : QString();
}

bool GridTable::viewportEvent(QEvent* event) {
    // Every tooltip event ends here. A hint shows tied to the cell's rectangle, so it hides once
    // the mouse leaves that cell; with no hint, any shown tip is hidden. Returning true keeps
    // QTableView from showing a tooltip of its own.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = hintFor(indexAt(help->pos()));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(indexAt(help->pos())));
        return true;
    }
    return QTableView::viewportEvent(event);
}

void GridTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // Only the scrolling table draws the text, and only when it has a model with no rows and the
    // no-data text is not empty. The text goes on top of the normal painting, in the placeholder
    // colour, centred at the top 4 pixels in from each edge.
    if (pinned_ || !model() || model()->rowCount() > 0 || view_.noDataText().isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRect area = viewport()->rect().adjusted(4, 4, -4, -4);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, view_.noDataText());
}

} // namespace widgets
