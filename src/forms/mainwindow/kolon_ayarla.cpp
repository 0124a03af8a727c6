#include "forms/mainwindow/kolon_ayarla.h"

#include "forms/mainwindow/listpage.h"
#include "widgets/checklist.h"
#include "widgets/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

int Kolon_Kaynak = 0;
TFrm_Kolon_Ayarla* Frm_Kolon_Ayarla = nullptr;

TFrm_Kolon_Ayarla::TFrm_Kolon_Ayarla(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Frm_Kolon_Ayarla"));
    setWindowTitle(QStringLiteral("Kolon Gizle/Göster"));
    setFixedSize(323, 368);

    auto* strip = new QWidget;
    strip->setFixedHeight(35);
    strip->setAutoFillBackground(true);
    strip->setBackgroundRole(QPalette::Dark);
    auto* label = new QLabel(
        QStringLiteral("Göstermek istediğiniz kolonu seçiniz. \nGizlemek için seçimi kaldırınız."));
    label->setForegroundRole(QPalette::HighlightedText);
    cxButton1 = new QPushButton(QStringLiteral("Kapat"));
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setAccessibleName(cxButton1->text());
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::close);
    auto* top = new QHBoxLayout(strip);
    top->setContentsMargins(4, 0, 4, 0);
    top->addWidget(label, 1);
    top->addWidget(cxButton1);

    cxCheckListBox2 = new widgets::CheckList;
    cxCheckListBox2->setObjectName(QStringLiteral("cxCheckListBox2"));
    cxCheckListBox2->setAccessibleName(QStringLiteral("Kolonlar"));
    connect(cxCheckListBox2, &QListWidget::itemChanged, this, &TFrm_Kolon_Ayarla::cxCheckListBox2ClickCheck);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(cxCheckListBox2, 1);
    Frm_Kolon_Ayarla = this;
}

TFrm_Kolon_Ayarla::~TFrm_Kolon_Ayarla() {
    if (Frm_Kolon_Ayarla == this)
        Frm_Kolon_Ayarla = nullptr;
}

widgets::GridView* TFrm_Kolon_Ayarla::source() {
    ListPage* page = Kolon_Kaynak == 1 ? ListPage::instance() : nullptr;
    return page ? &page->listView() : nullptr;
}

void TFrm_Kolon_Ayarla::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(frame.topLeft());
    }
    FormShow();
}

void TFrm_Kolon_Ayarla::FormShow() {
    widgets::GridView* view = source();
    if (!view)
        return;
    filling_ = true;
    cxCheckListBox2->clear();
    for (const int index : view->screenOrder()) {
        const widgets::GridColumn& column = view->column(index);
        // A command column without a caption goes by its button's text.
        const QString caption = column.caption.trimmed();
        auto* item = new QListWidgetItem(caption.isEmpty() ? column.buttonText : caption, cxCheckListBox2);
        item->setData(Qt::UserRole, index);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(column.visible ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    cxCheckListBox2->setFocus(Qt::OtherFocusReason);
}

void TFrm_Kolon_Ayarla::cxCheckListBox2ClickCheck(QListWidgetItem* item) {
    widgets::GridView* view = source();
    if (filling_ || !view)
        return;
    const int index = item->data(Qt::UserRole).toInt();
    if (index >= 0 && index < view->columnCount())
        view->setColumnVisible(index, item->checkState() == Qt::Checked);
}

} // namespace forms
