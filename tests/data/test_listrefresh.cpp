// The list brought up to date by reading only the receivables changed since
// it last read: after any commands by two clerks it holds exactly what a full
// read of the same panel gives.
#include "clerks.h"

#include "data/listquery.h"
#include "db/statement.h"

#include <QRandomGenerator>
#include <algorithm>
#include <map>

namespace {

struct Row {
    QVariant vade;
    int id = 0;
    QString cells;
};

// Every cell of every row, in the data set's order.
std::vector<Row> rowsOf(const db::DataSet& ds) {
    std::vector<Row> rows;
    const int vade = ds.fieldIndex(QStringLiteral("VADE"));
    const int id = ds.fieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < static_cast<int>(ds.columns().size()); ++c) {
            const QVariant v = ds.valueAt(r, c);
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        rows.push_back({ds.valueAt(r, vade), ds.valueAt(r, id).toInt(), cells.join(u'|')});
    }
    return rows;
}

// Two reads agree when they hold the same rows, cell by cell, in the same
// order of due dates; among rows of one due date the database picks the order.
void expectSameList(const std::vector<Row>& list, const std::vector<Row>& fresh) {
    ASSERT_EQ(list.size(), fresh.size());
    for (size_t i = 0; i < list.size(); ++i)
        ASSERT_EQ(list[i].vade, fresh[i].vade) << "row " << i;
    auto byDateAndKey = [](std::vector<Row> rows) {
        auto day = [](const Row& r) { return r.vade.isNull() ? qint64(-1) : r.vade.toDate().toJulianDay(); };
        std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            return std::pair(day(a), a.id) < std::pair(day(b), b.id);
        });
        return rows;
    };
    const std::vector<Row> a = byDateAndKey(list), b = byDateAndKey(fresh);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].cells, b[i].cells) << "row " << i;
}

class ListRefreshTest : public ClerksTest {
protected:
    // The panel's query read whole over a connection of its own, as it stands now.
    std::vector<Row> fullRead(const data::ListFilter& filter) {
        if (!fresh.connected()) {
            fresh.setDatabaseName(company.Database.databaseName());
            fresh.setCredentials(kAdmin.user, kAdmin.password);
            fresh.connect();
        }
        db::Transaction tra(fresh);
        db::DataSet ds(tra);
        ds.setSelectSql({data::listQuery(filter)});
        ds.open();
        ds.fetchAll();
        std::vector<Row> rows = rowsOf(ds);
        ds.close();
        tra.commit();
        return rows;
    }

    void SetUp() override {
        ClerksTest::SetUp();
        counting = QObject::connect(&company.Tbl_Cari_Liste, &db::DataSet::reset, [this] { ++fullReads; });
    }
    void TearDown() override { QObject::disconnect(counting); }

    // Opens the list as the list button does, every row read as the grid reads them.
    void openList(const data::ListFilter& filter) {
        company.openList(filter);
        company.Tbl_Cari_Liste.fetchAll();
        fullReads = 0;
    }

    // Data set resets: every full read makes one.
    int fullReads = 0;
    QMetaObject::Connection counting;
    db::Database fresh;
};

void saveCard(data::TFrm_DataModule& m) {
    m.saveCardWork();
}

void addOnCard(data::TFrm_DataModule& m, const QDate& vade, int durumu, const QString& name) {
    m.openCardOnNewReceivable(QStringLiteral("Ayşe"));
    m.Tbl_Cari_Kart.setValue(QStringLiteral("VADE"), vade);
    m.Tbl_Cari_Kart.setValue(QStringLiteral("DURUMU"), durumu);
    m.Tbl_Cari_Kart.setValue(QStringLiteral("ADI_UNVANI"), name);
    m.Tbl_Cari_Kart.setValue(QStringLiteral("TUTAR"), 100);
    m.Tbl_Cari_Kart.post();
}

// Rows changed by the other clerk while the list had read, committed by him
// after a later change was read: a mark taken from the highest stamp seen
// would pass his row over for good.
TEST_P(ListRefreshTest, AChangeCommittedAfterALaterOneWasReadIsStillRead) {
    const int early = addReceivable(QDate(2024, 3, 5));
    const int late = addReceivable(QDate(2024, 3, 6));
    const data::ListFilter all;
    openList(all);

    openCard(other, early);
    setField(other.Tbl_Cari_Kart, "ADI_UNVANI", QStringLiteral("Önce başlayan"));
    exec(QStringLiteral("UPDATE BELVOR SET ADI_UNVANI = 'Sonra başlayan' WHERE ID = ?"), {late});
    company.refreshList();
    ASSERT_TRUE(company.Tbl_Cari_Liste.locate(QStringLiteral("ID"), late));
    EXPECT_EQ(company.Tbl_Cari_Liste.value(QStringLiteral("ADI_UNVANI")), QStringLiteral("Sonra başlayan"));

    other.saveCardWork();
    company.refreshList();
    ASSERT_TRUE(company.Tbl_Cari_Liste.locate(QStringLiteral("ID"), early));
    EXPECT_EQ(company.Tbl_Cari_Liste.value(QStringLiteral("ADI_UNVANI")), QStringLiteral("Önce başlayan"));
    expectSameList(rowsOf(company.Tbl_Cari_Liste), fullRead(all));
    EXPECT_EQ(fullReads, 0);
}

