/*
 * Presses the list page's own controls as a clerk would. listEveryReceivable sets the same filter
 * as filterEveryReceivable, then lists and paints, while readWholeList closes the data module's
 * list table before the press.
 */
#include "listbench.h"

#include "data/datamodul.h"
#include "forms/mainwindow/listpage.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridview.h"

#include <QTest>

void listEveryReceivable(forms::ListPage& page) {
    auto* kapandi = page.findChild<widgets::LookupComboBox*>(QStringLiteral("KAPANDI"));
    kapandi->setFocus();
    QTest::keyClick(kapandi, Qt::Key_Down);
    auto* vt = page.findChild<widgets::DateEdit*>(QStringLiteral("VT"));
    vt->setFocus();
    QTest::keyClick(vt, Qt::Key_Delete);
    page.cxButton1Click();
    // repaint paints at once rather than queueing a later paint, so the painting falls inside the
    // call being timed.
    page.listView().repaint();
}

void readWholeList(forms::ListPage& page, data::TFrm_DataModule& dm) {
    dm.Tbl_Cari_Liste.close();
    page.cxButton1Click();
}
