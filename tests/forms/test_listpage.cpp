/*
 * Drives the receivables list page through its fixture: showing it, typing into filter dates and
 * cells, and pressing the list, column and delete buttons. Rows, footers, message boxes and
 * database values are then read back. The tests show the page with the active receivables A5, A1,
 * A6 and A2 due today or earlier; tests that add or change rows undo that themselves or in a
 * fixture's TearDown, so later tests find the same data. Layout tests store and restore the grid's
 * layout file, and accessibility tests reach the controls through QAccessible interfaces instead
 * of the mouse.
 */
#include "cuttexts.h"
#include "dropdown.h"
#include "listfixture.h"

#include "companyfolder.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/turkishcase.h"
#include "db/query.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "forms/mainwindow/kolon_ayarla.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridfooter.h"
#include "widgets/grid/gridheader.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Rebuilds the exact statement the page sends on first show, so every character counts, including
// the double space after 1=1. The due-date bound is today written day first with dots, matching
// the VADE <= check in later tests.
QString defaultQuery(const QDate& today) {
    return QStringLiteral(
               "SELECT BELVOR.*,SP_SORGU.OP_TARIH,SP_SORGU.OP_SONUC,SP_SORGU.OP_ODEME_TUTAR,"
               "SP_SORGU.OP_ODEME_TARIH,SP_SORGU.OP_SONRAKI_TARIH from BELVOR left join SP_SORGU on "
               "(belvor.id = SP_SORGU.OP_ID) WHERE 1=1  AND DURUMU=1 AND VADE <= '%1' order by vade")
        .arg(today.toString(QStringLiteral("dd.MM.yyyy")));
}

