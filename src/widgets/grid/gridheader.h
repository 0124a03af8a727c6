#pragma once

#include <QHeaderView>
#include <QLineEdit>
#include <map>
#include <vector>

namespace widgets {

class GridView;

// The filter row under a table's column captions: one editor per filterable
// column, lined up with the sections. Until it is used it shows its
// invitation across the row instead of the editors.
class FilterRow : public QWidget {
    Q_OBJECT
public:
    FilterRow(GridView& view, QHeaderView& header);

    void setInvitation(const QString& text);
    const QString& invitation() const { return invitation_; }
    bool isInviting() const { return inviting_; }
    // Makes the editors current and focuses the one of `column` (the first when -1).
    void open(int column = -1);
    // Editors of the columns this table shows; re-made after column changes.
    void rebuild();
    void place();
    QLineEdit* editor(int column) const;
    // The editors left to right as their columns stand on the screen.
    std::vector<QLineEdit*> editorsInShownOrder() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setInviting(bool on);
    void closeIfUnused();
    // Scrolls the table sideways so that the editor's column is in view.
    void scrollToEditor(QLineEdit* editor);

    GridView& view_;
    QHeaderView& header_;
    std::map<int, QLineEdit*> editors_;
    QString invitation_;
    bool inviting_ = true;
};

// Column captions over a filter row; the caption part alone takes clicks for sorting.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    GridHeader(GridView& view, QWidget* parent);

    FilterRow& filterRow() { return *filterRow_; }
    void setHeights(int captionHeight, int filterHeight);
    int captionHeight() const { return captionHeight_; }
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FilterRow* filterRow_;
    int captionHeight_ = 23;
    int filterHeight_ = 21;
};

} // namespace widgets
