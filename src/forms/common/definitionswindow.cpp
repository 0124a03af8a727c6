/*
 * Implements a two-tab dialog for editing a definitions table: a list grid with a command bar on
 * the first tab, and a property grid with "Kaydet" and "İptal" on the second. A subclass adds list
 * columns and commands, then calls finishDesign, which binds and reopens the data set.
 * startEditing locks the window onto the details tab; cancelling, saving or "Kapat" end the edit,
 * and showBrowsing returns to the list. Changes are committed or rolled back with retaining calls
 * on the data set's transaction, and the destructor rolls back when the window ends mid-edit.
 * Escape and the window's close are ignored, so "Kapat" is the only way out.
 */
#include "forms/common/definitionswindow.h"

#include "db/dataset.h"
#include "db/transaction.h"
#include "forms/common/windowparts.h"
#include "widgets/enterastab.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"
#include "widgets/propertygrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace forms {

DefinitionsWindow::DefinitionsWindow(const Design& design, db::DataSet& dataSet, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dataSet_(dataSet) {
    setObjectName(QLatin1String(design.name));
    setWindowTitle(design.caption);

    listGrid_ = new widgets::GridView(QStringLiteral("cxGrid1DBTableView1"));
    listGrid_->setAccessibleName(design.listTab);
    listGrid_->mainTable().setAccessibleName(design.listTab);
    // Band 0 holds only the row picture; addListColumn puts every data column in band 1.
    listGrid_->addBand({QStringLiteral("cxGrid1DBTableView1Band0"), true, false});
    listGrid_->addBand({QStringLiteral("cxGrid1DBTableView1Band1"), true, false});
    listGrid_->setHeaderHeight(23);
    listGrid_->setFilterRowVisible(false);
    listGrid_->setFooterVisible(false);
    listGrid_->setColumnsFitted(true);
    listGrid_->setAlternateRowColour(design.alternateRows);
    // The picture stands alone in the first band, so no column can be moved before it.
    widgets::GridColumn picture;
    picture.name = QStringLiteral("cxGrid1DBTableView1Column4");
    picture.width = 23;
    picture.focusable = false;
    picture.sortable = false;
    picture.filterable = false;
    picture.sizable = false;
    picture.image = design.rowImage;
    listGrid_->addColumn(picture);

    detailsGrid_ = new widgets::PropertyGrid(QStringLiteral("cxDBVerticalGrid1"), dataSet);
    detailsGrid_->setCaptionWidth(design.captionWidth);
    detailsGrid_->setAccessibleName(design.detailsTab);

    closeButton_ = commandButton(QStringLiteral("Kapat"), "cxButton4", 80);
    saveButton_ = commandButton(QStringLiteral("Kaydet"), "cxButton5", 80);
    cancelButton_ = commandButton(QStringLiteral("İptal"), "cxButton6", 80);
    // The save and cancel buttons are made non-bold, while "Kapat" keeps commandButton's font.
    for (QPushButton* b : {saveButton_, cancelButton_}) {
        QFont plain = b->font();
        plain.setBold(false);
        b->setFont(plain);
    }
    onClick(closeButton_, [this] { closeClicked(); });
    onClick(saveButton_, [this] { saveClicked(); });
    onClick(cancelButton_, [this] { cancelClicked(); });

    // page fills saveCommands and listCommands_ through its reference parameter, so neither may be
    // used before its page is built.
    QHBoxLayout* saveCommands = nullptr;
    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("Label1"));
    note_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    note_->hide();
    QWidget* listPage = page("cxTabSheet1", listGrid_, listCommands_);
    listCommands_->addStretch();
    listCommands_->addWidget(closeButton_);
    QWidget* detailsPage = page("cxTabSheet2", detailsGrid_, saveCommands);
    saveCommands->addWidget(note_);
    saveCommands->addStretch();
    saveCommands->addWidget(saveButton_);
    saveCommands->addWidget(cancelButton_);

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("cxPageControl1"));
    pages_->addTab(listPage, design.listTab);
    pages_->addTab(detailsPage, design.detailsTab);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pages_);
    // finishDesign may later make the window taller to fit what the subclass added, but never
    // shorter than this.
    setFixedSize(470, 330);

    enterAsTab_ = new widgets::EnterAsTab(this);
    // The window starts in browsing mode on the list tab.
    showBrowsing();
}

DefinitionsWindow::~DefinitionsWindow() {
    // A signal or an error ended the window in the middle of an edit: only what was saved stays.
    if (mode_ != Mode::Browsing)
        platform::guarded([this] { undoChanges(); });
}

QWidget* DefinitionsWindow::page(const char* name, QWidget* content, QHBoxLayout*& commands) {
    // buttonBar returns the bar and hands back its layout through commands, which the caller
    // fills.
    QWidget* bar = buttonBar(QColor(64, 64, 64), 40, commands);

    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content, 1);
    layout->addWidget(bar);
    return page;
}

void DefinitionsWindow::addListColumn(const char* name, const QString& caption, const QString& field,
                                      int width, bool masked) {
    widgets::GridColumn column;
    column.name = QLatin1String(name);
    column.caption = caption;
    column.field = field;
    column.band = 1;
    // Positions follow the number of columns already in the grid, so the picture is at 0 and the
    // first data column at 1.
    column.position = listGrid_->columnCount();
    column.width = width;
    column.filterable = false;
    column.masked = masked;
    column.sortable = !masked;
    listGrid_->addColumn(column);
}

