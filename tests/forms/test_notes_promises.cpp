/*
 * Tests the notes and payment promises pages of the receivable card. Each test selects a
 * receivable in the main list and opens its card through the fixture's `modal`, whose second
 * callback runs while the card is open; the note card nests a second `modal` inside the first.
 * `inCard` reads through the card's own pending work and `committed` reads only what has been
 * committed, so each pair of checks shows whether a change is only pending on the card or was
 * saved with "Kaydet". `boxes` records and answers the delete questions and the error reports.
 */
#include "cardfixture.h"
#include "openwindow.h"

#include "forms/card/cardsupport.h"
#include "forms/card/notespage.h"
#include "forms/card/promisespage.h"
#include "forms/card/receivablecommands.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridrows.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

TEST_F(CardTest, ANoteAddedThenCancelledIsGone) {
    // A note by another user already exists, so the new note's position and the count can be
    // checked against it.
    exec(companyA,
         QStringLiteral("INSERT INTO HATIRLATMA (ID, BELVOR_ID, KULLANICI, KAYIT_TARIH)"
                        " VALUES (GEN_ID(GEN_HATIRLATMA_ID, 1), ?, 'Eski', ?)"),
         {first, QDateTime(QDate(2024, 1, 2), QTime(10, 0))});
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2")->text(),
                        QStringLiteral("Yılmaz Ticaret"));
              // The new note is posted into the card's work, so it is counted there while the card
              // is open.
              addNote(QStringLiteral("bir\niki"), QStringLiteral("KONTROL"));
              widgets::GridView& notes = card().notesPage().view();
              const int user = notes.columnIndex(QStringLiteral("cxGridDBBandedTableView1KULLANICI"));
              ASSERT_EQ(notes.rowCount(), 2);
              EXPECT_EQ(notes.cellText(0, user), kUser) << "the new note stands first";
              EXPECT_EQ(notes.cellText(1, user), QStringLiteral("Eski"));
              EXPECT_EQ(notes.currentRow(), 0);
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBTextEdit16")->text(),
                        QStringLiteral("KONTROL"))
                  << "the card row was re-read with its follow-up summary";
              EXPECT_EQ(inCard(sql("SELECT COUNT(*) FROM HATIRLATMA WHERE BELVOR_ID = %1", first)).toInt(),
                        2);
              // Cancelling the card discards the new note: only the older note remains, both
              // committed and in the card's work.
              click(cancelButton());
          });
    EXPECT_EQ(committed(sql("SELECT COUNT(*) FROM HATIRLATMA WHERE BELVOR_ID = %1", first)).toInt(), 1);
    EXPECT_EQ(inCard(sql("SELECT COUNT(*) FROM HATIRLATMA WHERE BELVOR_ID = %1", first)).toInt(), 1);
    EXPECT_EQ(dm().Tbl_Cari_Liste.value(QStringLiteral("ID")).toInt(), first)
        << "the list stays on the receivable";
}

TEST_F(CardTest, TheNoteCardStartsWithTheTimeAndTheUser) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              // Taken before the note card opens, so the stamp can be bounded between this and the
              // time read inside.
              const QDateTime before = forms::nowToTheSecond();
              modal([] { click(control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "cxButton1")); },
                    [&] {
                        QWidget* note = openWindow<forms::TFrm_Hatirlatma_Kart>();
                        EXPECT_EQ(note->windowTitle(), QStringLiteral("Görüşme Notları"));
                        const auto stamp = control<widgets::DateEdit>(note, "cxDBDateEdit1")->typedValue();
                        ASSERT_TRUE(stamp && stamp->toDateTime().isValid());
                        EXPECT_GE(stamp->toDateTime(), before);
                        EXPECT_LE(stamp->toDateTime(), forms::nowToTheSecond());
                        EXPECT_EQ(control<QLabel>(note, "cxDBLabel1")->text(), kUser);
                        EXPECT_EQ(control<QPlainTextEdit>(note, "cxDBMemo1")->toPlainText(), QString());
                        EXPECT_EQ(control<widgets::DateEdit>(note, "cxDBDateEdit2")->typedValue(),
                                  std::optional(QVariant()));
                        auto* result = control<QComboBox>(note, "cxDBImageComboBox1");
                        EXPECT_EQ(result->currentIndex(), -1);
                        // The result list has ten entries and starts with nothing chosen.
                        EXPECT_EQ(result->count(), 10);
                        EXPECT_EQ(result->itemText(7), QStringLiteral("TEBLİĞ EDİLDİ"));
                        // The first write carried the key alone.
                        const int id = dm().Tbl_Hatirlatma.value(QStringLiteral("ID")).toInt();
                        EXPECT_TRUE(
                            inCard(sql("SELECT BELVOR_ID FROM HATIRLATMA WHERE ID = %1", id)).isNull());
                        // The system's close does not leave it.
                        note->close();
                        EXPECT_TRUE(note->isVisible());
                        click(control<QPushButton>(note, "cxButton8"));
                    });
              EXPECT_EQ(openWindow<forms::TFrm_Hatirlatma_Kart>(), nullptr);
              click(cancelButton());
          });
}

