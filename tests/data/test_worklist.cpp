/*
 * Builds receivables, call notes and payment promises around the fixed day 2024-03-15, then checks
 * how the worklist sorts them into sections and how the aging report buckets and totals their
 * amounts. receivable() adds a row through the fixture and sets its amount, state, code and a name
 * derived from its id. sections() opens a Worklist for a day and gathers each section's ids in the
 * order returned. AgingTest::aging() opens an Aging and maps each row, keyed by code or else by
 * name, to its bucket amounts as two-decimal text. Amounts stay exact decimals throughout, so
 * totals are compared digit for digit.
 */
#include "fixture.h"

#include "core/decimal.h"
#include "data/aging.h"
#include "data/worklist.h"

#include <map>
#include <set>

namespace {

using data::WorkSection;

// Every date is an offset from this fixed day, so results do not depend on when the test runs.
const QDate kDay(2024, 3, 15);

QDate day(int offset) {
    return kDay.addDays(offset);
}
// Notes are written at 11:30 on their day, so a note's date part is just day(offset).
QDateTime written(int offset) {
    return QDateTime(day(offset), QTime(11, 30));
}

// A decimal read from a variant, as text, so a wrong kuruş shows in the failure.
QString exact(const QVariant& value) {
    const auto d = core::decimalIn(value);
    // A value that holds no decimal, such as null, reads "none". Any other is shown with two
    // decimals, or as it came when rescaling to 2 gives nothing.
    return d ? d->rescaled(2).value_or(*d).toString() : QStringLiteral("none");
}

// An amount written "1234.50", as the database's exact decimal.
QVariant amount(const QString& text) {
    // The text must contain a dot with digits after it: "1234.50" splits into "1234" and "50",
    // read as a positive decimal of scale 2.
    const QStringList parts = text.split(u'.');
    return core::toVariant(
        core::Decimal::fromDigits(false, parts[0].toStdString(), parts[1].toStdString(), 2).value());
}

class WorklistTest : public CompanyTest {
protected:
    // A null durumu stores a null state and a null kodu stores no code. ADI_UNVANI becomes
    // "Müşteri <id>", which the aging uses as the key for uncoded rows.
    int receivable(const QVariant& vade, const QString& tutar, const QVariant& durumu = 1,
                   const QVariant& kodu = QVariant()) {
        const int id = addReceivable(vade);
        exec(QStringLiteral("UPDATE BELVOR SET TUTAR = ?, DURUMU = ?, KODU = ?,"
                            " ADI_UNVANI = ? WHERE ID = ?"),
             {amount(tutar), durumu, kodu, QStringLiteral("Müşteri %1").arg(id), id});
        return id;
    }

