/*
 * Drives the sign-in dialog as a user would. show builds it over the test's folder and modules and
 * waits until it is active. type clears a box with Ctrl+A and Delete, then sends one key event per
 * character. press sends a key to whichever widget holds the focus.
 */
#include "signin.h"

#include "forms/mainwindow/anaform.h"

#include <QApplication>
#include <QTest>

void SignInTest::TearDown() {
    dialog.reset();
    WindowTest::TearDown();
}

void SignInTest::show() {
    dialog = std::make_unique<forms::TFrm_Giris>(appDir(), modules);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
}

void SignInTest::type(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    keys(box, text);
}

void SignInTest::keys(QWidget* box, const QString& text) {
    // QTest::keyClicks takes ASCII only; a box inserts the text a key event carries.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void SignInTest::fill(const QString& company, const QString& user, const QString& password) {
    type(companyBox(), company);
    type(userBox(), user);
    type(passwordBox(), password);
}

void SignInTest::press(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget the test stops here, before any key is sent to null.
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
}
