#include "cardfixture.h"

#include "core/formats.h"
#include "db/statement.h"
#include "forms/card/cardsupport.h"
#include "forms/card/cari_kart.h"
#include "forms/card/hatirlatma_kart.h"
#include "forms/card/notespage.h"
#include "forms/card/promisespage.h"
#include "forms/card/receivablecommands.h"
#include "forms/mainwindow/anaform.h"
#include "forms/mainwindow/listpage.h"
#include "widgets/dbedits.h"
#include "widgets/gridrows.h"
#include "widgets/gridtable.h"
#include "widgets/gridview.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

namespace {

using forms::Frm_Cari_Kart;
using forms::Frm_Hatirlatma_Kart;

QString sql(const char* text, int id) {
    return QString::fromLatin1(text).arg(id);
}

QPushButton* saveButton() {
    return Frm_Cari_Kart->findChild<QPushButton*>(QStringLiteral("bt_kaydet"));
}
QPushButton* cancelButton() {
    return Frm_Cari_Kart->findChild<QPushButton*>(QStringLiteral("cxButton8"));
}
QTabWidget* pages() {
    return Frm_Cari_Kart->findChild<QTabWidget*>(QStringLiteral("cxPageControl1"));
}

class CardFlowTest : public CardTest {
protected:
    // The note card on a new note: text, result and next date typed, then "Tamam".
    static void writeNote(const QString& text, const QString& result, const QString& next) {
        QWidget* note = Frm_Hatirlatma_Kart;
        ASSERT_NE(note, nullptr);
        auto* memo = control<widgets::MemoEdit>(note, "cxDBMemo1");
        EXPECT_TRUE(memo->hasFocus()) << "the note's text has the focus";
        type(memo, text);
        choose(control<QComboBox>(note, "cxDBImageComboBox1"), result);
        retype(control<QLineEdit>(note, "cxDBDateEdit2"), next);
        click(control<QPushButton>(note, "cxButton8"));
    }

