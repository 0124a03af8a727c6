#pragma once

#include <QLabel>
#include <QWidget>
#include <map>

class QHeaderView;

namespace widgets {

// The totals under a table's columns, each lined up with its column and named
// after it for screen readers.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(QHeaderView& header, QWidget* parent = nullptr);

    // text per logical column; columns missing from the map show nothing.
    void setTotals(const std::map<int, std::pair<QString, QString>>& captionAndText);
    QLabel* label(int column) const;
    void place();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QHeaderView& header_;
    std::map<int, QLabel*> labels_;
};

} // namespace widgets
