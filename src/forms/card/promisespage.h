#pragma once

#include "forms/card/detailpage.h"

namespace forms {

// The card's page "Ödeme Sözleri": the receivable's payment promises, typed
// straight into the grid; every changed cell is written at once.
class PromisesPage : public DetailPage {
    Q_OBJECT
public:
    explicit PromisesPage(DataModules& modules, QWidget* parent = nullptr);

private:
    void addClicked() override;
    void valueChanged();
    void deleteClicked();
};

} // namespace forms
