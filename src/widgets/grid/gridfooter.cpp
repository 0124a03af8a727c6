/*
 * Shows a table's totals as labels laid over its header's sections, one per logical column.
 * setTotals deletes labels whose column left the map, creates or updates the rest and then calls
 * place, which puts each label under its section. place runs again when sections resize or move,
 * when the header's geometry changes and when the footer resizes.
 */
#include "widgets/grid/gridfooter.h"

#include "widgets/grid/gridaccessible.h"

#include <QHeaderView>
#include <QPainter>

namespace widgets {

GridFooter::GridFooter(QHeaderView& header, QWidget* parent) : QWidget(parent), header_(header) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Installed here too, so the footer's labels get their total interfaces.
    installGridAccessibleInterfaces();
    connect(&header_, &QHeaderView::sectionResized, this, &GridFooter::place);
    connect(&header_, &QHeaderView::sectionMoved, this, &GridFooter::place);
    connect(&header_, &QHeaderView::geometriesChanged, this, &GridFooter::place);
}

QLabel* GridFooter::label(int column) const {
    const auto it = labels_.find(column);
    return it == labels_.end() ? nullptr : it->second;
}

void GridFooter::setTotals(const std::map<int, std::pair<QString, QString>>& totals) {
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (totals.count(it->first)) {
            ++it;
        } else {
            // The label is deleted together with its map entry, so the map keeps no dangling
            // pointer.
            delete it->second;
            it = labels_.erase(it);
        }
    }
    for (const auto& [column, captionAndText] : totals) {
        QLabel* l = label(column);
        if (!l) {
            l = new QLabel(this);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setIndent(2);
            labels_[column] = l;
        }
        // The caption becomes the label's accessible name and the total its text.
        l->setAccessibleName(captionAndText.first);
        l->setText(captionAndText.second);
        l->show();
    }
    place();
}

void GridFooter::place() {
    for (auto& [column, l] : labels_) {
        // A label under a hidden section is hidden. The others sit one pixel inside the section on
        // each side: a section at 100 that is 80 wide gives a label at 101 that is 78 wide.
        const bool shown = !header_.isSectionHidden(column);
        l->setVisible(shown);
        if (shown)
            l->setGeometry(header_.sectionViewportPosition(column) + 1, 2, header_.sectionSize(column) - 2,
                           height() - 4);
    }
}

QSize GridFooter::sizeHint() const {
    // As high as its text needs.
    return {0, fontMetrics().height() + 10};
}

void GridFooter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void GridFooter::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // Separates the footer from the table above it.
    painter.drawLine(0, 0, width(), 0);
}

} // namespace widgets
