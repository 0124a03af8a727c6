/*
 * Drives the main window through its real widgets: each test signs company A in, opens the window
 * with ShowMainWindow, and then finds bar buttons, menus and pages by their object names. The
 * fixture's `boxes` stub records every message box question and supplies the next answer, so the
 * exit paths can be steered without a real dialog. Modal windows are inspected from a zero-delay
 * timer queued before the click that opens them, because that click does not return until the
 * modal window closes. `exec` and `scalar` read and write company A's database outside the window,
 * to check what the window really stored.
 */
#include "fixture.h"
#include "openwindow.h"

#include "companyfolder.h"
#include "core/formats.h"
#include "data/datamodul.h"
#include "db/query.h"
#include "forms/mainwindow/anaform.h"
#include "forms/ui/hakkinda.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class MainWindowTest : public WindowTest {
protected:
    // Opens the main window for company A and waits until it is the active window, so key clicks
    // and focus checks that follow reach it. An ASSERT here ends only this helper, and the calling
    // test keeps running after it.
    void showMainWindow() {
        connectCompanyA();
        forms::ShowMainWindow(appDir(), modules);
        ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(openWindow<forms::TFRMANAFORM>()));
    }
    // Finds one of the main window's tool buttons by object name. When the name is missing, it
    // records a non-fatal failure tagged with that name and returns null.
    QToolButton* barButton(const char* name) const {
        auto* found = openWindow<forms::TFRMANAFORM>()->findChild<QToolButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The about window's captions and values while it is open, then closed by the given key or button.
    struct AboutSeen {
        // Non-empty label captions, in the order findChildren returns the labels.
        QStringList texts;
        QSize size;
        bool frameless = false;
    };
    // The timer is queued first because click() runs the about window's modal loop and only
    // returns once the window is closed. The timer fires inside that loop, reads the window, then
    // hands it to `close`. Capturing `seen` by reference works because the lambda has finished
    // before click() returns. If some other modal window turned up, the lambda closes it so that
    // the loop ends and the test does not hang.
    AboutSeen openAbout(const std::function<void(forms::TFRMHAKKINDA*)>& close) {
        AboutSeen seen;
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<forms::TFRMHAKKINDA*>(QApplication::activeModalWidget());
            if (!about) {
                ADD_FAILURE() << "the about window is not the modal window";
                QApplication::activeModalWidget()->close();
                return;
            }
            for (const QLabel* label : about->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    seen.texts << label->text();
            // Waits until the about window is the active window before reading its size and
            // calling `close`, so a focus check in `close` sees the settled focus.
            EXPECT_TRUE(QTest::qWaitFor([about] { return QApplication::activeWindow() == about; }));
            seen.size = about->size();
            seen.frameless = about->windowFlags().testFlag(Qt::FramelessWindowHint);
            close(about);
        });
        barButton("dxBarLargeButton10")->click();
        return seen;
    }
};

// Equal minimum and maximum sizes fix the size, and the frame must match the fixture's work area
// exactly. The flags allow minimizing but not maximizing.
TEST_F(MainWindowTest, CoversExactlyTheWorkAreaAndCannotBeResized) {
    showMainWindow();
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>()->frameGeometry(), workArea);
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>()->minimumSize(),
              openWindow<forms::TFRMANAFORM>()->maximumSize());
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>()->windowTitle(),
              QStringLiteral("NOLT Yazılım - Belvor Takip Programı - Sürüm 2.0.0"));
    const Qt::WindowFlags flags = openWindow<forms::TFRMANAFORM>()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// Runs once with Caps Lock off and once with it on. The fixture fakes the key state and counts the
// switches: off must end on after one switch, and on must stay on with none. Deleting the window
// at the end of each pass makes the next showMainWindow build a fresh one.
TEST_F(MainWindowTest, SwitchesCapsLockOnOnlyWhenItIsOff) {
    for (const bool initially : {false, true}) {
        capsLock = initially;
        capsLockSwitches = 0;
        showMainWindow();
        EXPECT_TRUE(capsLock);
        EXPECT_EQ(capsLockSwitches, initially ? 0 : 1);
        delete openWindow<forms::TFRMANAFORM>();
    }
}

