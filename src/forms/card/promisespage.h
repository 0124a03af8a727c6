#pragma once

#include <QWidget>

class QPushButton;

namespace widgets {
class GridView;
}

namespace forms {

// The card's page "Ödeme Sözleri": the receivable's payment promises, typed
// straight into the grid; every changed cell is written at once inside the
// card transaction.
class PromisesPage : public QWidget {
    Q_OBJECT
public:
    explicit PromisesPage(QWidget* parent = nullptr);

    widgets::GridView& view() const { return *cxGridDBBandedTableView2; }
    QPushButton* addButton() const { return cxButton2; }

private:
    void buildGrid();
    void cxButton2Click();
    void valueChanged();
    void cxGridDBBandedColumn5Click();

    QPushButton* cxButton2;
    widgets::GridView* cxGridDBBandedTableView2;
};

} // namespace forms
