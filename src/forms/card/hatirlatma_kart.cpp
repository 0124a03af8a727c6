/*
 * Builds and runs the modal note dialog over the current row of the company module's notes data
 * set: its editors are bound to that row's fields, "Tamam" writes the row, and leaving any other
 * way drops a new note. The constructor records the row's ID so the new note can be found again
 * later. closeEvent refuses to close until one of the two exits has set leaving_, so a close from
 * the title bar or window manager has no effect. ShowNoteCard builds the dialog on the stack and
 * runs it with exec.
 */
#include "forms/card/hatirlatma_kart.h"

#include "data/datamodul.h"
#include "data/sonuclar.h"
#include "forms/card/cardsupport.h"
#include "widgets/accessible.h"
#include "widgets/dbedits.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

TFrm_Hatirlatma_Kart::TFrm_Hatirlatma_Kart(bool newNote, data::TFrm_DataModule& company, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), company_(company),
      noteId_(company.Tbl_Hatirlatma.value(QStringLiteral("ID"))), newNote_(newNote) {
    setObjectName(QStringLiteral("Frm_Hatirlatma_Kart"));
    setWindowTitle(QStringLiteral("Görüşme Notları"));
    setFixedSize(633, 252);
    buildLayout();
}

void TFrm_Hatirlatma_Kart::buildLayout() {
    db::DataSet& notes = company_.Tbl_Hatirlatma;

    cxDBDateEdit1 = new widgets::DateEdit(widgets::DateEdit::Mode::DateTime);
    cxDBDateEdit1->setObjectName(QStringLiteral("cxDBDateEdit1"));
    // The record date is edited with date and time, the next conversation date with the date
    // alone.
    cxDBDateEdit1->bind(notes, QStringLiteral("KAYIT_TARIH"));
    cxDBMemo1 = new widgets::MemoEdit;
    cxDBMemo1->setObjectName(QStringLiteral("cxDBMemo1"));
    cxDBMemo1->setFixedSize(602, 129);
    cxDBMemo1->bind(notes, QStringLiteral("NOTLAR"));
    cxDBDateEdit2 = new widgets::DateEdit;
    cxDBDateEdit2->setObjectName(QStringLiteral("cxDBDateEdit2"));
    cxDBDateEdit2->bind(notes, QStringLiteral("HATIRLATMA_TARIHI"));
    cxDBImageComboBox1 = new widgets::LookupComboBox;
    cxDBImageComboBox1->setObjectName(QStringLiteral("cxDBImageComboBox1"));
    QList<widgets::LookupComboBox::Item> results;
    // Each result is both the shown text and the stored value, so the field holds the result text
    // itself.
    for (const QString& result : data::gorusmeSonuclari())
        results.append({result, result});
    cxDBImageComboBox1->setItems(results);
    cxDBImageComboBox1->setMaxVisibleItems(15);
    // The row of three editors fits the card's width; the list shows the results whole.
    cxDBImageComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cxDBImageComboBox1->setMinimumContentsLength(8);
    cxDBImageComboBox1->bind(notes, QStringLiteral("GORUSME_SONUCU"));

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    // Both date editors keep at least their preferred width so the stretches and the combo box
    // cannot squeeze them.
    for (QWidget* date : {static_cast<QWidget*>(cxDBDateEdit1), static_cast<QWidget*>(cxDBDateEdit2)})
        date->setMinimumWidth(date->sizeHint().width());
    const auto label = [](const QString& caption, QWidget* editor) {
        QLabel* l = labelFor(caption, editor);
        l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        return l;
    };
    top->addWidget(label(QStringLiteral("Tarih :"), cxDBDateEdit1));
    top->addWidget(cxDBDateEdit1);
    top->addStretch();
    top->addWidget(label(QStringLiteral("Sonraki Görüşme Tarihi :"), cxDBDateEdit2));
    top->addWidget(cxDBDateEdit2);
    top->addStretch();
    top->addWidget(label(QStringLiteral("Görüşme Sonucu :"), cxDBImageComboBox1));
    // The combo box takes stretch factor 1, so extra width goes to it while the labels stay fixed.
    top->addWidget(cxDBImageComboBox1, 1);

    cxDBLabel1 = new widgets::ValueLabel;
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    cxDBLabel1->setAccessibleName(QStringLiteral("Kullanıcı"));
    cxDBLabel1->bind(notes, QStringLiteral("KULLANICI"));
    cxButton8 = plainButton(QStringLiteral("Tamam"), "cxButton8", 75);
    onClick(cxButton8, [this] { cxButton8Click(); });
    cxButton9 = plainButton(QStringLiteral("İptal"), "cxButton9", 75);
    // "İptal" goes through the overridden reject, the same path Escape takes.
    connect(cxButton9, &QPushButton::clicked, this, &QDialog::reject);

    auto* strip = new QWidget;
    strip->setFixedHeight(35);
    auto* bottom = new QHBoxLayout(strip);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(cxDBLabel1);
    bottom->addStretch();
    bottom->addWidget(cxButton8);
    bottom->addWidget(cxButton9);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addLayout(top);
    layout->addWidget(labelFor(QStringLiteral("Görüşme Notu :"), cxDBMemo1));
    layout->addWidget(cxDBMemo1);
    layout->addStretch();
    layout->addWidget(strip);

    // The tab order follows editing rather than layout: the memo, below the top row, comes between
    // the two dates.
    setTabOrder(cxDBDateEdit1, cxDBMemo1);
    setTabOrder(cxDBMemo1, cxDBDateEdit2);
    setTabOrder(cxDBDateEdit2, cxDBImageComboBox1);
    setTabOrder(cxDBImageComboBox1, cxButton8);
    setTabOrder(cxButton8, cxButton9);
}

