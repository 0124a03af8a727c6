// Clerks whose saves meet at the same moment, stepped by the test so that the
// moment always comes: inside a save, inside a commit's summary, at a commit.
#include "clerks.h"

#include "data/commitwork.h"
#include "data/schema.h"
#include "db/error.h"
#include "db/statement.h"

#include <QTest>

#include <functional>

namespace {

using State = db::DataSet::State;

// The follow-up result stored for a receivable, and the one its committed notes give.
const QString kStoredResult = QStringLiteral("SELECT OZ_SONUC FROM SORGU_OZET WHERE OZ_ID = %1");
const QString kNewestResult =
    QStringLiteral("SELECT FIRST 1 GORUSME_SONUCU FROM HATIRLATMA WHERE BELVOR_ID = %1"
                   " ORDER BY KAYIT_TARIH DESC, ID DESC");
const QString kNotes = QStringLiteral("SELECT COUNT(*) FROM HATIRLATMA WHERE BELVOR_ID = %1");

// Another clerk's change committed between reading the row and writing it,
// at the last moment before the write, is refused, never overwritten.
TEST_P(ClerksTest, AChangeCommittedJustBeforeTheWriteIsRefusedNotOverwritten) {
    struct Case {
        const char* name;
        std::function<void(data::TFrm_DataModule&, int)> open;
        std::function<db::DataSet&(data::TFrm_DataModule&)> edited;
    };
    const Case cases[] = {
        {"the card", openCard, [](data::TFrm_DataModule& m) -> db::DataSet& { return m.Tbl_Cari_Kart; }},
        {"the list", openListOn, [](data::TFrm_DataModule& m) -> db::DataSet& { return m.Tbl_Cari_Liste; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = addReceivable();
        c.open(company, id);
        openCard(other, id);
        db::DataSet& mine = c.edited(company);
        mine.setValue(QStringLiteral("ADI_UNVANI"), QStringLiteral("A'nın adı"));
        mine.setBeforeWrite([&] {
            setField(other.Tbl_Cari_Kart, "SEHIR", QStringLiteral("İzmir"));
            other.saveCardWork();
        });
        try {
            mine.post();
            ADD_FAILURE() << "the save went through";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.text().contains(kChanged)) << e.what();
        }
        mine.setBeforeWrite({});
        EXPECT_EQ(mine.state(), State::Edit);
        EXPECT_EQ(mine.value(QStringLiteral("ADI_UNVANI")), QStringLiteral("A'nın adı"));
        save(company);
        company.Tr_Edit.commitRetaining();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(SEHIR, '') || '/' || COALESCE(ADI_UNVANI, '')"
                                        " FROM BELVOR WHERE ID = %1")
                             .arg(id)),
                  QStringLiteral("İzmir/"));
        mine.cancel();
    }
}

// The summary a commit writes is never older than what it computed it from:
// another clerk's note committed while it computes either waits for it (and
// is in the summary) or fails; it never leaves the summary behind it.
TEST_P(ClerksTest, ANoteCommittedWhileTheSummaryIsComputedLeavesItRight) {
    exec(QStringLiteral("CREATE SEQUENCE KANCA"));
    exec(QStringLiteral("ALTER SEQUENCE KANCA RESTART WITH 100"));
    QString procedure =
        data::companySchema().filter(QStringLiteral("CREATE PROCEDURE SORGU_HESAPLA")).value(0);
    ASSERT_TRUE(procedure.contains(QLatin1String(" SUSPEND;")));
    procedure.replace(QLatin1String("CREATE PROCEDURE"), QLatin1String("CREATE OR ALTER PROCEDURE"));
    procedure.replace(QLatin1String(" SUSPEND;"),
                      QStringLiteral(" IF (GEN_ID(KANCA, 1) = 1) THEN IN AUTONOMOUS TRANSACTION DO"
                                     " INSERT INTO HATIRLATMA (ID, BELVOR_ID, KAYIT_TARIH, GORUSME_SONUCU)"
                                     " VALUES (GEN_ID(GEN_HATIRLATMA_ID, 1), :P_ID, '2024-03-05 11:00:00',"
                                     " 'Ulaşılamadı'); SUSPEND;"));
    company.Database.executeImmediate(procedure);
    company.Database.disconnect();
    company.Database.connect();
    const int id = addReceivable();
    addNote(id, at(4, 9), QStringLiteral("Eski"));
    openCard(company, id);
    note(company, at(5, 10), QStringLiteral("Meşgul"));
    exec(QStringLiteral("ALTER SEQUENCE KANCA RESTART WITH 0"));
    company.saveCardWork();
    EXPECT_GE(scalar(QStringLiteral("SELECT GEN_ID(KANCA, 0) FROM RDB$DATABASE")).toInt(), 1)
        << "never armed";
    EXPECT_EQ(scalar(kStoredResult.arg(id)), scalar(kNewestResult.arg(id)));
}

