#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace widgets {
class GridView;
}

namespace forms {

// Which grid the column dialog works on; 1 is the main window's list.
extern int Kolon_Kaynak;

// Shows and hides the columns of a grid, one check box per column in the
// order they stand on the screen; each click shows in the grid at once.
// Frees itself when closed.
class TFrm_Kolon_Ayarla : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Kolon_Ayarla(QWidget* parent = nullptr);
    ~TFrm_Kolon_Ayarla() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The grid Kolon_Kaynak names, when it exists.
    static widgets::GridView* source();
    void FormShow();
    void cxCheckListBox2ClickCheck(QListWidgetItem* item);

    QListWidget* cxCheckListBox2;
    QPushButton* cxButton1;
    bool filling_ = false;
};

// The open column dialog; cleared when it is destroyed.
extern TFrm_Kolon_Ayarla* Frm_Kolon_Ayarla;

} // namespace forms
