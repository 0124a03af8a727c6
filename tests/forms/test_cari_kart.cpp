/*
 * Drives the receivable card through add, edit, save and cancel, and checks what reaches the
 * database. It also checks Enter navigation, the card's window placement, the grid layout files
 * under Ayarlar, accessibility names and values, and that no text is cut. Each test opens the card
 * inside modal, which runs the opener and then the steps while the card is shown. committed reads
 * the database outside the card's transaction, and inCard reads inside it. Pending work is
 * therefore visible to inCard before Kaydet and to committed only after it. Message boxes are
 * recorded in boxes and answered from queued answers.
 */
#include "cardfixture.h"
#include "companyfolder.h"
#include "cuttexts.h"
#include "dropdown.h"
#include "openwindow.h"

#include "core/formats.h"
#include "db/statement.h"
#include "forms/card/notespage.h"
#include "forms/card/promisespage.h"
#include "forms/card/receivablecommands.h"
#include "forms/mainwindow/anaform.h"
#include "widgets/grid/gridview.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

namespace {

TEST_F(CardTest, AddThenCancelLeavesNoTraceAndTheIdStaysUsed) {
    // Joins the three table counts into one "a/b/c" string, so a single comparison covers
    // receivables, notes and promises together.
    const QString counts = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM BELVOR) || '/' || (SELECT COUNT(*) FROM HATIRLATMA) || '/' ||"
        " (SELECT COUNT(*) FROM ODEME_SOZU) FROM RDB$DATABASE");
    const QVariant before = committed(counts);
    int id = 0;
    modal([this] { forms::addReceivable(appDir(), modules); },
          [&] {
              id = dm().Tbl_Cari_Kart.value(QStringLiteral("ID")).toInt();
              // The new row already exists inside the card transaction, stamped with the user,
              // while committed still cannot see it.
              EXPECT_EQ(inCard(sql("SELECT KULLANICI FROM BELVOR WHERE ID = %1", id)), kUser)
                  << "the new row is written inside the card transaction";
              EXPECT_TRUE(committed(sql("SELECT ID FROM BELVOR WHERE ID = %1", id)).isNull());
              retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2"),
                     QStringLiteral("Geçici Müşteri"));
              addNote(QStringLiteral("aranacak"));
              addPromise(QStringLiteral("250"), QStringLiteral("01102024"));
              click(cancelButton());
          });
    EXPECT_EQ(openWindow<forms::TFrm_Cari_Kart>(), nullptr);
    // Cancelling rolls back the row, the note and the promise together, so all three counts match
    // their earlier values.
    EXPECT_EQ(committed(counts), before);
    EXPECT_TRUE(inCard(sql("SELECT ID FROM BELVOR WHERE ID = %1", id)).isNull());
    // GEN_ID with step 0 reads the generator without advancing it. It still equals the cancelled
    // id, so a rollback does not give the id back.
    EXPECT_EQ(committed(QStringLiteral("SELECT GEN_ID(GEN_BELVOR_ID, 0) FROM RDB$DATABASE")).toInt(), id)
        << "the cancelled receivable's id stays used";
    // After a cancel the card's data set is closed.
    EXPECT_FALSE(dm().Tbl_Cari_Kart.isOpen());

    modal([this] { forms::addReceivable(appDir(), modules); }, [] { click(cancelButton()); });
    // The next add takes the following id, id + 1, confirming the cancelled one was skipped.
    EXPECT_EQ(committed(QStringLiteral("SELECT GEN_ID(GEN_BELVOR_ID, 0) FROM RDB$DATABASE")).toInt(), id + 1);
}