// The four active receivables come in due-date order: A5 20 days back, A1 and A6 10 days back, A2
// due today. The amount total 75.25 + 100 + 10 + 200.5 shows as 385,75 with a decimal comma, and
// the count under E.Türü carries a leading space.
TEST_F(ListPageTest, FirstShowListsActiveReceivablesDueTodayOrEarlierEarliestFirst) {
    showPage();
    EXPECT_EQ(list().selectSql(), QStringList{defaultQuery(QDate::currentDate())});
    EXPECT_EQ(codes(), texts({"A5", "A1", "A6", "A2"}));
    EXPECT_EQ(view().footerText(column("TUTAR")), QStringLiteral("385,75"));
    EXPECT_EQ(view().footerText(column("EVRAK_TURU")), QStringLiteral(" 4"));

    const data::ListFilter& f = page->filter();
    // With KAPANDI at "1", the combo shows Hayır and the query asks DURUMU=1; VT holds today.
    EXPECT_EQ(f.SIRALA, 2);
    EXPECT_EQ(f.KAPANDI, QStringLiteral("1"));
    EXPECT_EQ(f.VT, QDate::currentDate());
    // The six follow-up range dates start invalid, and the query above carries no condition for
    // them.
    for (const QDate& empty : {f.OSF, f.OSE, f.SGF, f.SGE, f.GF, f.GE})
        EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(dateEdit("VT")->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(dateEdit("OSF")->typedValue(), QVariant());
    EXPECT_EQ(kapandi()->currentText(), QStringLiteral("Hayır"));
    // Follow-up columns come from the summary; a receivable without follow-up shows them empty.
    EXPECT_EQ(view().cellText(1, column("OP_SONUC")), QStringLiteral("Ulaşılamadı"));
    // Row 1 is A1, with a payment promise 5 days ahead; row 3 is A2, whose follow-up columns stay
    // empty through the left join.
    EXPECT_EQ(view().cellText(1, column("OP_ODEME_TARIH")), day(5).toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(view().cellText(3, column("OP_TARIH")), QString());
}

TEST_F(ListPageTest, TheStateComboChoosesClosedOrEveryReceivable) {
    showPage();
    widgets::LookupComboBox* combo = kapandi();
    combo->setFocus(Qt::OtherFocusReason);
    // The combo holds Evet, Hayır, Tümü in that order. Down from Hayır gives Tümü, whose empty
    // KAPANDI lets the closed K1 in among the others; two Ups from Tümü give Evet, where only K1
    // is left.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Tümü"));
    pressList();
    EXPECT_EQ(page->filter().KAPANDI, QString());
    EXPECT_EQ(codes(), texts({"A5", "A1", "A6", "K1", "A2"}));

    QTest::keyClick(combo, Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Evet"));
    pressList();
    EXPECT_EQ(codes(), texts({"K1"}));
}

TEST_F(ListPageTest, DeleteKeyClearsTheDueDateAndDropsItsCondition) {
    showPage();
    // An invalid QDate empties the editor, and the list button then sends no VADE <= condition.
    // A3, due after today and left out before, now joins at the end of the due-date order.
    typeDate("VT", QDate());
    EXPECT_EQ(dateEdit("VT")->typedValue(), QVariant());
    pressList();
    EXPECT_FALSE(page->filter().VT.isValid());
    EXPECT_FALSE(list().selectSql().join(QString()).contains(QStringLiteral("VADE <=")));
    // Firebird puts empty due dates first.
    EXPECT_EQ(codes(), texts({"A4", "A5", "A1", "A6", "A2", "A3"}));
}

TEST_F(ListPageTest, AFilterDateRefusedAndUndoneKeepsTheConditionItShows) {
    const QString kRefused = QStringLiteral("\"Vade <= (Diğer)\" alanına yazılan tarih geçersiz. "
                                            "Değişikliklerin iptali için Escape tuşunu kullanın");
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Ways of changing "Vade <= :" that end in Escape, most of them after the refusal.
    struct Way {
        const char* why;
        std::function<void(widgets::DateEdit*)> change;
        bool refused;
    };
    const Way ways[] = {
        {"select all, Backspace, a day that does not exist",
         [](widgets::DateEdit* e) {
             e->selectAll();
             QTest::keyClick(e, Qt::Key_Backspace);
             e->home(false);
             // Typed after Home into an emptied editor; there is no 31st of February, so the date
             // is refused.
             QTest::keyClicks(e, QStringLiteral("31022024"));
         },
         true},
        {"Delete, half a date",
         [](widgets::DateEdit* e) {
             QTest::keyClick(e, Qt::Key_Delete);
             e->home(false);
             // Only a day and a month, an incomplete date the editor cannot accept.
             QTest::keyClicks(e, QStringLiteral("0503"));
         },
         true},
        {"Delete only, then Escape", [](widgets::DateEdit* e) { QTest::keyClick(e, Qt::Key_Delete); }, false},
    };
    showPage();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.why);
        boxes.clear();
        widgets::DateEdit* vt = dateEdit("VT");
        vt->setFocus(Qt::OtherFocusReason);
        way.change(vt);
        if (way.refused) {
            pressList();
            // The refusal may come as more than one box; each must carry the same text, and the
            // focus stays in the editor so the clerk can correct it.
            ASSERT_FALSE(boxes.asked().empty());
            for (const auto& box : boxes.asked())
                EXPECT_EQ(box.text, kRefused);
            EXPECT_EQ(QApplication::focusWidget(), vt);
        }
        // In every way, Escape returns the editor to the last accepted value, today's date.
        QTest::keyClick(vt, Qt::Key_Escape);
        EXPECT_EQ(vt->text(), today);

        const auto asked = boxes.asked().size();
        pressList();
        // The unchanged count proves the second press raised no box: the refused text was really
        // discarded.
        EXPECT_EQ(boxes.asked().size(), asked) << "nothing left to refuse";
        EXPECT_EQ(page->filter().VT, QDate::currentDate());
        EXPECT_TRUE(list().selectSql().join(QString()).contains(QStringLiteral("VADE <= '%1'").arg(today)));
        EXPECT_EQ(codes(), texts({"A5", "A1", "A6", "A2"}));
    }
}

TEST_F(ListPageTest, FollowUpRangesNarrowTheList) {
    // dates pairs a filter field with a day offset from today, and expected lists the codes that
    // remain, in due-date order.
    struct Case {
        const char* why;
        std::vector<std::pair<const char*, int>> dates;
        QStringList expected;
    };
    const Case cases[] = {
        {"promised payment, both ends included", {{"OSF", 0}, {"OSE", 5}}, texts({"A1"})},
        {"start after end", {{"OSF", 10}, {"OSE", 0}}, {}},
        {"last conversation", {{"SGF", -5}, {"SGE", 0}}, texts({"A5", "A1"})},
        {"next conversation", {{"GF", 0}, {"GE", 7}}, texts({"A5", "A1"})},
        {"one end only", {{"SGF", -40}}, texts({"A5", "A1", "A6", "A2"})},
        {"two ranges", {{"SGF", -5}, {"SGE", 0}, {"OSF", 0}, {"OSE", 5}}, texts({"A1"})},
    };
    showPage();
    for (const Case& c : cases) {
        // All six range fields are cleared first, so dates from the previous case never narrow the
        // next one.
        for (const char* field : {"OSF", "OSE", "SGF", "SGE", "GF", "GE"})
            typeDate(field, QDate());
        // In the one-end-only case, A2 is still expected although its OP_TARIH is empty, so SGF
        // alone leaves the list whole.
        for (const auto& [field, offset] : c.dates)
            typeDate(field, day(offset));
        pressList();
        EXPECT_EQ(codes(), c.expected) << c.why;
        // The count total follows the narrowed list, for example " 1" for the first case and " 0"
        // for the reversed range.
        EXPECT_EQ(view().footerText(column("EVRAK_TURU")), QStringLiteral(" %1").arg(c.expected.size()))
            << c.why;
    }
}

TEST_F(ListPageTest, TheFilterRowNarrowsTheLoadedRowsAndTheFooterFollows) {
    showPage();
    EXPECT_EQ(view().mainTable().header().filterRow().invitation(),
              QStringLiteral("Arama ve filtreleme için buraya tıklayın."));
    // Lower-case %ltd finds the two Ltd names, A5 and A2, as %Ltd does on export. The footer then
    // sums only them: 75.25 + 200.5 = 275.75.
    view().setFilter(column("ADI_UNVANI"), QStringLiteral("%ltd"));
    EXPECT_EQ(codes(), texts({"A5", "A2"}));
    EXPECT_EQ(view().footerText(column("TUTAR")), QStringLiteral("275,75"));
    EXPECT_EQ(view().footerText(column("EVRAK_TURU")), QStringLiteral(" 2"));
    // The list button reloads under the same filter row.
    pressList();
    EXPECT_EQ(codes(), texts({"A5", "A2"}));
}

TEST_F(ListPageTest, EditingUserOrGroupWritesTheRowWhenLeft) {
    showPage();
    // Row 0 is A5, stored with ID 6, where the probe below reads it.
    ASSERT_TRUE(view().editCell(0, column("GRUP")));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Ödeme Grubu"));
    // Return ends the cell edit; with the state back to Browse, the row has been posted.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(list().state(), db::DataSet::State::Browse);
    EXPECT_EQ(view().cellText(0, column("GRUP")), QStringLiteral("Ödeme Grubu"));

    // The probe shares the list's edit transaction, so on its own it would see the post even
    // before a commit.
    db::DataSet probe(dm.Tr_Edit);
    probe.setSelectSql({QStringLiteral("SELECT GRUP FROM BELVOR WHERE ID = 6")});
    probe.open();
    EXPECT_EQ(probe.valueAt(0, 0).toString(), QStringLiteral("Ödeme Grubu"));
    // Committed as it is written: other clerks see it at once and no lock is left behind.
    EXPECT_EQ(committed(QStringLiteral("SELECT GRUP FROM BELVOR WHERE ID = 6")),
              QStringLiteral("Ödeme Grubu"));
}

TEST_F(ListPageTest, AUserLeftPendingOnItsRowIsWrittenByTheListButtonOrStopsIt) {
    showPage();
    // Another copy of the program holds the row for now.
    db::Database other;
    connectAsAdmin(other, company());
    auto holder = std::make_unique<db::Transaction>(other);
    db::Query lock(*holder);
    // Setting SEHIR to itself changes nothing, but it leaves row 6 locked by the other
    // connection's open transaction until the rollback.
    lock.setSql({QStringLiteral("UPDATE BELVOR SET SEHIR = SEHIR WHERE ID = 6")});
    lock.execute();

    // Enter moves on to "Grup" on the same row: the row is not left, its edit pending.
    typeInCell(0, "KULLANICI", QStringLiteral("Veli Can"));
    ASSERT_EQ(list().state(), db::DataSet::State::Edit);

    // The list button first tries to post the pending row. The lock makes Firebird report an
    // update conflict, shown as one critical box, and the edit stays pending with the typed user.
    pressList();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.asked()[0].text.contains(QStringLiteral("update conflicts with concurrent update")))
        << boxes.asked()[0].text.toStdString();
    EXPECT_EQ(list().state(), db::DataSet::State::Edit);
    EXPECT_EQ(view().cellText(0, column("KULLANICI")), QStringLiteral("Veli Can"));

    // With the lock released, the same press posts the row without a new box, and the value
    // reaches the database.
    holder->rollback();
    pressList();
    EXPECT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(view().cellText(0, column("KULLANICI")), QStringLiteral("Veli Can"));
    db::DataSet probe(dm.Tr_Edit);
    probe.setSelectSql({QStringLiteral("SELECT KULLANICI FROM BELVOR WHERE ID = 6")});
    probe.open();
    EXPECT_EQ(probe.valueAt(0, 0).toString(), QStringLiteral("Veli Can"));
}