void TFrm_Hatirlatma_Kart::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOverMainWindow(this);
    // The memo takes the focus each time the dialog shows.
    cxDBMemo1->setFocus(Qt::OtherFocusReason);
}

void TFrm_Hatirlatma_Kart::closeEvent(QCloseEvent* event) {
    // Only the two exits set leaving_, so any other close is ignored.
    if (!leaving_)
        event->ignore();
}

void TFrm_Hatirlatma_Kart::cxButton8Click() {
    // Input still open in an editor is accepted first; if that fails the dialog stays open with
    // the row untouched.
    if (!widgets::acceptPendingInput(this))
        return;
    data::TFrm_DataModule& dm = company_;
    dm.Tbl_Hatirlatma.edit();
    dm.Tbl_Hatirlatma.post();
    // Both data sets are re-read after the write so the notes grid and the card show the saved
    // note.
    dm.Tbl_Hatirlatma.fullRefresh();
    dm.Tbl_Cari_Kart.fullRefresh();
    // leaving_ is set only after the write and re-reads; if any of them fails first, it stays
    // false and closing is still refused.
    leaving_ = true;
    accept();
}

// Leaving never waits on the database: an error in dropping the note is shown
// and the card's "İptal" undoes whatever stayed behind.
void TFrm_Hatirlatma_Kart::reject() {
    platform::guarded([this] { dropNote(); });
    leaving_ = true;
    QDialog::reject();
}

void TFrm_Hatirlatma_Kart::dropNote() {
    db::DataSet& notes = company_.Tbl_Hatirlatma;
    // An unsaved edit is dropped first, for old and new notes alike; only a new note is then
    // deleted, and only when its row can still be found by the saved ID.
    notes.cancelIfEditing();
    if (newNote_ && notes.isOpen() && notes.locate(QStringLiteral("ID"), noteId_))
        notes.remove();
}

void ShowNoteCard(bool newNote, data::TFrm_DataModule& company) {
    TFrm_Hatirlatma_Kart card(newNote, company);
    card.exec();
}

} // namespace forms
