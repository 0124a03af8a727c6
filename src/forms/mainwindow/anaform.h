#pragma once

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
    explicit TFRMANAFORM(const QString& appDir);
    ~TFRMANAFORM() override;

    ListPage* listPage() const { return listPage_; }
    WorklistPage* worklistPage() const { return worklistPage_; }
    AgingPage* agingPage() const { return agingPage_; }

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
    void dxBarLargeButton10Click();
    void dxBarLargeButton1Click();

    QTabWidget* cxPageControl1 = nullptr;
    QButtonGroup* pageButtons_ = nullptr;
    ListPage* listPage_ = nullptr;
    WorklistPage* worklistPage_ = nullptr;
    AgingPage* agingPage_ = nullptr;
    QRect workArea_;
    QMargins fittedFrame_;
};

// The main window while it exists; cleared when it is destroyed.
extern TFRMANAFORM* FRMANAFORM;

// Makes the main window, which becomes the program's main window, and shows it
// without waiting.
void ShowMainWindow(const QString& appDir);

} // namespace forms