TEST_F(ListPageTest, DeleteAsksFirstAndCommitsTheListTransaction) {
    // S1, due 1 day back, falls between A6 and A2 in due-date order, at row 3.
    executeCommitted(company(), QStringLiteral("INSERT INTO BELVOR (ID, KODU, DURUMU, VADE, TUTAR) VALUES "
                                               "(50, 'S1', 1, CURRENT_DATE - 1, 5)"));
    showPage();
    ASSERT_EQ(codes(), texts({"A5", "A1", "A6", "S1", "A2"}));

    // A user edit pending on its row is committed as the click on another row leaves it; No deletes nothing.
    typeInCell(0, "KULLANICI", QStringLiteral("Veli Can"));

    widgets::GridTable& pinned = view().pinnedTable();
    ASSERT_EQ(view().columnAt(6).name, QStringLiteral("GRD_SIL"));
    // Pinned column 6 holds the Sil buttons; the click goes to the centre of S1's cell.
    const QPoint button = pinned.visualRect(pinned.model()->index(3, 6)).center(); // S1's "Sil"

    // No keeps S1. The click itself moved off row 0, though, so A5's pending user was posted and
    // committed, as the second committed check shows.
    boxes.setNextAnswer(QMessageBox::No);
    QTest::mouseClick(pinned.viewport(), Qt::LeftButton, {}, button);
    const platform::MessageBoxRequest question{QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                               QStringLiteral("Dikkat"), QMessageBox::Warning,
                                               QMessageBox::Yes | QMessageBox::No};
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0], question);
    EXPECT_EQ(codes(), texts({"A5", "A1", "A6", "S1", "A2"}));
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM BELVOR WHERE ID = 50")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("SELECT KULLANICI FROM BELVOR WHERE ID = 6")).toString(),
              QStringLiteral("Veli Can"));

    boxes.setNextAnswer(QMessageBox::Yes);
    QTest::mouseClick(pinned.viewport(), Qt::LeftButton, {}, button);
    EXPECT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(codes(), texts({"A5", "A1", "A6", "A2"}));
    // The row below the deleted one takes its place.
    EXPECT_EQ(view().currentRow(), 3);
    EXPECT_EQ(list().text(QStringLiteral("KODU")), QStringLiteral("A2"));
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM BELVOR WHERE ID = 50")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT KULLANICI FROM BELVOR WHERE ID = 6")).toString(),
              QStringLiteral("Veli Can"));
    // Put back as it was for the other tests.
    list().locate(QStringLiteral("ID"), 6);
    list().setValue(QStringLiteral("KULLANICI"), QStringLiteral("Ayşe Kaya"));
    list().post();
    dm.Tr_Edit.commitRetaining();
}

TEST_F(ListPageTest, DeletingTheRowOfAPendingEditDeletesItWithoutAnError) {
    executeCommitted(company(), QStringLiteral("INSERT INTO BELVOR (ID, KODU, DURUMU, VADE, TUTAR) VALUES "
                                               "(51, 'S2', 1, CURRENT_DATE - 1, 5)"));
    showPage();
    ASSERT_EQ(codes(), texts({"A5", "A1", "A6", "S2", "A2"}));
    // The pending edit is on the very row, S2 at row 3, that the Sil button then deletes.
    typeInCell(3, "KULLANICI", QStringLiteral("Veli Can"));
    ASSERT_EQ(list().state(), db::DataSet::State::Edit);

    widgets::GridTable& pinned = view().pinnedTable();
    boxes.setNextAnswer(QMessageBox::Yes);
    QTest::mouseClick(pinned.viewport(), Qt::LeftButton, {},
                      pinned.visualRect(pinned.model()->index(3, 6)).center());
    // Only the confirmation appears, with no posting error; the list ends in Browse and S2 is gone
    // from the database.
    ASSERT_EQ(boxes.asked().size(), 1u) << "only the question";
    EXPECT_EQ(codes(), texts({"A5", "A1", "A6", "A2"}));
    EXPECT_EQ(list().state(), db::DataSet::State::Browse);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM BELVOR WHERE ID = 51")).toInt(), 0);
}

TEST_F(ListPageTest, AReceivableWithAnotherClerksUnsavedNoteIsNotDeletedAndTheBoxSaysWhy) {
    executeCommitted(company(), QStringLiteral("INSERT INTO BELVOR (ID, KODU, DURUMU, VADE, TUTAR) VALUES "
                                               "(52, 'S3', 1, CURRENT_DATE - 1, 5)"));
    // Another clerk's card holds a note on it, not yet saved.
    db::Database otherClerk;
    connectAsAdmin(otherClerk, company());
    auto card = std::make_unique<db::Transaction>(otherClerk);
    // The uncommitted note refers to row 52 from another connection, so deleting the receivable
    // runs into the foreign key while that transaction stays open.
    db::Statement(*card, QStringLiteral("INSERT INTO HATIRLATMA (ID, BELVOR_ID, GORUSME_SONUCU) "
                                        "VALUES (90, 52, 'Aranacak')"))
        .execute({});
    showPage();
    ASSERT_EQ(codes(), texts({"A5", "A1", "A6", "S3", "A2"}));

    widgets::GridTable& pinned = view().pinnedTable();
    boxes.setNextAnswer(QMessageBox::Yes);
    QTest::mouseClick(pinned.viewport(), Qt::LeftButton, {},
                      pinned.visualRect(pinned.model()->index(3, 6)).center());
    ASSERT_EQ(boxes.asked().size(), 2u) << "the question, then the error";
    const platform::MessageBoxRequest& error = boxes.asked()[1];
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_TRUE(error.text.startsWith(
        QStringLiteral("Bu kaydın başka bir kullanıcının açık işlemde olan notları/ödeme sözleri var; ")))
        << error.text.toStdString();
    EXPECT_TRUE(error.text.contains(QStringLiteral("FOREIGN KEY"))) << "Firebird's own text follows";
    EXPECT_EQ(codes(), texts({"A5", "A1", "A6", "S3", "A2"}));

    // The note is rolled back and its transaction released first; otherwise the final delete would
    // hit the same foreign key.
    card->rollback();
    card.reset();
    executeCommitted(company(), QStringLiteral("DELETE FROM BELVOR WHERE ID = 52"));
}

TEST_F(ListPageTest, ALoadThatFailsShowsTheErrorAndLeavesTheListEmpty) {
    showPage();
    ASSERT_EQ(view().rowCount(), 4);
    // With the database disconnected the load fails: one critical box, the data set closed, no
    // rows, and a count of 0 in the footer.
    dm.Database.disconnect();
    pressList();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(boxes.asked()[0].text.isEmpty());
    EXPECT_FALSE(list().isOpen());
    EXPECT_EQ(view().rowCount(), 0);
    EXPECT_EQ(view().footerText(column("EVRAK_TURU")), QStringLiteral(" 0"));

    // After reconnecting, the same button loads the four rows again with no further box.
    dm.Database.connect();
    pressList();
    EXPECT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(codes(), texts({"A5", "A1", "A6", "A2"}));
}

TEST_F(ListPageTest, TheColumnDialogListsEveryColumnAndHidesAtOnce) {
    showPage();
    QStringList items;
    std::vector<bool> checked;
    bool editHiddenInGrid = false;
    QPointer<QDialog> opened;
    // The column button opens a modal dialog, so the checks run from a zero-delay timer inside
    // that dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<forms::TFrm_Kolon_Ayarla*>(QApplication::activeModalWidget());
        opened = dialog;
        // Closing whatever modal window is up keeps the test from waiting forever on the wrong
        // dialog.
        if (!dialog) {
            ADD_FAILURE() << "the column dialog is not the modal window";
            QApplication::activeModalWidget()->close();
            return;
        }
        auto* checks = dialog->findChild<QListWidget*>(QStringLiteral("cxCheckListBox2"));
        for (int i = 0; i < checks->count(); ++i) {
            items << checks->item(i)->text();
            checked.push_back(checks->item(i)->checkState() == Qt::Checked);
        }
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Kolon Gizle/Göster"));
        EXPECT_EQ(dialog->focusWidget(), checks);
        // Item 16 is Düzenle. Unchecking it hides pinned column 5 at once, before the dialog
        // closes, which the flag records.
        checks->item(16)->setCheckState(Qt::Unchecked); // the edit buttons
        editHiddenInGrid = view().pinnedTable().isColumnHidden(5);
        dialog->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click();
    });
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("cxButton2")), Qt::LeftButton);
    // As the columns stand on the screen; the command columns by their buttons.
    EXPECT_EQ(items,
              texts({"E.Türü", "Evrak No", "Evrak Tarihi", "Vade Tarihi", "Adı/Ünvanı", "Müşteri Kodu",
                     "Cep Telefonu", "Tutar", "Ödeme Sözü", "Ödeme Sözü Tutarı", "Son Görüşme",
                     "Sonraki Görüşme", "Görüşme Durumu", "Şehir", "Kullanıcı", "Grup", "Düzenle", "Sil"}));
    // All 18 items start checked: the 16 data columns and the two command columns.
    EXPECT_EQ(checked, std::vector<bool>(18, true));
    EXPECT_TRUE(editHiddenInGrid);
    EXPECT_FALSE(view().column(5).visible);
    // Delivers the pending deferred deletes, after which the QPointer shows whether the dialog
    // object is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull()) << "the column dialog frees itself when closed";
}