    // "Görüşme Ekle " on the card, then the note card as writeNote fills it.
    void addNote(const QString& text, const QString& result = QStringLiteral("ARANACAK"),
                 const QString& next = QStringLiteral("10092024")) {
        pages()->setCurrentIndex(0);
        modal([] { click(control<QPushButton>(Frm_Cari_Kart, "cxButton1")); },
              [&] { writeNote(text, result, next); });
    }
    // "Ödeme Sözü Ekle ", then the amount and the date typed into the new row's cells.
    void addPromise(const QString& amount, const QString& date) {
        pages()->setCurrentIndex(1);
        click(control<QPushButton>(Frm_Cari_Kart, "cxButton2"));
        type(QApplication::focusWidget(), amount);
        press(Qt::Key_Return);
        QCoreApplication::processEvents();
        type(QApplication::focusWidget(), date);
        press(Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(CardFlowTest, AddThenCancelLeavesNoTraceAndTheIdStaysUsed) {
    const QString counts = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM BELVOR) || '/' || (SELECT COUNT(*) FROM HATIRLATMA) || '/' ||"
        " (SELECT COUNT(*) FROM ODEME_SOZU) FROM RDB$DATABASE");
    const QVariant before = committed(counts);
    int id = 0;
    modal([this] { forms::addReceivable(appDir()); },
          [&] {
              id = dm().Tbl_Cari_Kart.value(QStringLiteral("ID")).toInt();
              EXPECT_EQ(inCard(sql("SELECT KULLANICI FROM BELVOR WHERE ID = %1", id)), kUser)
                  << "the new row is written inside the card transaction";
              EXPECT_TRUE(committed(sql("SELECT ID FROM BELVOR WHERE ID = %1", id)).isNull());
              retype(control<QLineEdit>(Frm_Cari_Kart, "ed2"), QStringLiteral("Geçici Müşteri"));
              addNote(QStringLiteral("aranacak"));
              addPromise(QStringLiteral("250"), QStringLiteral("01102024"));
              click(cancelButton());
          });
    EXPECT_EQ(Frm_Cari_Kart, nullptr);
    EXPECT_EQ(committed(counts), before);
    EXPECT_TRUE(inCard(sql("SELECT ID FROM BELVOR WHERE ID = %1", id)).isNull());
    EXPECT_EQ(committed(QStringLiteral("SELECT GEN_ID(GEN_BELVOR_ID, 0) FROM RDB$DATABASE")).toInt(), id)
        << "the cancelled receivable's id stays used";
    EXPECT_FALSE(dm().Tbl_Cari_Kart.isOpen());

    modal([this] { forms::addReceivable(appDir()); }, [] { click(cancelButton()); });
    EXPECT_EQ(committed(QStringLiteral("SELECT GEN_ID(GEN_BELVOR_ID, 0) FROM RDB$DATABASE")).toInt(), id + 1);
}

TEST_F(CardFlowTest, AddWithANoteAndAPromiseSavesAllThreeTogether) {
    int id = 0;
    modal([this] { forms::addReceivable(appDir()); },
          [&] {
              id = dm().Tbl_Cari_Kart.value(QStringLiteral("ID")).toInt();
              EXPECT_EQ(control<QLineEdit>(Frm_Cari_Kart, "cxDBTextEdit18")->text(), kUser);
              EXPECT_EQ(control<QLineEdit>(Frm_Cari_Kart, "cxDBTextEdit13")->text(),
                        core::formatDate(QDate::currentDate()));
              retype(control<QLineEdit>(Frm_Cari_Kart, "ed2"), QStringLiteral("Öztürk İnşaat"));
              retype(control<QLineEdit>(Frm_Cari_Kart, "cxDBCurrencyEdit1"), QStringLiteral("12500,75"));
              addNote(QStringLiteral("ödeyecek"), QStringLiteral("ÖDEME SÖZÜ"), QStringLiteral("20092024"));
              addPromise(QStringLiteral("1.500"), QStringLiteral("15092024"));
              EXPECT_EQ(control<QLineEdit>(Frm_Cari_Kart, "cxDBTextEdit16")->text(),
                        QStringLiteral("ÖDEME SÖZÜ"));
              EXPECT_EQ(control<QLineEdit>(Frm_Cari_Kart, "cxDBCurrencyEdit2")->text(),
                        QStringLiteral("1.500,00 "));
              EXPECT_TRUE(committed(sql("SELECT ID FROM BELVOR WHERE ID = %1", id)).isNull())
                  << "nothing is visible outside the card before Kaydet";
              click(saveButton());
          });
    EXPECT_EQ(Frm_Cari_Kart, nullptr);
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
    EXPECT_EQ(
        committed(
            sql("SELECT OP_SONUC || '|' || OP_ODEME_TUTAR || '|' || OP_ODEME_TARIH || '|' || OP_SONRAKI_TARIH"
                " FROM SP_SORGU WHERE OP_ID = %1",
                id)),
        QStringLiteral("ÖDEME SÖZÜ|1500.00|2024-09-15|2024-09-20"));

    // The list was re-read and shows the new receivable with its follow-up columns.
    db::DataSet& list = dm().Tbl_Cari_Liste;
    ASSERT_TRUE(list.locate(QStringLiteral("ID"), id));
    EXPECT_EQ(list.text(QStringLiteral("OP_SONUC")), QStringLiteral("ÖDEME SÖZÜ"));
}

TEST_F(CardFlowTest, ANoteAddedThenCancelledIsGone) {
    exec(companyA,
         QStringLiteral("INSERT INTO HATIRLATMA (ID, BELVOR_ID, KULLANICI, KAYIT_TARIH)"
                        " VALUES (GEN_ID(GEN_HATIRLATMA_ID, 1), ?, 'Eski', ?)"),
         {first, QDateTime(QDate(2024, 1, 2), QTime(10, 0))});
    selectInList(first);
    modal(
        [this] { forms::openReceivable(appDir()); },
        [&] {
            EXPECT_EQ(control<QLineEdit>(Frm_Cari_Kart, "ed2")->text(), QStringLiteral("Yılmaz Ticaret"));
            addNote(QStringLiteral("bir\niki"), QStringLiteral("KONTROL"));
            widgets::GridView& notes = card().notesPage().view();
            const int user = notes.columnIndex(QStringLiteral("cxGridDBBandedTableView1KULLANICI"));
            ASSERT_EQ(notes.rowCount(), 2);
            EXPECT_EQ(notes.cellText(0, user), kUser) << "the new note stands first";
            EXPECT_EQ(notes.cellText(1, user), QStringLiteral("Eski"));
            EXPECT_EQ(notes.currentRow(), 0);
            EXPECT_EQ(control<QLineEdit>(Frm_Cari_Kart, "cxDBTextEdit16")->text(), QStringLiteral("KONTROL"))
                << "the card row was re-read with its follow-up summary";
            EXPECT_EQ(inCard(sql("SELECT COUNT(*) FROM HATIRLATMA WHERE BELVOR_ID = %1", first)).toInt(), 2);
            click(cancelButton());
        });
    EXPECT_EQ(committed(sql("SELECT COUNT(*) FROM HATIRLATMA WHERE BELVOR_ID = %1", first)).toInt(), 1);
    EXPECT_EQ(inCard(sql("SELECT COUNT(*) FROM HATIRLATMA WHERE BELVOR_ID = %1", first)).toInt(), 1);
    EXPECT_EQ(dm().Tbl_Cari_Liste.value(QStringLiteral("ID")).toInt(), first)
        << "the list stays on the receivable";
}

TEST_F(CardFlowTest, KaydetWithoutAChangeCommitsAndRereadsTheList) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              // Work of the card transaction that the card's fields know nothing of.
              db::Statement probe(dm().pFIBTransaction1,
                                  sql("UPDATE BELVOR SET GRUP = 'Z' WHERE ID = %1", first));
              probe.execute({});
              exec(companyA, sql("UPDATE BELVOR SET SEHIR = 'Bursa' WHERE ID = %1", second));
              click(saveButton());
          });
    EXPECT_EQ(Frm_Cari_Kart, nullptr);
    EXPECT_EQ(committed(sql("SELECT GRUP FROM BELVOR WHERE ID = %1", first)), QStringLiteral("Z"));
    db::DataSet& list = dm().Tbl_Cari_Liste;
    EXPECT_EQ(list.value(QStringLiteral("ID")).toInt(), first);
    EXPECT_EQ(list.text(QStringLiteral("GRUP")), QStringLiteral("Z"));
    ASSERT_TRUE(list.locate(QStringLiteral("ID"), second));
    EXPECT_EQ(list.text(QStringLiteral("SEHIR")), QStringLiteral("Bursa"));
}