// Receivables without notes or promises need no summary row; one whose last
// note goes loses its row.
TEST_P(ClerksTest, OnlyReceivablesWithNotesOrPromisesHaveASummaryRow) {
    company.openCardOnNewReceivable(QStringLiteral("Ayşe"));
    const int added = company.Tbl_Cari_Kart.value(QStringLiteral("ID")).toInt();
    company.saveCardWork();
    const int noted = addReceivable();
    const int noteId = addNote(noted, at(5, 10), QStringLiteral("Meşgul"));
    const int promised = addReceivable();
    addPromise(promised, QDate(2024, 3, 20), 100);
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM SORGU_OZET WHERE OZ_ID = %1");
    EXPECT_EQ(scalar(rows.arg(added)), 0);
    EXPECT_EQ(scalar(rows.arg(noted)), 1);
    EXPECT_EQ(scalar(rows.arg(promised)), 1);
    exec(QStringLiteral("DELETE FROM HATIRLATMA WHERE ID = %1").arg(noteId));
    EXPECT_EQ(scalar(rows.arg(noted)), 0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT OP_SONUC FROM BELVOR LEFT JOIN SP_SORGU ON BELVOR.ID = OP_ID"
                                      " WHERE BELVOR.ID = %1")
                           .arg(noted))
                    .isNull());
}

// Another clerk's commit holding the receivable's summary row: "Kaydet" tries
// again and saves once it is let go, or says that nothing is lost.
TEST_P(ClerksTest, ACommitThatMeetsAnotherClerksCommitIsTriedAgain) {
    for (const int releasedAfter : {1, 2, 0}) { // 0: held through every try
        SCOPED_TRACE(releasedAfter);
        const int id = addReceivable();
        addNote(id, at(4, 9), QStringLiteral("Eski"));
        openCard(company, id);
        note(company, at(5, 10), QStringLiteral("Meşgul"));
        db::Transaction holder(other.Database);
        db::Statement(holder, QStringLiteral("UPDATE SORGU_OZET SET OZ_ID = OZ_ID WHERE OZ_ID = ?"))
            .execute({id});
        int pauses = 0;
        data::setCommitPause([&](int) {
            if (++pauses == releasedAfter)
                holder.rollback();
        });
        if (releasedAfter > 0) {
            EXPECT_NO_THROW(company.saveCardWork());
            EXPECT_EQ(pauses, releasedAfter);
        } else {
            try {
                company.saveCardWork();
                ADD_FAILURE() << "saved while the row was held";
            } catch (const data::CommitConflict& e) {
                EXPECT_TRUE(e.explanation().contains(QStringLiteral("Hiçbir şey kaybolmadı"))) << e.what();
                EXPECT_TRUE(e.explanation().contains(QStringLiteral("\"Kaydet\"e yeniden basabilirsiniz")));
            }
            EXPECT_EQ(scalar(kNotes.arg(id)), 1);
            EXPECT_EQ(company.Tbl_Hatirlatma.recordCount(), 2);
            holder.rollback();
            company.saveCardWork();
        }
        data::setCommitPause({});
        EXPECT_EQ(scalar(kNotes.arg(id)), 2);
        EXPECT_EQ(scalar(kStoredResult.arg(id)), QStringLiteral("Meşgul"));
    }
}