TEST_F(ListPageTest, TheColumnDialogFollowsAColumnTheUserMoved) {
    showPage();
    // Grup moves to the first visual place, so the dialog's order follows the screen: Grup, E.Türü
    // and Evrak No first, Kullanıcı just before the command columns.
    view().setColumnPosition(column("GRUP"), 1, 0);
    QStringList items;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* checks = dialog->findChild<QListWidget*>(QStringLiteral("cxCheckListBox2"));
        for (int i = 0; i < checks->count(); ++i)
            items << checks->item(i)->text();
        // Items 0 and 1 are now Grup and E.Türü. The dialog is closed without its button, and the
        // two columns still end up hidden.
        checks->item(0)->setCheckState(Qt::Unchecked);
        checks->item(1)->setCheckState(Qt::Unchecked);
        dialog->close();
    });
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("cxButton2")), Qt::LeftButton);
    ASSERT_EQ(items.size(), 18);
    EXPECT_EQ(items.mid(0, 3), texts({"Grup", "E.Türü", "Evrak No"}));
    EXPECT_EQ(items.mid(15), texts({"Kullanıcı", "Düzenle", "Sil"}));
    EXPECT_FALSE(view().column(column("GRUP")).visible);
    EXPECT_FALSE(view().column(column("EVRAK_TURU")).visible);
    EXPECT_TRUE(view().column(column("EVRAK_NO")).visible);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ListPageTest, TheListShowsItsColumnsInTheirDesignedPlaces) {
    showPage();
    const QHeaderView& header = view().mainTable().header();
    QStringList shown;
    QList<int> widths;
    // Walks visual positions through logicalIndex, so captions and widths come in screen order,
    // with hidden sections skipped.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical)) {
            shown << view().columnAt(logical).caption;
            widths << header.sectionSize(logical);
        }
    }
    EXPECT_EQ(shown, texts({"E.Türü", "Evrak No", "Evrak Tarihi", "Vade Tarihi", "Adı/Ünvanı", "Müşteri Kodu",
                            "Cep Telefonu", "Tutar", "Ödeme Sözü", "Ödeme Sözü Tutarı", "Son Görüşme",
                            "Sonraki Görüşme", "Görüşme Durumu", "Şehir", "Kullanıcı", "Grup"}));
    EXPECT_EQ(widths, (QList<int>{50, 75, 65, 65, 150, 70, 85, 85, 75, 100, 75, 93, 100, 100, 120, 100}));
    // The pinned table, which holds the command columns, is 150 pixels wide.
    EXPECT_EQ(view().pinnedTable().width(), 150);
}

// A fixture for layout storage: layoutBytes reads the stored layout file, or gives an empty array
// when it cannot be read. restart throws the page away and shows a new one before restoring, as a
// fresh run of the program would.
class ListLayoutTest : public ListPageTest {
protected:
    QByteArray layoutBytes() const {
        QFile f(layoutPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void restart() {
        page.reset();
        showPage();
        page->restoreLayout();
    }
};

// A layout file as the program wrote it before its code was renamed
// ("Adı/Ünvanı" moved first, "Şehir" hidden, "Tutar" widened, sorted by name
// descending) is read as it was meant.
TEST_F(ListLayoutTest, ALayoutFileWrittenByAnEarlierProgramIsReadAsItWasMeant) {
    // The folder is made and any old layout removed first, since QFile::copy does not overwrite an
    // existing file.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(layoutPath()).absolutePath()));
    QFile::remove(layoutPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(BELVOR_TEST_DATA "/layouts/AListe"), layoutPath()));
    showPage();
    page->restoreLayout();
    QStringList shown;
    for (const int c : view().shownModelColumns())
        shown << view().columnAt(c).name;
    EXPECT_EQ(shown.first(), QStringLiteral("ADI_UNVANI"));
    EXPECT_FALSE(shown.contains(QStringLiteral("SEHIR")));
    EXPECT_EQ(view().column(column("TUTAR")).width, 120);
    EXPECT_EQ(view().column(column("ADI_UNVANI")).sortOrder, widgets::SortOrder::Descending);
    QStringList names;
    for (int row = 0; row < view().rowCount(); ++row)
        names << view().cellText(row, column("ADI_UNVANI"));
    QStringList sorted = names;
    // Names are expected in descending collation order, so Turkish letters sort by collationKey
    // rather than by code point.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return core::collationKey(a) > core::collationKey(b);
    });
    EXPECT_EQ(names, sorted);
}

TEST_F(ListLayoutTest, AHiddenColumnStaysHiddenAfterARestart) {
    showPage();
    page->restoreLayout();
    // Restoring with no layout file writes none; only storeLayout creates it.
    EXPECT_FALSE(QFile::exists(layoutPath()));
    view().setColumnVisible(column("SEHIR"), false);
    page->storeLayout();
    EXPECT_TRUE(QFile::exists(layoutPath()));
    restart();
    EXPECT_FALSE(view().column(column("SEHIR")).visible);
    // The model column stays at index 15; only its header section is hidden.
    ASSERT_EQ(view().columnAt(15).name, QStringLiteral("SEHIR"));
    EXPECT_TRUE(view().mainTable().isColumnHidden(15));
}

TEST_F(ListLayoutTest, ShiftSkipsRestoringAndStoring) {
    showPage();
    view().setColumnVisible(column("SEHIR"), false);
    page->storeLayout();
    const QByteArray stored = layoutBytes();

    page.reset();
    showPage();
    // With Shift held, restoring ignores the stored layout, so SEHIR shows again, and storing
    // leaves the file byte for byte as it was.
    shift = true;
    page->restoreLayout();
    EXPECT_TRUE(view().column(column("SEHIR")).visible);
    view().setColumnWidth(column("GRUP"), 300);
    page->storeLayout();
    EXPECT_EQ(layoutBytes(), stored);

    // Closing without Shift then keeps the designed layout of this run.
    shift = false;
    // Without Shift the store writes this run's state, and the restart brings back SEHIR shown and
    // GRUP 300 pixels wide.
    page->storeLayout();
    restart();
    EXPECT_TRUE(view().column(column("SEHIR")).visible);
    EXPECT_EQ(view().column(column("GRUP")).width, 300);
}