TEST_F(CardTest, AddWithANoteAndAPromiseSavesAllThreeTogether) {
    int id = 0;
    modal([this] { forms::addReceivable(appDir(), modules); },
          [&] {
              id = dm().Tbl_Cari_Kart.value(QStringLiteral("ID")).toInt();
              // A new card fills in the user and today's date, formatted by core::formatDate,
              // without being asked.
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBTextEdit18")->text(),
                        kUser);
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBTextEdit13")->text(),
                        core::formatDate(QDate::currentDate()));
              retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2"),
                     QStringLiteral("Öztürk İnşaat"));
              // The amount is typed with a comma as the decimal mark; 12500,75 is saved as
              // 12500.75.
              retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBCurrencyEdit1"),
                     QStringLiteral("12500,75"));
              addNote(QStringLiteral("ödeyecek"), QStringLiteral("ÖDEME SÖZÜ"), QStringLiteral("20092024"));
              // The promise amount 1.500 reads the dot as a thousands separator. It shows as
              // 1.500,00 with a trailing space and is saved as 1500.00. Dates are typed as eight
              // digits, day, month, year, and come back in ISO form.
              addPromise(QStringLiteral("1.500"), QStringLiteral("15092024"));
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBTextEdit16")->text(),
                        QStringLiteral("ÖDEME SÖZÜ"));
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBCurrencyEdit2")->text(),
                        QStringLiteral("1.500,00 "));
              EXPECT_TRUE(committed(sql("SELECT ID FROM BELVOR WHERE ID = %1", id)).isNull())
                  << "nothing is visible outside the card before Kaydet";
              click(saveButton());
          });
    EXPECT_EQ(openWindow<forms::TFrm_Cari_Kart>(), nullptr);
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(
        committed(sql("SELECT ADI_UNVANI || '|' || TUTAR || '|' || KULLANICI || '|' || KAYIT_TARIHI"
                      " FROM BELVOR WHERE ID = %1",
                      id)),
        QStringLiteral("Öztürk İnşaat|12500.75|Ali Veli|%1").arg(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(
        committed(sql("SELECT NOTLAR || '|' || GORUSME_SONUCU || '|' || HATIRLATMA_TARIHI || '|' || KULLANICI"
                      " FROM HATIRLATMA WHERE BELVOR_ID = %1",
                      id)),
        QStringLiteral("ödeyecek|ÖDEME SÖZÜ|2024-09-20|Ali Veli"));
    EXPECT_EQ(committed(sql("SELECT ODEME_TUTAR || '|' || ODEME_TARIHI || '|' || KULLANICI FROM ODEME_SOZU"
                            " WHERE BELVOR_ID = %1",
                            id)),
              QStringLiteral("1500.00|2024-09-15|Ali Veli"));
    // SP_SORGU combines the latest note's result and next date with the promise's amount and date
    // for the receivable. The list's follow-up columns come from these values.
    EXPECT_EQ(
        committed(
            sql("SELECT OP_SONUC || '|' || OP_ODEME_TUTAR || '|' || OP_ODEME_TARIH || '|' || OP_SONRAKI_TARIH"
                " FROM SP_SORGU WHERE OP_ID = %1",
                id)),
        QStringLiteral("ÖDEME SÖZÜ|1500.00|2024-09-15|2024-09-20"));

    // The list was re-read and shows the new receivable with its follow-up columns.
    db::DataSet& list = dm().Tbl_Cari_Liste;
    // The list was re-read after the save and now contains the new id.
    ASSERT_TRUE(list.locate(QStringLiteral("ID"), id));
    EXPECT_EQ(list.text(QStringLiteral("OP_SONUC")), QStringLiteral("ÖDEME SÖZÜ"));
}

TEST_F(CardTest, KaydetWithoutAChangeCommitsAndRereadsTheList) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              // Work of the card transaction that the card's fields know nothing of.
              db::Statement probe(dm().pFIBTransaction1,
                                  sql("UPDATE BELVOR SET GRUP = 'Z' WHERE ID = %1", first));
              probe.execute({});
              // Changes another row through a separate connection. It shows in the list only if
              // the save re-reads the list.
              exec(companyA, sql("UPDATE BELVOR SET SEHIR = 'Bursa' WHERE ID = %1", second));
              click(saveButton());
          });
    EXPECT_EQ(openWindow<forms::TFrm_Cari_Kart>(), nullptr);
    EXPECT_EQ(committed(sql("SELECT GRUP FROM BELVOR WHERE ID = %1", first)), QStringLiteral("Z"));
    db::DataSet& list = dm().Tbl_Cari_Liste;
    // The list's cursor stays on the edited receivable after the re-read.
    EXPECT_EQ(list.value(QStringLiteral("ID")).toInt(), first);
    EXPECT_EQ(list.text(QStringLiteral("GRUP")), QStringLiteral("Z"));
    ASSERT_TRUE(list.locate(QStringLiteral("ID"), second));
    EXPECT_EQ(list.text(QStringLiteral("SEHIR")), QStringLiteral("Bursa"));
}

