#pragma once

#include "fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The sign-in dialog over the test's folders, shown without waiting so that the
// test drives it through its controls.
class SignInTest : public WindowTest {
protected:
    void TearDown() override;

    void show();
    template <typename T> T* control(const char* name) const {
        T* found = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox* companyBox() const { return control<QComboBox>("cxComboBox1"); }
    QLineEdit* userBox() const { return control<QLineEdit>("cxTextEdit1"); }
    QLineEdit* passwordBox() const { return control<QLineEdit>("cxTextEdit2"); }
    QCheckBox* rememberBox() const { return control<QCheckBox>("cb1"); }
    QPushButton* okButton() const { return control<QPushButton>("cxButton1"); }
    QPushButton* cancelButton() const { return control<QPushButton>("cxButton2"); }

    // Types into the three boxes as a user would, replacing what they held.
    void fill(const QString& company, const QString& user, const QString& password);
    static void type(QWidget* box, const QString& text);
    // Types at the cursor.
    static void keys(QWidget* box, const QString& text);
    // A key pressed where the focus is.
    static void press(Qt::Key key);

    std::unique_ptr<forms::TFrm_Giris> dialog;
};
