/*
 * Makes a header whose sections paint only in the top caption band, with a filter row laid over
 * the band below as a child of the header. The filter row keeps one line editor per filterable,
 * shown, non-button column, keyed by logical column, and each edit is passed straight to the view
 * as that column's filter. Until it is opened the row paints its invitation instead of the
 * editors. Opening shows the editors, and the row goes back to inviting once every editor is empty
 * and none has focus. The header places the editors again when sections resize or move and when
 * its geometry changes.
 */
#include "widgets/grid/gridheader.h"

#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace widgets {

FilterRow::FilterRow(GridView& view, QHeaderView& header) : QWidget(&header), view_(view), header_(header) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setInviting(true);
}

void FilterRow::setInvitation(const QString& text) {
    invitation_ = text;
    setAccessibleName(text);
    update();
}

QLineEdit* FilterRow::editor(int column) const {
    const auto it = editors_.find(column);
    return it == editors_.end() ? nullptr : it->second;
}

void FilterRow::rebuild() {
    std::map<int, QLineEdit*> kept;
    // Editors are reused: each one kept is moved to `kept` and erased from editors_, so only
    // editors of dropped columns are left there to delete.
    for (int logical = 0; logical < header_.count(); ++logical) {
        const GridColumn& c = view_.columnAt(logical);
        if (!c.filterable || c.isButton() || header_.isSectionHidden(logical))
            continue;
        QLineEdit* e = editor(logical);
        if (!e) {
            e = new QLineEdit(this);
            e->setFrame(false);
            e->installEventFilter(this);
            connect(e, &QLineEdit::textChanged, this,
                    [this, logical](const QString& text) { view_.setFilterAt(logical, text); });
        }
        e->setAccessibleName(c.caption);
        e->setToolTip(c.caption);
        kept[logical] = e;
        editors_.erase(logical);
    }
    for (auto& [logical, e] : editors_)
        delete e;
    editors_ = std::move(kept);
    // A filter set from outside (or cleared) shows in its editor.
    for (auto& [logical, e] : editors_) {
        // The view stores filters by list index, so the logical column is converted first.
        const QString text = view_.filter(view_.listIndex(logical));
        if (e->text() != text) {
            // Signals are blocked so that showing the view's filter does not feed it back through
            // setFilterAt.
            QSignalBlocker quiet(e);
            e->setText(text);
        }
    }
    closeIfUnused();
    place();
}

void FilterRow::place() {
    for (auto& [logical, e] : editors_) {
        const int x = header_.sectionViewportPosition(logical);
        // The width is clamped at 0 for sections narrower than 2 pixels.
        e->setGeometry(x + 1, 1, std::max(0, header_.sectionSize(logical) - 2), height() - 2);
        e->setVisible(!inviting_);
    }
    update();
}

void FilterRow::setInviting(bool on) {
    inviting_ = on;
    // While inviting the row itself takes the focus, so that the keyboard can open it.
    setFocusPolicy(on && !editors_.empty() ? Qt::StrongFocus : Qt::NoFocus);
    for (auto& [logical, e] : editors_)
        e->setVisible(!on);
    update();
}

void FilterRow::open(int column) {
    if (editors_.empty())
        return;
    setInviting(false);
    QLineEdit* target = editor(column);
    if (!target) {
        // With no editor for the given column, the leftmost editor by visual index is used. The
        // search starts at the header's count, which is above any visual index.
        int best = header_.count();
        for (auto& [logical, e] : editors_)
            if (header_.visualIndex(logical) < best) {
                best = header_.visualIndex(logical);
                target = e;
            }
    }
    target->setFocus(Qt::OtherFocusReason);
}

void FilterRow::closeIfUnused() {
    for (auto& [logical, e] : editors_)
        if (!e->text().isEmpty() || e->hasFocus())
            return;
    if (!inviting_)
        setInviting(true);
}

void FilterRow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    if (!inviting_ || invitation_.isEmpty())
        return;
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, invitation_);
}