TEST_F(CardTest, CardFieldsTypedBeforeANoteAreKept) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed1"), QStringLiteral("K-7"));
              // Adding a note posts the card row into the card transaction first, so the typed
              // code is both still shown and visible to inCard.
              addNote(QStringLiteral("not"));
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed1")->text(),
                        QStringLiteral("K-7"));
              EXPECT_EQ(inCard(sql("SELECT KODU FROM BELVOR WHERE ID = %1", first)), QStringLiteral("K-7"));
              click(cancelButton());
          });
    // Cancelling rolls back that posted code as well, and the committed code stays null.
    EXPECT_TRUE(committed(sql("SELECT KODU FROM BELVOR WHERE ID = %1", first)).isNull());
}

TEST_F(CardTest, ALockConflictOnKaydetIsShownAndTheCardStaysOpen) {
    // Another clerk's change of the receivable, not yet saved.
    db::Database other;
    connectAsAdmin(other, companyA);
    // The other connection's open transaction holds an uncommitted update of the same row. The
    // card's save then meets an update conflict.
    db::Transaction holder(other);
    db::Statement(holder, sql("UPDATE BELVOR SET GRUP = 'Liste' WHERE ID = %1", first)).execute({});
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              auto* name = control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2");
              retype(name, QStringLiteral("Yılmaz Ticaret AŞ"));
              click(saveButton());
              ASSERT_EQ(boxes.asked().size(), 1u);
              EXPECT_EQ(boxes.asked()[0].caption, kTitle);
              EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
              EXPECT_TRUE(
                  boxes.asked()[0].text.contains(QStringLiteral("update conflicts with concurrent update")))
                  << boxes.asked()[0].text.toStdString();
              EXPECT_TRUE(openWindow<forms::TFrm_Cari_Kart>()->isVisible());
              EXPECT_EQ(name->text(), QStringLiteral("Yılmaz Ticaret AŞ"));
              // After the conflict the card's data set stays in Edit, so the user can retry or
              // cancel.
              EXPECT_EQ(dm().Tbl_Cari_Kart.state(), db::DataSet::State::Edit);
              click(cancelButton());
          });
    // Only the unchanged name is committed. The holder is rolled back at the end to release its
    // row lock.
    EXPECT_EQ(committed(sql("SELECT ADI_UNVANI FROM BELVOR WHERE ID = %1", first)),
              QStringLiteral("Yılmaz Ticaret"));
    holder.rollback();
}

TEST_F(CardTest, KaydetRefusesAFieldThatDoesNotReadAndSavesNothing) {
    selectInList(first);
    modal(
        [this] { forms::openReceivable(appDir(), modules); },
        [&] {
            retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2"), QStringLiteral("Yeni Ad"));
            auto* vade = control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBDateEdit3");
            // 3102 cannot be read as a date in the due date field, so Kaydet refuses it.
            retype(vade, QStringLiteral("3102"));
            click(saveButton());
            ASSERT_EQ(boxes.asked().size(), 1u);
            EXPECT_EQ(boxes.asked()[0].text,
                      QStringLiteral("\"Vade Tarihi\" alanına yazılan tarih geçersiz. Değişikliklerin iptali "
                                     "için Escape tuşunu kullanın"));
            // The refusal moves focus to the field at fault, and nothing, not even the valid name
            // change, is committed.
            EXPECT_TRUE(vade->hasFocus());
            EXPECT_TRUE(
                committed(sql("SELECT ID FROM BELVOR WHERE ID = %1 AND ADI_UNVANI = 'Yeni Ad'", first))
                    .isNull());
            click(cancelButton());
        });
    EXPECT_EQ(boxes.asked().size(), 1u) << "İptal asks nothing about the refused field";
}

