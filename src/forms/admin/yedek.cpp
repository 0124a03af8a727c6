/*
 * Builds the modal windows that back up and restore the signed-in company. signedInCompany gathers
 * the database folder with its admin credentials, the company code and the backup folder, and each
 * window keeps its own copy. BackupWindow::run hands data::backupCompanies a progress callback
 * that writes the byte count onto a busy bar, keeps events flowing and turns false once "İptal"
 * sets cancelled_. RestoreWindow::fill lists the backups and keeps each file's path in its date
 * cell. restoreChosen restores that file as a new database and, after a second yes, calls
 * leaveCompany before switching the company to it.
 */
#include "forms/admin/yedek.h"

#include "data/datamodul.h"
#include "data/folderbackup.h"
#include "forms/common/windowparts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace forms {

namespace {

QString megabytes(qint64 bytes) {
    // Divides by 1048576 and prints one decimal in the Turkish locale, which uses a decimal comma:
    // 3670016 bytes gives 3.5, shown as "3,5 MB".
    return QStringLiteral("%1 MB").arg(QLocale(QLocale::Turkish).toString(double(bytes) / 1048576.0, 'f', 1));
}

// Progress of a backup or restore: the bytes moved so far, the window kept
// answering so that "İptal" is heard.
data::BackupProgress showProgress(QProgressBar* bar, const bool& cancelled) {
    // The flag is captured by reference, so it must outlive the copy: BackupWindow passes its
    // member, RestoreWindow a local that stays false. processEvents is what lets the "İptal" click
    // run during the copy and set the flag, after which the callback returns false.
    return [bar, &cancelled](qint64 bytes) {
        bar->setFormat(megabytes(bytes));
        QApplication::processEvents();
        return !cancelled;
    };
}

QProgressBar* busyBar() {
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("pbIlerleme"));
    bar->setAccessibleName(QStringLiteral("İlerleme"));
    // A range of 0 to 0 makes the bar an endless busy indicator whose text is the format the
    // callback sets; it stays hidden until a run starts.
    bar->setRange(0, 0);
    bar->setTextVisible(true);
    bar->setVisible(false);
    return bar;
}

} // namespace

// The folder is read once and used for both the DatabaseFolder and the backup folder, so both
// refer to the same place.
SignedInCompany signedInCompany(const QString& appDir, const data::TFrm_DataModule& company) {
    const QString folder = core::readDatabaseFolder(appDir);
    return {data::DatabaseFolder(folder, core::readAdminCredentials(appDir)), company.companyCode,
            data::backupFolder(appDir, folder)};
}

BackupWindow::BackupWindow(SignedInCompany company, QWidget* parent)
    : QDialog(parent), company_(std::move(company)) {
    setObjectName(QStringLiteral("Frm_Yedekle"));
    setWindowTitle(QStringLiteral("Yedekle"));
    auto* layout = new QVBoxLayout(this);
    // The label names the company and the target folder before anything starts.
    state_ = namedLabel(QStringLiteral("%1 şirketi ve şirket listesi %2 klasörüne yedeklenecek.")
                            .arg(company_.code, company_.backupDir));
    state_->setWordWrap(true);
    layout->addWidget(state_);
    progress_ = busyBar();
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    start_ = commandButton(QStringLiteral("Yedekle"), "btnYedekle", 100);
    cancel_ = plainButton(QStringLiteral("İptal"), "btnIptal", 100);
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    resize(460, 130);
    onClick(start_, [this] { run(); });
    // While a backup runs, "İptal" only raises the flag, which the progress callback reads on its
    // next call; otherwise it closes the window.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (running_)
            cancelled_ = true;
        else
            reject();
    });
}

void BackupWindow::run() {
    // The flag is cleared so that an earlier press cannot cancel this run, and the start button is
    // disabled so processEvents cannot start a second run inside the first.
    running_ = true;
    cancelled_ = false;
    start_->setEnabled(false);
    progress_->setVisible(true);
    state_->setText(QStringLiteral("Yedek alınıyor..."));
    QStringList made;
    try {
        made = data::backupCompanies(company_.folder, {company_.code}, company_.backupDir, nowToTheSecond(),
                                     showProgress(progress_, cancelled_));
    } catch (...) {
        // On any exception the window is marked idle and closed, then the exception goes on to the
        // caller.
        running_ = false;
        reject();
        throw;
    }
    running_ = false;
    progress_->setVisible(false);
    // An empty list of written files is taken to mean the backup was cancelled.
    if (made.isEmpty())
        inform(this, QStringLiteral("Yedekleme iptal edildi."));
    else
        inform(this, QStringLiteral("Yedek alındı:\n%1").arg(made.join(u'\n')));
    // The window closes after either message.
    accept();
}

