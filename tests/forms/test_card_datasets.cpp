/*
 * Checks how the receivable list's and the card's data sets share work. A list edit still pending
 * is posted before a card opens, a save on a row deleted through another connection is reported
 * and keeps the card open, and notes on a new receivable re-read only that receivable. Each test
 * passes two callbacks to modal: the first opens the card, and the second acts while the card is
 * shown. committed and the probe data sets read the database back afterwards to see what was
 * written.
 */
#include "cardfixture.h"
#include "openwindow.h"

#include "forms/card/receivablecommands.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// A list edit typed and left on its row (Enter moved on within the row), as
// the list data set holds it until the row is left.
void typeInList(db::DataSet& list, int id, const QString& group) {
    ASSERT_TRUE(list.locate(QStringLiteral("ID"), id));
    list.setValue(QStringLiteral("GRUP"), group);
    // Edit state means the typed group is not yet posted. Opening a card is what must post it.
    ASSERT_EQ(list.state(), db::DataSet::State::Edit);
}

TEST_F(CardTest, APendingListEditIsWrittenBeforeACardOpens) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> open;
        std::function<void()> leave;
    };
    // Two ways of opening a card: editing an existing receivable and cancelling, and adding a new
    // receivable and saving. In both, the pending list edit must be written.
    const Case cases[] = {
        {"Düzenle, then İptal", [this](const QString& app) { forms::openReceivable(app, modules); },
         [] { click(cancelButton()); }},
        {"Müşteri Ekle, then Kaydet", [this](const QString& app) { forms::addReceivable(app, modules); },
         [] { click(saveButton()); }},
    };
    db::DataSet& list = dm().Tbl_Cari_Liste;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten characters of the case name give each case its own group value: "Düzenle, t" for the
        // first case and "Müşteri Ek" for the second. A value left over from the first case cannot
        // then pass the second.
        const QString group = QString::fromUtf8(c.name).left(10);
        typeInList(list, second, group);
        modal([&] { c.open(appDir()); },
              [&] {
                  // Inside the card the list is already in Browse state, so the edit was posted
                  // before the card was shown.
                  EXPECT_EQ(list.state(), db::DataSet::State::Browse);
                  c.leave();
              });
        // Written in the list transaction, and the list re-read after the card still shows it.
        db::DataSet probe(dm().Tr_Edit);
        probe.setSelectSql({sql("SELECT GRUP FROM BELVOR WHERE ID = %1", second)});
        probe.open();
        EXPECT_EQ(probe.valueAt(0, 0).toString(), group);
        ASSERT_TRUE(list.locate(QStringLiteral("ID"), second));
        EXPECT_EQ(list.text(QStringLiteral("GRUP")), group);
    }
    // Neither case asks the user anything about the pending edit.
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(CardTest, KaydetOnAReceivableAnotherUserDeletedShowsTheErrorAndKeepsTheCard) {
    selectInList(first);
    modal(
        [this] { forms::openReceivable(appDir(), modules); },
        [&] {
            auto* name = control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2");
            retype(name, QStringLiteral("Yılmaz Ticaret AŞ"));
            // Deletes the receivable through the fixture's own statement on companyA while the
            // card is open, as another user would.
            exec(companyA, sql("DELETE FROM BELVOR WHERE ID = %1", first));
            click(saveButton());
            ASSERT_EQ(boxes.asked().size(), 1u);
            EXPECT_EQ(boxes.asked()[0].caption, kTitle);
            EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
            EXPECT_TRUE(boxes.asked()[0].text.contains(QStringLiteral("başka bir kullanıcı silmiş olabilir")))
                << boxes.asked()[0].text.toStdString();
            // After the failed save the card stays visible with the typed name, so nothing typed
            // is lost.
            EXPECT_TRUE(openWindow<forms::TFrm_Cari_Kart>()->isVisible());
            EXPECT_EQ(name->text(), QStringLiteral("Yılmaz Ticaret AŞ"));
            click(cancelButton());
        });
    // Cancelling after the failure does not bring the deleted row back.
    EXPECT_TRUE(committed(sql("SELECT ID FROM BELVOR WHERE ID = %1", first)).isNull());
}

TEST_F(CardTest, ANoteOnANewReceivableRereadsTheCardWithoutReadingEveryReceivable) {
    // Adds 500 receivables with generator ids. Re-reading every receivable would then far exceed
    // the bound checked below.
    exec(companyA,
         QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN"
                        " WHILE (I < 500) DO BEGIN"
                        " INSERT INTO BELVOR (ID, ADI_UNVANI, DURUMU) VALUES (GEN_ID(GEN_BELVOR_ID, 1),"
                        " 'Eski Müşteri', 1); I = I + 1; END END"));
    modal([this] { forms::addReceivable(appDir(), modules); },
          [&] {
              db::DataSet& kart = dm().Tbl_Cari_Kart;
              const QVariant id = kart.value(QStringLiteral("ID"));
              retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2"),
                     QStringLiteral("Yeni Müşteri"));
              addNote(QStringLiteral("aranacak"));
              addNote(QStringLiteral("tekrar aranacak"));
              // Adding the notes keeps the card on the same new row and keeps the name typed
              // before them.
              EXPECT_EQ(kart.value(QStringLiteral("ID")), id);
              EXPECT_EQ(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2")->text(),
                        QStringLiteral("Yeni Müşteri"));
              EXPECT_EQ(kart.text(QStringLiteral("OP_SONUC")), QStringLiteral("ARANACAK"));
              // At most 3 rows in the card's data set show that it re-read just the new
              // receivable, not all 500 or more rows.
              EXPECT_LE(kart.recordCount(), 3) << "rows read to find the new receivable again";
              click(saveButton());
          });
    // Exactly one row is saved with the new name. The re-reads between the notes did not insert it
    // twice.
    EXPECT_EQ(
        committed(QStringLiteral("SELECT COUNT(*) FROM BELVOR WHERE ADI_UNVANI = 'Yeni Müşteri'")).toInt(),
        1);
    EXPECT_TRUE(boxes.asked().empty());
}

} // namespace
