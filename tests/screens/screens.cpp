// Opens the first-start dialog, the list, the card, the note card, the import dialog, the export's
// save dialog and the definitions windows on made-up data and saves a
// picture of the screen with each, for a person to look at, and the card's
// statement of account as statement.pdf, then the pages "Bugün" and
// "Yaşlandırma" with the aging's preview and aging.pdf (pdftoppm makes pictures of their pages):
//   belvor_screens OUTPUT_FOLDER   (under a display, e.g. Xvfb at 1280x800)
#include "companyfolder.h"
#include "core/settings.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/dbfolder.h"
#include "data/demo.h"
#include "data/ekstre.h"
#include "forms/admin/firma.h"
#include "forms/admin/kullanici.h"
#include "forms/admin/yedek.h"
#include "forms/card/cari_kart.h"
#include "forms/card/hatirlatma_kart.h"
#include "forms/card/receivablecommands.h"
#include "forms/import/cariexcel.h"
#include "forms/mainwindow/agingpage.h"
#include "forms/mainwindow/anaform.h"
#include "forms/mainwindow/listpage.h"
#include "forms/signin/firststart.h"
#include "forms/signin/giris.h"
#include "io/workbookformat.h"
#include "openwindow.h"
#include "platform/application.h"
#include "report/agingprint.h"
#include "report/statementprint.h"
#include "widgets/grid/gridheader.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Waits 300 ms so pending paints finish, then grabs the whole screen (window id 0) to `file`.
void save(const QString& file) {
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
}

// Runs `step` once the modal window that `open` starts is up.
void whileOpen(const std::function<void()>& open, const std::function<void()>& step) {
    // The timer is armed before `open()` because `open()` blocks in the modal window's own event
    // loop; the timer fires inside that loop 500 ms later.
    QTimer::singleShot(500, step);
    open();
}