TEST_F(ListLayoutTest, TheFilterRowIsGoneAfterARestart) {
    showPage();
    view().setFilter(column("ADI_UNVANI"), QStringLiteral("%ltd"));
    ASSERT_EQ(view().rowCount(), 2);
    // Storing clears the filter row first, so all four rows return and the filter text never
    // reaches the file.
    page->storeLayout();
    EXPECT_EQ(view().rowCount(), 4);
    EXPECT_FALSE(layoutBytes().contains("ltd"));
    restart();
    EXPECT_EQ(view().filter(column("ADI_UNVANI")), QString());
    EXPECT_EQ(view().rowCount(), 4);

    // Even with Shift held the filter is cleared on the way out.
    view().setFilter(column("ADI_UNVANI"), QStringLiteral("%ltd"));
    shift = true;
    page->storeLayout();
    EXPECT_EQ(view().filter(column("ADI_UNVANI")), QString());
}

TEST_F(ListLayoutTest, AFileThatCannotBeWrittenIsAnError) {
    showPage();
    // With the settings folder gone, the layout file cannot be written, and storeLayout throws
    // instead of failing quietly.
    ASSERT_TRUE(QDir(core::settingsFolder(appDir.path())).removeRecursively());
    EXPECT_THROW(page->storeLayout(), core::IniWriteError);
}

TEST_F(ListPageTest, EveryControlCarriesItsTextsAndAName) {
    showPage();
    auto* hint = page->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(),
              QStringLiteral("Not : Detaylı arama ve filtreleme için alt bölümdeki arama yapılacak alan "
                             "için (Arama ve filtreleme için tıklayın) bölümünü kullanabilirsiniz. "
                             "Kelime aramalarında %aranacak kelime şeklinde detaylı arama "
                             "yapabilirsiniz."));
    QStringList groups;
    for (const QGroupBox* box : page->findChildren<QGroupBox*>())
        groups << box->title();
    EXPECT_EQ(groups, texts({" Ödeme Sözü ", " Son Görüşme ", " Sonraki Görüşme ", " Diğer "}));
    auto* listButton = page->findChild<QPushButton*>(QStringLiteral("cxButton1"));
    EXPECT_EQ(listButton->text(), QStringLiteral("Kayıt\nListele"));
    EXPECT_TRUE(listButton->font().bold());
    auto* columns = page->findChild<QPushButton*>(QStringLiteral("cxButton2"));
    EXPECT_EQ(columns->text(), QStringLiteral("Kolon Gizle/Göster"));
    // The column button stays clickable but is left out of the Tab order.
    EXPECT_FALSE(columns->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(dateEdit("VT")->accessibleName(), QStringLiteral("Vade <="));
    EXPECT_EQ(kapandi()->accessibleName(), QStringLiteral("Kapandı"));

    // Each visible control that Tab can reach must give screen readers a name that is not blank; a
    // failure names the control's class and object name.
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
}

} // namespace

TEST_F(ListPageTest, TheListOpensAtItsLeftEdgeOnTheFirstRowAndKeepsItsPlaceAcrossKayitListele) {
    showPage();
    page->activateWindow();
    QCoreApplication::processEvents();
    widgets::GridTable& table = view().mainTable();
    QScrollBar* across = table.horizontalScrollBar();
    // Keeping the scroll position proves something only when there is a horizontal scroll range.
    ASSERT_GT(across->maximum(), 0) << "the columns are wider than the page";
    EXPECT_EQ(across->value(), 0);
    const int leftmost = table.header().logicalIndexAt(0);
    EXPECT_EQ(table.model()->headerData(leftmost, Qt::Horizontal).toString(), QStringLiteral("E.Türü"));
    EXPECT_EQ(table.header().sectionViewportPosition(leftmost), 0);
    EXPECT_EQ(view().currentRow(), 0);

    // Scrolls to half the range. The list button reloads the rows but keeps both this position and
    // row 0 current.
    across->setValue(across->maximum() / 2);
    const int kept = across->value();
    pressList();
    QCoreApplication::processEvents();
    EXPECT_EQ(across->value(), kept);
    EXPECT_EQ(view().currentRow(), 0);
}

TEST_F(ListPageTest, AFilterRowEntryKeepsTheListWhereItWasAcross) {
    showPage();
    page->activateWindow();
    QCoreApplication::processEvents();
    widgets::GridTable& table = view().mainTable();
    ASSERT_GT(table.horizontalScrollBar()->maximum(), 0) << "the columns are wider than the page";
    int nameSection = -1;
    for (int l = 0; l < table.header().count(); ++l)
        if (table.model()->headerData(l, Qt::Horizontal).toString() == QStringLiteral("Adı/Ünvanı"))
            nameSection = l;
    ASSERT_GE(nameSection, 0);
    // Describes the left edge as the leftmost caption and its pixel offset: E.Türü@0 when the grid
    // is scrolled fully left.
    const auto leftEdge = [&] {
        const int leftmost = table.header().logicalIndexAt(0);
        return table.model()->headerData(leftmost, Qt::Horizontal).toString() + QLatin1Char('@') +
               QString::number(table.header().sectionViewportPosition(leftmost));
    };
    ASSERT_EQ(leftEdge(), QStringLiteral("E.Türü@0"));

    // A click on "Akın Gıda" makes its row current, then a filter that leaves it out.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(table.model()->index(1, nameSection)).center());
    // The click made A1 current, and %ltd will leave it out of the filtered rows.
    ASSERT_EQ(list().value(QStringLiteral("KODU")), QStringLiteral("A1"));
    widgets::FilterRow& filterRow = table.header().filterRow();
    // A click in the filter row over the name column opens that column's editor and gives it the
    // focus.
    QTest::mouseClick(
        &filterRow, Qt::LeftButton, {},
        QPoint(table.header().sectionViewportPosition(nameSection) + 5, filterRow.height() / 2));
    QLineEdit* filter = filterRow.editor(nameSection);
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->hasFocus());
    QTest::keyClicks(filter, QStringLiteral("%ltd"));
    // The filter drops the current row without scrolling the grid sideways to some other column.
    EXPECT_EQ(codes(), texts({"A5", "A2"}));
    EXPECT_EQ(leftEdge(), QStringLiteral("E.Türü@0"));

    // Keys that would move about the rows stay in the filter row.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Up}) {
        const int row = view().currentRow();
        QTest::keyClick(filter, key);
        EXPECT_EQ(leftEdge(), QStringLiteral("E.Türü@0")) << "key " << key;
        EXPECT_EQ(view().currentRow(), row) << "key " << key;
        EXPECT_TRUE(filter->hasFocus()) << "key " << key;
    }
    EXPECT_EQ(filter->text(), QStringLiteral("%ltd"));
    EXPECT_EQ(codes(), texts({"A5", "A2"}));
}

namespace {

// The section of the column with this caption, or -1.
int sectionOf(const widgets::GridTable& table, const QString& caption) {
    // Searches the logical sections, so the result is the model's index wherever the column stands
    // on screen.
    for (int l = 0; l < table.header().count(); ++l)
        if (table.model()->headerData(l, Qt::Horizontal).toString() == caption)
            return l;
    return -1;
}

// The caption of the column whose filter editor has the focus.
QString focusedFilter(const widgets::GridTable& table) {
    // editor() is reached through const_cast because it cannot be called on a const table. The
    // first editor holding the focus decides the result, and none gives an empty caption.
    for (int l = 0; l < table.header().count(); ++l)
        if (QLineEdit* e = const_cast<widgets::GridTable&>(table).header().filterRow().editor(l);
            e && e->hasFocus())
            return table.model()->headerData(l, Qt::Horizontal).toString();
    return {};
}

} // namespace

