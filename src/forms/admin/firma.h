#pragma once

#include "data/dbfolder.h"
#include "forms/common/definitionswindow.h"

#include <optional>

namespace data {
class TFrm_DataModule_Firma;
}

namespace forms {

// "Şirket Bilgisi": the companies of the catalogue. A company added here gets
// a database of its own, made at "Kaydet".
class TFrm_Firma_Tanimlari : public DefinitionsWindow {
    Q_OBJECT
public:
    // appDir holds the settings that name the database folder.
    TFrm_Firma_Tanimlari(const QString& appDir, data::TFrm_DataModule_Firma& catalogue,
                         QWidget* parent = nullptr);

    void addClicked();
    void changeClicked();
    void saveClicked() override;

protected:
    void shown() override;

private:
    QString appDir_;
    data::TFrm_DataModule_Firma& catalogue_;
    std::optional<data::DatabaseFolder> folder_;
    QPushButton* addButton_;
    QPushButton* changeButton_;
};

// Opens the company definitions over `parent` and waits until they are closed.
void ShowCompanyDefinitions(const QString& appDir, data::TFrm_DataModule_Firma& catalogue, QWidget* parent);

} // namespace forms