RestoreWindow::RestoreWindow(SignedInCompany company, std::function<void()> leaveCompany, QWidget* parent)
    : QDialog(parent), company_(std::move(company)), leaveCompany_(std::move(leaveCompany)) {
    setObjectName(QStringLiteral("Frm_Geri_Yukle"));
    setWindowTitle(QStringLiteral("Yedekten Geri Yükle"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(namedLabel(QStringLiteral("%1 şirketinin yedekleri").arg(company_.code)));
    list_ = new QTableWidget(0, 3);
    list_->setObjectName(QStringLiteral("lvYedekler"));
    list_->setAccessibleName(QStringLiteral("Yedekler"));
    list_->setHorizontalHeaderLabels(
        {QStringLiteral("Tarih"), QStringLiteral("Boyut"), QStringLiteral("Tür")});
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->setVisible(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setColumnWidth(0, 170);
    list_->setColumnWidth(1, 100);
    layout->addWidget(list_);
    progress_ = busyBar();
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    restore_ = commandButton(QStringLiteral("Geri Yükle"), "btnGeriYukle", 110);
    close_ = plainButton(QStringLiteral("Kapat"), "btnKapat", 100);
    buttons->addWidget(restore_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    resize(520, 360);
    onClick(restore_, [this] { restoreChosen(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

void RestoreWindow::fill() {
    // Rows keep the order backupsOf returns, so row 0, selected below, is the first entry of that
    // list.
    const QList<data::BackupFile> backups = data::backupsOf(company_.backupDir, company_.code);
    list_->setRowCount(int(backups.size()));
    for (int row = 0; row < backups.size(); ++row) {
        const data::BackupFile& b = backups[row];
        auto* date = new QTableWidgetItem(b.made.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        // The file's path rides on the date item under UserRole; restoreChosen reads it back from
        // column 0.
        date->setData(Qt::UserRole, b.path);
        list_->setItem(row, 0, date);
        list_->setItem(row, 1, new QTableWidgetItem(megabytes(b.size)));
        // Any kind other than Daily or BeforeUpgrade is shown as "Elle".
        const QString kind = b.kind == data::BackupKind::Daily           ? QStringLiteral("Günlük")
                             : b.kind == data::BackupKind::BeforeUpgrade ? QStringLiteral("Güncelleme öncesi")
                                                                         : QStringLiteral("Elle");
        list_->setItem(row, 2, new QTableWidgetItem(kind));
    }
    if (!backups.isEmpty())
        list_->selectRow(0);
    // With no backups the restore button stays disabled, so restoreChosen cannot run on an empty
    // list.
    restore_->setEnabled(!backups.isEmpty());
}

void RestoreWindow::restoreChosen() {
    // currentRow is -1 when no row is current, which shows the no-record message instead.
    const int row = list_->currentRow();
    if (row < 0) {
        showNoRecord(this);
        return;
    }
    const QString file = list_->item(row, 0)->data(Qt::UserRole).toString();
    if (!askYesNo(this,
                  QStringLiteral("%1 tarihli yedek yeni bir veri tabanı dosyasına geri yüklenecek. "
                                 "Açık veri tabanı değişmez. Devam edilsin mi?")
                      .arg(list_->item(row, 0)->text()),
                  QStringLiteral("Onay"), QMessageBox::Question))
        return;
    progress_->setVisible(true);
    restore_->setEnabled(false);
    // The restore cannot be cancelled from this window; the callback still updates the bar.
    const bool never = false;
    QString name;
    try {
        name = data::restoreAsNewDatabase(company_.folder, file, nowToTheSecond(),
                                          showProgress(progress_, never));
    } catch (...) {
        // The bar and the button are put back before the exception goes on, so the window stays
        // usable.
        progress_->setVisible(false);
        restore_->setEnabled(true);
        throw;
    }
    progress_->setVisible(false);
    restore_->setEnabled(true);
    // If the user declines, the restored file is kept but the company goes on using its old
    // database.
    if (!askYesNo(this,
                  QStringLiteral("Yedek %1 dosyasına geri yüklendi ve doğrulandı.\n%2 şirketi bundan sonra "
                                 "bu dosyayı kullansın mı? Eski dosya kapatılır: bu şirkette çalışan herkes "
                                 "yeniden giriş yapmalıdır.")
                      .arg(name, company_.code),
                  QStringLiteral("Onay"), QMessageBox::Question))
        return;
    // This program's own connection is let go and the dialog is accepted before
    // switchCompanyDatabase runs; the message still has the dialog as its parent.
    leaveCompany_();
    accept();
    data::switchCompanyDatabase(company_.folder, company_.code, name);
    inform(this, QStringLiteral("%1 şirketi artık %2 dosyasını kullanıyor. Yeniden giriş yapınız.")
                     .arg(company_.code, name));
}

void ShowBackup(const QString& appDir, const data::TFrm_DataModule& company, QWidget* parent) {
    // The window lives on the stack, and exec blocks until it closes.
    BackupWindow window(signedInCompany(appDir, company), parent);
    window.exec();
}

void ShowRestore(const QString& appDir, const data::TFrm_DataModule& company,
                 const std::function<void()>& leaveCompany, QWidget* parent) {
    RestoreWindow window(signedInCompany(appDir, company), leaveCompany, parent);
    window.exec();
}

} // namespace forms
