/*
 * Supplies the pieces the main window's day-based pages share. pageGrid builds a GridView with one
 * band and the given columns in order, fixes its row and header heights, binds it to `rows` and
 * routes its failures to platform::showError. openOnEnter puts a key filter on both tables of a
 * view so that Return or Enter runs a callback. DayPage lays out the bar with the date editor
 * above the page's body; a committed valid date goes through setDay, which keeps day_ and the
 * editor in step and calls refresh, and a show made by the application also calls refresh.
 */
#include "forms/mainwindow/pageparts.h"

#include "forms/common/windowparts.h"
#include "platform/errors.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace forms {

namespace {

// Key filter that turns Return and Enter presses on the watched object into a call of open_; every
// other event goes on to the normal handling.
class EnterOpens : public QObject {
public:
    EnterOpens(QObject* parent, std::function<void()> open) : QObject(parent), open_(std::move(open)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                open_();
                // Returning true consumes the key, so the table itself never sees the Enter that
                // opened the row.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> open_;
};

} // namespace

widgets::GridView* pageGrid(const QString& name, const QString& accessibleName,
                            const std::vector<PageColumn>& columns, db::DataSet& rows) {
    auto* v = new widgets::GridView(name);
    v->setAccessibleName(accessibleName);
    v->mainTable().setAccessibleName(accessibleName);
    // Every column goes into this single band.
    v->addBand({name + QStringLiteral("Band0"), true, false});
    int position = 0;
    for (const PageColumn& c : columns) {
        widgets::GridColumn column;
        column.name = c.field;
        column.field = c.field;
        column.caption = c.caption;
        // Positions follow the order of `columns`: three entries get positions 0, 1 and 2.
        column.position = position++;
        column.width = c.width;
        if (c.summed) {
            column.summary = widgets::Summary::Sum;
            // Only summed columns get a footer summary.
            column.summaryFormat = QStringLiteral(",0.00");
        }
        v->addColumn(column);
    }
    v->setColumnsFitted(true);
    v->setRowHeight(22);
    v->setHeaderHeight(23);
    v->setDataSet(rows);
    // The view is the connection's context, so the handler lives only as long as the grid.
    QObject::connect(v, &widgets::GridView::failed, v,
                     [](const QString& text) { platform::showError(text); });
    return v;
}

void openOnEnter(widgets::GridView& view, const std::function<void()>& open) {
    // Both the main and the pinned table get a filter, each with its own copy of `open`; the table
    // is the filter's Qt parent, so the filter is deleted with it.
    for (widgets::GridTable* table : {&view.mainTable(), &view.pinnedTable()})
        table->installEventFilter(new EnterOpens(table, open));
}

DayPage::DayPage(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(2);
    auto* bar = new QWidget;
    bar->setFixedHeight(35);
    commands_ = new QHBoxLayout(bar);
    commands_->setContentsMargins(0, 2, 0, 6);
    dayEditor_ = new widgets::DateEdit;
    dayEditor_->setObjectName(QStringLiteral("Tarih"));
    dayEditor_->setFixedWidth(90);
    // The editor starts at day_, which the member initializer sets to today's date.
    dayEditor_->setValue(day_);
    connect(dayEditor_, &widgets::DateEdit::committed, this, [this] {
        const auto value = dayEditor_->typedValue();
        // An empty or invalid typed date is ignored, so day_ keeps the last valid day.
        if (value && value->toDate().isValid())
            platform::guarded([&] { setDay(value->toDate()); });
    });
    commands_->addWidget(labelFor(QStringLiteral("Tarih :"), dayEditor_));
    commands_->addWidget(dayEditor_);
    body_->addWidget(bar);
}

void DayPage::setDay(const QDate& day) {
    day_ = day;
    // Writing the day back keeps the editor right when setDay is called from code rather than from
    // the editor.
    dayEditor_->setValue(day);
    refresh();
}

void DayPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restored window; only shows made by
    // the application, such as bringing the page up, read the data again.
    if (!event->spontaneous())
        platform::guarded([this] { refresh(); });
}

} // namespace forms
