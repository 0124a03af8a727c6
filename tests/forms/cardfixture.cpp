/*
 * Sets up the receivable-card tests. SetUp adds two receivables to company A, gives the list data
 * set a query that joins the inquiry columns, and opens it. TearDown fails the test when a card is
 * still open. The static helpers find the open card through openWindow and drive its controls by
 * object name with synthetic mouse and key events. modal queues a step on a zero-time timer before
 * a modal window opens, so the step runs inside that window's event loop. addNote fills the note
 * card this way, while addPromise types straight into the card's grid editors.
 */
#include "cardfixture.h"
#include "openwindow.h"

#include "core/settings.h"
#include "data/datamodul_firma.h"
#include "platform/componenttexts.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

void CardTest::SetUp() {
    WindowTest::SetUp();
    platform::applyComponentTexts();
    // The desktop's shift query reads the fixture's field, so a test sets shift to act as if the
    // key were held down.
    platform::desktop().shiftDown = [this] { return shift; };
    connectCompanyA();

    // Due yesterday, so that the list page's default filter shows them.
    const QDate due = QDate::currentDate().addDays(-1);
    first = addReceivable(QStringLiteral("Yılmaz Ticaret"), due);
    second = addReceivable(QStringLiteral("Demir Ltd"), due);
    db::DataSet& list = dm().Tbl_Cari_Liste;
    // The query is ordered by BELVOR.ID, and the generator gives rising ids, so `first` comes
    // before `second` in the list.
    list.setSelectSql(
        {QStringLiteral("SELECT BELVOR.*, SP_SORGU.OP_TARIH, SP_SORGU.OP_SONUC, SP_SORGU.OP_ODEME_TUTAR,"
                        " SP_SORGU.OP_ODEME_TARIH, SP_SORGU.OP_SONRAKI_TARIH FROM BELVOR"
                        " LEFT JOIN SP_SORGU ON (BELVOR.ID = SP_SORGU.OP_ID) ORDER BY BELVOR.ID")});
    list.open();
}

void CardTest::TearDown() {
    // The check runs before the base TearDown deletes the main window.
    EXPECT_EQ(openWindow<forms::TFrm_Cari_Kart>(), nullptr) << "a card is left open";
    WindowTest::TearDown();
}

int CardTest::addReceivable(const QString& name, const QVariant& vade) {
    // The id is drawn from the generator first and then inserted, so each call gets a new id.
    // DURUMU is always 1.
    const int id =
        scalar(companyA, QStringLiteral("SELECT GEN_ID(GEN_BELVOR_ID, 1) FROM RDB$DATABASE")).toInt();
    exec(companyA, QStringLiteral("INSERT INTO BELVOR (ID, ADI_UNVANI, DURUMU, VADE) VALUES (?, ?, 1, ?)"),
         {id, name, vade});
    return id;
}

void CardTest::selectInList(int id) {
    ASSERT_TRUE(dm().Tbl_Cari_Liste.locate(QStringLiteral("ID"), id));
}

QVariant CardTest::inCard(const QString& sql) const {
    // The probe runs in the card's transaction, so it sees changes the card has not committed.
    // With no rows, the result is an invalid QVariant, which PrintTo shows as NULL.
    db::DataSet probe(dm().pFIBTransaction1);
    probe.setSelectSql({sql});
    probe.open();
    return probe.isEmpty() ? QVariant() : probe.valueAt(0, 0);
}

