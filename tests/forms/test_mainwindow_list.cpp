/*
 * Tests the receivables list that signing in shows on the main window, and the column layout file
 * that the list keeps between openings. SetUp seeds six BELVOR rows around today's date that
 * differ in DURUMU and VADE, so the list's filter and order can be checked. The platform's
 * Shift-key query is replaced by the fixture's `shift` field, which lets a test hold Shift while
 * the window opens or closes. The layout is written to the settings folder as "AListe" when the
 * window closes and read back by reopen().
 */
#include "openwindow.h"
#include "signin.h"

#include "core/settings.h"
#include "data/datamodul.h"
#include "forms/mainwindow/anaform.h"
#include "forms/mainwindow/listpage.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The list on the main window that sign-in opens, and its layout file across runs.
class MainWindowListTest : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        // Each row gets the given ID, code, status and due date, and an amount of 1.
        const auto add = [this](int id, const char* kodu, int durumu, const QVariant& vade) {
            exec(companyA,
                 QStringLiteral("INSERT INTO BELVOR (ID, KODU, DURUMU, VADE, TUTAR) VALUES (?, ?, ?, ?, 1)"),
                 {id, QLatin1String(kodu), durumu, vade});
        };
        const QDate today = QDate::currentDate();
        add(1, "YARIN", 1, today.addDays(1));
        add(2, "DUN", 1, today.addDays(-1));
        add(3, "KAPALI", 2, today.addDays(-1));
        add(4, "VADESIZ", 1, QVariant());
        add(5, "BUGUN", 1, today);
        add(6, "GECEN_AY", 1, today.addMonths(-1));
        // The lambda reads `shift` at each call, so a test can flip the field between closing and
        // reopening.
        platform::desktop().shiftDown = [this] { return shift; };
    }

    void signIn() {
        show();
        fill(QStringLiteral("A"), QStringLiteral("ali"), kAliPassword);
        okButton()->click();
        ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(openWindow<forms::TFRMANAFORM>()));
    }
    // Closes the main window as its close box does; true when it went away.
    bool closeMainWindow() {
        openWindow<forms::TFRMANAFORM>()->close();
        // Closing defers the window's deletion, so the posted deletes run here before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return openWindow<forms::TFRMANAFORM>() == nullptr;
    }
    void reopen() {
        forms::ShowMainWindow(appDir(), modules);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(openWindow<forms::TFRMANAFORM>()));
    }
    widgets::GridView& view() const { return openWindow<forms::TFRMANAFORM>()->listPage()->listView(); }
    int column(const char* name) const { return view().columnIndex(QLatin1String(name)); }
    QStringList codes() const {
        QStringList out;
        for (int row = 0; row < view().rowCount(); ++row)
            out << view().cellText(row, column("KODU"));
        return out;
    }
    QString layoutPath() const { return core::settingsFolder(appDir()) + QStringLiteral("/AListe"); }
    QByteArray layoutBytes() const {
        QFile f(layoutPath());
        // An empty array when the file cannot be opened, so a missing file compares unequal to any
        // stored layout.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool shift = false;
};

// Only rows with DURUMU 1 and a due date up to today are listed. YARIN (tomorrow), KAPALI (status
// 2) and VADESIZ (no due date) are left out, and the rest run by due date, oldest first.
TEST_F(MainWindowListTest, SignInShowsActiveReceivablesDueByTodayEarliestFirst) {
    signIn();
    EXPECT_EQ(codes(),
              (QStringList{QStringLiteral("GECEN_AY"), QStringLiteral("DUN"), QStringLiteral("BUGUN")}));
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>()->listPage()->parentWidget()->objectName(),
              QStringLiteral("cxTabSheet1"));
}

TEST_F(MainWindowListTest, TheLayoutOutlivesTheWindowButTheFilterDoesNot) {
    signIn();
    // No layout file exists before the first close.
    EXPECT_FALSE(QFile::exists(layoutPath()));
    view().setColumnVisible(column("SEHIR"), false);
    view().setFilter(column("KODU"), QStringLiteral("DUN"));
    ASSERT_TRUE(closeMainWindow());
    // Closing writes the hidden SEHIR column but not the KODU filter, so after reopening all three
    // rows are back.
    EXPECT_TRUE(QFile::exists(layoutPath()));
    EXPECT_FALSE(layoutBytes().contains("DUN"));

    reopen();
    EXPECT_FALSE(view().column(column("SEHIR")).visible);
    EXPECT_EQ(view().filter(column("KODU")), QString());
    EXPECT_EQ(view().rowCount(), 3);

    // Shift while closing keeps the file as it was.
    const QByteArray stored = layoutBytes();
    view().setColumnVisible(column("GRUP"), false);
    shift = true;
    ASSERT_TRUE(closeMainWindow());
    // With Shift held, the hidden GRUP column is not written, and the file keeps its earlier
    // bytes.
    EXPECT_EQ(layoutBytes(), stored);

    // Shift while opening shows the designed layout for this run.
    reopen();
    EXPECT_TRUE(view().column(column("SEHIR")).visible);
    shift = false;
    ASSERT_TRUE(closeMainWindow());
    reopen();
    // The layout shown with Shift at opening is written at the next plain close, so SEHIR and GRUP
    // both stay visible afterwards.
    EXPECT_TRUE(view().column(column("SEHIR")).visible);
    EXPECT_TRUE(view().column(column("GRUP")).visible);
}

TEST_F(MainWindowListTest, ALayoutFileThatCannotBeWrittenStopsTheClosing) {
    signIn();
    // Removing the settings folder makes the layout file unwritable. boxes.clear() drops the
    // sign-in's questions so that only the closing error is counted.
    ASSERT_TRUE(QDir(core::settingsFolder(appDir())).removeRecursively());
    boxes.clear();
    EXPECT_FALSE(closeMainWindow());
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(openWindow<forms::TFRMANAFORM>()->isVisible());
}

} // namespace
