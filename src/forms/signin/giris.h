#pragma once

#include "data/signin.h"
#include "forms/common/datamodules.h"
#include "forms/signin/firststart.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace widgets {
class LinkLabel;
}

namespace forms {

class TFRMANAFORM;

// The sign-in dialog: company code, user name and password checked against the
// catalogue; on success the company database is connected and the main window made.
class TFrm_Giris : public QDialog {
    Q_OBJECT
public:
    // appDir holds the settings folder "Ayarlar".
    TFrm_Giris(QString appDir, DataModules& modules, QWidget* parent = nullptr);

    // Opens with this company and user in the boxes and the focus on the password.
    void fillIn(const FirstSignIn& made);

    // The main window a successful sign-in made, until it is destroyed.
    TFRMANAFORM* mainWindow() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void FormCreate();
    void FormShow();
    void cxButton1Click();
    // The ID of the company the company box names; invalid, after saying why
    // where it helps, when it names none or several.
    QVariant chosenCompany();
    // Where the sign-in reaches the databases, as the settings name them now.
    data::SignInPlaces places() const;
    void Label23Click();
    void Label25Click();
    // Moves the focus for a key pressed in one of the boxes or on "&Tamam".
    void navigate(QObject* watched, int key);
    // The sign-in's warning ("Uyarı", the error icon), then the focus on `box`.
    void warn(const QString& text, QWidget* box);

    QString appDir_;
    DataModules& modules_;
    QPointer<TFRMANAFORM> mainWindow_;
    // Read when the dialog is shown; the catalogue and the chosen company lie in it.
    QString databaseFolder_;
    FirstSignIn madeAtFirstStart_;

    QComboBox* cxComboBox1;
    QLineEdit* cxTextEdit1;
    QLineEdit* cxTextEdit2;
    QCheckBox* cb1;
    QPushButton* cxButton1;
    QPushButton* cxButton2;
    widgets::LinkLabel* Label23;
    widgets::LinkLabel* Label25;
};

} // namespace forms
