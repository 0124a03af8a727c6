/*
 * Builds and runs the main window: a fixed command bar on top and a tab control whose tabs are
 * hidden, its list, worklist and aging pages switched by checkable bar buttons kept in step both
 * ways. FormCreate, run after both builders, sets Turkish formats, fixes the window to the
 * desktop's work area and turns Caps Lock on; moveEvent refits the window once the window manager
 * reports its frame. Restoring a backup can call leaveCompany, which disconnects the company
 * database and sets signingOut_, after which the window closes, emits signedOut and no longer
 * refuses to close. The menu commands and the about and exit buttons run under platform::guarded.
 */
#include "forms/mainwindow/anaform.h"

#include "core/formats.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "forms/admin/firma.h"
#include "forms/admin/kullanici.h"
#include "forms/admin/yedek.h"
#include "forms/common/windowparts.h"
#include "forms/mainwindow/agingpage.h"
#include "forms/mainwindow/listpage.h"
#include "forms/mainwindow/worklistpage.h"
#include "forms/ui/hakkinda.h"
#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/messagebox.h"
#include "widgets/accessible.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLocale>
#include <QMenu>
#include <QMoveEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace forms {

namespace {

// A bar button with its caption under a 24-pixel standard icon; the caption also serves as tooltip
// and, through accessibleText, as accessible name.
QToolButton* largeButton(const QString& caption, QStyle::StandardPixmap image, const char* name) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(caption);
    b->setAccessibleName(widgets::accessibleText(caption));
    b->setIcon(b->style()->standardIcon(image));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// The flags name no maximize button, only minimize and close, which fits a window held to a fixed
// size.
TFRMANAFORM::TFRMANAFORM(const QString& appDir, DataModules& modules)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      modules_(modules) {
    // The window is deleted once it closes, so the pointer ShowMainWindow returns is not to be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FRMANAFORM"));
    setWindowTitle(QStringLiteral("NOLT Yazılım - Belvor Takip Programı - Sürüm 2.0.0"));
    buildCommandBar(appDir);
    buildPage(appDir);
    // The result of platform::guarded is not checked here, so the window is still built when
    // FormCreate fails.
    platform::guarded([this] { FormCreate(); });
}

TFRMANAFORM::~TFRMANAFORM() = default;

void TFRMANAFORM::FormCreate() {
    core::installTurkishFormats();
    // Qt's own conversions (spin boxes, QLocale::toString) use the same separators.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    // Kept for moveEvent, which refits the window to this same rectangle when the frame margins
    // change.
    workArea_ = platform::desktop().workArea();
    fitToWorkArea();

    // Read first so the switch is made only while Caps Lock is off.
    if (!platform::desktop().capsLockOn())
        platform::desktop().switchCapsLockOn();
}

void TFRMANAFORM::buildCommandBar(const QString& appDir) {
    auto* bar = new QToolBar(QStringLiteral("Komutlar"));
    bar->setObjectName(QStringLiteral("dxBarManager1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setFixedHeight(51);
    addToolBar(Qt::TopToolBarArea, bar);
    // With the toggle action disabled, the bar cannot be hidden from the main window's context
    // menu.
    bar->toggleViewAction()->setEnabled(false);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pm_tanimlar"));
    QAction* users = menu->addAction(QStringLiteral("Kullanıcılar"));
    users->setObjectName(QStringLiteral("dxBarButton1"));
    connect(users, &QAction::triggered, this,
            [this] { platform::guarded([this] { ShowUserDefinitions(*modules_.firma, this); }); });
    QAction* companies = menu->addAction(QStringLiteral("Şirketim"));
    companies->setObjectName(QStringLiteral("dxBarButton2"));
    connect(companies, &QAction::triggered, this, [this, appDir] {
        platform::guarded([this, appDir] { ShowCompanyDefinitions(appDir, *modules_.firma, this); });
    });
    QAction* backup = menu->addAction(QStringLiteral("Yedekle"));
    backup->setObjectName(QStringLiteral("dxBarButtonYedekle"));
    connect(backup, &QAction::triggered, this, [this, appDir] {
        platform::guarded([this, appDir] { ShowBackup(appDir, *modules_.company, this); });
    });
    QAction* restore = menu->addAction(QStringLiteral("Yedekten Geri Yükle"));
    restore->setObjectName(QStringLiteral("dxBarButtonGeriYukle"));
    connect(restore, &QAction::triggered, this, [this, appDir] {
        platform::guarded([this, appDir] {
            // leaveCompany is handed to the restore as a callback; only if it runs does
            // signingOut_ become true.
            ShowRestore(
                appDir, *modules_.company, [this] { leaveCompany(); }, this);
        });
        // Once the connection is let go, only a new sign-in reaches the company.
        if (signingOut_)
            close();
    });
    auto* definitions =
        largeButton(QStringLiteral("Tanımlar"), QStyle::SP_FileDialogDetailedView, "dxBarLargeButton2");
    definitions->setMenu(menu);
    definitions->setPopupMode(QToolButton::MenuButtonPopup);
    // A click on the button's main part also pops the menu, at the cursor, so both parts of the
    // split button open it.
    connect(definitions, &QToolButton::clicked, menu, [menu] { menu->popup(QCursor::pos()); });
    bar->addWidget(definitions);

    // The pages, switched by the bar since the page control shows no tabs.
    const struct {
        const char* caption;
        QStyle::StandardPixmap image;
        const char* name;
    } pages[] = {{"Liste", QStyle::SP_FileDialogListView, "btnListe"},
                 {"Bugün", QStyle::SP_DialogApplyButton, "btnBugun"},
                 {"Yaşlandırma", QStyle::SP_FileDialogContentsView, "btnYaslandirma"}};
    pageButtons_ = new QButtonGroup(this);
    // Button ids 0, 1 and 2 are the page indexes in the order buildPage adds the pages, which both
    // switching handlers rely on.
    for (int i = 0; i < static_cast<int>(std::size(pages)); ++i) {
        auto* b = largeButton(QString::fromUtf8(pages[i].caption), pages[i].image, pages[i].name);
        b->setCheckable(true);
        pageButtons_->addButton(b, i);
        bar->addWidget(b);
    }
    // The page follows the checked button however it was checked: a click, the
    // keyboard or an accessibility tool's toggle.
    connect(pageButtons_, &QButtonGroup::idToggled, this, [this](int page, bool checked) {
        // An exclusive group also reports the button that was unchecked; only the newly checked
        // one moves the page.
        if (checked)
            cxPageControl1->setCurrentIndex(page);
    });

    auto* about =
        largeButton(QStringLiteral("Hakkında"), QStyle::SP_MessageBoxInformation, "dxBarLargeButton10");
    connect(about, &QToolButton::clicked, this,
            [this] { platform::guarded([this] { dxBarLargeButton10Click(); }); });
    bar->addWidget(about);

    // The expanding spacer pushes the separator and the exit button to the bar's right end.
    auto* spring = new QWidget;
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spring);
    bar->addSeparator();
    auto* exit =
        largeButton(QStringLiteral("Programdan Çıkış"), QStyle::SP_DialogCloseButton, "dxBarLargeButton1");
    connect(exit, &QToolButton::clicked, this,
            [this] { platform::guarded([this] { dxBarLargeButton1Click(); }); });
    bar->addWidget(exit);
}

void TFRMANAFORM::buildPage(const QString& appDir) {
    QWidget* panel = filledPanel(Qt::white);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(7, 7, 7, 7);
    cxPageControl1 = new QTabWidget;
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    listPage_ = new ListPage(appDir, modules_);
    addPage("cxTabSheet1", listPage_);
    worklistPage_ = new WorklistPage(appDir, modules_);
    addPage("cxTabSheet2", worklistPage_);
    agingPage_ = new AgingPage(*modules_.company, *modules_.firma);
    addPage("cxTabSheet3", agingPage_);
    // The two handlers do not loop: setting the current index to the page already shown emits no
    // currentChanged, and checking a button that is already checked emits no toggle.
    connect(cxPageControl1, &QTabWidget::currentChanged, this,
            [this](int page) { pageButtons_->button(page)->setChecked(true); });
    layout->addWidget(cxPageControl1);
    setCentralWidget(panel);
}

void TFRMANAFORM::addPage(const char* name, QWidget* content) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(content);
    // Tabs get no text because the tab bar is hidden and the bar buttons stand in for it.
    cxPageControl1->addTab(page, QString());
}

void TFRMANAFORM::fitToWorkArea() {
    // Before the window exists on screen there may be no window handle; the frame then counts as
    // zero, and moveEvent refits once real margins arrive.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    fittedFrame_ = frame;
    // The client area is the work area less the frame: a 1920×1040 work area with margins 8, 31,
    // 8, 8 leaves a client of 1904×1001.
    const QRect client = workArea_ - frame;
    setFixedSize(client.size());
    // For a top-level window, move places the frame's top-left corner, so the frame starts at the
    // work area's corner.
    move(workArea_.topLeft());
}

void TFRMANAFORM::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window brought back from the task bar keeps the page it showed.
    if (!event->spontaneous()) {
        listPage_->restoreLayout();
        cxPageControl1->setCurrentIndex(0);
        pageButtons_->button(0)->setChecked(true);
    }
    // Hidden again on every show, spontaneous or not, so the pages are reached only through the
    // bar buttons.
    cxPageControl1->tabBar()->hide();
}