TEST_F(MainWindowTest, InstallsTheTurkishFormats) {
    // Resetting the default locale to C first shows that the Turkish formats come from opening the
    // window and not from an earlier test.
    QLocale::setDefault(QLocale::c());
    showMainWindow();
    const QLocale locale;
    // 1234567.5 with two decimals must come out with dots grouping the thousands and a comma
    // before the decimals.
    EXPECT_EQ(locale.toString(1234567.5, 'f', 2), QStringLiteral("1.234.567,50"));
    bool ok = false;
    EXPECT_DOUBLE_EQ(locale.toDouble(QStringLiteral("1.234,25"), &ok), 1234.25);
    EXPECT_TRUE(ok);
    EXPECT_EQ(core::parseFloat(QStringLiteral("3,5")), 3.5);
    // Day and month are zero-padded to two digits and separated by dots.
    EXPECT_EQ(core::formatDate(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(core::formatDateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))),
              QStringLiteral("05.03.2024 07:08:09"));
}

// Each of the three bar commands must carry its Turkish caption as text, tooltip and accessible
// name alike.
TEST_F(MainWindowTest, OffersTheCommandBarAndAPageWithoutTabs) {
    showMainWindow();
    const std::pair<const char*, const char*> buttons[] = {{"dxBarLargeButton2", "Tanımlar"},
                                                           {"dxBarLargeButton10", "Hakkında"},
                                                           {"dxBarLargeButton1", "Programdan Çıkış"}};
    for (const auto& [name, caption] : buttons) {
        EXPECT_EQ(barButton(name)->text(), QString::fromUtf8(caption));
        EXPECT_EQ(barButton(name)->toolTip(), QString::fromUtf8(caption));
        EXPECT_EQ(barButton(name)->accessibleName(), QString::fromUtf8(caption));
    }
    // The exit command sits at the right end of the bar.
    EXPECT_GT(barButton("dxBarLargeButton1")->x(), barButton("dxBarLargeButton10")->x() + 200);
    // The "Tanımlar" button opens a drop-down menu, and its four entries must appear in this
    // order.
    const QMenu* menu = barButton("dxBarLargeButton2")->menu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Kullanıcılar"), QStringLiteral("Şirketim"),
                                    QStringLiteral("Yedekle"), QStringLiteral("Yedekten Geri Yükle")}));

    // The page control holds three sheets, starts on the first one and hides its tab bar, so the
    // bar buttons are the only way to switch pages.
    const auto* pages =
        openWindow<forms::TFRMANAFORM>()->findChild<QTabWidget*>(QStringLiteral("cxPageControl1"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("cxTabSheet1"));
    EXPECT_FALSE(pages->tabBar()->isVisible());
}

// The three page buttons must stand left to right in this order, after "Tanımlar" and before
// "Hakkında". `left` carries the previous button's x so each step checks the ordering.
TEST_F(MainWindowTest, TheBarButtonsSwitchThePagesAndEscapeLeavesNothing) {
    showMainWindow();
    const auto* pages =
        openWindow<forms::TFRMANAFORM>()->findChild<QTabWidget*>(QStringLiteral("cxPageControl1"));
    ASSERT_NE(pages, nullptr);
    const std::pair<const char*, const char*> buttons[] = {
        {"btnListe", "Liste"}, {"btnBugun", "Bugün"}, {"btnYaslandirma", "Yaşlandırma"}};
    int left = barButton("dxBarLargeButton2")->x();
    for (const auto& [name, caption] : buttons) {
        QToolButton* b = barButton(name);
        EXPECT_EQ(b->text(), QString::fromUtf8(caption));
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(caption));
        EXPECT_EQ(b->iconSize(), QSize(24, 24));
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_GT(b->x(), left) << name;
        left = b->x();
    }
    EXPECT_LT(left, barButton("dxBarLargeButton10")->x()) << "left of \"Hakkında\"";
    // "Liste" starts checked, matching the first sheet shown at start.
    EXPECT_TRUE(barButton("btnListe")->isChecked());

    // The clicks start with "Bugün" because "Liste" is already on. Each button is paired by index
    // with the sheet it must bring up, and the last step returns to the list.
    const char* sheets[] = {"cxTabSheet2", "cxTabSheet3", "cxTabSheet1"};
    const char* order[] = {"btnBugun", "btnYaslandirma", "btnListe"};
    for (int i = 0; i < 3; ++i) {
        barButton(order[i])->click();
        EXPECT_EQ(pages->currentWidget()->objectName(), QLatin1String(sheets[i]));
        EXPECT_TRUE(barButton(order[i])->isChecked());
        EXPECT_FALSE(pages->tabBar()->isVisible());
        // Escape on a page must neither close the main window nor ask anything.
        QTest::keyClick(pages->currentWidget(), Qt::Key_Escape);
        EXPECT_TRUE(openWindow<forms::TFRMANAFORM>() && openWindow<forms::TFRMANAFORM>()->isVisible())
            << sheets[i];
        EXPECT_TRUE(boxes.asked().empty());
    }
}