// What the record of changes cannot answer is read whole: deletions pruned
// past the list's mark, more changes than reading them by key is worth, a
// changed panel.
TEST_P(ListRefreshTest, WhatTheRecordCannotAnswerIsReadWhole) {
    const int a = addReceivable(QDate(2024, 3, 5));
    const int b = addReceivable(QDate(2024, 3, 6));
    const int c = addReceivable(QDate(2024, 3, 7));
    const data::ListFilter all;
    openList(all);
    auto refresh = [&] {
        company.refreshList();
        company.Tbl_Cari_Liste.fetchAll(); // as the grid reads them
    };

    // A deletion the list has not seen, pruned from the record.
    exec(QStringLiteral("DELETE FROM BELVOR WHERE ID = ?"), {a});
    exec(QStringLiteral("DELETE FROM BELVOR WHERE ID = ?"), {b});
    data::pruneDeletionRecord(other.Database, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(ID) FROM BELVOR_SILINEN")), QString::number(b));
    refresh();
    EXPECT_EQ(fullReads, 1);
    EXPECT_EQ(rowsOf(company.Tbl_Cari_Liste).size(), 1u);

    // Deletions pruned that the list had seen take nothing away.
    data::pruneDeletionRecord(other.Database, 0);
    exec(QStringLiteral("DELETE FROM BELVOR WHERE ID = ?"), {c});
    refresh();
    EXPECT_EQ(fullReads, 1);
    EXPECT_EQ(company.Tbl_Cari_Liste.recordCount(), 0);

    auto addMany = [&](int count) {
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN"
                            " INSERT INTO BELVOR (ID, VADE) VALUES (GEN_ID(GEN_BELVOR_ID, 1), '2024-03-05');"
                            " I = I + 1; END END")
                 .arg(count));
    };
    // More keys than one IN list of the engine takes, still read by key.
    addMany(1500);
    refresh();
    EXPECT_EQ(fullReads, 1);
    EXPECT_EQ(company.Tbl_Cari_Liste.recordCount(), 1500);
    expectSameList(rowsOf(company.Tbl_Cari_Liste), fullRead(all));

    // More changes than are worth reading by key.
    addMany(2001);
    refresh();
    EXPECT_EQ(fullReads, 2);
    EXPECT_EQ(company.Tbl_Cari_Liste.recordCount(), 3501);
    refresh();
    EXPECT_EQ(fullReads, 2);

    // A changed panel.
    data::ListFilter open;
    open.KAPANDI = QStringLiteral("1");
    company.openList(open);
    EXPECT_GT(fullReads, 2);
    const int before = fullReads;
    company.openList(open);
    EXPECT_EQ(fullReads, before);
}

