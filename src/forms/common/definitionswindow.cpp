#include "forms/common/definitionswindow.h"

#include "db/dataset.h"
#include "db/transaction.h"
#include "forms/common/windowparts.h"
#include "widgets/enterastab.h"
#include "widgets/gridtable.h"
#include "widgets/gridview.h"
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
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    cxGrid1 = new widgets::GridView(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1->setAccessibleName(design.listTab);
    cxGrid1->mainTable().setAccessibleName(design.listTab);
    cxGrid1->addBand({QStringLiteral("cxGrid1DBTableView1Band0"), true, false});
    cxGrid1->addBand({QStringLiteral("cxGrid1DBTableView1Band1"), true, false});
    cxGrid1->setHeaderHeight(23);
    cxGrid1->setFilterRowVisible(false);
    cxGrid1->setFooterVisible(false);
    cxGrid1->setColumnsFitted(true);
    cxGrid1->setAlternateRowColour(design.alternateRows);
    // The picture stands alone in the first band, so no column can be moved before it.
    widgets::GridColumn picture;
    picture.name = QStringLiteral("cxGrid1DBTableView1Column4");
    picture.width = 23;
    picture.focusable = false;
    picture.sortable = false;
    picture.filterable = false;
    picture.sizable = false;
    picture.image = design.rowImage;
    cxGrid1->addColumn(picture);

    cxDBVerticalGrid1 = new widgets::PropertyGrid(QStringLiteral("cxDBVerticalGrid1"), dataSet);
    cxDBVerticalGrid1->setCaptionWidth(design.captionWidth);
    cxDBVerticalGrid1->setAccessibleName(design.detailsTab);

    cxButton4 = commandButton(QStringLiteral("Kapat"), "cxButton4", 80);
    cxButton5 = commandButton(QStringLiteral("Kaydet"), "cxButton5", 80);
    cxButton6 = commandButton(QStringLiteral("İptal"), "cxButton6", 80);
    for (QPushButton* b : {cxButton5, cxButton6}) {
        QFont plain = b->font();
        plain.setBold(false);
        b->setFont(plain);
    }
    onClick(cxButton4, [this] { cxButton4Click(); });
    onClick(cxButton5, [this] { cxButton5Click(); });
    onClick(cxButton6, [this] { cxButton6Click(); });

    QHBoxLayout* saveCommands = nullptr;
    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("Label1"));
    note_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    note_->hide();
    QWidget* listPage = page("cxTabSheet1", cxGrid1, listCommands_);
    listCommands_->addStretch();
    listCommands_->addWidget(cxButton4);
    QWidget* detailsPage = page("cxTabSheet2", cxDBVerticalGrid1, saveCommands);
    saveCommands->addWidget(note_);
    saveCommands->addStretch();
    saveCommands->addWidget(cxButton5);
    saveCommands->addWidget(cxButton6);

    cxPageControl1 = new QTabWidget;
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxPageControl1->addTab(listPage, design.listTab);
    cxPageControl1->addTab(detailsPage, design.detailsTab);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cxPageControl1);
    setFixedSize(470, 330);

    enterAsTab_ = new widgets::EnterAsTab(this);
    showBrowsing();
}

DefinitionsWindow::~DefinitionsWindow() {
    // A signal or an error ended the window in the middle of an edit: only what was saved stays.
    if (mode_ != Mode::Browsing)
        platform::guarded([this] { undoChanges(); });
}

QWidget* DefinitionsWindow::page(const char* name, QWidget* content, QHBoxLayout*& commands) {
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
    column.position = cxGrid1->columnCount();
    column.width = width;
    column.filterable = false;
    column.masked = masked;
    column.sortable = !masked;
    cxGrid1->addColumn(column);
}

QPushButton* DefinitionsWindow::addListCommand(const QString& caption, const char* name, int width,
                                               bool bold) {
    QPushButton* button = commandButton(caption, name, width);
    QFont font = button->font();
    font.setBold(bold);
    button->setFont(font);
    listCommands_->insertWidget(listCommands_->count() - 2, button);
    return button;
}

void DefinitionsWindow::setDetailsNote(const QString& text) {
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

void DefinitionsWindow::finishDesign() {
    setFixedSize(470, std::max(330, sizeHint().height()));
    cxGrid1->setDataSet(dataSet_);
    connect(cxGrid1, &widgets::GridView::failed, this,
            [](const QString& text) { platform::showError(text); });
    // Opened afresh: a window closed without "Kapat" may have left it open on old rows.
    platform::guarded([this] {
        dataSet_.close();
        dataSet_.open();
    });
}

void DefinitionsWindow::startEditing(Mode mode, const QString& firstRow) {
    mode_ = mode;
    editedKey_ = dataSet_.value(QStringLiteral("ID"));
    cxPageControl1->setCurrentIndex(1);
    // Another row chosen in the list while editing would be saved in place of this one.
    cxPageControl1->setTabEnabled(0, false);
    cxDBVerticalGrid1->setEnabled(true);
    cxButton5->setEnabled(true);
    cxButton6->setEnabled(true);
    cxDBVerticalGrid1->openRow(firstRow);
    cxButton4->setEnabled(false);
}

void DefinitionsWindow::returnToEditedRow() {
    if (!dataSet_.locate(QStringLiteral("ID"), editedKey_))
        throw std::runtime_error("Düzenlenen kayıt bulunamadı.");
}

void DefinitionsWindow::showBrowsing() {
    mode_ = Mode::Browsing;
    editedKey_.clear();
    cxPageControl1->setTabEnabled(0, true);
    cxDBVerticalGrid1->setEnabled(false);
    cxButton5->setEnabled(false);
    cxButton6->setEnabled(false);
    cxButton4->setEnabled(true);
    cxPageControl1->setCurrentIndex(0);
}

void DefinitionsWindow::rereadList() {
    if (dataSet_.currentRow() >= 0)
        dataSet_.refreshRow();
    dataSet_.close();
    dataSet_.open();
}

void DefinitionsWindow::commitChanges() {
    dataSet_.postIfEditing();
    dataSet_.transaction().commitRetaining();
}

void DefinitionsWindow::FormShow() {
    cxGrid1->mainTable().setFocus();
}

void DefinitionsWindow::undoChanges() {
    dataSet_.cancelIfEditing();
    dataSet_.transaction().rollbackRetaining();
}

void DefinitionsWindow::cxButton6Click() {
    undoChanges();
    rereadList();
    showBrowsing();
}

void DefinitionsWindow::cxButton4Click() {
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
    if (!event->spontaneous()) {
        centreOverMainWindow(this);
        platform::guarded([this] { FormShow(); });
    }
}

void DefinitionsWindow::done(int result) {
    dataSet_.close();
    QDialog::done(result);
}

void DefinitionsWindow::reject() {
    // Escape and the window manager's close do nothing: the window is left through "Kapat".
}

} // namespace forms
