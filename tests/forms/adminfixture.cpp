/*
 * Sets up the administration-window tests. SetUp connects the data modules as company "A" and
 * fixes the clock at kNow, and TearDown destroys any open window before the clock is restored.
 * openCompanies or openUsers makes one window over the catalogue module. Every later helper reads
 * through window(), so one of the two must be open first. signInAgain drops the windows and
 * modules and goes through the sign-in dialog again, and the two expect helpers check the page,
 * grid and button states of each mode.
 */
#include "adminfixture.h"
#include "openwindow.h"

#include "core/settings.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/common/windowparts.h"
#include "forms/mainwindow/anaform.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridrows.h"
#include "widgets/grid/gridview.h"
#include "widgets/propertygrid.h"

#include <QDir>
#include <QTest>

void AdminTest::SetUp() {
    SignInTest::SetUp();
    connectCompanyA();
    // The clock in use is kept so that TearDown can restore it. The lambda captures nothing
    // because kNow is a static member, so every read of forms::clock() gives the same moment.
    savedClock = forms::clock();
    forms::clock() = [] { return kNow; };
}

void AdminTest::TearDown() {
    // Both windows are destroyed before the clock is restored and before the base fixture's
    // TearDown runs.
    companies.reset();
    users.reset();
    forms::clock() = savedClock;
    SignInTest::TearDown();
}

void AdminTest::openCompanies() {
    companies = std::make_unique<forms::TFrm_Firma_Tanimlari>(appDir(), *modules.firma);
    companies->show();
    // Inside a void helper, ASSERT_TRUE returns only from this helper, so the calling test goes on
    // after a failed wait unless it checks for a fatal failure.
    ASSERT_TRUE(QTest::qWaitForWindowActive(companies.get()));
}

void AdminTest::openUsers() {
    users = std::make_unique<forms::TFrm_Kullanici>(*modules.firma);
    users->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(users.get()));
}

forms::DefinitionsWindow* AdminTest::window() const {
    // When both windows exist, the companies window is chosen.
    if (companies)
        return companies.get();
    return users.get();
}

QPushButton* AdminTest::button(const char* name) const {
    auto* found = window()->findChild<QPushButton*>(QLatin1String(name));
    // EXPECT rather than ASSERT lets the helper return a value. A missing button is reported by
    // its name, and null is still returned.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QLineEdit* AdminTest::row(const char* name) const {
    return window()->detailsGrid()->editor(QLatin1String(name));
}

QStringList AdminTest::column(const char* name) const {
    QStringList out;
    // The column index is looked up once, and each row's text is read at it, so the result follows
    // the grid's row order.
    const int index = list().columnIndex(QLatin1String(name));
    for (int r = 0; r < list().rowCount(); ++r)
        out << list().cellText(r, index);
    return out;
}

void AdminTest::select(const char* name, const QString& text) {
    // indexOf gives -1 when no row shows the text, and the assertion then reports that text. When
    // several rows match, the first one wins.
    const int at = static_cast<int>(column(name).indexOf(text));
    ASSERT_GE(at, 0) << text.toStdString();
    list().setCurrentRow(at, list().columnIndex(QLatin1String(name)));
}

bool AdminTest::signInAgain(const QString& company, const QString& user, const QString& password) {
    // Windows built on the old modules go before the modules are reset below.
    companies.reset();
    users.reset();
    delete openWindow<forms::TFRMANAFORM>();
    // As at a new start: the dialog makes the data modules, which are one of a kind.
    dialog.reset();
    modules.company.reset();
    modules.firma.reset();
    show();
    fill(company, user, password);
    okButton()->click();
    // The result is whether a main window is open after OK was clicked.
    return openWindow<forms::TFRMANAFORM>() != nullptr;
}

QString AdminTest::catalogue() const {
    return core::catalogueDatabasePath(folderPath());
}

QStringList AdminTest::databaseFiles() const {
    // Both spellings are listed because QDir name filters match case on case-sensitive file
    // systems. QDir::Name sorts the result by name.
    return QDir(folderPath())
        .entryList({QStringLiteral("*.FDB"), QStringLiteral("*.Fdb")}, QDir::Files, QDir::Name);
}

void AdminTest::expectBrowsing() const {
    EXPECT_EQ(window()->mode(), forms::DefinitionsWindow::Mode::Browsing);
    EXPECT_EQ(window()->pages()->currentIndex(), 0);
    EXPECT_FALSE(window()->detailsGrid()->isEnabled());
    EXPECT_FALSE(button("cxButton5")->isEnabled());
    EXPECT_FALSE(button("cxButton6")->isEnabled());
    EXPECT_TRUE(button("cxButton4")->isEnabled());
    EXPECT_TRUE(window()->pages()->isTabEnabled(0));
}

void AdminTest::expectEditing() const {
    // There is no mode check here, because both Adding and Changing must pass.
    EXPECT_EQ(window()->pages()->currentIndex(), 1);
    EXPECT_TRUE(window()->detailsGrid()->isEnabled());
    EXPECT_TRUE(button("cxButton5")->isEnabled());
    EXPECT_TRUE(button("cxButton6")->isEnabled());
    EXPECT_FALSE(button("cxButton4")->isEnabled());
    // Another row chosen in the list meanwhile would be checked and saved in its place.
    EXPECT_FALSE(window()->pages()->isTabEnabled(0));
}