    // Ids of each section's rows, in the section's order.
    std::map<WorkSection, QList<int>> sections(const QDate& asOf) {
        data::Worklist list(company.Database);
        list.open(asOf);
        std::map<WorkSection, QList<int>> out;
        // A section gets an entry in out only if it has rows; a later found[s] on any other
        // section yields an empty list.
        for (WorkSection s : data::kWorkSections) {
            db::DataSet& rows = list.section(s);
            for (int row = 0; row < rows.recordCount(); ++row)
                out[s] << rows.valueAt(row, rows.fieldIndex(QStringLiteral("ID"))).toInt();
        }
        return out;
    }
};

TEST_F(WorklistTest, EachReceivableStandsInTheSectionsItBelongsTo) {
    using S = WorkSection;
    struct Note {
        int writtenOn;
        std::optional<int> next;
    };
    struct Case {
        const char* name;
        std::optional<int> due;
        int durumu;
        std::vector<Note> notes;
        std::vector<int> promises;
        std::set<S> expected;
    };
    // Offsets count days from kDay: a note {-5, 3} was written five days before with its next call
    // three days after. The broken promise on day -3 is still broken when the only note is written
    // that same day, and counts as followed up once a note comes a day later.
    const Case cases[] = {
        {"due yesterday, no notes", -1, 1, {}, {}, {S::NeverCalled}},
        {"due today, no notes", 0, 1, {}, {}, {}},
        {"due tomorrow, no notes", 1, 1, {}, {}, {}},
        {"no due date, no notes", {}, 1, {}, {}, {}},
        {"closed, due yesterday, no notes", -1, 2, {}, {}, {}},
        {"empty state counts as open", -1, 0, {}, {}, {S::NeverCalled}},
        {"next call today", -9, 1, {{-1, 0}}, {}, {S::ToCall}},
        {"next call days ago", 1, 1, {{-6, -5}}, {}, {S::ToCall}},
        {"next call tomorrow", -9, 1, {{-1, 1}}, {}, {}},
        {"a note without a next date", -9, 1, {{-1, {}}}, {}, {}},
        {"closed with a call due", -9, 2, {{-1, -1}}, {-2}, {}},
        {"promise today", {}, 1, {}, {0}, {S::PromisedToday}},
        {"promise tomorrow", {}, 1, {}, {1}, {}},
        {"promise broken, not followed up", {}, 1, {{-5, 3}}, {-3}, {S::BrokenPromise}},
        {"promise broken, a note on its day only", {}, 1, {{-3, 3}}, {-3}, {S::BrokenPromise}},
        {"promise broken and followed up", {}, 1, {{-2, 3}}, {-3}, {}},
        {"promise broken, no notes, past due", -10, 1, {}, {-3}, {S::BrokenPromise, S::NeverCalled}},
        {"two promises: the later one today decides", {}, 1, {}, {-3, 0}, {S::PromisedToday}},
        {"two promises: the later one after a note decides", {}, 1, {{-3, 5}}, {-4, -2}, {S::BrokenPromise}},
        {"two promises: the later one is to come", {}, 1, {}, {0, 2}, {}},
    };
    std::map<int, const Case*> byId;
    for (const Case& c : cases) {
        // A durumu of 0 is stored as a null state, so "empty state counts as open" checks a null
        // DURUMU.
        const int id = receivable(c.due ? QVariant(day(*c.due)) : QVariant(), QStringLiteral("10.00"),
                                  c.durumu ? QVariant(c.durumu) : QVariant());
        for (const Note& n : c.notes)
            addNote(id, written(n.writtenOn), QStringLiteral("ARANACAK"),
                    n.next ? QVariant(day(*n.next)) : QVariant());
        for (int p : c.promises)
            addPromise(id, day(p), 25);
        // Ids map back to their cases so a failure is traced by name. An empty expected set means
        // the row appears in no section.
        byId[id] = &c;
    }
    auto found = sections(kDay);
    for (const auto& [id, c] : byId) {
        SCOPED_TRACE(c->name);
        std::set<S> in;
        for (WorkSection s : data::kWorkSections)
            if (found[s].contains(id))
                in.insert(s);
        EXPECT_EQ(in, c->expected);
    }
}

TEST_F(WorklistTest, SectionsComeInTheirOrderWithDaysPastDue) {
    // small and large share the same next call date, so their order, large before small, rests on
    // a further sort key. older comes first with the earliest next date.
    const int small = receivable(day(-3), QStringLiteral("5.00"));
    const int large = receivable(day(-40), QStringLiteral("900.00"));
    const int older = receivable({}, QStringLiteral("1.00"));
    for (int id : {small, large})
        addNote(id, written(-2), QStringLiteral("ARANACAK"), day(-1));
    addNote(older, written(-8), QStringLiteral("ARANACAK"), day(-7));
    const int lateDue = receivable(day(-2), QStringLiteral("50.00"));
    const int earlyDue = receivable(day(-20), QStringLiteral("50.00"));

    auto found = sections(kDay);
    EXPECT_EQ(found[WorkSection::ToCall], (QList<int>{older, large, small}));
    // earlyDue, 20 days past, comes before lateDue, 2 days past.
    EXPECT_EQ(found[WorkSection::NeverCalled], (QList<int>{earlyDue, lateDue}));

    data::Worklist list(company.Database);
    list.open(kDay);
    db::DataSet& toCall = list.section(WorkSection::ToCall);
    ASSERT_TRUE(toCall.locate(QStringLiteral("ID"), large));
    // GECIKME counts days past due: a VADE 40 days before kDay gives 40.
    EXPECT_EQ(toCall.value(QStringLiteral("GECIKME")).toInt(), 40);
    ASSERT_TRUE(toCall.locate(QStringLiteral("ID"), older));
    // older has no due date, so its delay is null, while its next call date still comes from its
    // note.
    EXPECT_TRUE(toCall.value(QStringLiteral("GECIKME")).isNull()) << "no due date, nothing past due";
    EXPECT_EQ(toCall.value(QStringLiteral("OP_SONRAKI_TARIH")).toDate(), day(-7));
}

TEST_F(WorklistTest, ASectionsTotalIsTheExactSumOfItsAmounts) {
    // Tenths that binary floating point cannot hold, and one amount without a value.
    for (const char* tutar : {"0.10", "0.20", "1234567.35", "0.05"})
        receivable(day(-5), QLatin1String(tutar));
    // A null amount still counts as a row but adds nothing, so the count is 5 while the sum is the
    // four amounts'.
    const int empty = addReceivable(day(-5));
    exec(QStringLiteral("UPDATE BELVOR SET TUTAR = NULL WHERE ID = ?"), {empty});
    // The closed row is equally past due but must stay out of both count and sum.
    receivable(day(-5), QStringLiteral("99.99"), 2);

    data::Worklist list(company.Database);
    list.open(kDay);
    const data::SectionTotal total = data::sectionTotal(list.section(WorkSection::NeverCalled));
    EXPECT_EQ(total.count, 5);
    EXPECT_EQ(total.amount.toString(), QStringLiteral("1234567.70"));
    // The section's total is checked against the database's own SUM over the same open, past-due
    // rows.
    EXPECT_EQ(exact(core::toVariant(total.amount)),
              exact(scalar(
                  QStringLiteral("SELECT SUM(TUTAR) FROM BELVOR WHERE DURUMU = 1 AND VADE < '2024-03-15'"))));
}

TEST_F(WorklistTest, AReadingSeesWhatWasCommittedSinceThePreviousOne) {
    const int id = receivable(day(-5), QStringLiteral("10.00"));
    data::Worklist list(company.Database);
    list.open(kDay);
    EXPECT_EQ(list.section(WorkSection::NeverCalled).recordCount(), 1);
    // day(-0) is kDay itself, so the note's next call is today and the receivable moves from
    // NeverCalled to ToCall.
    addNote(id, written(0), QStringLiteral("ARANACAK"), day(-0));
    // Reopening the same Worklist must read anew; a list that kept its first reading would still
    // show the row as never called.
    list.open(kDay);
    EXPECT_EQ(list.section(WorkSection::NeverCalled).recordCount(), 0);
    EXPECT_EQ(list.section(WorkSection::ToCall).recordCount(), 1);
}

// The aging's row of a customer code: bucket column to amount text.
using AgingRow = std::map<QString, QString>;

class AgingTest : public WorklistTest {
protected:
    std::map<QString, AgingRow> aging(const QDate& asOf) {
        data::Aging a(company.Database);
        a.open(asOf);
        db::DataSet& rows = a.rows();
        std::map<QString, AgingRow> out;
        for (int row = 0; row < rows.recordCount(); ++row) {
            rows.moveTo(row);
            const QString key = rows.text(QStringLiteral("KODU")).isEmpty()
                                    ? rows.text(QStringLiteral("ADI_UNVANI"))
                                    : rows.text(QStringLiteral("KODU"));
            // A key may appear only once, so two rows with one code mean the aging did not gather
            // them.
            EXPECT_FALSE(out.count(key)) << key.toStdString() << " twice";
            AgingRow& r = out[key];
            for (const data::AgingBucket& b : data::agingBuckets())
                r[b.column] = exact(rows.value(b.column));
            r[QStringLiteral("TOPLAM")] = exact(rows.value(QStringLiteral("TOPLAM")));
        }
        return out;
    }
};

TEST_F(AgingTest, AmountsFallIntoTheirBucketAtEachEdge) {
    struct Case {
        std::optional<int> daysPast;
        const char* bucket;
    };
    // The upper edges are inclusive: 30 days goes to GUN_1_30 and 31 to GUN_31_60. Due today, due
    // later and no due date all count as not yet due.
    const Case cases[] = {
        {-5, "VADESI_GELMEMIS"}, {0, "VADESI_GELMEMIS"}, {{}, "VADESI_GELMEMIS"}, {1, "GUN_1_30"},
        {30, "GUN_1_30"},        {31, "GUN_31_60"},      {60, "GUN_31_60"},       {61, "GUN_61_90"},
        {90, "GUN_61_90"},       {91, "GUN_91_180"},     {180, "GUN_91_180"},     {181, "GUN_180_USTU"},
        {2000, "GUN_180_USTU"},
    };
    // Each row's code carries its days past, e.g. K31, or K- for no due date, so a failure names
    // its edge.
    for (const Case& c : cases)
        receivable(
            c.daysPast ? QVariant(day(-*c.daysPast)) : QVariant(), QStringLiteral("12.34"), 1,
            QStringLiteral("K%1").arg(c.daysPast ? QString::number(*c.daysPast) : QStringLiteral("-")));
    const auto rows = aging(kDay);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (const Case& c : cases) {
        const QString code =
            QStringLiteral("K%1").arg(c.daysPast ? QString::number(*c.daysPast) : QStringLiteral("-"));
        SCOPED_TRACE(code.toStdString());
        const AgingRow& r = rows.at(code);
        for (const data::AgingBucket& b : data::agingBuckets())
            EXPECT_EQ(r.at(b.column),
                      b.column == QLatin1String(c.bucket) ? QStringLiteral("12.34") : QStringLiteral("0.00"))
                << b.column.toStdString();
        EXPECT_EQ(r.at(QStringLiteral("TOPLAM")), QStringLiteral("12.34"));
    }
}

TEST_F(AgingTest, ACustomerCodeGathersItsOpenReceivablesAndTheUncodedStandAlone) {
    receivable(day(-10), QStringLiteral("0.10"), 1, QStringLiteral("C1"));
    // Of C1's rows, the open 0.10 and the null-state 0.20 count and the closed 500.00 does not, so
    // C1 totals 0.30.
    receivable(day(-100), QStringLiteral("0.20"), QVariant(), QStringLiteral("C1"));
    receivable(day(-10), QStringLiteral("500.00"), 2, QStringLiteral("C1"));
    const int alone = receivable(day(-3), QStringLiteral("7.00"));
    // A code of two spaces must come back as no code, since the row is found under its name and
    // stays a group of its own.
    const int other = receivable(day(-3), QStringLiteral("8.00"), 1, QStringLiteral("  "));
    const auto rows = aging(kDay);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at(QStringLiteral("C1")).at(QStringLiteral("GUN_1_30")), QStringLiteral("0.10"));
    EXPECT_EQ(rows.at(QStringLiteral("C1")).at(QStringLiteral("GUN_91_180")), QStringLiteral("0.20"));
    EXPECT_EQ(rows.at(QStringLiteral("C1")).at(QStringLiteral("TOPLAM")), QStringLiteral("0.30"));
    EXPECT_EQ(rows.at(QStringLiteral("Müşteri %1").arg(alone)).at(QStringLiteral("TOPLAM")),
              QStringLiteral("7.00"));
    EXPECT_EQ(rows.at(QStringLiteral("Müşteri %1").arg(other)).at(QStringLiteral("TOPLAM")),
              QStringLiteral("8.00"));
}