void CardTest::modal(const std::function<void()>& open, const std::function<void()>& step) {
    bool ran = false;
    // Owned here, so a window that never opens leaves no step behind for a later test.
    QTimer timer;
    timer.setSingleShot(true);
    // Capturing by reference holds because open() only returns after the modal loop, and the timer
    // fires inside that loop.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ran = true;
        QWidget* window = QApplication::activeModalWidget();
        // A failed ASSERT_NE returns only from this lambda. `ran` is already true, so only this
        // failure is reported.
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        step();
        // A window the step left visible is reported by its object name and then hidden.
        if (window->isVisible()) {
            ADD_FAILURE() << window->objectName().toStdString() << " is still open";
            window->hide();
        }
    });
    // The timer is started before open(), so its zero timeout is handled by the first pass of the
    // modal loop.
    timer.start(0);
    // QPointer becomes null if that window is deleted meanwhile, and the check below skips it
    // then.
    QPointer<QWidget> before = QApplication::activeWindow();
    open();
    // `ran` stays false when open() returned without running an event loop that handled the timer.
    EXPECT_TRUE(ran);
    // The test platform has no window manager to give the activation back.
    if (before && before->isVisible()) {
        before->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(before));
    }
}

forms::TFrm_Cari_Kart& CardTest::card() {
    // A card must be open: the expectation reports a missing card before the reference is formed.
    EXPECT_NE(openWindow<forms::TFrm_Cari_Kart>(), nullptr);
    return *openWindow<forms::TFrm_Cari_Kart>();
}

void CardTest::click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void CardTest::type(QWidget* widget, const QString& text) {
    // QTest::keyClicks takes ASCII only; an editor inserts the text a key event carries.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void CardTest::retype(QWidget* editor, const QString& text) {
    editor->setFocus(Qt::MouseFocusReason);
    // The editor must be a QLineEdit. Selecting everything makes the typed text replace the old
    // text.
    static_cast<QLineEdit*>(editor)->selectAll();
    type(editor, text);
}

void CardTest::choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted here for the handlers that listen to it.
    emit combo->activated(index);
}

void CardTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The key goes to whichever widget holds the focus, so the caller must have placed the focus
    // first.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

void CardTest::clickButton(widgets::GridView& view, int row, const char* column) {
    const int index = view.columnIndex(QLatin1String(column));
    ASSERT_GE(index, 0) << column;
    widgets::GridTable* table = view.tableOf(index);
    // tableOf gives the table, main or pinned, that holds the column. The cell's rectangle is in
    // that table's viewport coordinates, where the click is sent.
    const QRect cell = table->visualRect(table->model()->index(row, index));
    ASSERT_TRUE(cell.isValid()) << column << " row " << row;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

QPushButton* CardTest::saveButton() {
    return control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "bt_kaydet");
}

QPushButton* CardTest::cancelButton() {
    return control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "cxButton8");
}

QTabWidget* CardTest::pages() {
    return control<QTabWidget>(openWindow<forms::TFrm_Cari_Kart>(), "cxPageControl1");
}

void CardTest::writeNote(const QString& text, const QString& result, const QString& next) {
    // The note card must already be open, as it is when writeNote runs as a modal step.
    QWidget* note = openWindow<forms::TFrm_Hatirlatma_Kart>();
    ASSERT_NE(note, nullptr);
    auto* memo = control<widgets::MemoEdit>(note, "cxDBMemo1");
    EXPECT_TRUE(memo->hasFocus()) << "the note's text has the focus";
    type(memo, text);
    choose(control<QComboBox>(note, "cxDBImageComboBox1"), result);
    retype(control<QLineEdit>(note, "cxDBDateEdit2"), next);
    click(control<QPushButton>(note, "cxButton8"));
}

void CardTest::addNote(const QString& text, const QString& result, const QString& next) {
    // The note button is clicked with page 0 current.
    pages()->setCurrentIndex(0);
    modal([] { click(control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "cxButton1")); },
          [&] { writeNote(text, result, next); });
}

void CardTest::addPromise(const QString& amount, const QString& date) {
    pages()->setCurrentIndex(1);
    click(control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "cxButton2"));
    // Each changed cell is written once its editor has closed: the events are let through.
    type(QApplication::focusWidget(), amount);
    press(Qt::Key_Return);
    QCoreApplication::processEvents();
    // The date goes into whichever editor holds the focus once the amount's Return and the queued
    // events have been handled.
    type(QApplication::focusWidget(), date);
    press(Qt::Key_Return);
    QCoreApplication::processEvents();
}
