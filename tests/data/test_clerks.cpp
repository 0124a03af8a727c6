/*
 * Puts two clerks on one receivable, each with a data module of its own: company is A and other is
 * B. Each test opens both cards, runs the clerks' steps in a fixed order, and then checks either
 * the committed database through scalar or row, or the error that a refused step throws. The
 * table-driven tests loop over cases, each on a fresh receivable from addReceivable. They undo or
 * cancel the leftover work so that no open transaction is still holding a row when the next case
 * starts.
 */
#include "clerks.h"

#include "db/error.h"

#include <functional>
#include <ibase.h>

namespace {

using State = db::DataSet::State;

// A step of one clerk that must go through.
struct Step {
    // Chooses the data module that runs the action: true runs it on company (A), false on other
    // (B), as the loop below picks.
    bool byA;
    std::function<void(data::TFrm_DataModule&)> action;
};

TEST_P(ClerksTest, NotesAndPromisesOfTwoClerksOnOneReceivableBothCommit) {
    struct Case {
        const char* name;
        std::vector<Step> steps; // A's card and B's card are open on the receivable throughout
        QString sql;             // what the committed database must answer
        QVariant expected;
    };
    const auto noteA = [](data::TFrm_DataModule& m) { note(m, at(5, 10), QStringLiteral("Meşgul")); };
    const auto noteB = [](data::TFrm_DataModule& m) { note(m, at(5, 11), QStringLiteral("Ulaşılamadı")); };
    const auto promiseA = [](data::TFrm_DataModule& m) { promise(m, QDate(2024, 3, 20), 100); };
    const auto promiseB = [](data::TFrm_DataModule& m) { promise(m, QDate(2024, 3, 21), 200); };
    // In the first case B saves first and A commits last, yet the expected result is B's note. So
    // the summary does not just take the last saved note. The last case expects A's promise date
    // next to B's note result, which means both clerks' rows meet in one summary row.
    const Case cases[] = {
        {"notes, B saves first",
         {{true, noteA}, {false, noteB}, {false, save}, {true, save}},
         QStringLiteral("SELECT OP_SONUC FROM SP_SORGU WHERE OP_ID = %1"),
         QStringLiteral("Ulaşılamadı")},
        {"notes, A saves first",
         {{true, noteA}, {false, noteB}, {true, save}, {false, save}},
         QStringLiteral("SELECT COUNT(*) FROM HATIRLATMA WHERE BELVOR_ID = %1"),
         2},
        {"promises",
         {{true, promiseA}, {false, promiseB}, {false, save}, {true, save}},
         QStringLiteral("SELECT OP_ODEME_TARIH FROM SP_SORGU WHERE OP_ID = %1"),
         QDate(2024, 3, 21)},
        {"a note and a promise",
         {{true, promiseA}, {false, noteB}, {true, save}, {false, save}},
         QStringLiteral("SELECT OP_SONUC || OP_ODEME_TARIH FROM SP_SORGU WHERE OP_ID = %1"),
         QStringLiteral("Ulaşılamadı2024-03-20")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new receivable for every case keeps the notes and promises of earlier cases out of the
        // counts and the summary.
        const int id = addReceivable();
        openCard(company, id);
        openCard(other, id);
        for (const Step& s : c.steps)
            s.action(s.byA ? company : other);
        EXPECT_EQ(scalar(c.sql.arg(id)), c.expected);
    }
}

// The card's follow-up columns include its own notes before they are saved;
// the other clerk's list does not see them until then.
TEST_P(ClerksTest, UnsavedNotesShowOnlyOnTheirOwnCard) {
    const int id = addReceivable();
    openCard(company, id);
    note(company, at(6, 9), QStringLiteral("Ödeme sözü verdi"));
    // Re-reading the row on A's own connection lets the follow-up columns include the note that is
    // not yet committed. B's card, opened next on its own connection, still reads NULL.
    company.Tbl_Cari_Kart.refreshRow();
    EXPECT_EQ(company.Tbl_Cari_Kart.value(QStringLiteral("OP_SONUC")), QStringLiteral("Ödeme sözü verdi"));
    openCard(other, id);
    EXPECT_TRUE(other.Tbl_Cari_Kart.value(QStringLiteral("OP_SONUC")).isNull());
    save(company);
    // B sees the note only after A's save commits it, and only once B re-reads the row.
    other.Tbl_Cari_Kart.refreshRow();
    EXPECT_EQ(other.Tbl_Cari_Kart.value(QStringLiteral("OP_SONUC")), QStringLiteral("Ödeme sözü verdi"));
}

// A save from a copy read before another clerk's committed change is refused;
// what the clerk typed stays, and the other change is kept.
TEST_P(ClerksTest, AnEditOfARowAnotherClerkChangedIsRefused) {
    struct Case {
        const char* name;
        std::function<void(data::TFrm_DataModule&, int)> open; // A's copy of the row
        std::function<db::DataSet&(data::TFrm_DataModule&)> edited;
        std::function<void(data::TFrm_DataModule&)> byB; // committed before A saves
        QString message;
    };
    const auto card = [](data::TFrm_DataModule& m) -> db::DataSet& { return m.Tbl_Cari_Kart; };
    const auto list = [](data::TFrm_DataModule& m) -> db::DataSet& { return m.Tbl_Cari_Liste; };
    const auto bEditsName = [](data::TFrm_DataModule& m) {
        setField(m.Tbl_Cari_Kart, "ADI_UNVANI", QStringLiteral("B'nin adı"));
        save(m);
    };
    const auto bEditsPhone = [](data::TFrm_DataModule& m) {
        setField(m.Tbl_Cari_Kart, "TELEFON", QStringLiteral("555 00 00"));
        save(m);
    };
    const auto bDeletes = [](data::TFrm_DataModule& m) {
        m.Tbl_Cari_Kart.remove();
        save(m);
    };
    const Case cases[] = {
        {"the same field on the card", openCard, card, bEditsName, kChanged},
        {"another field of the receivable on the card", openCard, card, bEditsPhone, kChanged},
        {"the list's in-place edit against a card save", openListOn, list, bEditsPhone, kChanged},
        {"the receivable deleted by B", openCard, card, bDeletes, kGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = addReceivable();
        c.open(company, id);
        openCard(other, id);
        // row(id) is read before and after B's committed step, and the EXPECT_NE proves that B's
        // step really changed it. Otherwise the refusal below would prove nothing.
        const QVariant before = row(id);
        c.byB(other);
        const QVariant kept = row(id);
        EXPECT_NE(kept, before);

        db::DataSet& mine = c.edited(company);
        mine.setValue(QStringLiteral("ADI_UNVANI"), QStringLiteral("A'nın adı"));
        // The post must throw. Case two edits TELEFON against A's ADI_UNVANI, so a change to any
        // column of the row is refused, not only to the same field.
        try {
            mine.post();
            ADD_FAILURE() << "the save went through";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.text().contains(c.message)) << e.what();
        }
        // After the refusal the dataset is still in Edit and still holds A's typed name, so
        // nothing A typed is lost.
        EXPECT_EQ(mine.state(), State::Edit);
        EXPECT_EQ(mine.value(QStringLiteral("ADI_UNVANI")), QStringLiteral("A'nın adı"));
        // Saving and committing A's side, then comparing row(id) with kept, shows that the refused
        // edit never reached the database. cancel drops the pending edit before company is reused
        // by the next case.
        save(company);
        company.Tr_Edit.commitRetaining();
        EXPECT_EQ(row(id), kept);
        mine.cancel();
    }
}

// After re-reading, the clerk's edit goes through and keeps the other's change.
TEST_P(ClerksTest, AfterReReadingTheEditIsSavedOverTheOtherChange) {
    const int id = addReceivable();
    openCard(company, id);
    openCard(other, id);
    setField(other.Tbl_Cari_Kart, "TELEFON", QStringLiteral("555 00 00"));
    save(other);
    company.Tbl_Cari_Kart.setValue(QStringLiteral("ADI_UNVANI"), QStringLiteral("A'nın adı"));
    // The first post is refused because A's copy is older than B's commit. cancel and refreshRow
    // fetch B's phone, and the second edit then saves, giving "555 00 00/A'nın adı".
    EXPECT_THROW(company.Tbl_Cari_Kart.post(), db::Error);
    company.Tbl_Cari_Kart.cancel();
    company.Tbl_Cari_Kart.refreshRow();
    setField(company.Tbl_Cari_Kart, "ADI_UNVANI", QStringLiteral("A'nın adı"));
    save(company);
    EXPECT_EQ(row(id), QStringLiteral("555 00 00/A'nın adı"));
}

// While A's change is not yet saved, B's edit of the same row meets Firebird's
// update conflict; A's change is then saved as made.
TEST_P(ClerksTest, AnEditOfARowAnotherClerkHoldsMeetsTheUpdateConflict) {
    const int id = addReceivable();
    openCard(company, id);
    openCard(other, id);
    setField(company.Tbl_Cari_Kart, "ADI_UNVANI", QStringLiteral("A'nın adı"));
    // A's change is still uncommitted, so B's post meets isc_update_conflict and B's dataset stays
    // in Edit. After A saves, undoCardWork throws away B's refused work.
    other.Tbl_Cari_Kart.setValue(QStringLiteral("ADI_UNVANI"), QStringLiteral("B'nin adı"));
    try {
        other.Tbl_Cari_Kart.post();
        ADD_FAILURE() << "the second edit went through";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.hasCode(isc_update_conflict)) << e.what();
    }
    EXPECT_EQ(other.Tbl_Cari_Kart.state(), State::Edit);
    save(company);
    other.undoCardWork();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI_UNVANI FROM BELVOR WHERE ID = %1").arg(id)),
              QStringLiteral("A'nın adı"));
}

