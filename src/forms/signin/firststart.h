#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace forms {

// The company and user a first start made, for the sign-in that follows;
// empty when it made none.
struct FirstSignIn {
    QString company;
    QString user;
};

// Shown at the start of an installed copy whose settings name no database
// folder: makes a new folder with a company and a user, or names an existing
// folder or server, and writes the choice into the user's own Db_Ayar.ini.
class FirstStartDialog : public QDialog {
    Q_OBJECT

public:
    explicit FirstStartDialog(QString appDir, QWidget* parent = nullptr);

    // What the accepted dialog made.
    const FirstSignIn& made() const { return made_; }

private:
    void buildLayout();
    void choose();
    // "…": the folder chosen in a folder dialog goes into the folder box.
    void chooseFolder();
    void okClick();
    // The folder as typed; a local folder must be written in full.
    QString typedFolder();
    void createFolder(const QString& folder);

    QString appDir_;
    QRadioButton* createChoice_;
    QRadioButton* existingChoice_;
    QLineEdit* folderEdit_;
    QLineEdit* companyCodeEdit_;
    QLineEdit* companyTitleEdit_;
    QLineEdit* userNameEdit_;
    QLineEdit* fullNameEdit_;
    QLineEdit* passwordEdit_;
    QLineEdit* passwordAgainEdit_;
    QWidget* newFolderFields_;
    FirstSignIn made_;
};

// Shows the dialog when the settings name no database folder; returns what it made.
FirstSignIn offerDatabaseFolder(const QString& appDir);

} // namespace forms