TEST_F(CardFlowTest, CardFieldsTypedBeforeANoteAreKept) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              retype(control<QLineEdit>(Frm_Cari_Kart, "ed1"), QStringLiteral("K-7"));
              addNote(QStringLiteral("not"));
              EXPECT_EQ(control<QLineEdit>(Frm_Cari_Kart, "ed1")->text(), QStringLiteral("K-7"));
              EXPECT_EQ(inCard(sql("SELECT KODU FROM BELVOR WHERE ID = %1", first)), QStringLiteral("K-7"));
              click(cancelButton());
          });
    EXPECT_TRUE(committed(sql("SELECT KODU FROM BELVOR WHERE ID = %1", first)).isNull());
}

TEST_F(CardFlowTest, TheNoteCardStartsWithTheTimeAndTheUser) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              const QDateTime before = forms::now();
              modal([] { click(control<QPushButton>(Frm_Cari_Kart, "cxButton1")); },
                    [&] {
                        QWidget* note = Frm_Hatirlatma_Kart;
                        EXPECT_EQ(note->windowTitle(), QStringLiteral("Görüşme Notları"));
                        const auto stamp = control<widgets::DateEdit>(note, "cxDBDateEdit1")->typedValue();
                        ASSERT_TRUE(stamp && stamp->toDateTime().isValid());
                        EXPECT_GE(stamp->toDateTime(), before);
                        EXPECT_LE(stamp->toDateTime(), forms::now());
                        EXPECT_EQ(control<QLabel>(note, "cxDBLabel1")->text(), kUser);
                        EXPECT_EQ(control<QPlainTextEdit>(note, "cxDBMemo1")->toPlainText(), QString());
                        EXPECT_EQ(control<widgets::DateEdit>(note, "cxDBDateEdit2")->typedValue(),
                                  std::optional(QVariant()));
                        auto* result = control<QComboBox>(note, "cxDBImageComboBox1");
                        EXPECT_EQ(result->currentIndex(), -1);
                        EXPECT_EQ(result->count(), 10);
                        EXPECT_EQ(result->itemText(7), QStringLiteral("TEBLİĞ EİLDİ"));
                        // The first write carried the key alone.
                        const int id = dm().Tbl_Hatirlatma.value(QStringLiteral("ID")).toInt();
                        EXPECT_TRUE(
                            inCard(sql("SELECT BELVOR_ID FROM HATIRLATMA WHERE ID = %1", id)).isNull());
                        // Neither Escape nor the system's close leaves it.
                        QTest::keyClick(note, Qt::Key_Escape);
                        note->close();
                        EXPECT_TRUE(note->isVisible());
                        click(control<QPushButton>(note, "cxButton8"));
                    });
              EXPECT_EQ(Frm_Hatirlatma_Kart, nullptr);
              click(cancelButton());
          });
}