// Looks the widget up by object name; callers dereference the result directly, so each name they
// pass has to exist in that window.
template <typename T> T* child(QWidget* window, const char* name) {
    return window->findChild<T*>(QLatin1String(name));
}

} // namespace

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    // Keeps the application running between steps, when every dialog has closed and the main form
    // is not up yet.
    app.setQuitOnLastWindowClosed(false);
    // Exits with 2 when no output folder is given.
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // All databases, settings and made-up files live in this temporary folder and are removed when
    // it goes out of scope.
    QTemporaryDir dir;
    const QString appDir = dir.filePath(QStringLiteral("app"));
    const QString folderPath = dir.filePath(QStringLiteral("veri"));
    // Builds the database folder with company "A", the user "ali" that signs in below, and demo
    // data; `writeDatabaseSettings` then points `appDir` at that folder.
    data::DatabaseFolder folder(folderPath, kTestAdmin);
    folder.create(false);
    folder.addCompany(QStringLiteral("A"), QStringLiteral("Firma A"), QDateTime::currentDateTime());
    folder.addUser(QStringLiteral("ali"), QStringLiteral("Ali Veli"), QStringLiteral("Gizli1"));
    data::fillDemo(folder.companyDatabase(QStringLiteral("A")), kTestAdmin, 80, QDate::currentDate());
    QDir().mkpath(appDir);
    core::writeDatabaseSettings(appDir, folderPath);
    // A letterhead filled in part, and a customer long enough for a statement of two pages.
    executeCommitted(
        core::catalogueDatabasePath(folderPath),
        QStringLiteral("UPDATE FIRMA_TANIM SET UNVANI = 'Örnek Ticaret A.Ş.', ADRES_1 = 'Çarşı Cad. "
                       "No 1', ADRES_2 = 'Kadıköy / İstanbul', TELEFON_1 = '0216 111 11 11',"
                       " EMAIL_ADRESI = 'bilgi@ornek.com.tr', VERGI_DAIRESI = 'Göztepe', VERGI_NO = "
                       "'1234567890', OZEL_ALAN_1 = 'Ziraat', OZEL_ALAN_4 = 'TR12 0001 2345'"));
    // With no WHERE clause, every row of BELVOR gets the code M-0042.
    executeCommitted(folder.companyDatabase(QStringLiteral("A")),
                     QStringLiteral("UPDATE BELVOR SET KODU = 'M-0042'"));

    // The first start of an installed copy, filled in as a clerk would.
    {
        // Given a folder under the temporary directory that nothing has created yet.
        forms::FirstStartDialog firstStart(dir.filePath(QStringLiteral("kurulu")));
        firstStart.show();
        // Each window that is never exposed ends the run with 1.
        if (!QTest::qWaitForWindowExposed(&firstStart))
            return 1;
        // Object names of the dialog's line edits, with the values a clerk would type.
        const std::pair<const char*, const char*> fields[] = {
            {"folderEdit", "/srv/belvortakip"},
            {"companyCodeEdit", "A"},
            {"companyTitleEdit", "Örnek Ticaret A.Ş."},
            {"userNameEdit", "ayşe"},
            {"fullNameEdit", "Ayşe Işık"},
            {"passwordEdit", "gizli"},
            {"passwordAgainEdit", "gizli"},
        };
        for (const auto& [name, text] : fields)
            child<QLineEdit>(&firstStart, name)->setText(QString::fromUtf8(text));
        // The dialog is only pictured, never accepted, and is destroyed when the block ends.
        save(out + QStringLiteral("/firststart.png"));
    }
    // The sign-in that follows it: the company and user just made, the password left to type.
    {
        // Its own `DataModules`, so this sign-in shares nothing with `modules`, which the real
        // sign-in below fills.
        forms::DataModules fresh;
        forms::TFrm_Giris signIn(appDir, fresh);
        signIn.fillIn({QStringLiteral("A"), QStringLiteral("ayşe")});
        signIn.show();
        if (!QTest::qWaitForWindowExposed(&signIn))
            return 1;
        save(out + QStringLiteral("/signin-firststart.png"));
    }

    // Filled by the sign-in that follows and used by every window opened afterwards.
    forms::DataModules modules;
    {
        forms::TFrm_Giris signIn(appDir, modules);
        signIn.show();
        if (!QTest::qWaitForWindowExposed(&signIn))
            return 1;
        child<QComboBox>(&signIn, "cxComboBox1")->setCurrentText(QStringLiteral("A"));
        child<QLineEdit>(&signIn, "cxTextEdit1")->setText(QStringLiteral("ali"));
        child<QLineEdit>(&signIn, "cxTextEdit2")->setText(QStringLiteral("Gizli1"));
        save(out + QStringLiteral("/signin.png"));
        // Signing in opens the main form, which the next line looks for.
        child<QPushButton>(&signIn, "cxButton1")->click();
    }
    if (!openWindow<forms::TFRMANAFORM>() || !QTest::qWaitForWindowExposed(openWindow<forms::TFRMANAFORM>()))
        return 1;
    save(out + QStringLiteral("/list.png"));
    {
        // Cells and captions twice as large, pixel for pixel, to read "İ" against "I".
        widgets::GridTable& cells = openWindow<forms::TFRMANAFORM>()->listPage()->listView().mainTable();
        // Grabs an 840 × 240 area starting 250 pixels into the table and doubles it;
        // `FastTransformation` repeats pixels instead of smoothing them.
        const QPoint at = cells.mapToGlobal(QPoint(250, 0));
        QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), 840, 240)
            .scaled(2 * 840, 2 * 240, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(out + QStringLiteral("/list-zoomed.png"));
    }
    widgets::GridView& list = openWindow<forms::TFRMANAFORM>()->listPage()->listView();
    // Clicks the caption of the ADI_UNVANI column before the next picture.
    list.clickCaption(list.columnIndex(QStringLiteral("ADI_UNVANI")));
    save(out + QStringLiteral("/list-sorted.png"));
    {
        // The filter row in use under "Adı/Ünvanı", opened by a click there.
        widgets::GridTable& table = list.mainTable();
        widgets::FilterRow& filterRow = table.header().filterRow();
        // Walks the header sections until one is captioned "Adı/Ünvanı"; if none is, `section`
        // ends at the count.
        int section = 0;
        while (section < table.header().count() &&
               table.model()->headerData(section, Qt::Horizontal).toString() != QStringLiteral("Adı/Ünvanı"))
            ++section;
        QWidget* window = openWindow<forms::TFRMANAFORM>();
        // The window must be active so the synthetic click and the typed keys reach it.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return 1;
        // Clicks 8 pixels into that section's cell of the filter row, halfway down its height.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          filterRow.mapTo(window, QPoint(table.header().sectionViewportPosition(section) + 8,
                                                         filterRow.height() / 2)));
        // The click has to leave some widget focused to type into; otherwise the run ends with 1.
        if (!QApplication::focusWidget())
            return 1;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("%kaya"));
        save(out + QStringLiteral("/list-filter.png"));
        // Clears the filter so later pictures of the list show every row again.
        list.clearFilter();
        table.setFocus();
    }

    // The card is modal, so everything up to its close button runs in the step while it is open.
    whileOpen([&] { forms::openReceivable(appDir, modules); },
              [&] {
                  save(out + QStringLiteral("/card.png"));
                  QWidget* card = openWindow<forms::TFrm_Cari_Kart>();
                  // The statement as PDF, for its pages to be looked at as pictures.
                  report::Statement statement = data::readStatement(*modules.company, *modules.firma);
                  statement.printedAt = QDateTime::currentDateTime();
                  QFile pdf(out + QStringLiteral("/statement.pdf"));
                  if (pdf.open(QIODevice::WriteOnly))
                      report::writeStatementPdf(statement, pdf);
                  // `cxButton1` opens the note card modally; the inner step pictures it and clicks
                  // its `cxButton8`.
                  whileOpen(
                      [&] { child<QPushButton>(card, "cxButton1")->click(); },
                      [&] {
                          save(out + QStringLiteral("/notecard.png"));
                          child<QPushButton>(openWindow<forms::TFrm_Hatirlatma_Kart>(), "cxButton8")->click();
                      });
                  // Switches to the card's second tab and clicks `cxButton2` there; `cxButton8` on
                  // the card then closes it, ending the outer modal loop.
                  child<QTabWidget>(card, "cxPageControl1")->setCurrentIndex(1);
                  child<QPushButton>(card, "cxButton2")->click();
                  save(out + QStringLiteral("/promises.png"));
                  child<QPushButton>(card, "cxButton8")->click();
              });
    // The import dialog and both definitions windows, each closed as a clerk closes it.
    whileOpen([&] { child<QPushButton>(openWindow<forms::TFRMANAFORM>(), "cxButton3")->click(); },
              [&] {
                  save(out + QStringLiteral("/import.png"));
                  // Rejecting closes the import dialog without importing anything.
                  openWindow<forms::TFrm_Cari_Excel>()->reject();
              });
    // The import's completion message after rows 2 to 12 of a sheet with three customers.
    const QString workbook = dir.filePath(QStringLiteral("musteriler.xls"));
    {
        // Two columns 60 wide, "Adı" and "Tutar", and three rows of a name and the number 100/3.
        io::CellTable rows({{QStringLiteral("Adı"), 60, {}}, {QStringLiteral("Tutar"), 60, {}}});
        for (int r = 1; r <= 3; ++r)
            rows.addRow({io::Cell::ofText(QStringLiteral("Aktarılan Müşteri %1").arg(r)),
                         io::Cell::ofNumber(100.0 / 3)});
        QFile file(workbook);
        file.open(QIODevice::WriteOnly);
        // The writer is chosen from the workbook's path.
        io::formatOfFile(workbook)->write(rows, file, {});
    }
    whileOpen([&] { child<QPushButton>(openWindow<forms::TFRMANAFORM>(), "cxButton3")->click(); },
              [&] {
                  QWidget* import = openWindow<forms::TFrm_Cari_Excel>();
                  child<QSpinBox>(import, "cxSpinEdit1")->setValue(1);
                  child<QSpinBox>(import, "cxSpinEdit4")->setValue(2);
                  child<QSpinBox>(import, "cxSpinEdit30")->setValue(2);
                  child<QSpinBox>(import, "cxSpinEdit31")->setValue(12);
                  // Armed before `cxButton1` is clicked, because that click opens a modal file
                  // dialog; 800 ms later the timer finds the dialog, types the workbook's path,
                  // and accepts it.
                  QTimer::singleShot(800, [&] {
                      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                      // If no file dialog is up, the step gives up quietly and the run goes on.
                      if (!files)
                          return;
                      files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(workbook);
                      // Armed before `accept`, since accepting starts the import, whose completion
                      // message blocks in its own modal loop until this timer pictures it and
                      // presses OK.
                      QTimer::singleShot(800, [&] {
                          save(out + QStringLiteral("/import-done.png"));
                          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                              box->button(QMessageBox::Ok)->click();
                      });
                      // Calls the dialog's `accept` slot by name, as the dialog's own button
                      // would.
                      QMetaObject::invokeMethod(files, "accept");
                  });
                  child<QPushButton>(import, "cxButton1")->click();
              });
    // The export's save dialog on a folder with an earlier export, the question
    // before that file is replaced, and the dialog again after "Hayır".
    const QString exports = dir.filePath(QStringLiteral("disa"));
    // A subfolder and an existing 4096-byte liste.xls, so the detail view has a folder and a file
    // size to show and saving as "liste.xls" meets a file already there.
    QDir().mkpath(exports + QStringLiteral("/Faturalar"));
    QFile earlier(exports + QStringLiteral("/liste.xls"));
    earlier.open(QIODevice::WriteOnly);
    earlier.write(QByteArray(4096, 'x'));
    earlier.close();
    // `cxButton26` opens the export's save dialog.
    whileOpen([&] { child<QPushButton>(openWindow<forms::TFRMANAFORM>(), "cxButton26")->click(); },
              [&] {
                  auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                  if (!files)
                      return;
                  files->setViewMode(QFileDialog::Detail);
                  files->setDirectory(exports);
                  if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                      name->setText(QStringLiteral("liste.xls"));
                  save(out + QStringLiteral("/export.png"));
                  // Armed before `accept`, since the existing file brings up a modal question. The
                  // timer pictures it and answers No, then arms one more timer to picture the
                  // dialog that comes back and reject it.
                  QTimer::singleShot(800, [&] {
                      save(out + QStringLiteral("/export-replace.png"));
                      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                          box->button(QMessageBox::No)->click();
                      QTimer::singleShot(800, [&] {
                          save(out + QStringLiteral("/export-again.png"));
                          if (auto* again = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                              again->reject();
                      });
                  });
                  // As the clerk presses "Kaydet".
                  QMetaObject::invokeMethod(files, "accept");
              });
    // The company window's `cxButton2`, `cxButton6` and `cxButton4` are clicked in turn, with
    // pictures before and after the first.
    whileOpen(
        [&] { forms::ShowCompanyDefinitions(appDir, *modules.firma, openWindow<forms::TFRMANAFORM>()); },
        [&] {
            save(out + QStringLiteral("/companies.png"));
            child<QPushButton>(openWindow<forms::TFrm_Firma_Tanimlari>(), "cxButton2")->click();
            save(out + QStringLiteral("/company-details.png"));
            child<QPushButton>(openWindow<forms::TFrm_Firma_Tanimlari>(), "cxButton6")->click();
            child<QPushButton>(openWindow<forms::TFrm_Firma_Tanimlari>(), "cxButton4")->click();
        });
    // `cxButton4` on the user window closes it.
    whileOpen([&] { forms::ShowUserDefinitions(*modules.firma, openWindow<forms::TFRMANAFORM>()); },
              [&] {
                  save(out + QStringLiteral("/users.png"));
                  child<QPushButton>(openWindow<forms::TFrm_Kullanici>(), "cxButton4")->click();
              });
    // "Yedekle", its report, and "Yedekten Geri Yükle" listing that backup.
    whileOpen([&] { forms::ShowBackup(appDir, *modules.company, openWindow<forms::TFRMANAFORM>()); },
              [&] {
                  save(out + QStringLiteral("/backup.png"));
                  // Armed before `btnYedekle` is clicked, because the backup ends in a modal
                  // message; 1500 ms leaves time for the backup before it is pictured and answered
                  // with OK.
                  QTimer::singleShot(1500, [&] {
                      save(out + QStringLiteral("/backup-done.png"));
                      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                          box->button(QMessageBox::Ok)->click();
                  });
                  child<QPushButton>(openWindow<forms::BackupWindow>(), "btnYedekle")->click();
              });
    whileOpen(
        [&] {
            // Passed an empty callback, since nothing here needs to react after a restore.
            forms::ShowRestore(
                appDir, *modules.company, [] {}, openWindow<forms::TFRMANAFORM>());
        },
        [&] {
            save(out + QStringLiteral("/restore.png"));
            child<QPushButton>(openWindow<forms::RestoreWindow>(), "btnKapat")->click();
        });

    // The bar's pages; the aging over 25 customers.
    executeCommitted(folder.companyDatabase(QStringLiteral("A")),
                     QStringLiteral("UPDATE BELVOR SET KODU = 'M-' || LPAD(MOD(ID, 25) + 1, 4, '0')"));
    // `btnBugun` and `btnYaslandirma` switch the main form's pages, each pictured in turn.
    child<QToolButton>(openWindow<forms::TFRMANAFORM>(), "btnBugun")->click();
    save(out + QStringLiteral("/worklist.png"));
    child<QToolButton>(openWindow<forms::TFRMANAFORM>(), "btnYaslandirma")->click();
    save(out + QStringLiteral("/aging.png"));
    whileOpen([&] { openWindow<forms::TFRMANAFORM>()->agingPage()->preview(); },
              [&] {
                  save(out + QStringLiteral("/aging-preview.png"));
                  // Closes the preview's modal window, ending the wait in `whileOpen`.
                  QApplication::activeModalWidget()->close();
              });
    QFile agingPdf(out + QStringLiteral("/aging.pdf"));
    if (agingPdf.open(QIODevice::WriteOnly))
        report::writeAgingPdf(openWindow<forms::TFRMANAFORM>()->agingPage()->shownReport(), agingPdf);
    // The main form is deleted while the application object still exists, before `main` returns.
    delete openWindow<forms::TFRMANAFORM>();
    return 0;
}
