/*
 * Helpers shared by the receivable card and its notes and promises pages: one checks for refused
 * input, one moves typed input into the card row, one lays out a page, and two build a detail
 * GridView in stages. detailView is called first to create the bands, the page then adds its own
 * columns, and finishDetailView runs last to add the ID column, sort by it and bind the data set.
 */
#include "forms/card/cardsupport.h"

#include "data/datamodul.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QBoxLayout>
#include <QPushButton>

namespace forms {

bool inputRefused(QWidget* window) {
    // Only a ValueEdit holding the focus counts; any other focus widget, or none, gives false.
    const auto* typing = qobject_cast<const widgets::ValueEdit*>(window->focusWidget());
    return typing && !typing->typedValue();
}

bool keepCardEdits(QWidget* card, data::TFrm_DataModule& company) {
    // The refusal check comes first, so acceptPendingInput does not run over a field that already
    // refused. postIfEditing writes the row into the data set without committing it.
    if (inputRefused(card) || !widgets::acceptPendingInput(card))
        return false;
    company.Tbl_Cari_Kart.postIfEditing();
    return true;
}

void layOutPage(QWidget* page, QPushButton* add, QWidget* grid) {
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(5, 5, 5, 5);
    strip->addWidget(add);
    strip->addStretch();
    auto* border = new QVBoxLayout;
    border->setContentsMargins(5, 5, 5, 5);
    border->addWidget(grid);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(strip);
    layout->addLayout(border, 1);
}

widgets::GridView* detailView(const QString& name, const QString& accessibleName) {
    auto* view = new widgets::GridView(name);
    view->setAccessibleName(accessibleName);
    view->mainTable().setAccessibleName(accessibleName);
    view->pinnedTable().setAccessibleName(accessibleName);
    view->addBand({name + QStringLiteral("Band0"), true, false});
    view->addBand({name + QStringLiteral("Band1"), false, false});
    view->setRowHeight(25);
    view->setHeaderHeight(23);
    view->setFooterVisible(false);
    // Rows are parted by horizontal lines only.
    view->mainTable().setShowGrid(false);
    view->pinnedTable().setShowGrid(false);
    return view;
}

void finishDetailView(widgets::GridView* view, db::DataSet& dataSet) {
    widgets::GridColumn id;
    id.name = view->objectName() + QStringLiteral("ID");
    id.caption = QStringLiteral("ID");
    id.field = QStringLiteral("ID");
    // Band 1 is the hidden band made by detailView, and the column cannot take the focus.
    id.band = 1;
    id.focusable = false;
    const int index = view->addColumn(id);
    // Descending by ID is what puts the newest row first.
    view->setSorting({{index, widgets::SortOrder::Descending}});
    view->setDataSet(dataSet);
    // The view is the connection's context, so the handler goes away with the view.
    QObject::connect(view, &widgets::GridView::failed, view,
                     [](const QString& text) { platform::showError(text); });
}

} // namespace forms