TEST_F(CardFlowTest, APromiseIsWrittenBareThenAtEveryChangedCell) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              pages()->setCurrentIndex(1);
              click(control<QPushButton>(Frm_Cari_Kart, "cxButton2"));
              widgets::GridView& promises = card().promisesPage().view();
              const int id = dm().Tbl_Odeme.value(QStringLiteral("ID")).toInt();
              auto* amount = qobject_cast<widgets::AmountEdit*>(QApplication::focusWidget());
              ASSERT_NE(amount, nullptr) << "the keyboard is in the new row's amount cell";
              EXPECT_EQ(promises.currentRow(), 0);
              EXPECT_EQ(promises.cellText(0, promises.columnIndex(QStringLiteral("cxGridDBBandedColumn4"))),
                        kUser);
              EXPECT_FALSE(promises.cellText(0, promises.columnIndex(QStringLiteral("cxGridDBBandedColumn2")))
                               .isEmpty());
              const QString row =
                  sql("SELECT COALESCE(BELVOR_ID, 0) || '|' || COALESCE(ODEME_TUTAR, 0) || '|' ||"
                      " COALESCE(ODEME_TARIHI, '-') || '|' || COALESCE(KULLANICI, '-')"
                      " FROM ODEME_SOZU WHERE ID = %1",
                      id);
              EXPECT_EQ(inCard(row), QStringLiteral("0|0.00|-|-")) << "the first write carries the key alone";

              type(amount, QStringLiteral("750,5"));
              press(Qt::Key_Return);
              QCoreApplication::processEvents();
              EXPECT_EQ(promises.mainTable().currentIndex().column(),
                        promises.columnIndex(QStringLiteral("cxGridDBBandedTableView2Column2")))
                  << "Enter moved on to the date cell";
              EXPECT_EQ(inCard(row), QStringLiteral("%1|750.50|-|Ali Veli").arg(first));
              EXPECT_EQ(control<QLineEdit>(Frm_Cari_Kart, "cxDBCurrencyEdit2")->text(),
                        QStringLiteral("750,50 "));

              type(QApplication::focusWidget(), QStringLiteral("03022025"));
              press(Qt::Key_Return);
              QCoreApplication::processEvents();
              EXPECT_EQ(inCard(row), QStringLiteral("%1|750.50|2025-02-03|Ali Veli").arg(first));
              EXPECT_EQ(control<QLineEdit>(Frm_Cari_Kart, "cxDBTextEdit17")->text(),
                        QStringLiteral("03.02.2025"));
              EXPECT_TRUE(committed(sql("SELECT ID FROM ODEME_SOZU WHERE ID = %1", id)).isNull());

              // "Kullanıcı" takes neither the keyboard nor the mouse.
              const int user = promises.columnIndex(QStringLiteral("cxGridDBBandedColumn4"));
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

TEST_F(CardFlowTest, APromiseLeftWithoutEntryIsSavedWithItsStamp) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              pages()->setCurrentIndex(1);
              click(control<QPushButton>(Frm_Cari_Kart, "cxButton2"));
              click(saveButton());
          });
    EXPECT_EQ(committed(sql("SELECT KULLANICI || '|' || COALESCE(ODEME_TUTAR, 0) FROM ODEME_SOZU"
                            " WHERE BELVOR_ID = %1 AND KAYIT_TARIHI IS NOT NULL",
                            first)),
              QStringLiteral("Ali Veli|0.00"));
}