// A screen reader checks a page button through its toggle action, not a click.
TEST_F(MainWindowTest, ThePageFollowsAButtonToggledThroughTheAccessibilityInterface) {
    showMainWindow();
    const auto* pages =
        openWindow<forms::TFRMANAFORM>()->findChild<QTabWidget*>(QStringLiteral("cxPageControl1"));
    ASSERT_NE(pages, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"btnBugun", "cxTabSheet2"}, {"btnYaslandirma", "cxTabSheet3"}, {"btnListe", "cxTabSheet1"}};
    for (const auto& [name, sheet] : cases) {
        SCOPED_TRACE(name);
        // The toggle action must be listed and must both check the button and switch the page, the
        // same as a click does.
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(barButton(name));
        ASSERT_NE(button, nullptr);
        QAccessibleActionInterface* actions = button->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(barButton(name)->isChecked());
        EXPECT_EQ(pages->currentWidget()->objectName(), QLatin1String(sheet));
    }
}

// Both administration entries are enabled and open a modal window. The timer captures that
// window's name and title, then closes it with its "cxButton4" button. Once trigger() returns, no
// modal window may be left.
TEST_F(MainWindowTest, TheDefinitionsMenuOpensTheAdministrationWindowsModally) {
    showMainWindow();
    const QMenu* menu = barButton("dxBarLargeButton2")->menu();
    struct Case {
        const char* entry;
        const char* window;
        const char* caption;
    };
    for (const Case& c : {Case{"dxBarButton1", "Frm_Kullanici", "Kullanıcı Bilgisi"},
                          Case{"dxBarButton2", "Frm_Firma_Tanimlari", "Şirket Bilgisi"}}) {
        SCOPED_TRACE(c.entry);
        auto* action = menu->findChild<QAction*>(QLatin1String(c.entry));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        QString seen;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                ADD_FAILURE() << "no modal window";
                return;
            }
            // Joining name and title with '|' lets one comparison check both.
            seen = modal->objectName() + u'|' + modal->windowTitle();
            modal->findChild<QPushButton*>(QStringLiteral("cxButton4"))->click();
        });
        action->trigger();
        EXPECT_EQ(seen, QString::fromUtf8(c.window) + u'|' + QString::fromUtf8(c.caption));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Answering No must leave the window shown and the company database connected, after exactly one
// question with this text, title, icon and buttons.
TEST_F(MainWindowTest, ExitAskedAndAnsweredNoKeepsWindowAndConnection) {
    showMainWindow();
    boxes.setNextAnswer(QMessageBox::No);
    barButton("dxBarLargeButton1")->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0],
              (platform::MessageBoxRequest{QStringLiteral("Programdan çıkmak istiyor musunuz?"),
                                           QStringLiteral("Uyarı"), QMessageBox::Information,
                                           QMessageBox::Yes | QMessageBox::No}));
    EXPECT_TRUE(openWindow<forms::TFRMANAFORM>()->isVisible());
    EXPECT_TRUE(modules.company->Database.connected());
}

TEST_F(MainWindowTest, ExitAnsweredYesCommitsClosesTheDatabaseAndTheWindow) {
    showMainWindow();
    // List work that nothing has committed yet.
    modules.company->Tbl_Genel.setSql(
        {QStringLiteral("INSERT INTO BELVOR (ID, KODU) VALUES (GEN_ID(GEN_BELVOR_ID, 1), 'K1')")});
    modules.company->Tbl_Genel.execute();

    boxes.setNextAnswer(QMessageBox::Yes);
    barButton("dxBarLargeButton1")->click();
    EXPECT_FALSE(modules.company->Database.connected());
    // The window is removed through deferred deletion, so the posted deletes must run before
    // openWindow can report that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_EQ(scalar(companyA, QStringLiteral("SELECT COUNT(*) FROM BELVOR")).toInt(), 1);
}

