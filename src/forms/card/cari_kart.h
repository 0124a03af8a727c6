#pragma once

#include "forms/common/datamodules.h"

#include <QDialog>
#include <QMargins>
#include <QRect>

class QGroupBox;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace widgets {
class AmountEdit;
class DateEdit;
class EnterAsTab;
class LookupComboBox;
class MemoEdit;
class TextEdit;
} // namespace widgets

namespace forms {

class NotesPage;
class PromisesPage;

// The receivable card: one receivable of the card data set with its notes and
// payment promises. Everything written on it stays inside the card
// transaction until "Kaydet" commits it or "İptal" rolls it back; those two
// buttons are its only ways out.
class TFrm_Cari_Kart : public QDialog {
    Q_OBJECT
public:
    // Whether the card's row was written by the add command inside the card
    // transaction, so that "İptal" removes it.
    enum class Row { Existing, Added };

    // appDir holds the settings folder "Ayarlar" with the grids' layout files.
    TFrm_Cari_Kart(QString appDir, DataModules& modules, Row row = Row::Existing, QWidget* parent = nullptr);
    ~TFrm_Cari_Kart() override;

    NotesPage& notesPage() const { return *cxTabSheet1; }
    // "Kaydet" re-read the main list before the card closed.
    bool listRefreshed() const { return listRefreshed_; }
    PromisesPage& promisesPage() const { return *cxTabSheet2; }

    // The program is told to end: the card's work is undone as by "İptal".
    void abandon();

    // Escape and the system's close do not leave the card.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void bt_kaydetClick();
    void cxButton8Click();
    void statementClick();

    QWidget* buildButtonBar();
    QWidget* buildLeftPanel();
    QGroupBox* buildCustomerGroup();
    QGroupBox* buildRelativesGroup();
    QGroupBox* buildDocumentGroup();
    QGroupBox* buildConversationGroup();
    void setTabOrder();
    void fitToWorkArea();
    QString layoutPath(const char* file) const;
    data::TFrm_DataModule& company() const { return *modules_.company; }

    QString appDir_;
    DataModules& modules_;
    Row row_;
    QRect workArea_;
    QMargins fittedFrame_;
    bool leaving_ = false;
    bool listRefreshed_ = false;

    QPushButton* bt_kaydet;
    QPushButton* cxButton8;
    QPushButton* statementButton;
    QSplitter* cxSplitter1;
    QTabWidget* cxPageControl1;
    NotesPage* cxTabSheet1;
    PromisesPage* cxTabSheet2;
    widgets::MemoEdit* cxDBMemo1;
    widgets::EnterAsTab* enterAsTab_;

    // In tab order within their groups.
    widgets::TextEdit *ed2, *ed1, *cxDBTextEdit1;
    widgets::LookupComboBox* cxDBImageComboBox1;
    widgets::TextEdit *ed3, *cxDBTextEdit2, *cxDBTextEdit3;
    widgets::TextEdit *cxDBTextEdit6, *cxDBTextEdit5, *cxDBTextEdit7, *cxDBTextEdit4, *cxDBTextEdit9,
        *cxDBTextEdit8;
    widgets::TextEdit* cxDBTextEdit12;
    widgets::DateEdit* cxDBDateEdit1;
    widgets::TextEdit* cxDBTextEdit10;
    widgets::AmountEdit* cxDBCurrencyEdit1;
    widgets::DateEdit* cxDBDateEdit3;
    widgets::TextEdit* cxDBTextEdit11;
    widgets::LookupComboBox* cxDBImageComboBox2;
    widgets::DateEdit* cxDBDateEdit2;
};

} // namespace forms