// Clicks as the window system delivers them: the click gives the focus first.
TEST_F(ListPageTest, TheFilterRowOpensUnderTheColumnClickedAndTabFollowsTheScreen) {
    showPage();
    page->activateWindow();
    // Waits until the window is really active, since the clicks go through the window handle and
    // must move the focus as a real click would.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    widgets::GridTable& table = view().mainTable();
    widgets::FilterRow& filterRow = table.header().filterRow();
    QScrollBar* across = table.horizontalScrollBar();
    const auto clickUnder = [&](const QString& caption) {
        const int section = sectionOf(table, caption);
        const int x = table.header().sectionViewportPosition(section) + 5;
        // Clicks on the window rather than on the filter row widget, so Qt routes the press to
        // whichever child lies under the point.
        QTest::mouseClick(page->windowHandle(), Qt::LeftButton, {},
                          filterRow.mapTo(page.get(), QPoint(x, filterRow.height() / 2)));
    };
    for (const char* caption : {"Adı/Ünvanı", "Cep Telefonu", "Tutar", "Ödeme Sözü"}) {
        SCOPED_TRACE(caption);
        const QString wanted = QString::fromUtf8(caption);
        const int section = sectionOf(table, wanted);
        ASSERT_GE(section, 0);
        // The column is brought into sight first, as a clerk scrolls to it.
        across->setValue(std::max(0, table.header().sectionPosition(section) - 100));
        QCoreApplication::processEvents();
        clickUnder(wanted);
        EXPECT_EQ(focusedFilter(table), wanted);
        EXPECT_FALSE(filterRow.isInviting());
        // Giving the focus back to the table returns the filter row to its inviting state before
        // the next column is tried.
        table.setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(filterRow.isInviting());
    }
    across->setValue(0);
    clickUnder(QStringLiteral("Adı/Ünvanı"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("%ltd"));
    EXPECT_EQ(codes(), texts({"A5", "A2"}));
    // The filter text is cleared again before the columns are rearranged.
    filterRow.editor(sectionOf(table, QStringLiteral("Adı/Ünvanı")))->clear();

    // Tab walks the columns as they stand on the screen, also after one was
    // moved and one hidden, and brings each into sight.
    const int name = sectionOf(table, QStringLiteral("Adı/Ünvanı"));
    // Moves Adı/Ünvanı to the first visual place and hides Cep Telefonu, so screen order no longer
    // matches model order.
    table.header().moveSection(table.header().visualIndex(name), 0);
    view().setColumnVisible(column("CEP_TEL"), false);
    QCoreApplication::processEvents();
    QStringList shown;
    for (int visual = 0; visual < table.header().count(); ++visual) {
        const int l = table.header().logicalIndex(visual);
        // Only visible sections with a filter editor count, and the walk below must meet exactly
        // these.
        if (!table.header().isSectionHidden(l) && filterRow.editor(l))
            shown << table.model()->headerData(l, Qt::Horizontal).toString();
    }
    ASSERT_EQ(shown.first(), QStringLiteral("Adı/Ünvanı"));
    ASSERT_FALSE(shown.contains(QStringLiteral("Cep Telefonu")));
    clickUnder(QStringLiteral("Adı/Ünvanı"));
    QStringList walked{focusedFilter(table)};
    for (int i = 1; i < shown.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << focusedFilter(table);
        const int section = sectionOf(table, walked.last());
        const int left = table.header().sectionViewportPosition(section);
        EXPECT_GE(left, 0) << walked.last().toStdString();
        // Each column reached by Tab must lie wholly inside the viewport, so the grid scrolled to
        // bring it into sight.
        EXPECT_LE(left + table.header().sectionSize(section), table.viewport()->width())
            << walked.last().toStdString();
    }
    EXPECT_EQ(walked, shown);
    // Backtab from the last column goes back one place.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focusedFilter(table), shown[shown.size() - 2]);
}

// Thirty more receivables due yesterday, so that the list scrolls.
class LongListTest : public ListPageTest {
protected:
    // Adds IDs 100 to 129, with codes U00 to U29 padded to two digits, all active, due yesterday,
    // with an amount of 1.
    void SetUp() override {
        ListPageTest::SetUp();
        for (int i = 0; i < 30; ++i)
            executeCommitted(company(),
                             QStringLiteral("INSERT INTO BELVOR (ID, KODU, ADI_UNVANI, DURUMU, VADE, TUTAR)"
                                            " VALUES (%1, 'U%2', 'Uzun %2', 1, CURRENT_DATE - 1, 1)")
                                 .arg(100 + i)
                                 .arg(i, 2, 10, QLatin1Char('0')));
    }
    // The base TearDown runs first, then the added rows are removed from the shared company data.
    void TearDown() override {
        ListPageTest::TearDown();
        executeCommitted(company(), QStringLiteral("DELETE FROM BELVOR WHERE ID >= 100"));
    }
    // True only when the whole KODU cell of the row fits inside the visible viewport.
    bool inView(int row) {
        widgets::GridTable& table = view().mainTable();
        const QRect cell = table.visualRect(table.model()->index(row, column("KODU")));
        return table.viewport()->rect().contains(cell);
    }
};

TEST_F(LongListTest, ASortShowsTheTopAndADeleteTheRowBelowInView) {
    showPage();
    page->activateWindow();
    QScrollBar* down = view().mainTable().verticalScrollBar();
    ASSERT_GT(down->maximum(), 0) << "the rows are more than the page shows";
    // Making the last row current scrolls the grid down, which the next assertion requires.
    view().setCurrentRow(view().rowCount() - 1);
    QCoreApplication::processEvents();
    ASSERT_GT(down->value(), 0);

    // Sorted by name, descending: "Yılmaz Ltd" first, the data set's order turned round.
    view().clickCaption(column("ADI_UNVANI"));
    view().clickCaption(column("ADI_UNVANI"));
    QCoreApplication::processEvents();
    EXPECT_EQ(view().currentRow(), 0);
    EXPECT_EQ(down->value(), 0);
    EXPECT_EQ(list().text(QStringLiteral("KODU")), view().cellText(0, column("KODU")));

    // "Sil" on a row half-way down: the one below it becomes current, where it was.
    const int row = 20;
    view().setCurrentRow(row);
    QCoreApplication::processEvents();
    // The code of the row below is saved before the delete, so it can be looked for at row 20
    // afterwards.
    const QString below = view().cellText(row + 1, column("KODU"));
    boxes.setNextAnswer(QMessageBox::Yes);
    widgets::GridTable& pinned = view().pinnedTable();
    QTest::mouseClick(pinned.viewport(), Qt::LeftButton, {},
                      pinned.visualRect(pinned.model()->index(row, 6)).center());
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(view().currentRow(), row);
    EXPECT_EQ(view().cellText(row, column("KODU")), below);
    EXPECT_EQ(list().text(QStringLiteral("KODU")), below);
    // The new current row is still in sight, not scrolled away by the delete.
    EXPECT_TRUE(inView(row));
}

TEST_F(LongListTest, AListOpenedAnewShowsItsTopWhateverRowWasCurrent) {
    showPage();
    view().clickCaption(column("ADI_UNVANI"));
    view().setCurrentRow(view().rowCount() - 1);
    QCoreApplication::processEvents();
    ASSERT_GT(view().mainTable().verticalScrollBar()->value(), 0);
    // The stored layout keeps the ascending sort. The current row is not carried over, so the
    // reopened list starts at row 0 with the scroll bar at the top.
    page->storeLayout();
    page.reset();
    showPage();
    page->restoreLayout();
    QCoreApplication::processEvents();
    EXPECT_EQ(view().column(column("ADI_UNVANI")).sortOrder, widgets::SortOrder::Ascending);
    EXPECT_EQ(view().currentRow(), 0);
    EXPECT_EQ(view().mainTable().verticalScrollBar()->value(), 0);
    EXPECT_EQ(list().text(QStringLiteral("KODU")), view().cellText(0, column("KODU")));
}

TEST_F(ListPageTest, ScreenReadersReadTheTotalsByTheirColumnAndTheListsByTheirLabel) {
    showPage();
    std::map<QString, QString> totals;
    // Each footer label gives its column caption as the accessible name and its total as the
    // value. The count reads 4, without the leading space the footer text shows.
    for (auto* footer : view().findChildren<widgets::GridFooter*>())
        for (auto* label : footer->findChildren<QLabel*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
            ASSERT_NE(face, nullptr);
            totals[face->text(QAccessible::Name)] = face->text(QAccessible::Value);
        }
    EXPECT_EQ(totals, (std::map<QString, QString>{{QStringLiteral("Tutar"), QStringLiteral("385,75")},
                                                  {QStringLiteral("E.Türü"), QStringLiteral("4")}}));

    QAccessibleInterface* state = QAccessible::queryAccessibleInterface(kapandi());
    EXPECT_EQ(state->text(QAccessible::Name), QStringLiteral("Kapandı"));
    EXPECT_EQ(state->text(QAccessible::Value), QStringLiteral("Hayır"));
    // Setting the combo's accessible value to Evet chooses that item as a screen reader would, and
    // the list then holds only K1.
    state->setText(QAccessible::Value, QStringLiteral("Evet"));
    pressList();
    EXPECT_EQ(codes(), texts({"K1"}));
}

TEST_F(ListPageTest, TheStateListOpensOnTheAccessibilityBusWithItsItems) {
    showPage();
    // readDropDown reports the Kapandı list as seen over the accessibility bus: its name, value,
    // items and text, and its selection both while open and after closing.
    DropDownOnTheBus kapandiList = readDropDown(kapandi());
    EXPECT_EQ(kapandiList.name, QStringLiteral("Kapandı"));
    EXPECT_EQ(kapandiList.value, QStringLiteral("Hayır"));
    EXPECT_TRUE(kapandiList.opened);
    EXPECT_EQ(kapandiList.items, texts({"Evet", "Hayır", "Tümü"}));
    EXPECT_EQ(kapandiList.selected, texts({"Hayır"}));
    EXPECT_EQ(kapandiList.selectedClosed, texts({"Hayır"}));
    EXPECT_EQ(kapandiList.text, QStringLiteral("Hayır"));
    EXPECT_TRUE(kapandiList.closed);

    // A value changed through the accessibility interface shows on the bus at once, and the list
    // button then uses Tümü.
    QAccessible::queryAccessibleInterface(kapandi())->setText(QAccessible::Value, QStringLiteral("Tümü"));
    kapandiList = readDropDown(kapandi());
    EXPECT_EQ(kapandiList.value, QStringLiteral("Tümü"));
    EXPECT_EQ(kapandiList.selected, texts({"Tümü"}));
    EXPECT_EQ(kapandiList.selectedClosed, texts({"Tümü"}));
    EXPECT_EQ(kapandiList.text, QStringLiteral("Tümü"));
    pressList();
    EXPECT_EQ(codes(), texts({"A5", "A1", "A6", "K1", "A2"}));
}

namespace {

// Text drawn as a line of a cell or a caption is: black on white, the
// baseline at the font's ascent, with `margin` pixels of room all round.
QImage drawnLine(const QFont& font, const QString& text, int margin) {
    // The image is the text's advance plus two margins wide and one line height plus two margins
    // high; with a margin of 10 and an advance of 50, that is 70 pixels across.
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // A baseline at margin plus ascent puts the top of the line exactly at margin, which the
    // checks below rely on.
    painter.drawText(margin, margin + metrics.ascent(), text);
    return image;
}

// The first and last rows that hold ink.
std::pair<int, int> inkRows(const QImage& image) {
    // Gray below 200 counts as ink; an image without any ink returns first equal to the height and
    // last equal to -1.
    int first = image.height(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    return {first, last};
}

} // namespace

TEST_F(ListPageTest, TurkishCapitalsAreDrawnWholeInTheListsFont) {
    showPage();
    const QFont font = view().mainTable().font();
    const QFontMetrics metrics(font);
    const int margin = 10;

    // "İ" is "I" with a dot: as wide, and drawn alike below the dot.
    const QString dotted = QStringLiteral("İTİRAZ EDİLDİ");
    const QString plain = QStringLiteral("ITIRAZ EDILDI");
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("İ")), metrics.horizontalAdvance(QStringLiteral("I")));
    ASSERT_EQ(metrics.horizontalAdvance(dotted), metrics.horizontalAdvance(plain));
    const QImage withDots = drawnLine(font, dotted, margin);
    const QImage withoutDots = drawnLine(font, plain, margin);
    // The top of the plain capitals marks where the dots end; from there down, the two images must
    // match pixel for pixel.
    const int capTop = inkRows(withoutDots).first;
    ASSERT_LT(inkRows(withDots).first, capTop) << "the dots are drawn";
    QStringList differing; // where, below the dots, the two are drawn apart
    for (int y = capTop; y < withDots.height(); ++y)
        for (int x = 0; x < withDots.width(); ++x)
            if ((qGray(withDots.pixel(x, y)) < 200) != (qGray(withoutDots.pixel(x, y)) < 200))
                differing << QStringLiteral("%1,%2").arg(x - margin).arg(y - margin);
    EXPECT_EQ(differing, QStringList()) << dotted.toStdString() << " against " << plain.toStdString();

    // The dot of "İ" stands apart from its stem: a row without ink between them,
    // in the cells' font and in the captions'.
    for (const QFont& drawn : {font, view().mainTable().header().font()}) {
        const QImage letter = drawnLine(drawn, QStringLiteral("İ"), margin);
        const int stemTop = inkRows(drawnLine(drawn, QStringLiteral("I"), margin)).first;
        bool apart = false;
        for (int y = inkRows(letter).first; y < stemTop && !apart; ++y) {
            bool ink = false;
            for (int x = 0; x < letter.width(); ++x)
                ink = ink || qGray(letter.pixel(x, y)) < 200;
            apart = !ink;
        }
        EXPECT_TRUE(apart) << "at " << drawn.pointSizeF() << " point";
    }

    // Every mark lies within the line, where a caption or a cell draws it.
    for (const QString& text : {dotted, QStringLiteral(" Ödeme Sözü "), QStringLiteral("ÇÖŞÜĞİ çöşüğı")}) {
        const auto [top, bottom] = inkRows(drawnLine(font, text, margin));
        // Ink must lie between margin and margin plus one line height, the box a cell or a caption
        // gives the text.
        EXPECT_GE(top, margin) << text.toStdString() << ": a mark stands above the line";
        EXPECT_LT(bottom, margin + metrics.height()) << text.toStdString() << ": a mark hangs below the line";
    }
    // A first ink row for Ö above that of O shows its dots are drawn.
    EXPECT_LT(inkRows(drawnLine(font, QStringLiteral("Ö"), margin)).first,
              inkRows(drawnLine(font, QStringLiteral("O"), margin)).first)
        << "the dots of \"Ö\" are drawn";
}