void TFRMANAFORM::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // A window manager tells the frame's size only once the window is on screen.
    if (windowHandle() && windowHandle()->frameMargins() != fittedFrame_)
        fitToWorkArea();
}

void TFRMANAFORM::leaveCompany() {
    // The disconnect comes first; if it throws, signingOut_ stays false and the window does not
    // sign out.
    modules_.company->Database.disconnect();
    signingOut_ = true;
}

void TFRMANAFORM::closeEvent(QCloseEvent* event) {
    // A layout file that cannot be written stops the closing, unless the company is already left.
    if (!platform::guarded([this] { listPage_->storeLayout(); }) && !signingOut_) {
        event->ignore();
        return;
    }
    // signedOut goes out before the base close and, through WA_DeleteOnClose, before the window is
    // deleted.
    if (signingOut_)
        emit signedOut();
    QMainWindow::closeEvent(event);
}

void TFRMANAFORM::dxBarLargeButton10Click() {
    // A modal about box that lives on the stack and is gone once exec returns.
    TFRMHAKKINDA about(this);
    about.exec();
}

void TFRMANAFORM::dxBarLargeButton1Click() {
    // Any answer other than Yes, including closing the box, leaves the program running.
    if (platform::messageBox(this, {QStringLiteral("Programdan çıkmak istiyor musunuz?"),
                                    QStringLiteral("Uyarı"), QMessageBox::Information,
                                    QMessageBox::Yes | QMessageBox::No}) != QMessageBox::Yes)
        return;
    // A connection cut under the program (its database shut down) has nothing
    // left to commit: the error is shown and the program ends all the same.
    if (modules_.company && !platform::guarded([this] { modules_.company->Database.disconnect(); }) &&
        modules_.company->Database.connected())
        return;
    close();
}

TFRMANAFORM* ShowMainWindow(const QString& appDir, DataModules& modules) {
    // The sign-in stands on the user who signed in.
    data::TFrm_DataModule_Firma& firma = *modules.firma;
    // The current user is taken from the users table before the window and its pages are built.
    firma.currentUser.take(firma.Tbl_Kullanicilar);
    auto* window = new TFRMANAFORM(appDir, modules);
    // show does not block, so the caller gets the window while it is open and must not use the
    // pointer after it closes.
    window->show();
    return window;
}

} // namespace forms