// Saving ends the card's transaction for good; the card keeps showing its rows.
// One that only read is kept through its first second, then ends by itself,
// keeping rows, unless typing into them began; unsaved work never ends that way.
TEST_P(ClerksTest, SavingEndsTheCardsTransactionAndKeepsItsRows) {
    int argc = 1;
    char name[] = "test_data";
    char* argv[] = {name, nullptr};
    const QCoreApplication eventLoop(argc, argv);
    const auto endsByItself = [](db::Transaction& t) {
        return QTest::qWaitFor([&] { return !t.active(); }, 5000);
    };
    const int id = addReceivable();
    openCard(company, id);
    note(company, at(5, 10), QStringLiteral("Meşgul"));
    setField(company.Tbl_Cari_Kart, "SEHIR", QStringLiteral("Bursa"));
    company.saveCardWork();
    EXPECT_FALSE(company.pFIBTransaction1.active());
    EXPECT_EQ(company.Tbl_Cari_Kart.value(QStringLiteral("SEHIR")), QStringLiteral("Bursa"));
    EXPECT_EQ(company.Tbl_Hatirlatma.recordCount(), 1);
    setField(company.Tbl_Cari_Kart, "SEHIR", QStringLiteral("Van"));
    company.undoCardWork();
    EXPECT_TRUE(endsByItself(company.pFIBTransaction1));
    EXPECT_EQ(company.Tbl_Cari_Kart.value(QStringLiteral("SEHIR")), QStringLiteral("Bursa"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SEHIR FROM BELVOR WHERE ID = %1").arg(id)),
              QStringLiteral("Bursa"));
    company.Tbl_Cari_Kart.fullRefresh();
    company.Tbl_Cari_Kart.close();
    EXPECT_TRUE(company.pFIBTransaction1.active()) << "kept through its first second";
    EXPECT_TRUE(endsByItself(company.pFIBTransaction1));

    openCard(other, id);
    other.pFIBTransaction1.commitKeepingRows();
    other.Tbl_Cari_Kart.setValue(QStringLiteral("SEHIR"), QStringLiteral("Van"));
    openCard(company, id);
    note(company, at(6, 10), QStringLiteral("Meşgul"));
    company.Tbl_Cari_Kart.close();
    QTest::qWait(static_cast<int>(db::Transaction::kIdleLife.count() * 3 / 2));
    EXPECT_TRUE(company.pFIBTransaction1.active()) << "a note not yet saved";
    EXPECT_TRUE(other.pFIBTransaction1.active()) << "a change being typed";
    EXPECT_EQ(other.Tbl_Cari_Kart.state(), State::Edit);
    EXPECT_EQ(other.Tbl_Cari_Kart.value(QStringLiteral("SEHIR")), QStringLiteral("Van"));
    company.undoCardWork();
    other.Tbl_Cari_Kart.post();
    other.saveCardWork();
    EXPECT_EQ(scalar(QStringLiteral("SELECT SEHIR FROM BELVOR WHERE ID = %1").arg(id)),
              QStringLiteral("Van"));
}

// A group typed in the list is committed when its row is left: another clerk
// sees it and can save the receivable's card.
TEST_P(ClerksTest, AListEditIsCommittedWhenItsRowIsLeft) {
    const int first = addReceivable();
    const int second = addReceivable();
    db::DataSet& list = company.Tbl_Cari_Liste;
    list.setSelectSql({QStringLiteral("SELECT BELVOR.* FROM BELVOR WHERE ID IN (%1, %2) ORDER BY ID")
                           .arg(first)
                           .arg(second)});
    list.open();
    list.fetchAll();
    list.setValue(QStringLiteral("GRUP"), QStringLiteral("Takip"));
    const QString grup = QStringLiteral("SELECT GRUP FROM BELVOR WHERE ID = %1").arg(first);
    EXPECT_TRUE(readScalar(other.Database, grup).isNull());
    list.next();
    EXPECT_EQ(readScalar(other.Database, grup), QStringLiteral("Takip"));
    EXPECT_FALSE(company.Tr_Edit.active()) << "every row read, nothing needs the transaction kept";
    openCard(other, first);
    setField(other.Tbl_Cari_Kart, "SEHIR", QStringLiteral("Bursa"));
    EXPECT_NO_THROW(other.saveCardWork());
    EXPECT_EQ(list.recordCount(), 2);
}

} // namespace