// "İptal" and Escape leave the note card without its note, also after
// "Tamam" failed because another user deleted the receivable meanwhile.
TEST_F(CardTest, TheNoteCardIsLeftWithoutItsNoteByCancelOrEscape) {
    struct Case {
        const char* name;
        bool receivableDeleted;
        std::function<void(QWidget*)> leave;
    };
    const auto cancel = [](QWidget* note) { click(control<QPushButton>(note, "cxButton9")); };
    const auto escape = [](QWidget* note) { QTest::keyClick(note, Qt::Key_Escape); };
    const Case cases[] = {
        {"İptal", false, cancel},
        {"Escape", false, escape},
        {"İptal after a failed Tamam", true, cancel},
        {"Escape after a failed Tamam", true, escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = addReceivable(QStringLiteral("Geçici Ltd"));
        selectInList(id);
        boxes.clear();
        modal([this] { forms::openReceivable(appDir(), modules); },
              [&] {
                  int noteId = 0;
                  modal([] { click(control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "cxButton1")); },
                        [&] {
                            QWidget* note = openWindow<forms::TFrm_Hatirlatma_Kart>();
                            EXPECT_EQ(control<QPushButton>(note, "cxButton9")->accessibleName(),
                                      QStringLiteral("İptal"));
                            // The note's ID is read while its card is open, to check later that
                            // this row is gone from the card's work.
                            noteId = dm().Tbl_Hatirlatma.value(QStringLiteral("ID")).toInt();
                            type(control<widgets::MemoEdit>(note, "cxDBMemo1"), QStringLiteral("yarım not"));
                            if (c.receivableDeleted) {
                                exec(companyA, sql("DELETE FROM BELVOR WHERE ID = %1", id));
                                click(control<QPushButton>(note, "cxButton8"));
                                ASSERT_EQ(boxes.asked().size(), 1u) << "the failure is shown";
                                EXPECT_TRUE(note->isVisible());
                            }
                            c.leave(note);
                        });
                  EXPECT_EQ(openWindow<forms::TFrm_Hatirlatma_Kart>(), nullptr);
                  EXPECT_TRUE(openWindow<forms::TFrm_Cari_Kart>()->isVisible())
                      << "back on the receivable card";
                  EXPECT_EQ(inCard(sql("SELECT COUNT(*) FROM HATIRLATMA WHERE ID = %1", noteId)).toInt(), 0);
                  EXPECT_EQ(card().notesPage().view().rowCount(), 0);
                  click(cancelButton());
              });
        // After the card is cancelled, the typed note text must not be found committed anywhere.
        EXPECT_EQ(committed(sql("SELECT COUNT(*) FROM HATIRLATMA WHERE ID > 0 AND NOTLAR = 'yarım not'", 0))
                      .toInt(),
                  0);
    }
}

// Leaving the card of a saved note without "Tamam" keeps the note as it was.
TEST_F(CardTest, ASavedNoteLeftByEscapeStaysAsItWas) {
    exec(companyA,
         QStringLiteral("INSERT INTO HATIRLATMA (ID, BELVOR_ID, NOTLAR, KULLANICI, KAYIT_TARIH)"
                        " VALUES (GEN_ID(GEN_HATIRLATMA_ID, 1), ?, 'ilk hali', 'Eski', ?)"),
         {first, QDateTime(QDate(2024, 1, 2), QTime(10, 0))});
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              // Opens the saved note for editing through the row's "grd_edit" button.
              modal([] { clickButton(card().notesPage().view(), 0, "grd_edit"); },
                    [&] {
                        QWidget* note = openWindow<forms::TFrm_Hatirlatma_Kart>();
                        type(control<widgets::MemoEdit>(note, "cxDBMemo1"), QStringLiteral(" değişti"));
                        QTest::keyClick(note, Qt::Key_Escape);
                    });
              EXPECT_EQ(openWindow<forms::TFrm_Hatirlatma_Kart>(), nullptr);
              // The appended text is dropped by Escape, so even "Kaydet" on the card commits the
              // note unchanged.
              EXPECT_EQ(inCard(sql("SELECT LIST(NOTLAR) FROM HATIRLATMA WHERE BELVOR_ID = %1", first)),
                        QStringLiteral("ilk hali"));
              click(saveButton());
          });
    EXPECT_EQ(committed(sql("SELECT LIST(NOTLAR) FROM HATIRLATMA WHERE BELVOR_ID = %1", first)),
              QStringLiteral("ilk hali"));
}

