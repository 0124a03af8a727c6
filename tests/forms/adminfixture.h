#pragma once

#include "signin.h"

#include "forms/admin/firma.h"
#include "forms/admin/kullanici.h"

#include <QTabWidget>

#include <functional>
#include <memory>

namespace widgets {
class GridView;
class PropertyGrid;
} // namespace widgets

// The administration windows over the test's catalogue, connected as after
// the sign-in of "ali" to company "A", with the clock fixed.
class AdminTest : public SignInTest {
protected:
    static inline const QDateTime kNow{QDate(2025, 3, 4), QTime(9, 5, 7)};

    void SetUp() override;
    void TearDown() override;

    void openCompanies();
    void openUsers();
    // The open window, companies or users.
    forms::DefinitionsWindow* window() const;
    QPushButton* button(const char* name) const;
    QLineEdit* row(const char* name) const;
    widgets::GridView& list() const { return *window()->listGrid(); }
    // The list's texts of one column, top to bottom.
    QStringList column(const char* name) const;
    // Makes the list's row that shows `text` in the column current.
    void select(const char* column, const QString& text);

    // Closes the administration windows and signs in anew through the dialog;
    // true when the main window opened.
    bool signInAgain(const QString& company, const QString& user, const QString& password);

    QString catalogue() const;
    QVariant committedCatalogue(const QString& sql) const { return scalar(catalogue(), sql); }
    // The database files of the folder, by name.
    QStringList databaseFiles() const;

    // Browsing: the list page, the details disabled, only "Kapat" of the three enabled.
    void expectBrowsing() const;
    // Adding or Changing: the details page and its grid, "Kaydet" and "İptal" enabled, "Kapat" not.
    void expectEditing() const;

    std::unique_ptr<forms::TFrm_Firma_Tanimlari> companies;
    std::unique_ptr<forms::TFrm_Kullanici> users;
    std::function<QDateTime()> savedClock;
};
