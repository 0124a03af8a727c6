/*
 * Builds the shared body of a card detail page: the constructor makes an add button and a grid
 * view, a subclass adds its columns through addColumns and addCommandColumn, and finish then binds
 * the view to the rows and lays the page out, so columns must be added before finish. Both adding
 * methods take positions from one shared counter, so columns appear in the order they were added.
 * addRow and removeCurrent work on the shared rows data set, and the add button calls the
 * subclass's addClicked.
 */
#include "forms/card/detailpage.h"

#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/card/cardsupport.h"
#include "widgets/grid/gridview.h"

#include <QPushButton>

namespace forms {

DetailPage::DetailPage(DataModules& modules, db::DataSet& rows, const QString& addCaption,
                       const char* addName, const QString& viewName, const QString& viewCaption,
                       QWidget* parent)
    : QWidget(parent), modules_(modules), rows_(rows), addButton_(commandButton(addCaption, addName, 115)),
      view_(detailView(viewName, viewCaption)) {
    onClick(addButton_, [this] { addClicked(); });
}

void DetailPage::addColumns(std::span<const Column> columns) {
    for (const Column& d : columns) {
        widgets::GridColumn c;
        c.field = QLatin1String(d.field);
        // A column without a name is named after the view's object name followed by its field, so
        // view "V" with field "NOTLAR" gives "VNOTLAR".
        c.name = d.name ? QLatin1String(d.name) : view_->objectName() + c.field;
        c.caption = QString::fromUtf8(d.caption);
        c.position = nextPosition_++;
        c.width = d.width;
        c.editable = d.editable;
        // Only editable columns can take the keyboard focus.
        c.focusable = d.editable;
        view_->addColumn(c);
    }
}

void DetailPage::addCommandColumn(const char* name, const QString& text, std::function<void()> command) {
    widgets::GridColumn c;
    c.name = QLatin1String(name);
    c.buttonText = text;
    c.position = nextPosition_++;
    c.width = 75;
    c.sortable = false;
    c.filterable = false;
    view_->addColumn(c);
    // Every command column connects to the same buttonClicked signal, so each handler compares the
    // clicked column's name with its own and ignores the rest.
    connect(view_, &widgets::GridView::buttonClicked, this, [name = c.name, command](const QString& column) {
        if (column == name)
            platform::guarded(command);
    });
}

void DetailPage::finish() {
    finishDetailView(view_, rows_);
    layOutPage(this, addButton_, view_);
}

void DetailPage::addRow(const QString& stampField) {
    const data::TFrm_DataModule& dm = company();
    // The new row is inserted and posted at once, then reopened for editing so the owner, user and
    // stamp are set on the written row; those values stay pending until the next post.
    rows_.insert();
    rows_.post();
    rows_.edit();
    // A null receivable id becomes 0 through toInt.
    rows_.setValue(QStringLiteral("belvor_id"), dm.Tbl_Cari_Kart.value(QStringLiteral("id")).toInt());
    rows_.setValue(QStringLiteral("kullanici"), modules_.firma->currentUser.fullName());
    rows_.setValue(stampField, nowToTheSecond());
}

bool DetailPage::removeCurrent() {
    if (!rows_.isOpen())
        return false;
    if (rows_.isEmpty()) {
        showNoRecord(this);
        return false;
    }
    // Nothing is deleted when the user declines or the card's typed edits cannot be kept.
    if (!confirmDelete(this) || !keepCardEdits())
        return false;
    rows_.remove();
    return true;
}

} // namespace forms
