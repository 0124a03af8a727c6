/*
 * Lets the user hide and show a grid's columns through a check list. Each time the dialog shows,
 * the list is rebuilt from the grid's columns in screen order, with each item holding its column's
 * index. Every check change is written straight to that column's visibility. filling_ stops the
 * item changes made while the list is rebuilt from being sent back to the grid. The dialog frees
 * itself on close and centres itself on its parent's window when shown.
 */
#include "forms/mainwindow/kolon_ayarla.h"

#include "widgets/checklist.h"
#include "widgets/grid/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

TFrm_Kolon_Ayarla::TFrm_Kolon_Ayarla(widgets::GridView& source, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      source_(source) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Frm_Kolon_Ayarla"));
    setWindowTitle(QStringLiteral("Kolon Gizle/Göster"));
    // The size is fixed, so the list, not the window, scrolls when there are many columns.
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
}

void TFrm_Kolon_Ayarla::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred after the base show, when the frame geometry is known; without a parent the dialog
    // stays where the window system puts it.
    if (parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(frame.topLeft());
    }
    // Rebuilt on every show, so columns hidden or moved in the grid since the last time appear as
    // they now are.
    FormShow();
}

void TFrm_Kolon_Ayarla::FormShow() {
    filling_ = true;
    cxCheckListBox2->clear();
    for (const int index : source_.screenOrder()) {
        const widgets::GridColumn& column = source_.column(index);
        // A command column without a caption goes by its button's text.
        const QString caption = column.caption.trimmed();
        // A caption that is empty or all spaces, such as " ", falls back to the button text; a
        // column with neither shows as an empty item.
        auto* item = new QListWidgetItem(caption.isEmpty() ? column.buttonText : caption, cxCheckListBox2);
        // The item keeps the grid's column index, not its own row, because the list follows screen
        // order, which can differ from the column order.
        item->setData(Qt::UserRole, index);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(column.visible ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    cxCheckListBox2->setFocus(Qt::OtherFocusReason);
}

void TFrm_Kolon_Ayarla::cxCheckListBox2ClickCheck(QListWidgetItem* item) {
    // setCheckState during FormShow emits itemChanged; without this guard every item would be
    // written back to the grid while the list is being filled.
    if (filling_)
        return;
    const int index = item->data(Qt::UserRole).toInt();
    // The range check drops an item whose index no longer names a grid column.
    if (index >= 0 && index < source_.columnCount())
        source_.setColumnVisible(index, item->checkState() == Qt::Checked);
}

} // namespace forms