// What the database refuses when two clerks meet on one receivable comes with
// a Turkish sentence before Firebird's own text.
TEST_P(ClerksTest, EveryRefusalTwoClerksMeetIsExplainedInTurkish) {
    // These are only the opening sentences: the checks use startsWith, because Firebird's own text
    // follows each one.
    const QString hasNotes =
        QStringLiteral("Bu kaydın başka bir kullanıcının açık işlemde olan notları/ödeme sözleri var; ");
    const QString deleted =
        QStringLiteral("Bu kayıt başka bir kullanıcı tarafından silinmiş ya da silinmek üzere");
    const QString changed = QStringLiteral("Kayıt bu arada başka bir kullanıcı tarafından değiştirilmiş");
    const auto noteA = [](data::TFrm_DataModule& m) { note(m, at(5, 10), QStringLiteral("Meşgul")); };
    const auto promiseA = [](data::TFrm_DataModule& m) { promise(m, QDate(2024, 3, 20), 100); };
    const auto deletes = [](data::TFrm_DataModule& m) { m.Tbl_Cari_Kart.remove(); };
    const auto deletesAndSaves = [&](data::TFrm_DataModule& m) {
        deletes(m);
        save(m);
    };
    const auto editsName = [](data::TFrm_DataModule& m) {
        setField(m.Tbl_Cari_Kart, "ADI_UNVANI", QStringLiteral("Yeni ad"));
    };
    struct Case {
        const char* name;
        std::function<void(data::TFrm_DataModule&)> byA; // left unsaved on A's card
        std::function<void(data::TFrm_DataModule&)> byB; // refused
        QString sentence;
    };
    // In every case A's step is left unsaved on A's card and B's step must be refused. The first
    // two cases show that a note and a promise both block a delete.
    const Case cases[] = {
        {"B deletes the receivable A has an unsaved note on", noteA, deletes, hasNotes},
        {"B deletes the receivable A has an unsaved promise on", promiseA, deletes, hasNotes},
        {"B adds a note to the receivable A deleted", deletes, noteA, deleted},
        {"B edits the receivable A changed", editsName, editsName, changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = addReceivable();
        openCard(company, id);
        openCard(other, id);
        c.byA(company);
        try {
            c.byB(other);
            ADD_FAILURE() << "went through";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.explanation().startsWith(c.sentence))
                << e.what() << " / " << e.explanation().toStdString();
        }
        // Undoing both cards releases A's unsaved work on the row before the next case opens new
        // cards.
        other.undoCardWork();
        company.undoCardWork();
    }

    // This case is kept out of the table because the order is reversed: B's delete is saved first,
    // and A's note must still be refused with the "deleted" sentence.
    SCOPED_TRACE("A adds a note to the receivable B deleted and saved");
    const int id = addReceivable();
    openCard(company, id);
    openCard(other, id);
    deletesAndSaves(other);
    try {
        noteA(company);
        ADD_FAILURE() << "went through";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.explanation().startsWith(deleted))
            << e.what() << " / " << e.explanation().toStdString();
    }
    company.undoCardWork();
}

} // namespace

// Each ClerksTest test runs twice, with the parameter false and true, and its name ends in "Local"
// or "OnServer" to match.
INSTANTIATE_TEST_SUITE_P(Clerks, ClerksTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& test) {
                             return test.param ? "OnServer" : "Local";
                         });