TEST_F(ListPageTest, TheLineBeforeTheCommandColumnsIsDrawnLikeTheGridLines) {
    showPage();
    widgets::GridTable& table = view().mainTable();
    QFrame* line = nullptr;
    // The separator is the view's direct child frame shaped as a vertical line; if there are
    // several, the last one found is taken.
    for (auto* frame : view().findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
        if (frame->frameShape() == QFrame::VLine)
            line = frame;
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isVisible());
    int section = -1;
    for (int l = 0; l < table.header().count(); ++l)
        if (table.model()->headerData(l, Qt::Horizontal).toString() == QStringLiteral("Adı/Ünvanı"))
            section = l;
    ASSERT_GE(section, 0);
    const QImage picture = view().grab().toImage();
    // On the second row, which is not selected: the grid line at the right edge of a column.
    const QPoint cell = table.visualRect(table.model()->index(1, section)).center();
    // The last pixel column of the name section is where the grid draws its line.
    const int edge =
        table.header().sectionViewportPosition(section) + table.header().sectionSize(section) - 1;
    const QPoint gridLine = table.viewport()->mapTo(&view(), QPoint(edge, cell.y()));
    const QPoint separator(line->geometry().center().x(), gridLine.y());
    // The separator pixel, taken at the same height, must have the same colour as the grid line,
    // and the line is one pixel wide.
    EXPECT_EQ(picture.pixelColor(separator).name(), picture.pixelColor(gridLine).name());
    EXPECT_EQ(line->width(), 1);
}

