#pragma once

#include "forms/common/datamodules.h"

#include <QMainWindow>
#include <QMargins>

class QButtonGroup;
class QTabWidget;

namespace forms {

class AgingPage;
class ListPage;
class WorklistPage;

// The main window: the one window that stays after sign-in; closing it ends
// the program. It fixes the number and date formats, covers the desktop's work
// area and offers the command bar above the page of the receivables list.
class TFRMANAFORM : public QMainWindow {
    Q_OBJECT
public:
    // appDir holds the settings folder "Ayarlar" with the list's layout file.
    TFRMANAFORM(const QString& appDir, DataModules& modules);
    ~TFRMANAFORM() override;

    ListPage* listPage() const { return listPage_; }
    WorklistPage* worklistPage() const { return worklistPage_; }
    AgingPage* agingPage() const { return agingPage_; }
    // The data modules this run's windows work on.
    DataModules& modules() const { return modules_; }

signals:
    // The window closes to take the user back to the sign-in: the company's
    // connection is already let go.
    void signedOut();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void FormCreate();
    void buildCommandBar(const QString& appDir);
    void buildPage(const QString& appDir);
    void addPage(const char* name, QWidget* content);
    // Gives the window, frame included, exactly the work area.
    void fitToWorkArea();
    // Lets go of the company's database (what is open is committed) and has
    // the window sign out when it closes.
    void leaveCompany();
    void dxBarLargeButton10Click();
    void dxBarLargeButton1Click();

    DataModules& modules_;
    QTabWidget* cxPageControl1 = nullptr;
    QButtonGroup* pageButtons_ = nullptr;
    ListPage* listPage_ = nullptr;
    WorklistPage* worklistPage_ = nullptr;
    AgingPage* agingPage_ = nullptr;
    QRect workArea_;
    QMargins fittedFrame_;
    bool signingOut_ = false;
};

// Makes the main window for the user the catalogue's users stand on, and shows
// it without waiting. It frees itself when it closes.
TFRMANAFORM* ShowMainWindow(const QString& appDir, DataModules& modules);

} // namespace forms
