#include "forms/mainwindow/pageparts.h"

#include "forms/common/windowparts.h"
#include "platform/errors.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace forms {

namespace {

class EnterOpens : public QObject {
public:
    EnterOpens(QObject* parent, std::function<void()> open) : QObject(parent), open_(std::move(open)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                open_();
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
    v->addBand({name + QStringLiteral("Band0"), true, false});
    int position = 0;
    for (const PageColumn& c : columns) {
        widgets::GridColumn column;
        column.name = c.field;
        column.field = c.field;
        column.caption = c.caption;
        column.position = position++;
        column.width = c.width;
        if (c.summed) {
            column.summary = widgets::Summary::Sum;
            column.summaryFormat = QStringLiteral(",0.00");
        }
        v->addColumn(column);
    }
    v->setColumnsFitted(true);
    v->setRowHeight(22);
    v->setHeaderHeight(23);
    v->setDataSet(rows);
    QObject::connect(v, &widgets::GridView::failed, v,
                     [](const QString& text) { platform::showError(text); });
    return v;
}

void openOnEnter(widgets::GridView& view, const std::function<void()>& open) {
    for (widgets::GridTable* table : {&view.mainTable(), &view.pinnedTable()})
        table->installEventFilter(new EnterOpens(table, open));
}

QWidget* dateBar(widgets::DateEdit*& editor, QHBoxLayout*& commands,
                 const std::function<void(QDate)>& changed) {
    auto* bar = new QWidget;
    bar->setFixedHeight(35);
    commands = new QHBoxLayout(bar);
    commands->setContentsMargins(0, 2, 0, 6);
    editor = new widgets::DateEdit;
    editor->setObjectName(QStringLiteral("Tarih"));
    editor->setFixedWidth(90);
    editor->setValue(QDate::currentDate());
    widgets::DateEdit* e = editor;
    QObject::connect(e, &widgets::DateEdit::committed, e, [e, changed] {
        const auto value = e->typedValue();
        if (value && value->toDate().isValid())
            platform::guarded([&] { changed(value->toDate()); });
    });
    commands->addWidget(labelFor(QStringLiteral("Tarih :"), editor));
    commands->addWidget(editor);
    return bar;
}

} // namespace forms
