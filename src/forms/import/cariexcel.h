#pragma once

#include "forms/common/datamodules.h"

#include <QDialog>
#include <QStringList>

class QPushButton;
class QSpinBox;

namespace forms {

// Imports receivables from the first worksheet of a workbook: the clerk gives
// the worksheet column of each field and the rows to read. Frees itself when
// closed; closes by itself after a completed import.
class TFrm_Cari_Excel : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Cari_Excel(DataModules& modules, QWidget* parent = nullptr);

    // The open dialog's filters: "*.xls" first, then the other workbooks we read.
    static QStringList fileFilters();

    // "Excel'den Aktar": runs the import.
    void cxButton1Click();

private:
    QSpinBox* addEditor(const char* name, int minimum, int value);

    DataModules& modules_;

    QSpinBox* cxSpinEdit1;
    QSpinBox* cxSpinEdit2;
    QSpinBox* cxSpinEdit3;
    QSpinBox* cxSpinEdit4;
    QSpinBox* cxSpinEdit17;
    QSpinBox* cxSpinEdit18;
    QSpinBox* cxSpinEdit19;
    QSpinBox* cxSpinEdit20;
    QSpinBox* cxSpinEdit30;
    QSpinBox* cxSpinEdit31;
    QPushButton* cxButton1;
    QPushButton* cxButton2;
};

} // namespace forms