// Random commands of two clerks on a small company; after each one the
// list, refreshed by its changes, equals a full read of its panel.
TEST_P(ListRefreshTest, AfterRandomCommandsOfTwoClerksTheListIsWhatAFullReadShows) {
    data::ListFilter open;
    open.KAPANDI = QStringLiteral("1");
    open.VT = QDate(2024, 3, 20);
    data::ListFilter promised;
    promised.OSF = QDate(2024, 4, 1);
    promised.OSE = QDate(2024, 4, 10);
    data::ListFilter nextTalk;
    nextTalk.GF = QDate(2024, 4, 1);
    nextTalk.GE = QDate(2024, 4, 5);
    struct Panel {
        const char* name;
        data::ListFilter filter;
        quint32 seed;
    };
    const Panel panels[] = {{"open and due", open, 20261213},
                            {"promised in April", promised, 7},
                            {"next talk in April", nextTalk, 42}};

    for (const auto& [name, filter, seed] : panels) {
        SCOPED_TRACE(name);
        QRandomGenerator random(seed);
        std::vector<int> ids;
        for (int i = 0; i < 12; ++i)
            ids.push_back(addReceivable(QDate(2024, 3, 1 + i * 2), 1 + i % 2));
        company.Tbl_Cari_Liste.close();
        openList(filter);
        bool otherPending = false;
        auto day = [&](int first, int span) { return QDate(2024, 3, first).addDays(random.bounded(span)); };
        auto anyId = [&] { return ids[random.bounded(static_cast<int>(ids.size()))]; };

        for (int step = 0; step < 80; ++step) {
            data::TFrm_DataModule& clerk = random.bounded(2) ? company : other;
            const int command = random.bounded(9);
            SCOPED_TRACE(::testing::Message() << "step " << step << " command " << command);
            if (&clerk == &other && otherPending && command != 8)
                continue;
            switch (command) {
            case 0:
                addOnCard(clerk, day(1, 30), 1 + random.bounded(2), QStringLiteral("Yeni %1").arg(step));
                saveCard(clerk);
                ids.push_back(clerk.Tbl_Cari_Kart.value(QStringLiteral("ID")).toInt());
                break;
            case 1: // due date, state and amount: the row moves, enters or leaves the panel
                openCard(clerk, anyId());
                if (clerk.Tbl_Cari_Kart.isEmpty())
                    break;
                clerk.Tbl_Cari_Kart.setValue(QStringLiteral("VADE"), day(1, 30));
                clerk.Tbl_Cari_Kart.setValue(QStringLiteral("DURUMU"), 1 + random.bounded(2));
                clerk.Tbl_Cari_Kart.setValue(QStringLiteral("TUTAR"), random.bounded(1000));
                saveCard(clerk);
                break;
            case 2: {
                const int id = anyId();
                if (&clerk == &company && company.Tbl_Cari_Liste.locate(QStringLiteral("ID"), id))
                    company.deleteListReceivable();
                else
                    execute(other.Database, QStringLiteral("DELETE FROM BELVOR WHERE ID = ?"), {id});
                std::erase(ids, id);
                break;
            }
            case 3:
            case 4:
                openCard(clerk, anyId());
                if (clerk.Tbl_Cari_Kart.isEmpty())
                    break;
                if (command == 3)
                    note(clerk, at(1 + step % 28, 10), QStringLiteral("Görüşme %1").arg(step));
                else
                    promise(clerk, day(28, 15), 10 * step);
                clerk.Tbl_Hatirlatma.fetchAll();
                if (command == 3)
                    clerk.Tbl_Hatirlatma.setValue(QStringLiteral("HATIRLATMA_TARIHI"), day(28, 10));
                saveCard(clerk);
                break;
            case 5: { // notes or promises go; with the last of both, the summary
                const QVariant summed =
                    scalar(QStringLiteral("SELECT FIRST 1 SKIP %1 OZ_ID FROM SORGU_OZET ORDER BY OZ_ID")
                               .arg(random.bounded(3)));
                const int id = summed.isNull() ? anyId() : summed.toInt();
                const int which = random.bounded(4); // 0 notes, 1 promises, else both
                if (which != 1)
                    execute(other.Database, QStringLiteral("DELETE FROM HATIRLATMA WHERE BELVOR_ID = ?"),
                            {id});
                if (which != 0)
                    execute(other.Database, QStringLiteral("DELETE FROM ODEME_SOZU WHERE BELVOR_ID = ?"),
                            {id});
                break;
            }
            case 6: // typed in the list and committed as its row is left
                if (company.Tbl_Cari_Liste.isEmpty())
                    break;
                company.Tbl_Cari_Liste.moveTo(random.bounded(company.Tbl_Cari_Liste.recordCount()));
                setField(company.Tbl_Cari_Liste, "GRUP", QStringLiteral("Grup %1").arg(step));
                break;
            case 7: // the other clerk changes a receivable and keeps it unsaved for a while
                if (&clerk != &other)
                    break;
                openCard(other, anyId());
                if (other.Tbl_Cari_Kart.isEmpty())
                    break;
                other.Tbl_Cari_Kart.setValue(QStringLiteral("VADE"), day(1, 30));
                other.Tbl_Cari_Kart.setValue(QStringLiteral("ADI_UNVANI"),
                                             QStringLiteral("Bekleyen %1").arg(step));
                other.Tbl_Cari_Kart.post();
                otherPending = true;
                break;
            case 8:
                if (otherPending)
                    other.saveCardWork();
                otherPending = false;
                break;
            }
            if (random.bounded(3) == 0)
                company.openList(filter);
            else
                company.refreshList();
            ASSERT_EQ(fullReads, 0);
            ASSERT_NO_FATAL_FAILURE(expectSameList(rowsOf(company.Tbl_Cari_Liste), fullRead(filter)));
        }
        if (otherPending)
            other.saveCardWork();
        company.refreshList();
        expectSameList(rowsOf(company.Tbl_Cari_Liste), fullRead(filter));
        exec(QStringLiteral("DELETE FROM BELVOR"));
    }
}

INSTANTIATE_TEST_SUITE_P(Clerks, ListRefreshTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& test) {
                             return test.param ? "OnServer" : "Local";
                         });

} // namespace