TEST_F(MainWindowTest, ExitWritesAListEditLeftOnItsRowOrStopsWhenItCannot) {
    // Active and due yesterday, so this row is in the list that the window opens.
    exec(companyA, QStringLiteral("INSERT INTO BELVOR (ID, KODU, DURUMU, VADE)"
                                  " VALUES (GEN_ID(GEN_BELVOR_ID, 1), 'K1', 1, CURRENT_DATE - 1)"));
    showMainWindow();
    db::DataSet& list = modules.company->Tbl_Cari_Liste;
    ASSERT_EQ(list.recordCount(), 1);
    // The change stays pending on the list row, and the exit must write it.
    list.setValue(QStringLiteral("KULLANICI"), QStringLiteral("Veli Can"));

    // Another copy of the program holds the row for now: the exit stops with its error.
    auto other = std::make_unique<db::Database>();
    connectAsAdmin(*other, companyA);
    // The second connection updates every BELVOR row in a transaction it keeps open, so the exit's
    // write of the edited row meets an update conflict.
    auto holder = std::make_unique<db::Transaction>(*other);
    db::Query lock(*holder);
    lock.setSql({QStringLiteral("UPDATE BELVOR SET SEHIR = SEHIR")});
    lock.execute();
    boxes.setNextAnswer(QMessageBox::Yes);
    barButton("dxBarLargeButton1")->click();
    // Box 0 is the exit question, and box 1 is the Critical error carrying the server's conflict
    // message. The window, the connection and the pending edit must all survive.
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.asked()[1].text.contains(QStringLiteral("update conflicts with concurrent update")))
        << boxes.asked()[1].text.toStdString();
    EXPECT_TRUE(openWindow<forms::TFRMANAFORM>()->isVisible());
    EXPECT_TRUE(modules.company->Database.connected());
    EXPECT_EQ(list.text(QStringLiteral("KULLANICI")), QStringLiteral("Veli Can"));

    // With the lock released, the same exit asks only its question (box 2) and succeeds, and the
    // edited value reaches the database.
    holder->rollback();
    boxes.setNextAnswer(QMessageBox::Yes);
    barButton("dxBarLargeButton1")->click();
    EXPECT_EQ(boxes.asked().size(), 3u);
    EXPECT_FALSE(modules.company->Database.connected());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_EQ(scalar(companyA, QStringLiteral("SELECT KULLANICI FROM BELVOR")).toString(),
              QStringLiteral("Veli Can"));
}

TEST_F(MainWindowTest, AboutWindowShowsTheProductAndClosesWithEscapeOrKapat) {
    showMainWindow();
    // The only control that takes the focus is "Kapat"; Escape works all the same.
    const AboutSeen first = openAbout([](forms::TFRMHAKKINDA* about) {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, about->findChild<QPushButton*>(QStringLiteral("cxButton1")));
        QTest::keyClick(focus ? focus : about, Qt::Key_Escape);
    });
    EXPECT_TRUE(first.frameless);
    // The window is frameless at a fixed 369 by 314.
    EXPECT_EQ(first.size, QSize(369, 314));
    for (const char* text : {"Ürün Adı", ": NOLT Belvor Takip Programı", "Ürün Sürümü", ": 2.0.0", "E-Mail",
                             "Web Adresi", "Gsm No", "Telefon", ": www.example.com", ": destek@example.com"})
        EXPECT_TRUE(first.texts.contains(QString::fromUtf8(text))) << text;

    // The second opening closes through the "Kapat" button. The captions must match the first
    // opening exactly, so reopening builds the same content.
    const AboutSeen second = openAbout([](forms::TFRMHAKKINDA* about) {
        about->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click();
    });
    EXPECT_EQ(second.texts, first.texts);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(openWindow<forms::TFRMANAFORM>()->isVisible());
}

} // namespace
