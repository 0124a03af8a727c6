#pragma once

#include "forms/card/detailpage.h"

namespace forms {

// The card's page "Görüşme Notları": the receivable's conversation notes,
// added and changed through the note card and deleted here.
class NotesPage : public DetailPage {
    Q_OBJECT
public:
    explicit NotesPage(DataModules& modules, QWidget* parent = nullptr);

private:
    void addClicked() override;
    void editClicked();
    void deleteClicked();
};

} // namespace forms