TEST_F(AgingTest, TheBucketsAddUpToAnIndependentSum) {
    // Spread over the buckets, with kuruş that binary fractions miss.
    const int offsets[] = {-4, 0, 1, 15, 30, 31, 45, 61, 99, 150, 181, 400};
    // n runs from 1 to 36. n % 3 == 0 leaves every third state null, and n % 5 spreads the rows
    // over codes C0 to C4.
    int n = 0;
    for (int offset : offsets)
        for (const char* tutar : {"0.10", "0.20", "1000000.01"}) {
            ++n;
            // Every third state empty, which counts as open.
            receivable(day(-offset), QLatin1String(tutar), n % 3 ? QVariant(1) : QVariant(),
                       QStringLiteral("C%1").arg(n % 5));
        }
    // This closed amount must reach no bucket and no total.
    receivable(day(-50), QStringLiteral("333.33"), 2, QStringLiteral("C1"));

    data::Aging a(company.Database);
    a.open(kDay);
    db::DataSet& rows = a.rows();
    std::map<QString, core::Decimal> sums;
    for (int row = 0; row < rows.recordCount(); ++row) {
        // Every column of every row that holds a decimal is summed under its name, TOPLAM
        // included; columns with no decimal value are skipped.
        for (int c = 0; c < static_cast<int>(rows.columns().size()); ++c) {
            const QString name = rows.columns()[static_cast<size_t>(c)].name;
            if (const auto v = core::decimalIn(rows.valueAt(row, c))) {
                // A name seen for the first time starts at zero with scale 2 before its first
                // addition.
                auto it = sums.try_emplace(name, 0, 2).first;
                it->second = sum(it->second, *v).value();
            }
        }
    }
    const QString open = QStringLiteral("(DURUMU = 1 OR DURUMU IS NULL)");
    const auto sql = [&](const QString& condition) {
        return exact(scalar(QStringLiteral("SELECT COALESCE(SUM(TUTAR), 0) FROM BELVOR WHERE %1 AND (%2)")
                                .arg(open, condition)));
    };
    // By dates rather than by day counts, so the check does not repeat the query.
    EXPECT_EQ(exact(core::toVariant(sums.at(QStringLiteral("TOPLAM")))), sql(QStringLiteral("1=1")));
    EXPECT_EQ(exact(core::toVariant(sums.at(QStringLiteral("VADESI_GELMEMIS")))),
              sql(QStringLiteral("VADE IS NULL OR VADE >= '2024-03-15'")));
    EXPECT_EQ(exact(core::toVariant(sums.at(QStringLiteral("GUN_1_30")))),
              sql(QStringLiteral("VADE BETWEEN '2024-02-14' AND '2024-03-14'")));
    EXPECT_EQ(exact(core::toVariant(sums.at(QStringLiteral("GUN_180_USTU")))),
              sql(QStringLiteral("VADE < '2023-09-17'")));
}

} // namespace
