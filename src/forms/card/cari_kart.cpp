#include "forms/card/cari_kart.h"

#include "core/settings.h"
#include "data/datamodul.h"
#include "forms/card/cardsupport.h"
#include "forms/card/ekstre.h"
#include "forms/card/notespage.h"
#include "forms/card/promisespage.h"
#include "platform/desktop.h"
#include "platform/errors.h"
#include "widgets/dbedits.h"
#include "widgets/enterastab.h"
#include "widgets/grid/gridlayout.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace forms {

TFrm_Cari_Kart::TFrm_Cari_Kart(QString appDir, DataModules& modules, Row row, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), appDir_(std::move(appDir)),
      modules_(modules), row_(row) {
    setObjectName(QStringLiteral("Frm_Cari_Kart"));
    setWindowTitle(QStringLiteral("Müşteri Kartı"));
    resize(1116, 568);

    cxPageControl1 = new QTabWidget;
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxTabSheet1 = new NotesPage(modules_);
    cxTabSheet1->setObjectName(QStringLiteral("cxTabSheet1"));
    cxTabSheet2 = new PromisesPage(modules_);
    cxTabSheet2->setObjectName(QStringLiteral("cxTabSheet2"));
    cxPageControl1->addTab(cxTabSheet1, QStringLiteral("Görüşme Notları"));
    cxPageControl1->addTab(cxTabSheet2, QStringLiteral("Ödeme Sözleri"));

    cxSplitter1 = new QSplitter(Qt::Horizontal);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    cxSplitter1->setHandleWidth(8);
    cxSplitter1->addWidget(buildLeftPanel());
    cxSplitter1->addWidget(cxPageControl1);
    cxSplitter1->setCollapsible(1, false);
    cxSplitter1->setStretchFactor(1, 1);
    cxSplitter1->setSizes({541, 1116 - 541 - 8 - 14});

    auto* body = new QVBoxLayout;
    body->setContentsMargins(7, 7, 7, 7);
    body->addWidget(cxSplitter1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildButtonBar());
    layout->addLayout(body, 1);

    setTabOrder();
    enterAsTab_ = new widgets::EnterAsTab(this);
    modules_.card = this;
    platform::guarded([this] { FormCreate(); });
}

TFrm_Cari_Kart::~TFrm_Cari_Kart() {
    if (modules_.card == this)
        modules_.card = nullptr;
}

QWidget* TFrm_Cari_Kart::buildButtonBar() {
    QHBoxLayout* layout = nullptr;
    QWidget* bar = buttonBar(QColor(254, 213, 71), 40, layout);
    bar->setObjectName(QStringLiteral("Panel_Butonlar"));

    bt_kaydet = commandButton(QStringLiteral("Kaydet"), "bt_kaydet", 85);
    cxButton8 = commandButton(QStringLiteral("İptal"), "cxButton8", 75);
    // A click on "İptal" does not take the focus, so a field's refused input does not hold it up.
    cxButton8->setFocusPolicy(Qt::TabFocus);
    onClick(bt_kaydet, [this] { bt_kaydetClick(); });
    onClick(cxButton8, [this] { cxButton8Click(); });
    statementButton = commandButton(QStringLiteral("Ekstre"), "statementButton", 75);
    onClick(statementButton, [this] { statementClick(); });

    layout->addWidget(bt_kaydet);
    layout->addWidget(cxButton8);
    layout->addWidget(statementButton);
    layout->addStretch();
    return bar;
}

