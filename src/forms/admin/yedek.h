#pragma once

#include "data/dbfolder.h"

#include <QDialog>

#include <functional>

namespace data {
class TFrm_DataModule;
}

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace forms {

// The signed-in company as the backup windows need it: its folder, its code
// and where its backups go.
struct SignedInCompany {
    data::DatabaseFolder folder;
    QString code;
    QString backupDir;
};
// The company signed in to.
SignedInCompany signedInCompany(const QString& appDir, const data::TFrm_DataModule& company);

// "Yedekle": a backup of the company and the catalogue, with progress and "İptal".
class BackupWindow : public QDialog {
    Q_OBJECT
public:
    BackupWindow(SignedInCompany company, QWidget* parent);

    QPushButton* startButton() const { return start_; }
    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* progressBar() const { return progress_; }

private:
    void run();

    SignedInCompany company_;
    QLabel* state_;
    QProgressBar* progress_;
    QPushButton* start_;
    QPushButton* cancel_;
    bool running_ = false;
    bool cancelled_ = false;
};

// "Yedekten Geri Yükle": the company's backups by date and size; the chosen
// one restored as a new database, validated, and on request the company
// switched to it. Before the switch `leaveCompany` lets go of this program's
// own connection to the old database, which is then shut down for everyone.
class RestoreWindow : public QDialog {
    Q_OBJECT
public:
    RestoreWindow(SignedInCompany company, std::function<void()> leaveCompany, QWidget* parent);

    QTableWidget* list() const { return list_; }
    QPushButton* restoreButton() const { return restore_; }

private:
    void fill();
    void restoreChosen();

    SignedInCompany company_;
    std::function<void()> leaveCompany_;
    QTableWidget* list_;
    QProgressBar* progress_;
    QPushButton* restore_;
    QPushButton* close_;
};

void ShowBackup(const QString& appDir, const data::TFrm_DataModule& company, QWidget* parent);
void ShowRestore(const QString& appDir, const data::TFrm_DataModule& company,
                 const std::function<void()>& leaveCompany, QWidget* parent);

} // namespace forms