TEST_F(CardTest, EnterMovesThroughTheFieldsAndSkipsTheShownOnes) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              QStringList visited;
              // Records the focused widget before each of 21 Enter presses. Read-only fields are
              // never visited.
              for (int i = 0; i < 21; ++i) {
                  visited << QApplication::focusWidget()->objectName();
                  press(Qt::Key_Return);
              }
              EXPECT_EQ(visited, (QStringList{"ed2",
                                              "ed1",
                                              "cxDBTextEdit1",
                                              "cxDBImageComboBox1",
                                              "ed3",
                                              "cxDBTextEdit2",
                                              "cxDBTextEdit3",
                                              "cxDBTextEdit6",
                                              "cxDBTextEdit5",
                                              "cxDBTextEdit7",
                                              "cxDBTextEdit4",
                                              "cxDBTextEdit9",
                                              "cxDBTextEdit8",
                                              "cxDBTextEdit12",
                                              "cxDBDateEdit1",
                                              "cxDBTextEdit10",
                                              "cxDBCurrencyEdit1",
                                              "cxDBDateEdit3",
                                              "cxDBTextEdit11",
                                              "cxDBImageComboBox2",
                                              "cxDBDateEdit2"}));
              QWidget* after = QApplication::focusWidget();
              // The 22nd focus is inside the page control.
              EXPECT_TRUE(pages()->isAncestorOf(after))
                  << "then the page control, the memo and the shown fields skipped";

              // Shift+Enter walks back: the first press reaches cxDBDateEdit2, the last field
              // visited, and the second reaches cxDBImageComboBox2 before it.
              press(Qt::Key_Return, Qt::ShiftModifier);
              press(Qt::Key_Return, Qt::ShiftModifier);
              EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cxDBImageComboBox2"));

              // The memo keeps Enter and Tab as text.
              auto* memo = control<QPlainTextEdit>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBMemo1");
              // The memo is focused by mouse and the cursor put at the end, so the typed Enter and
              // Tab are appended as text.
              memo->setFocus(Qt::MouseFocusReason);
              memo->moveCursor(QTextCursor::End);
              press(Qt::Key_Return);
              press(Qt::Key_Tab);
              EXPECT_TRUE(memo->hasFocus());
              EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("\n\t")));
              click(cancelButton());
          });
}

TEST_F(CardTest, TheCardFillsTheWorkAreaOverTheMainWindowOpensOnTheNotesAndHasNoOtherWayOut) {
    auto* main = new forms::TFRMANAFORM(appDir(), modules);
    // Moves the main window off its default place, so the card matching its frame shows that the
    // card follows the main window.
    main->move(main->pos() + QPoint(10, 20));
    selectInList(first);
    // Two rounds are run. The second must open on the notes page again, although the first round
    // switched to page 1 before cancelling.
    for (int round = 0; round < 2; ++round) {
        modal([this] { forms::openReceivable(appDir(), modules); },
              [&] {
                  EXPECT_EQ(openWindow<forms::TFrm_Cari_Kart>()->windowTitle(),
                            QStringLiteral("Müşteri Kartı"));
                  EXPECT_EQ(openWindow<forms::TFrm_Cari_Kart>()->frameGeometry().size(), workArea.size());
                  EXPECT_EQ(openWindow<forms::TFrm_Cari_Kart>()->frameGeometry(), main->frameGeometry());
                  EXPECT_EQ(pages()->currentIndex(), 0);
                  EXPECT_EQ(pages()->tabText(0), QStringLiteral("Görüşme Notları"));
                  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ed2"));
                  EXPECT_FALSE(
                      openWindow<forms::TFrm_Cari_Kart>()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
                  // Neither Escape nor close() takes the card down. Only its own buttons leave it.
                  QTest::keyClick(openWindow<forms::TFrm_Cari_Kart>(), Qt::Key_Escape);
                  openWindow<forms::TFrm_Cari_Kart>()->close();
                  EXPECT_TRUE(openWindow<forms::TFrm_Cari_Kart>()->isVisible());
                  pages()->setCurrentIndex(1);
                  click(cancelButton());
              });
    }
}

// The card's layout files as the program wrote them before its code was
// renamed (the notes' first column widened and sorted by the result,
// descending; the promises' first column widened) are read as they were meant.
TEST_F(CardTest, LayoutFilesWrittenByAnEarlierProgramAreReadAsTheyWereMeant) {
    const QString settings = appDir() + QStringLiteral("/Ayarlar");
    ASSERT_TRUE(QDir().mkpath(settings));
    // QFile::copy does not overwrite an existing file, so any file already there is removed first.
    for (const char* name : {"GListe", "OSListe"}) {
        QFile::remove(settings + u'/' + QLatin1String(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BELVOR_TEST_DATA "/layouts/") + QLatin1String(name),
                                settings + u'/' + QLatin1String(name)));
    }
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              widgets::GridView& notes = card().notesPage().view();
              // The older files widen the notes' first column to 160 and sort column 1 descending,
              // and widen the promises' first column to 140.
              EXPECT_EQ(notes.column(0).width, 160);
              EXPECT_EQ(notes.column(1).sortOrder, widgets::SortOrder::Descending);
              EXPECT_EQ(card().promisesPage().view().column(0).width, 140);
              click(cancelButton());
          });
}