TEST_F(CardTest, APromiseIsWrittenBareThenAtEveryChangedCell) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              pages()->setCurrentIndex(1);
              // "cxButton2" on the promises page adds a new row and puts the keyboard into its
              // amount cell.
              click(control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "cxButton2"));
              widgets::GridView& promises = card().promisesPage().view();
              const int id = dm().Tbl_Odeme.value(QStringLiteral("ID")).toInt();
              auto* amount = qobject_cast<widgets::AmountEdit*>(QApplication::focusWidget());
              ASSERT_NE(amount, nullptr) << "the keyboard is in the new row's amount cell";
              EXPECT_EQ(promises.currentRow(), 0);
              // The user column shows the current user at once, and column 2 is already filled in.
              EXPECT_EQ(promises.cellText(0, promises.columnIndex(QStringLiteral("cxGridDBBandedColumn4"))),
                        kUser);
              EXPECT_FALSE(promises.cellText(0, promises.columnIndex(QStringLiteral("cxGridDBBandedColumn2")))
                               .isEmpty());
              // COALESCE turns nulls into 0 or '-', so a single string shows which fields the
              // database holds at each step.
              const QString row =
                  sql("SELECT COALESCE(BELVOR_ID, 0) || '|' || COALESCE(ODEME_TUTAR, 0) || '|' ||"
                      " COALESCE(ODEME_TARIHI, '-') || '|' || COALESCE(KULLANICI, '-')"
                      " FROM ODEME_SOZU WHERE ID = %1",
                      id);
              EXPECT_EQ(inCard(row), QStringLiteral("0|0.00|-|-")) << "the first write carries the key alone";

              // A Turkish decimal comma is typed. After Enter, the row stores 750.50 with its
              // receivable and user, and the card's total shows it in Turkish format.
              type(amount, QStringLiteral("750,5"));
              press(Qt::Key_Return);
              QCoreApplication::processEvents();
              EXPECT_EQ(promises.mainTable().currentIndex().column(),
                        promises.columnIndex(QStringLiteral("cxGridDBBandedTableView2Column2")))
                  << "Enter moved on to the date cell";
              EXPECT_EQ(inCard(row), QStringLiteral("%1|750.50|-|Ali Veli").arg(first));
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBCurrencyEdit2")->text(),
                        QStringLiteral("750,50 "));

              // Eight digits are typed into the date cell as day, month and year, and Enter writes
              // the date to the row.
              type(QApplication::focusWidget(), QStringLiteral("03022025"));
              press(Qt::Key_Return);
              QCoreApplication::processEvents();
              EXPECT_EQ(inCard(row), QStringLiteral("%1|750.50|2025-02-03|Ali Veli").arg(first));
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBTextEdit17")->text(),
                        QStringLiteral("03.02.2025"));
              // Every write so far is only in the card's work: nothing is committed until
              // "Kaydet".
              EXPECT_TRUE(committed(sql("SELECT ID FROM ODEME_SOZU WHERE ID = %1", id)).isNull());

              // "Kullanıcı" takes neither the keyboard nor the mouse.
              const int user = promises.columnIndex(QStringLiteral("cxGridDBBandedColumn4"));
              // The user cell refuses editing from code, and a mouse click on it neither moves the
              // current column there nor starts an edit.
              EXPECT_FALSE(promises.editCell(0, user));
              widgets::GridTable& table = promises.mainTable();
              QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                                table.visualRect(promises.rows().index(0, user)).center());
              EXPECT_NE(table.currentIndex().column(), user);
              EXPECT_FALSE(table.isEditing());
              click(saveButton());
          });
    EXPECT_EQ(committed(sql("SELECT ODEME_TUTAR FROM ODEME_SOZU WHERE BELVOR_ID = %1", first)).toDouble(),
              750.5);
}

