#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace widgets {
class GridView;
}

namespace forms {

// Shows and hides the columns of a grid, one check box per column in the
// order they stand on the screen; each click shows in the grid at once.
// Frees itself when closed.
class TFrm_Kolon_Ayarla : public QDialog {
    Q_OBJECT
public:
    // Works on the columns of `source`, which outlives the dialog.
    explicit TFrm_Kolon_Ayarla(widgets::GridView& source, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cxCheckListBox2ClickCheck(QListWidgetItem* item);

    widgets::GridView& source_;
    QListWidget* cxCheckListBox2;
    QPushButton* cxButton1;
    bool filling_ = false;
};

} // namespace forms