TEST_F(CardTest, LayoutsAreKeptUnlessShiftIsHeld) {
    const QString notesFile = appDir() + QStringLiteral("/Ayarlar/GListe");
    const QString promisesFile = appDir() + QStringLiteral("/Ayarlar/OSListe");
    const auto widthOf = [](widgets::GridView& view) { return view.column(0).width; };
    // A file that cannot be opened reads as an empty byte array, so the before and after
    // comparisons still work.
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              // 105 is the designed width of the first column when no layout file applies.
              EXPECT_EQ(widthOf(card().notesPage().view()), 105);
              card().notesPage().view().setColumnWidth(0, 160);
              card().promisesPage().view().setColumnWidth(0, 140);
              // The filter is set before the save, but it is not stored with the layout.
              card().notesPage().view().setFilter(1, QStringLiteral("ARA"));
              click(saveButton());
          });
    ASSERT_TRUE(QFile::exists(notesFile));
    ASSERT_TRUE(QFile::exists(promisesFile));

    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              EXPECT_EQ(widthOf(card().notesPage().view()), 160);
              EXPECT_EQ(widthOf(card().promisesPage().view()), 140);
              EXPECT_EQ(card().notesPage().view().filter(1), QString()) << "a filter is gone the next time";
              click(cancelButton());
          });

    // With Shift held the card shows the designed widths. The layout files must keep their bytes,
    // even after a width change and a cancel.
    shift = true;
    const QByteArray notesBefore = bytes(notesFile), promisesBefore = bytes(promisesFile);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              EXPECT_EQ(widthOf(card().notesPage().view()), 105) << "Shift shows the designed layout";
              EXPECT_EQ(widthOf(card().promisesPage().view()), 105);
              card().notesPage().view().setColumnWidth(0, 90);
              click(cancelButton());
          });
    EXPECT_EQ(bytes(notesFile), notesBefore);
    EXPECT_EQ(bytes(promisesFile), promisesBefore);
}

TEST_F(CardTest, ALayoutThatCannotBeStoredIsShownAndTheCardClosesOnNoOtherRow) {
    // A folder where the notes' layout file should be: it reads as empty and cannot be written.
    const QString notesFile = appDir() + QStringLiteral("/Ayarlar/GListe");
    // A directory at the layout file's path reads as empty and cannot be written.
    ASSERT_TRUE(QDir().mkpath(notesFile));
    // Compared as a whole request: text, caption, Critical icon and the single Ok button.
    const platform::MessageBoxRequest refused{QStringLiteral("Unable to write to ") + notesFile, kTitle,
                                              QMessageBox::Critical, QMessageBox::Ok};
    // LIST with '|' joins the names in id order, so a saved new receivable appears at the end.
    const QString names = QStringLiteral("SELECT LIST(ADI_UNVANI, '|') FROM (SELECT ADI_UNVANI FROM BELVOR"
                                         " ORDER BY ID)");
    const QVariant before = committed(names);
    const struct {
        const char* name;
        bool add;
        bool save;
        QVariant after;
    } cases[] = {
        {"İptal on an added receivable", true, false, before},
        {"Kaydet on an added receivable", true, true, before.toString() + QStringLiteral("|Yeni Müşteri")},
        {"İptal on an existing receivable", false, false,
         before.toString() + QStringLiteral("|Yeni Müşteri")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        selectInList(first);
        modal(
            [&] {
                c.add ? forms::addReceivable(appDir(), modules) : forms::openReceivable(appDir(), modules);
            },
            [&] {
                retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2"),
                       c.add ? QStringLiteral("Yeni Müşteri") : QStringLiteral("Başka Ad"));
                click(c.save ? saveButton() : cancelButton());
                EXPECT_FALSE(openWindow<forms::TFrm_Cari_Kart>()->isVisible())
                    << "the card closes all the same";
            });
        EXPECT_EQ(boxes.asked(), std::vector<platform::MessageBoxRequest>{refused});
        EXPECT_EQ(openWindow<forms::TFrm_Cari_Kart>(), nullptr);
        // A closed card data set means no leftover row can be posted by a later card.
        EXPECT_FALSE(dm().Tbl_Cari_Kart.isOpen()) << "no card row is left for a later post";
        EXPECT_EQ(committed(names), c.after);
        EXPECT_EQ(inCard(names), c.after) << "nothing of the card is pending";
    }
}