QPushButton* DefinitionsWindow::addListCommand(const QString& caption, const char* name, int width,
                                               bool bold) {
    QPushButton* button = commandButton(caption, name, width);
    QFont font = button->font();
    font.setBold(bold);
    button->setFont(font);
    // Commands go before the last two items of the bar, the stretch and "Kapat", so "Kapat" stays
    // at the right end; adding A and then B gives A, B, stretch, "Kapat".
    listCommands_->insertWidget(listCommands_->count() - 2, button);
    return button;
}

void DefinitionsWindow::setDetailsNote(const QString& text) {
    note_->setText(text);
    // An empty text hides the note.
    note_->setVisible(!text.isEmpty());
}

void DefinitionsWindow::finishDesign() {
    // The height grows with what the subclass added; the width stays 470.
    setFixedSize(470, std::max(330, sizeHint().height()));
    listGrid_->setDataSet(dataSet_);
    connect(listGrid_, &widgets::GridView::failed, this,
            [](const QString& text) { platform::showError(text); });
    // Opened afresh: a window closed without "Kapat" may have left it open on old rows.
    platform::guarded([this] {
        dataSet_.close();
        dataSet_.open();
    });
}

void DefinitionsWindow::startEditing(Mode mode, const QString& firstRow) {
    mode_ = mode;
    // editedKey_ keeps the ID of the row current when editing started, so returnToEditedRow can
    // find it again after a refresh.
    editedKey_ = dataSet_.value(QStringLiteral("ID"));
    pages_->setCurrentIndex(1);
    // Another row chosen in the list while editing would be saved in place of this one.
    pages_->setTabEnabled(0, false);
    detailsGrid_->setEnabled(true);
    saveButton_->setEnabled(true);
    cancelButton_->setEnabled(true);
    detailsGrid_->openRow(firstRow);
    closeButton_->setEnabled(false);
}

void DefinitionsWindow::returnToEditedRow() {
    if (!dataSet_.locate(QStringLiteral("ID"), editedKey_))
        throw std::runtime_error("Düzenlenen kayıt bulunamadı.");
}

bool DefinitionsWindow::heldElsewhere(const QVariantList& holders, const QString& refusal,
                                      const QString& row) {
    const QVariant edited = dataSet_.value(QStringLiteral("ID"));
    // The row counts as held elsewhere only when some holder differs from the edited ID: with
    // edited ID 5, holders {5, 5} pass and {5, 7} refuse, and an empty list always passes.
    if (std::all_of(holders.begin(), holders.end(), [&](const QVariant& id) { return id == edited; }))
        return false;
    inform(this, refusal);
    // After the refusal, the details grid reopens on the given row so it can be corrected.
    detailsGrid_->openRow(row);
    return true;
}

void DefinitionsWindow::showBrowsing() {
    mode_ = Mode::Browsing;
    editedKey_.clear();
    pages_->setTabEnabled(0, true);
    detailsGrid_->setEnabled(false);
    saveButton_->setEnabled(false);
    cancelButton_->setEnabled(false);
    closeButton_->setEnabled(true);
    pages_->setCurrentIndex(0);
}

void DefinitionsWindow::rereadList() {
    // The current row is refreshed before the close and reopen; with no current row (-1), nothing
    // is refreshed.
    if (dataSet_.currentRow() >= 0)
        dataSet_.refreshRow();
    dataSet_.close();
    dataSet_.open();
}

void DefinitionsWindow::commitChanges() {
    dataSet_.postIfEditing();
    // commitRetaining writes the changes but keeps the transaction, so the open data set stays
    // usable.
    dataSet_.transaction().commitRetaining();
}

void DefinitionsWindow::shown() {
    listGrid_->mainTable().setFocus();
}

void DefinitionsWindow::undoChanges() {
    dataSet_.cancelIfEditing();
    // rollbackRetaining undoes uncommitted changes but keeps the transaction for the open data
    // set.
    dataSet_.transaction().rollbackRetaining();
}

void DefinitionsWindow::cancelClicked() {
    undoChanges();
    // The list is re-read after the rollback so it no longer shows undone values, and only then
    // does the window return to browsing.
    rereadList();
    showBrowsing();
}

void DefinitionsWindow::closeClicked() {
    // Only a pending edit prompts; "yes" commits and "no" rolls back, and either way the list is
    // re-read before the window closes.
    if (dataSet_.isEditing()) {
        if (askYesNo(this, QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
                     QStringLiteral("Onay"), QMessageBox::Information)) {
            commitChanges();
        } else {
            undoChanges();
        }
        rereadList();
    }
    accept();
}

void DefinitionsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events, such as restoring from minimised, neither re-centre the window nor
    // move the focus.
    if (!event->spontaneous()) {
        centreOverMainWindow(this);
        platform::guarded([this] { shown(); });
    }
}

void DefinitionsWindow::done(int result) {
    // The data set is closed whenever the dialog finishes through done.
    dataSet_.close();
    QDialog::done(result);
}

void DefinitionsWindow::reject() {
    // Escape and the window manager's close do nothing: the window is left through "Kapat".
}

} // namespace forms
