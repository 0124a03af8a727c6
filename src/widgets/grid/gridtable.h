#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace widgets {

class GridView;
class GridHeader;

// Paints command columns as buttons, the view's preview under each row, and
// leaves out the focus frame. Cells are edited with the editor their column's
// kind calls for; Enter in an editor moves on to the next cell, and input
// that does not read as a value is refused there.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(GridView& view, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the button of a command cell is drawn.
    QRect buttonRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

signals:
    void buttonClicked(const QModelIndex& index);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    bool isButton(const QModelIndex& index) const;
    void paintPreview(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void partRows(QPainter* painter, const QStyleOptionViewItem& option) const;

    GridView& view_;
    QPersistentModelIndex pressed_;
};

// One table of a grid view: the scrolling bands or the band pinned to the right.
class GridTable : public QTableView {
    Q_OBJECT
public:
    GridTable(GridView& view, bool pinned, QWidget* parent);

    bool isPinned() const { return pinned_; }
    GridView& view() const { return view_; }
    GridHeader& header() const { return *header_; }
    GridDelegate& delegate() const { return *delegate_; }
    // The text of a clipped cell, as its hint shows it; empty when it fits.
    QString hintFor(const QModelIndex& index) const;
    bool isEditing() const { return state() == EditingState; }

signals:
    void buttonClicked(const QModelIndex& index);
    // An editor changed the value of a cell.
    void valueCommitted(const QModelIndex& index);

protected slots:
    void commitData(QWidget* editor) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int nextFocusable(int row, int fromColumn, int step, bool wrapRows, int* rowOut) const;

    GridView& view_;
    bool pinned_;
    GridHeader* header_;
    GridDelegate* delegate_;
};

} // namespace widgets
