#pragma once

#include <QWidget>

class QPushButton;

namespace widgets {
class GridView;
}

namespace forms {

// The card's page "Görüşme Notları": the receivable's conversation notes,
// added and changed through the note card and deleted here, each written at
// once inside the card transaction.
class NotesPage : public QWidget {
    Q_OBJECT
public:
    explicit NotesPage(QWidget* parent = nullptr);

    widgets::GridView& view() const { return *cxGridDBBandedTableView1; }
    QPushButton* addButton() const { return cxButton1; }

private:
    void buildGrid();
    void cxButton1Click();
    void grd_editClick();
    void GRD_SILClick();

    QPushButton* cxButton1;
    widgets::GridView* cxGridDBBandedTableView1;
};

} // namespace forms