TEST_F(CardFlowTest, DeletingAsksAndOnlyYesDeletesUntilKaydet) {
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
        modal([this] { forms::openReceivable(appDir()); },
              [&] {
                  pages()->setCurrentIndex(c.page);
                  widgets::GridView& view =
                      c.page == 0 ? card().notesPage().view() : card().promisesPage().view();
                  ASSERT_EQ(view.rowCount(), 2);
                  boxes.setNextAnswer(QMessageBox::No);
                  clickButton(view, 1, c.column);
                  EXPECT_EQ(view.rowCount(), 2);
                  boxes.setNextAnswer(QMessageBox::Yes);
                  clickButton(view, 1, c.column);
                  EXPECT_EQ(view.rowCount(), 1);
                  EXPECT_EQ(inCard(count).toInt(), 1);
                  EXPECT_EQ(committed(count).toInt(), 2) << "the deletion waits for Kaydet";
                  click(saveButton());
              });
        const platform::MessageBoxRequest question{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                                   QStringLiteral("Dikkat"), QMessageBox::Warning,
                                                   QMessageBox::Yes | QMessageBox::No};
        EXPECT_EQ(boxes.asked(), (std::vector{question, question}));
        EXPECT_EQ(committed(count).toInt(), 1);
    }
}

TEST_F(CardFlowTest, ALockConflictOnKaydetIsShownAndTheCardStaysOpen) {
    // An edit of the list, posted in its own transaction and not yet committed.
    db::DataSet& list = dm().Tbl_Cari_Liste;
    selectInList(first);
    list.setValue(QStringLiteral("GRUP"), QStringLiteral("Liste"));
    list.post();
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              auto* name = control<QLineEdit>(Frm_Cari_Kart, "ed2");
              retype(name, QStringLiteral("Yılmaz Ticaret AŞ"));
              click(saveButton());
              ASSERT_EQ(boxes.asked().size(), 1u);
              EXPECT_EQ(boxes.asked()[0].caption, kTitle);
              EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
              EXPECT_TRUE(
                  boxes.asked()[0].text.contains(QStringLiteral("update conflicts with concurrent update")))
                  << boxes.asked()[0].text.toStdString();
              EXPECT_TRUE(Frm_Cari_Kart->isVisible());
              EXPECT_EQ(name->text(), QStringLiteral("Yılmaz Ticaret AŞ"));
              EXPECT_EQ(dm().Tbl_Cari_Kart.state(), db::DataSet::State::Edit);
              click(cancelButton());
          });
    EXPECT_EQ(committed(sql("SELECT ADI_UNVANI FROM BELVOR WHERE ID = %1", first)),
              QStringLiteral("Yılmaz Ticaret"));
}

TEST_F(CardFlowTest, KaydetRefusesAFieldThatDoesNotReadAndSavesNothing) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              retype(control<QLineEdit>(Frm_Cari_Kart, "ed2"), QStringLiteral("Yeni Ad"));
              auto* vade = control<QLineEdit>(Frm_Cari_Kart, "cxDBDateEdit3");
              retype(vade, QStringLiteral("3102"));
              click(saveButton());
              ASSERT_EQ(boxes.asked().size(), 1u);
              EXPECT_EQ(boxes.asked()[0].text,
                        QStringLiteral("Geçersiz giriş. Değişikliklerin iptali için Escape tuşunu kullanın"));
              EXPECT_TRUE(vade->hasFocus());
              EXPECT_TRUE(
                  committed(sql("SELECT ID FROM BELVOR WHERE ID = %1 AND ADI_UNVANI = 'Yeni Ad'", first))
                      .isNull());
              click(cancelButton());
          });
    EXPECT_EQ(boxes.asked().size(), 1u) << "İptal asks nothing about the refused field";
}

