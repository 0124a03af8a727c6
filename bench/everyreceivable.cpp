/*
 * Drives the filter panel with synthetic key presses: Down on the KAPANDI combo box moves its
 * choice one step, and Delete on the VT date edit clears it.
 */
#include "everyreceivable.h"

#include "forms/mainwindow/listpage.h"
#include "widgets/dbedits.h"

#include <QTest>

void filterEveryReceivable(forms::ListPage& page) {
    auto* kapandi = page.findChild<widgets::LookupComboBox*>(QStringLiteral("KAPANDI"));
    kapandi->setFocus();
    QTest::keyClick(kapandi, Qt::Key_Down);
    auto* vt = page.findChild<widgets::DateEdit*>(QStringLiteral("VT"));
    vt->setFocus();
    QTest::keyClick(vt, Qt::Key_Delete);
}
