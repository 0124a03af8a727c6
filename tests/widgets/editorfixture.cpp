/*
 * Builds a company database once per test program in a temporary folder and adds two receivable
 * rows, then gives each test a fresh connection with the card data set open on the first row.
 * Suite setup inserts and commits the rows through a short-lived data module. Each test uses the
 * fixture's own module, and TearDown rolls back that module's transaction, so a test's edits never
 * reach the next test. The focus and typing helpers drive editors with real key events, so the
 * window must be shown and active first.
 */
#include "editorfixture.h"

#include "companyfolder.h"
#include "data/dbfolder.h"
#include "platform/componenttexts.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Inserts one row, sets each listed column, posts the row and returns the ID the post leaves in
// it; columns not listed are not set here.
int addReceivable(db::DataSet& card, const QList<std::pair<const char*, QVariant>>& values) {
    card.insert();
    for (const auto& [column, value] : values)
        card.setValue(QLatin1String(column), value);
    card.post();
    return card.value(QStringLiteral("ID")).toInt();
}

} // namespace

void EditorTest::SetUpTestSuite() {
    platform::applyComponentTexts();
    // The folder lives until TearDownTestSuite, so the database file stays for every test in the
    // suite.
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    database = makeCompanyA(dir->path());

    // This local module is destroyed when the function returns; the tests work through the
    // fixture's member module instead.
    data::TFrm_DataModule dm;
    connectAsAdmin(dm.Database, database);
    dm.Tbl_Cari_Kart.open();
    first = addReceivable(dm.Tbl_Cari_Kart, {{"ADI_UNVANI", QStringLiteral("Yılmaz Ticaret")},
                                             {"KODU", QStringLiteral("M1")},
                                             {"TUTAR", 1234.5},
                                             {"VADE", QDate(2024, 3, 5)},
                                             {"SSK_DURUMU", QStringLiteral("True")},
                                             {"DURUMU", 2},
                                             {"KULLANICI", QStringLiteral("Ayşe Kaya")},
                                             {"NOTLAR", QStringLiteral("satır 1\nsatır 2")}});
    second = addReceivable(dm.Tbl_Cari_Kart, {{"ADI_UNVANI", QStringLiteral("Demir Ltd")},
                                              {"TUTAR", -50},
                                              {"SSK_DURUMU", QStringLiteral("False")},
                                              {"DURUMU", 1}});
    dm.Tbl_Cari_Kart.close();
    // Committing here lets the rows survive every per-test rollback.
    dm.pFIBTransaction1.commit();
}

void EditorTest::TearDownTestSuite() {
    dir.reset();
}

void EditorTest::SetUp() {
    connectAsAdmin(dm.Database, database);
    card().open();
    // Every test starts on the first row; a failed locate is fatal and stops SetUp.
    ASSERT_TRUE(card().locate(QStringLiteral("ID"), first));
    window.resize(400, 300);
}

void EditorTest::TearDown() {
    card().close();
    // The rollback undoes anything a test posted, so the suite's rows stay as they were made.
    dm.pFIBTransaction1.rollback();
}

void EditorTest::focus(QWidget* editor) {
    window.show();
    window.activateWindow();
    // Focus only holds in an active window, so the wait comes before setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(editor->hasFocus());
}

void EditorTest::type(QWidget* editor, const QString& keys) {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->home(false);
    typeText(editor, keys);
}

// Sends one click per QChar, so a character outside the BMP arrives as two events, one per
// surrogate.
void typeText(QWidget* editor, const QString& text) {
    // QTest::keyClicks takes ASCII only; an editor inserts the text a key event carries.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