// A promise added and saved at once is stored with the user and its recording time, and the null
// amount reads back as 0.00.
TEST_F(CardTest, APromiseLeftWithoutEntryIsSavedWithItsStamp) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              pages()->setCurrentIndex(1);
              click(control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "cxButton2"));
              click(saveButton());
          });
    EXPECT_EQ(committed(sql("SELECT KULLANICI || '|' || COALESCE(ODEME_TUTAR, 0) FROM ODEME_SOZU"
                            " WHERE BELVOR_ID = %1 AND KAYIT_TARIHI IS NOT NULL",
                            first)),
              QStringLiteral("Ali Veli|0.00"));
}

TEST_F(CardTest, DeletingAsksAndOnlyYesDeletesUntilKaydet) {
    // Seeds two rows on the receivable in each table, so a deletion shows up as two becoming one.
    for (const char* table : {"HATIRLATMA", "ODEME_SOZU"})
        for (int i = 0; i < 2; ++i)
            exec(
                companyA,
                QStringLiteral(
                    "INSERT INTO %1 (ID, BELVOR_ID, KULLANICI) VALUES (GEN_ID(GEN_HATIRLATMA_ID, 1), ?, 'x')")
                    .arg(QLatin1String(table)),
                {first});
    struct Case {
        const char* table;
        int page;
        const char* column;
    };
    for (const Case c : {Case{"HATIRLATMA", 0, "GRD_SIL"}, Case{"ODEME_SOZU", 1, "cxGridDBBandedColumn5"}}) {
        SCOPED_TRACE(c.table);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BELVOR_ID = %2")
                                  .arg(QLatin1String(c.table))
                                  .arg(first);
        boxes.clear();
        selectInList(first);
        modal([this] { forms::openReceivable(appDir(), modules); },
              [&] {
                  pages()->setCurrentIndex(c.page);
                  widgets::GridView& view =
                      c.page == 0 ? card().notesPage().view() : card().promisesPage().view();
                  ASSERT_EQ(view.rowCount(), 2);
                  boxes.setNextAnswer(QMessageBox::No);
                  // The delete button on row 1 asks first: No keeps both rows, and Yes removes the
                  // row from the grid and from the card's work, but not from what is committed.
                  clickButton(view, 1, c.column);
                  EXPECT_EQ(view.rowCount(), 2);
                  boxes.setNextAnswer(QMessageBox::Yes);
                  clickButton(view, 1, c.column);
                  EXPECT_EQ(view.rowCount(), 1);
                  EXPECT_EQ(inCard(count).toInt(), 1);
                  EXPECT_EQ(committed(count).toInt(), 2) << "the deletion waits for Kaydet";
                  click(saveButton());
              });
        const platform::MessageBoxRequest question{QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                                   QStringLiteral("Dikkat"), QMessageBox::Warning,
                                                   QMessageBox::Yes | QMessageBox::No};
        // Each table asks the same warning question twice, once for the No and once for the Yes
        // answer.
        EXPECT_EQ(boxes.asked(), (std::vector{question, question}));
        EXPECT_EQ(committed(count).toInt(), 1);
    }
}

TEST_F(CardTest, ANoteShowsItsFirstTenLinesUnderItsRow) {
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("satır %1").arg(i);
    // Twelve lines are stored so the preview can be seen to stop after the first ten.
    exec(companyA,
         QStringLiteral(
             "INSERT INTO HATIRLATMA (ID, BELVOR_ID, NOTLAR) VALUES (GEN_ID(GEN_HATIRLATMA_ID, 1), ?, ?)"),
         {first, lines.join(u'\n')});
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              EXPECT_EQ(card().notesPage().view().previewLines(0), lines.mid(0, 10));
              click(cancelButton());
          });
}

} // namespace

// A double click reaches the button as a click, then a double-click press and a release. Only one
// promise may be added, in the card's work and in the grid alike.
TEST_F(CardTest, ADoubleClickOnOdemeSozuEkleAddsOnePromise) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              pages()->setCurrentIndex(1);
              const QString count = QStringLiteral("SELECT COUNT(*) FROM ODEME_SOZU");
              const int before = inCard(count).toInt();
              // As the window system delivers it: a click, then the double-click press and release.
              QPushButton* add = control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "cxButton2");
              click(add);
              QTest::mouseDClick(add, Qt::LeftButton);
              QTest::mouseRelease(add, Qt::LeftButton);
              // Lets any events queued by the double click run before counting, so a late second
              // add would be caught.
              QCoreApplication::processEvents();
              EXPECT_EQ(inCard(count).toInt(), before + 1);
              EXPECT_EQ(card().promisesPage().view().rowCount(), 1);
              click(cancelButton());
          });
}
