#pragma once

#include <QDialog>
#include <QVariant>

class QPushButton;

namespace data {
class TFrm_DataModule;
}

namespace widgets {
class DateEdit;
class LookupComboBox;
class MemoEdit;
class ValueLabel;
} // namespace widgets

namespace forms {

// The note card: one conversation note, the current row of the notes data
// set, written by "Tamam" inside the card transaction. It has no close box;
// "İptal" and Escape leave it without the note, even when "Tamam" failed.
class TFrm_Hatirlatma_Kart : public QDialog {
    Q_OBJECT
public:
    // A new note was written with its key alone: leaving without it deletes it.
    TFrm_Hatirlatma_Kart(bool newNote, data::TFrm_DataModule& company, QWidget* parent = nullptr);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void cxButton8Click();
    void dropNote();

    widgets::DateEdit* cxDBDateEdit1;
    widgets::MemoEdit* cxDBMemo1;
    widgets::DateEdit* cxDBDateEdit2;
    widgets::LookupComboBox* cxDBImageComboBox1;
    widgets::ValueLabel* cxDBLabel1;
    QPushButton* cxButton8;
    QPushButton* cxButton9;
    data::TFrm_DataModule& company_;
    QVariant noteId_;
    bool newNote_;
    bool leaving_ = false;
};

// Shows the note card modally on the current note; returns when it has closed.
void ShowNoteCard(bool newNote, data::TFrm_DataModule& company);

} // namespace forms