TEST_F(CardFlowTest, EnterMovesThroughTheFieldsAndSkipsTheShownOnes) {
    selectInList(first);
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              QStringList visited;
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
              EXPECT_TRUE(pages()->isAncestorOf(after))
                  << "then the page control, the memo and the shown fields skipped";

              press(Qt::Key_Return, Qt::ShiftModifier);
              press(Qt::Key_Return, Qt::ShiftModifier);
              EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cxDBImageComboBox2"));

              // The memo keeps Enter and Tab as text.
              auto* memo = control<QPlainTextEdit>(Frm_Cari_Kart, "cxDBMemo1");
              memo->setFocus(Qt::MouseFocusReason);
              memo->moveCursor(QTextCursor::End);
              press(Qt::Key_Return);
              press(Qt::Key_Tab);
              EXPECT_TRUE(memo->hasFocus());
              EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("\n\t")));
              click(cancelButton());
          });
}

TEST_F(CardFlowTest, TheCardFillsTheWorkAreaOverTheMainWindowOpensOnTheNotesAndHasNoOtherWayOut) {
    auto* main = new forms::TFRMANAFORM(appDir());
    main->move(main->pos() + QPoint(10, 20));
    selectInList(first);
    for (int round = 0; round < 2; ++round) {
        modal([this] { forms::openReceivable(appDir()); },
              [&] {
                  EXPECT_EQ(Frm_Cari_Kart->windowTitle(), QStringLiteral("Müşteri Kartı"));
                  EXPECT_EQ(Frm_Cari_Kart->frameGeometry().size(), workArea.size());
                  EXPECT_EQ(Frm_Cari_Kart->frameGeometry(), main->frameGeometry());
                  EXPECT_EQ(pages()->currentIndex(), 0);
                  EXPECT_EQ(pages()->tabText(0), QStringLiteral("Görüşme Notları"));
                  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ed2"));
                  EXPECT_FALSE(Frm_Cari_Kart->windowFlags().testFlag(Qt::WindowCloseButtonHint));
                  QTest::keyClick(Frm_Cari_Kart, Qt::Key_Escape);
                  Frm_Cari_Kart->close();
                  EXPECT_TRUE(Frm_Cari_Kart->isVisible());
                  pages()->setCurrentIndex(1);
                  click(cancelButton());
              });
    }
}

TEST_F(CardFlowTest, LayoutsAreKeptUnlessShiftIsHeld) {
    const QString notesFile = appDir() + QStringLiteral("/Ayarlar/GListe");
    const QString promisesFile = appDir() + QStringLiteral("/Ayarlar/OSListe");
    const auto widthOf = [](widgets::GridView& view) { return view.column(0).width; };
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    selectInList(first);
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              EXPECT_EQ(widthOf(card().notesPage().view()), 105);
              card().notesPage().view().setColumnWidth(0, 160);
              card().promisesPage().view().setColumnWidth(0, 140);
              card().notesPage().view().setFilter(1, QStringLiteral("ARA"));
              click(saveButton());
          });
    ASSERT_TRUE(QFile::exists(notesFile));
    ASSERT_TRUE(QFile::exists(promisesFile));

    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              EXPECT_EQ(widthOf(card().notesPage().view()), 160);
              EXPECT_EQ(widthOf(card().promisesPage().view()), 140);
              EXPECT_EQ(card().notesPage().view().filter(1), QString()) << "a filter is gone the next time";
              click(cancelButton());
          });

    shift = true;
    const QByteArray notesBefore = bytes(notesFile), promisesBefore = bytes(promisesFile);
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              EXPECT_EQ(widthOf(card().notesPage().view()), 105) << "Shift shows the designed layout";
              EXPECT_EQ(widthOf(card().promisesPage().view()), 105);
              card().notesPage().view().setColumnWidth(0, 90);
              click(cancelButton());
          });
    EXPECT_EQ(bytes(notesFile), notesBefore);
    EXPECT_EQ(bytes(promisesFile), promisesBefore);
}

TEST_F(CardFlowTest, ANoteShowsItsFirstTenLinesUnderItsRow) {
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("satır %1").arg(i);
    exec(companyA,
         QStringLiteral(
             "INSERT INTO HATIRLATMA (ID, BELVOR_ID, NOTLAR) VALUES (GEN_ID(GEN_HATIRLATMA_ID, 1), ?, ?)"),
         {first, lines.join(u'\n')});
    selectInList(first);
    modal([this] { forms::openReceivable(appDir()); },
          [&] {
              EXPECT_EQ(card().notesPage().view().previewLines(0), lines.mid(0, 10));
              click(cancelButton());
          });
}

} // namespace