void TFrm_Cari_Kart::setTabOrder() {
    const std::vector<QWidget*> chain = {ed2,
                                         ed1,
                                         cxDBTextEdit1,
                                         cxDBImageComboBox1,
                                         ed3,
                                         cxDBTextEdit2,
                                         cxDBTextEdit3,
                                         cxDBTextEdit6,
                                         cxDBTextEdit5,
                                         cxDBTextEdit7,
                                         cxDBTextEdit4,
                                         cxDBTextEdit9,
                                         cxDBTextEdit8,
                                         cxDBTextEdit12,
                                         cxDBDateEdit1,
                                         cxDBTextEdit10,
                                         cxDBCurrencyEdit1,
                                         cxDBDateEdit3,
                                         cxDBTextEdit11,
                                         cxDBImageComboBox2,
                                         cxDBDateEdit2,
                                         cxPageControl1,
                                         cxTabSheet1->addButton(),
                                         &cxTabSheet1->view().mainTable(),
                                         cxTabSheet2->addButton(),
                                         &cxTabSheet2->view().mainTable(),
                                         cxButton8,
                                         bt_kaydet,
                                         statementButton};
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TFrm_Cari_Kart::statementClick() {
    // What was typed counts, but nothing is posted: the statement writes nothing.
    if (inputRefused(this) || !widgets::acceptPendingInput(this))
        return;
    showStatement(this, modules_);
}

QString TFrm_Cari_Kart::layoutPath(const char* file) const {
    return core::ownSettingsFolder(appDir_) + u'/' + QLatin1String(file);
}

void TFrm_Cari_Kart::FormCreate() {
    workArea_ = platform::desktop().workArea();
    fitToWorkArea();
}

void TFrm_Cari_Kart::fitToWorkArea() {
    // The frame belongs to the window's size, as the work area counts it.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    fittedFrame_ = frame;
    setFixedSize((workArea_ - frame).size());
    move(workArea_.topLeft());
}

void TFrm_Cari_Kart::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // A window manager tells the frame's size only once the window is on screen.
    if (isVisible() && windowHandle() && windowHandle()->frameMargins() != fittedFrame_) {
        fitToWorkArea();
        centreOverMainWindow(this);
    }
}

void TFrm_Cari_Kart::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::guarded([this] { FormShow(); });
    centreOverMainWindow(this);
    ed2->setFocus(Qt::OtherFocusReason);
}

void TFrm_Cari_Kart::FormShow() {
    // A layout file that cannot be read is shown as an error; the card opens all the same.
    if (!platform::desktop().shiftDown()) {
        platform::guarded([this] {
            widgets::restoreGridLayout(layoutPath("GListe"), {&cxTabSheet1->view()});
            widgets::restoreGridLayout(layoutPath("OSListe"), {&cxTabSheet2->view()});
        });
    }
    cxPageControl1->setCurrentIndex(0);
    data::TFrm_DataModule& dm = company();
    dm.Tbl_Hatirlatma.open();
    dm.Tbl_Odeme.open();
}

void TFrm_Cari_Kart::closeEvent(QCloseEvent* event) {
    if (!leaving_)
        event->ignore();
}

void TFrm_Cari_Kart::bt_kaydetClick() {
    // Taking the focus ends the field or cell being edited, as leaving it would;
    // one that refuses its input keeps the focus and nothing is saved.
    if (inputRefused(this))
        return;
    bt_kaydet->setFocus(Qt::OtherFocusReason);
    if (focusWidget() != bt_kaydet || !widgets::acceptPendingInput(this))
        return;
    data::TFrm_DataModule& dm = company();
    dm.saveCardWork();
    dm.Tbl_Cari_Kart.fullRefresh();
    if (dm.Tbl_Cari_Liste.isOpen()) {
        dm.refreshList();
        listRefreshed_ = true;
    }
    FormClose();
}

void TFrm_Cari_Kart::cxButton8Click() {
    data::TFrm_DataModule& dm = company();
    dm.undoCardWork();
    // An added row is gone now: a re-read would land on some other customer.
    if (row_ == Row::Existing)
        dm.Tbl_Cari_Kart.fullRefresh();
    FormClose();
}

void TFrm_Cari_Kart::abandon() {
    platform::guarded([this] { cxButton8Click(); });
}

void TFrm_Cari_Kart::FormClose() {
    cxTabSheet1->view().clearFilter();
    cxTabSheet2->view().clearFilter();
    // The card's work is committed or rolled back by now: its row is let go
    // first, and a layout that cannot be stored is shown without keeping the
    // card open over a row that nobody chose.
    company().Tbl_Cari_Kart.close();
    if (!platform::desktop().shiftDown()) {
        platform::guarded([this] {
            widgets::storeGridLayout(layoutPath("GListe"), {&cxTabSheet1->view()});
            widgets::storeGridLayout(layoutPath("OSListe"), {&cxTabSheet2->view()});
        });
    }
    leaving_ = true;
    accept();
}

} // namespace forms