TEST_F(ListPageTest, NoHeaderCaptionOrDateOfTheListIsCut) {
    showPage();
    EXPECT_EQ(cutTexts(page.get()), QStringList());
}

TEST_F(ListPageTest, HeadersCommandCellsAndTheFilterRowWorkWithoutAMouse) {
    showPage();
    QAccessibleTableInterface* main =
        QAccessible::queryAccessibleInterface(&view().mainTable())->tableInterface();
    QAccessibleTableInterface* pinned =
        QAccessible::queryAccessibleInterface(&view().pinnedTable())->tableInterface();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(pinned, nullptr);

    // Header cells stand above the rows; pressing "Adı/Ünvanı" sorts by it, pressing again turns it round.
    QAccessibleInterface* mainFace = QAccessible::queryAccessibleInterface(&view().mainTable());
    QAccessibleInterface* nameHeader = nullptr;
    // Header cells are found among the first children of the table interface, one per column,
    // matched by caption.
    for (int c = 0; c < main->columnCount(); ++c)
        if (mainFace->child(c)->text(QAccessible::Name) == QStringLiteral("Adı/Ünvanı"))
            nameHeader = mainFace->child(c);
    ASSERT_NE(nameHeader, nullptr);
    EXPECT_EQ(nameHeader->role(), QAccessible::ColumnHeader);
    const QString press = QAccessibleActionInterface::pressAction();
    // Pressing through the action interface works like a caption click: once gives ascending,
    // twice descending.
    nameHeader->actionInterface()->doAction(press);
    EXPECT_EQ(view().column(column("ADI_UNVANI")).sortOrder, widgets::SortOrder::Ascending);
    nameHeader->actionInterface()->doAction(press);
    EXPECT_EQ(view().column(column("ADI_UNVANI")).sortOrder, widgets::SortOrder::Descending);
    // "Vade Tarihi" does not sort and offers nothing to press.
    for (int c = 0; c < main->columnCount(); ++c) {
        if (mainFace->child(c)->text(QAccessible::Name) == QStringLiteral("Vade Tarihi")) {
            EXPECT_EQ(mainFace->child(c)->actionInterface()->actionNames(), QStringList());
        }
    }

    // "Sil" of the third row: that row becomes current and the question comes.
    ASSERT_EQ(view().columnAt(6).name, QStringLiteral("GRD_SIL"));
    QAccessibleInterface* sil = pinned->cellAt(2, 6);
    ASSERT_NE(sil, nullptr);
    EXPECT_EQ(sil->text(QAccessible::Name), QStringLiteral("Sil"));
    EXPECT_EQ(pinned->cellAt(2, 5)->text(QAccessible::Name), QStringLiteral("Düzenle"));
    ASSERT_EQ(sil->actionInterface()->actionNames(), QStringList{press});
    boxes.setNextAnswer(QMessageBox::No);
    // Pressing Sil makes row 2 current before the question is asked; No keeps all four rows.
    sil->actionInterface()->doAction(press);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, QStringLiteral("Seçili kaydı silmek istiyor musunuz?"));
    EXPECT_EQ(view().currentRow(), 2);
    EXPECT_EQ(view().rowCount(), 4);

    // The filter row opens its editors when pressed.
    auto& filterRow = view().mainTable().header().filterRow();
    ASSERT_TRUE(filterRow.isInviting());
    // The filter row's press action ends its inviting state and puts the focus in a line editor.
    QAccessible::queryAccessibleInterface(&filterRow)->actionInterface()->doAction(press);
    EXPECT_FALSE(filterRow.isInviting());
    EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

TEST_F(ListPageTest, TheColumnDialogsItemsToggleThroughTheAccessibilityInterface) {
    showPage();
    QString name;
    bool wasChecked = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(
            dialog->findChild<QListWidget*>(QStringLiteral("cxCheckListBox2")));
        // Child 7 of the check list is Tutar. Its toggle action unchecks it and OK applies that,
        // so column 3 ends up hidden.
        QAccessibleInterface* tutar = list->child(7);
        name = tutar->text(QAccessible::Name);
        wasChecked = tutar->state().checked;
        tutar->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_FALSE(tutar->state().checked);
        dialog->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click();
    });
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("cxButton2")), Qt::LeftButton);
    EXPECT_EQ(name, QStringLiteral("Tutar"));
    EXPECT_TRUE(wasChecked);
    EXPECT_FALSE(view().column(3).visible);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ListPageTest, ASortedColumnShowsItsDirectionInItsHeader) {
    showPage();
    widgets::GridHeader& header = view().mainTable().header();
    int logical = -1;
    for (int l = 0; l < header.count(); ++l)
        if (header.model()->headerData(l, Qt::Horizontal).toString() == QStringLiteral("Adı/Ünvanı"))
            logical = l;
    ASSERT_GE(logical, 0);
    // The right end of the caption, where the direction shows.
    const auto end = [&] {
        const QRect area(header.sectionViewportPosition(logical) + header.sectionSize(logical) - 14, 0, 14,
                         header.captionHeight());
        return header.grab(area).toImage();
    };
    const QImage unsorted = end();
    view().clickCaption(column("ADI_UNVANI"));
    const QImage ascending = end();
    view().clickCaption(column("ADI_UNVANI"));
    const QImage descending = end();
    // Unsorted, ascending and descending must each look different there, so each state shows its
    // own sign.
    EXPECT_NE(unsorted, ascending);
    EXPECT_NE(ascending, descending);
    EXPECT_NE(unsorted, descending);
}