namespace {

// The list page's commands open the card and re-read the list when it closes.
class ListCommandTest : public CardFlowTest {
protected:
    void SetUp() override {
        CardFlowTest::SetUp();
        page = std::make_unique<forms::ListPage>(appDir());
        page->resize(1000, 600);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
    void TearDown() override {
        page.reset();
        CardFlowTest::TearDown();
    }

    QList<int> listed() {
        QList<int> ids;
        db::DataSet& list = dm().Tbl_Cari_Liste;
        list.fetchAll();
        for (int row = 0; row < list.recordCount(); ++row)
            ids << list.valueAt(row, list.fieldIndex(QStringLiteral("ID"))).toInt();
        return ids;
    }
    int rowOf(int id) { return page->listView().rows().rowOf(listed().indexOf(id)); }
    int current() { return dm().Tbl_Cari_Liste.value(QStringLiteral("ID")).toInt(); }

    std::unique_ptr<forms::ListPage> page;
};

TEST_F(ListCommandTest, DuzenleOpensTheRowAndTheListStaysOnItWhileItMeetsTheFilter) {
    ASSERT_EQ(listed(), (QList<int>{first, second}));
    modal([&] { clickButton(page->listView(), rowOf(second), "GRD_DEGISTIR"); },
          [&] {
              EXPECT_EQ(dm().Tbl_Cari_Kart.selectSql().last(), QStringLiteral("where  BELVOR.ID = :ID"));
              auto* name = control<QLineEdit>(Frm_Cari_Kart, "ed2");
              EXPECT_EQ(name->text(), QStringLiteral("Demir Ltd"));
              retype(name, QStringLiteral("Demir Ltd Şti"));
              click(saveButton());
          });
    EXPECT_EQ(current(), second);
    EXPECT_EQ(dm().Tbl_Cari_Liste.text(QStringLiteral("ADI_UNVANI")), QStringLiteral("Demir Ltd Şti"));

    // Closed, it no longer meets the filter: the list stands on its first row.
    modal(
        [&] {
            widgets::GridTable& table = page->listView().mainTable();
            const QPoint cell = table.visualRect(page->listView().rows().index(rowOf(second), 4)).center();
            // A double click arrives as a click followed by the double-click press.
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell);
        },
        [&] {
            EXPECT_EQ(control<QLineEdit>(Frm_Cari_Kart, "ed2")->text(), QStringLiteral("Demir Ltd Şti"));
            choose(control<QComboBox>(Frm_Cari_Kart, "cxDBImageComboBox2"), QStringLiteral("Kapandı"));
            click(saveButton());
        });
    EXPECT_EQ(listed(), QList<int>{first});
    EXPECT_EQ(current(), first);
}

TEST_F(ListCommandTest, MusteriEkleShowsTheNewReceivableOnlyOnceSaved) {
    selectInList(second);
    int id = 0;
    modal([&] { click(control<QPushButton>(page.get(), "cxButton7")); },
          [&] {
              id = dm().Tbl_Cari_Kart.value(QStringLiteral("ID")).toInt();
              EXPECT_EQ(dm().Tbl_Cari_Kart.selectSql().size(), 4);
              retype(control<QLineEdit>(Frm_Cari_Kart, "ed2"), QStringLiteral("Yeni Müşteri"));
              retype(control<QLineEdit>(Frm_Cari_Kart, "cxDBDateEdit3"),
                     QDate::currentDate().addDays(-2).toString(QStringLiteral("ddMMyyyy")));
              choose(control<QComboBox>(Frm_Cari_Kart, "cxDBImageComboBox2"), QStringLiteral("Aktif"));
              EXPECT_FALSE(listed().contains(id));
              click(saveButton());
          });
    EXPECT_TRUE(listed().contains(id));
    EXPECT_EQ(current(), second) << "the list stays where it was";

    modal([&] { click(control<QPushButton>(page.get(), "cxButton7")); }, [] { click(cancelButton()); });
    EXPECT_EQ(listed(), (QList<int>{id, first, second})) << "earliest due date first";
}

} // namespace