void FilterRow::mousePressEvent(QMouseEvent* event) {
    if (!inviting_)
        return QWidget::mousePressEvent(event);
    // The press position picks the column. Past the last section it gives -1, which opens the
    // leftmost editor.
    const int logical = header_.logicalIndexAt(event->position().toPoint().x());
    open(logical);
}

void FilterRow::keyPressEvent(QKeyEvent* event) {
    // Keys an editor leaves would reach the table and move its current cell,
    // scrolling the columns away: the filter is already applied.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Focus from the keyboard or from code opens the leftmost editor.
void FilterRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A click opens the editor of the column clicked, once the press arrives.
    if (inviting_ && event->reason() != Qt::MouseFocusReason)
        open();
}

std::vector<QLineEdit*> FilterRow::editorsInShownOrder() const {
    std::vector<std::pair<int, QLineEdit*>> placed;
    for (const auto& [logical, e] : editors_)
        placed.emplace_back(header_.visualIndex(logical), e);
    // Pairs sort by visual index first, which gives screen order.
    std::sort(placed.begin(), placed.end());
    std::vector<QLineEdit*> shown;
    for (const auto& [visual, e] : placed)
        shown.push_back(e);
    return shown;
}

void FilterRow::scrollToEditor(QLineEdit* editor) {
    const auto it = std::find_if(editors_.begin(), editors_.end(),
                                 [editor](const auto& entry) { return entry.second == editor; });
    // The header's parent is expected to be the scrolling table; without one, nothing scrolls.
    auto* table = qobject_cast<QAbstractScrollArea*>(header_.parentWidget());
    if (it == editors_.end() || !table)
        return;
    QScrollBar* bar = table->horizontalScrollBar();
    // Section positions ignore scrolling, as the scroll bar value does. With left 300, right 380,
    // bar 100 and width 250, right exceeds 350, so the bar goes to min(300, 130) = 130. A section
    // wider than the view keeps its left edge in view.
    const int left = header_.sectionPosition(it->first);
    const int right = left + header_.sectionSize(it->first);
    const int width = header_.viewport()->width();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + width)
        bar->setValue(std::min(left, right - width));
}

bool FilterRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab go to the view, which chooses where the focus moves next; consuming the
        // event keeps the editor from handling it.
        const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (tab || key->key() == Qt::Key_Backtab) {
            view_.tabFromFilter(qobject_cast<QLineEdit*>(watched), tab);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut)
        closeIfUnused();
    else if (event->type() == QEvent::FocusIn)
        scrollToEditor(qobject_cast<QLineEdit*>(watched));
    return QWidget::eventFilter(watched, event);
}

GridHeader::GridHeader(GridView& view, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), filterRow_(new FilterRow(view, *this)) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    // No column shows a sort indicator at first.
    setSortIndicator(-1, Qt::AscendingOrder);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, filterRow_, &FilterRow::place);
    connect(this, &QHeaderView::sectionMoved, filterRow_, &FilterRow::place);
    connect(this, &QHeaderView::geometriesChanged, filterRow_, &FilterRow::place);
}

void GridHeader::setHeights(int captionHeight, int filterHeight) {
    captionHeight_ = captionHeight;
    filterHeight_ = filterHeight;
    // A filter height of 0 hides the row, and sizeHint then gives the caption band alone.
    filterRow_->setVisible(filterHeight > 0);
    filterRow_->setGeometry(0, captionHeight_, width(), filterHeight_);
    updateGeometry();
}

QSize GridHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(captionHeight_ + filterHeight_);
    return size;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QRect caption = rect;
    // Sections paint only in the caption band, leaving the band below to the filter row.
    caption.setHeight(captionHeight_);
    QHeaderView::paintSection(painter, caption, logicalIndex);
}

void GridHeader::resizeEvent(QResizeEvent* event) {
    QHeaderView::resizeEvent(event);
    // The row spans the header's full width, under the caption band.
    filterRow_->setGeometry(0, captionHeight_, width(), filterHeight_);
    filterRow_->place();
}

} // namespace widgets
