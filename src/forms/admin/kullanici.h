#pragma once

#include "forms/common/definitionswindow.h"

namespace data {
class TFrm_DataModule_Firma;
}

namespace widgets {
class TextEdit;
}

namespace forms {

// "Kullanıcı Bilgisi": the users who may sign in. A password typed here is
// stored as a salted hash at "Kaydet" and never shown again.
class TFrm_Kullanici : public DefinitionsWindow {
    Q_OBJECT
public:
    explicit TFrm_Kullanici(data::TFrm_DataModule_Firma& catalogue, QWidget* parent = nullptr);

    void addClicked();
    void changeClicked();
    void deleteClicked();
    void saveClicked() override;

protected:
    void cancelClicked() override;
    void closeClicked() override;

private:
    data::TFrm_DataModule_Firma& catalogue_;
    QPushButton* addButton_;
    QPushButton* changeButton_;
    QPushButton* deleteButton_;
    widgets::TextEdit* password_;
};

// Opens the user definitions over `parent` and waits until they are closed.
void ShowUserDefinitions(data::TFrm_DataModule_Firma& catalogue, QWidget* parent);

} // namespace forms
