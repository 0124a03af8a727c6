/*
 * Sets up the list-page tests. One company database is shared by the suite: SetUpTestSuite fills
 * it with seven receivables, three notes and one payment promise, dated by offsets passed to
 * day(), and TearDownTestSuite removes it with its folder. Each test gets a new app folder and
 * connects dm to that database, and it may then show a ListPage. TearDown destroys the page,
 * closes the list and rolls back Tr_Edit, so edits made in one test do not reach the next. The
 * helpers find controls by object name and type into the page's grid.
 */
#include "listfixture.h"

#include "companyfolder.h"
#include "core/settings.h"
#include "data/dbfolder.h"
#include "db/statement.h"
#include "platform/componenttexts.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void ListPageTest::SetUpTestSuite() {
    platform::applyComponentTexts();
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    database = makeCompanyA(dir->path());

    db::Database db;
    connectAsAdmin(db, database);
    db::Transaction tra(db);
    auto run = [&](const QString& sql, const std::vector<QVariant>& values) {
        db::Statement statement(tra, sql);
        statement.execute(values);
    };
    struct Row {
        int id;
        const char* kodu;
        int durumu;
        std::optional<int> vade;
        double tutar;
        const char* name;
    };
    // The rows cover due offsets before, on and after day(0), one row with no due date, and one
    // row with DURUMU 2.
    const Row rows[] = {{1, "A1", 1, -10, 100, "Akın Gıda"},   {2, "A2", 1, 0, 200.5, "Yılmaz Ltd"},
                        {3, "A3", 1, 1, 300, "Can Market"},    {4, "A4", 1, std::nullopt, 40, "Ece Tekstil"},
                        {5, "K1", 2, -5, 1000, "Kapalı Borç"}, {6, "A5", 1, -20, 75.25, "Demir Ltd"},
                        {7, "A6", 1, -10, 10, "Oya Kırtasiye"}};
    for (const Row& r : rows)
        run(QStringLiteral(
                "INSERT INTO BELVOR (ID, KODU, DURUMU, VADE, TUTAR, ADI_UNVANI, EVRAK_TURU, KULLANICI)"
                " VALUES (?, ?, ?, ?, ?, ?, 'Senet', 'Ayşe Kaya')"),
            {r.id, QString::fromUtf8(r.kodu), r.durumu, r.vade ? QVariant(day(*r.vade)) : QVariant(), r.tutar,
             QString::fromUtf8(r.name)});
    // The generator is moved past the fixed ids 1 to 7, so a receivable a test adds gets id 101.
    run(QStringLiteral("SET GENERATOR GEN_BELVOR_ID TO 100"), {});
    const auto note = [&](int id, int belvor, int kayit, std::optional<int> next) {
        run(QStringLiteral(
                "INSERT INTO HATIRLATMA (ID, BELVOR_ID, KAYIT_TARIH, HATIRLATMA_TARIHI, GORUSME_SONUCU)"
                " VALUES (?, ?, ?, ?, 'Ulaşılamadı')"),
            {id, belvor, QDateTime(day(kayit), QTime(10, 0)), next ? QVariant(day(*next)) : QVariant()});
    };
    // For example, note(1, 1, -3, 2) gives receivable 1 a note recorded on day(-3) at 10:00 with
    // its next date on day(2). The third note has no next date.
    note(1, 1, -3, 2);
    note(2, 6, -1, 7);
    note(3, 7, -30, std::nullopt);
    run(QStringLiteral(
            "INSERT INTO ODEME_SOZU (ID, BELVOR_ID, ODEME_TARIHI, ODEME_TUTAR) VALUES (4, 1, ?, 50)"),
        {day(5)});
    // This keeps generated note ids clear of the fixed ids 1 to 3.
    run(QStringLiteral("SET GENERATOR GEN_HATIRLATMA_ID TO 100"), {});
    tra.commit();
    db.disconnect();
}

void ListPageTest::TearDownTestSuite() {
    dir.reset();
}

void ListPageTest::SetUp() {
    ASSERT_TRUE(appDir.isValid());
    // The settings folder must exist before the page is created.
    ASSERT_TRUE(QDir().mkpath(core::settingsFolder(appDir.path())));
    saved = platform::desktop();
    platform::desktop().shiftDown = [this] { return shift; };
    connectAsAdmin(dm.Database, database);
}

void ListPageTest::TearDown() {
    page.reset();
    list().close();
    dm.Tr_Edit.rollback();
    platform::desktop() = saved;
}

void ListPageTest::showPage() {
    page = std::make_unique<forms::ListPage>(appDir.path(), modules);
    page->resize(1200, 600);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
}

QStringList ListPageTest::codes() {
    QStringList out;
    for (int row = 0; row < view().rowCount(); ++row)
        out << view().cellText(row, column("KODU"));
    return out;
}

widgets::DateEdit* ListPageTest::dateEdit(const char* field) {
    auto* e = page->findChild<widgets::DateEdit*>(QLatin1String(field));
    EXPECT_NE(e, nullptr) << field;
    return e;
}

widgets::LookupComboBox* ListPageTest::kapandi() {
    return page->findChild<widgets::LookupComboBox*>(QStringLiteral("KAPANDI"));
}

void ListPageTest::typeDate(const char* field, const QDate& date) {
    widgets::DateEdit* e = dateEdit(field);
    e->setFocus(Qt::OtherFocusReason);
    // Delete clears the editor first, so an invalid date leaves it empty.
    QTest::keyClick(e, Qt::Key_Delete);
    if (!date.isValid())
        return;
    // With the cursor at the start, the digits fill the editor from its first position; 5
    // September 2024 is typed as 05092024.
    e->home(false);
    QTest::keyClicks(e, date.toString(QStringLiteral("ddMMyyyy")));
}

void ListPageTest::pressList() {
    auto* button = page->findChild<QPushButton*>(QStringLiteral("cxButton1"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

void ListPageTest::typeInCell(int row, const char* field, const QString& text) {
    // editCell must open an editor that takes the focus. Its text is then replaced, and Return
    // ends the edit.
    ASSERT_TRUE(view().editCell(row, column(field)));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

QVariant ListPageTest::committed(const QString& sql) {
    return readCommitted(database, sql);
}

QString ListPageTest::layoutPath() const {
    return core::settingsFolder(appDir.path()) + QStringLiteral("/AListe");
}