TEST_F(CardTest, ALayoutFileThatCannotBeReadIsShownAndTheCardStillOpensItsPages) {
    // A link to itself cannot be read, not even by the superuser.
    const QString notesFile = appDir() + QStringLiteral("/Ayarlar/GListe");
    // The self-referencing link fails when the card tries to read it, so the unreadable box comes
    // up at opening.
    ASSERT_TRUE(QFile::link(notesFile, notesFile));
    const platform::MessageBoxRequest unreadable{QStringLiteral("Ayar dosyası okunamadı: ") + notesFile,
                                                 kTitle, QMessageBox::Critical, QMessageBox::Ok};
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              EXPECT_EQ(boxes.asked(), std::vector<platform::MessageBoxRequest>{unreadable});
              // The notes and promises data sets still open despite the unreadable layout.
              EXPECT_TRUE(dm().Tbl_Hatirlatma.isOpen());
              EXPECT_TRUE(dm().Tbl_Odeme.isOpen());
              boxes.clear();
              click(cancelButton());
          });
    // Closing meets the unreadable file again and shows the same box rather than writing over it.
    // The file stays a link.
    EXPECT_EQ(boxes.asked(), std::vector<platform::MessageBoxRequest>{unreadable})
        << "the file is not replaced by one that lost what it held";
    EXPECT_TRUE(QFileInfo(notesFile).isSymLink());
}

TEST_F(CardTest, ScreenReadersNameEveryFieldAndButtonByItsLabel) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              // Reads the Name text through the widget's accessible interface, or an empty string
              // when the widget has none.
              const auto name = [](QWidget* w) {
                  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
                  return face ? face->text(QAccessible::Name) : QString();
              };
              EXPECT_EQ(name(control<QWidget>(openWindow<forms::TFrm_Cari_Kart>(), "ed2")),
                        QStringLiteral("Adı/Ünvanı"));
              EXPECT_EQ(name(control<QWidget>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBCurrencyEdit2")),
                        QStringLiteral("Ödeme Tutarı"));
              EXPECT_EQ(name(control<QWidget>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBMemo1")),
                        QStringLiteral("NOTLAR"));
              // Every visible line edit, combo box, memo and button on the card must have a
              // non-empty accessible name.
              for (QWidget* w : openWindow<forms::TFrm_Cari_Kart>()->findChildren<QWidget*>()) {
                  const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                     qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QPushButton*>(w);
                  if (field && w->isVisible()) {
                      EXPECT_FALSE(name(w).isEmpty()) << w->objectName().toStdString();
                  }
              }
              click(cancelButton());
          });
}

TEST_F(CardTest, TheCardsDropDownListsShowTheirItemsOnTheAccessibilityBus) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              // readDropDown records the combo's name, value, items, selection while open and
              // after closing, and its text.
              const DropDownOnTheBus durumu =
                  readDropDown(control<QWidget>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBImageComboBox2"));
              EXPECT_EQ(durumu.name, QStringLiteral("Durumu"));
              EXPECT_EQ(durumu.value, QStringLiteral("Aktif"));
              EXPECT_TRUE(durumu.opened);
              EXPECT_EQ(durumu.items, (QStringList{QStringLiteral("Aktif"), QStringLiteral("Kapandı")}));
              EXPECT_EQ(durumu.selected, QStringList{QStringLiteral("Aktif")});
              EXPECT_EQ(durumu.selectedClosed, QStringList{QStringLiteral("Aktif")});
              EXPECT_EQ(durumu.text, QStringLiteral("Aktif"));
              EXPECT_TRUE(durumu.closed);

              const DropDownOnTheBus ssk =
                  readDropDown(control<QWidget>(openWindow<forms::TFrm_Cari_Kart>(), "cxDBImageComboBox1"));
              EXPECT_EQ(ssk.name, QStringLiteral("Ssk var mı"));
              EXPECT_EQ(ssk.items, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
              // The Ssk field may be empty, so the expected selection is derived from its value:
              // empty, or that one item.
              EXPECT_EQ(ssk.selected, ssk.value.isEmpty() ? QStringList() : QStringList{ssk.value});
              EXPECT_EQ(ssk.selectedClosed, ssk.selected);
              EXPECT_EQ(ssk.text, ssk.value);
              click(cancelButton());
          });
}

TEST_F(CardTest, FieldsWrittenThroughTheAccessibilityInterfaceAreSaved) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              const auto face = [](const char* name) {
                  QAccessibleInterface* f = QAccessible::queryAccessibleInterface(
                      control<QWidget>(openWindow<forms::TFrm_Cari_Kart>(), name));
                  EXPECT_NE(f, nullptr) << name;
                  return f;
              };
              // A screen reader sets the value; an on-screen keyboard replaces the text.
              face("ed2")->setText(QAccessible::Value, QStringLiteral("Yılmaz Sesli"));
              QAccessibleEditableTextInterface* amount = face("cxDBCurrencyEdit1")->editableTextInterface();
              ASSERT_NE(amount, nullptr);
              const int length = face("cxDBCurrencyEdit1")->textInterface()->characterCount();
              // Replaces the amount's whole text, from 0 to its character count, as an on-screen
              // keyboard would.
              amount->replaceText(0, length, QStringLiteral("1234,5"));
              QAccessibleInterface* state = face("cxDBImageComboBox2");
              EXPECT_EQ(state->text(QAccessible::Name), QStringLiteral("Durumu"));
              EXPECT_EQ(state->text(QAccessible::Value), QStringLiteral("Aktif"));
              // Setting the combo's value to Kapandı, the second of its items, is saved as DURUMU
              // 2.
              state->setText(QAccessible::Value, QStringLiteral("Kapandı"));
              // Writes through accessibility put the card's data set into Edit, just as typing
              // does.
              EXPECT_EQ(dm().Tbl_Cari_Kart.state(), db::DataSet::State::Edit);
              click(saveButton());
          });
    EXPECT_EQ(
        committed(sql("SELECT ADI_UNVANI || '|' || TUTAR || '|' || DURUMU FROM BELVOR WHERE ID = %1", first)),
        QStringLiteral("Yılmaz Sesli|1234.50|2"));
}

TEST_F(CardTest, NoCaptionHeaderOrDateIsCutOnTheCardAndTheNoteCard) {
    // A 1280 by 800 work area fixes the card's size for the cut-text check.
    workArea = QRect(0, 0, 1280, 800);
    selectInList(first);
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              addNote(QStringLiteral("Aradım"));
              addPromise(QStringLiteral("1250"), QStringLiteral("28122024"));
              for (const int page : {0, 1}) {
                  pages()->setCurrentIndex(page);
                  // Processes events after the page switch, so the page is laid out before its
                  // texts are measured.
                  QCoreApplication::processEvents();
                  EXPECT_EQ(cutTexts(openWindow<forms::TFrm_Cari_Kart>()), QStringList()) << "page " << page;
              }
              pages()->setCurrentIndex(0);
              // cxButton1 opens the note card in a nested modal, and cxButton8 closes it before
              // the outer card is cancelled.
              modal([] { click(control<QPushButton>(openWindow<forms::TFrm_Cari_Kart>(), "cxButton1")); },
                    [&] {
                        EXPECT_EQ(cutTexts(openWindow<forms::TFrm_Hatirlatma_Kart>()), QStringList());
                        click(control<QPushButton>(openWindow<forms::TFrm_Hatirlatma_Kart>(), "cxButton8"));
                    });
              click(cancelButton());
          });
}

} // namespace
