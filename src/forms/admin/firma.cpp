/*
 * Builds the company definitions window on the catalogue's Tbl_Firma_Tanim table. It has a list of
 * companies with add and change commands, and a details grid of each company's fields. Adding
 * inserts and posts an empty row at once, then starts editing on the code row. Saving checks that
 * the code is filled and held by no other company. For a new company, saving then makes its
 * database in the folder named by the application's settings, commits, and removes that database
 * again if the commit fails. folder_ is set up in shown(), so a save needs the window to have been
 * shown.
 */
#include "forms/admin/firma.h"

#include "core/settings.h"
#include "data/datamodul_firma.h"
#include "forms/common/windowparts.h"
#include "widgets/picture.h"
#include "widgets/propertygrid.h"

#include <QGuiApplication>
#include <QPushButton>

namespace forms {

namespace {

const QString kCodeRow = QStringLiteral("cxDBVerticalGrid1DBEditorRow1");

} // namespace

TFrm_Firma_Tanimlari::TFrm_Firma_Tanimlari(const QString& appDir, data::TFrm_DataModule_Firma& catalogue,
                                           QWidget* parent)
    : DefinitionsWindow({"Frm_Firma_Tanimlari", QStringLiteral("Şirket Bilgisi"),
                         QStringLiteral("Şirket Listesi"), QStringLiteral("Şirket Tanımları"),
                         widgets::rowPicture(widgets::RowPicture::Company),
                         QGuiApplication::palette().color(QPalette::Button), 110},
                        catalogue.Tbl_Firma_Tanim, parent),
      appDir_(appDir), catalogue_(catalogue) {
    addListColumn("cxGrid1DBTableView1Column1", QStringLiteral("Firma Kodu"), QStringLiteral("FIRMA_KODU"),
                  87);
    addListColumn("cxGrid1DBTableView1Column2", QStringLiteral("Firma Ünvanı"), QStringLiteral("UNVANI"),
                  140);
    addListColumn("cxGrid1DBTableView1Column3", QStringLiteral("Veri Tabanı Adı"), QStringLiteral("DATA_YOL"),
                  111);
    addButton_ = addListCommand(QStringLiteral("Firma Ekle"), "cxButton1", 100, true);
    changeButton_ = addListCommand(QStringLiteral("Firma Değiştir"), "cxButton2", 100, false);
    onClick(addButton_, [this] { addClicked(); });
    onClick(changeButton_, [this] { changeClicked(); });

    widgets::PropertyGrid& rows = *detailsGrid_;
    // Only the code row is checked by saveClicked; the note set below asks for it too.
    rows.addRow({kCodeRow, QStringLiteral("Firma Kodu"), QStringLiteral("FIRMA_KODU"), Qt::red, true});
    rows.addRow({QStringLiteral("cxDBVerticalGrid1DBEditorRow2"), QStringLiteral("Firma Ünvanı"),
                 QStringLiteral("UNVANI")});
    // What the statement of account prints in its letterhead.
    const struct {
        const char* row;
        const char* caption;
        const char* column;
    } letterhead[] = {
        {"cxDBVerticalGrid1DBEditorRow3", "Adresi", "ADRES_1"},
        {"cxDBVerticalGrid1DBEditorRow4", "Adres Devamı", "ADRES_2"},
        {"cxDBVerticalGrid1DBEditorRow8", "Telefon No", "TELEFON_1"},
        {"cxDBVerticalGrid1DBEditorRow9", "Telefon No 2", "TELEFON_2"},
        {"cxDBVerticalGrid1DBEditorRow10", "Faks No", "FAKS"},
        {"cxDBVerticalGrid1DBEditorRow15", "E-Mail Adresi", "EMAIL_ADRESI"},
        {"cxDBVerticalGrid1DBEditorRow14", "Web Adresi", "WEB_ADRESI"},
        {"cxDBVerticalGrid1DBEditorRow12", "Vergi Dairesi", "VERGI_DAIRESI"},
        {"cxDBVerticalGrid1DBEditorRow13", "Vergi No", "VERGI_NO"},
        {"cxDBVerticalGrid1DBEditorRow16", "Banka Adı", "OZEL_ALAN_1"},
        {"cxDBVerticalGrid1DBEditorRow17", "Banka Şube", "OZEL_ALAN_2"},
        {"cxDBVerticalGrid1DBEditorRow18", "Şube Kodu", "OZEL_ALAN_3"},
        {"cxDBVerticalGrid1DBEditorRow19", "Hesap No", "OZEL_ALAN_4"},
    };
    for (const auto& r : letterhead)
        rows.addRow({QLatin1String(r.row), QString::fromUtf8(r.caption), QLatin1String(r.column)});
    // DATA_YOL gets its value in saveClicked, from the database made for a new company.
    rows.addRow({QStringLiteral("cxDBVerticalGrid1DBEditorRow22"), QStringLiteral("Veri Tabanı Adı"),
                 QStringLiteral("DATA_YOL"), Qt::gray, true, true});
    setDetailsNote(QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."));
    finishDesign();
}

void TFrm_Firma_Tanimlari::shown() {
    // The folder and admin credentials are read again each time the window is shown, and
    // saveClicked relies on folder_ having been set here.
    folder_.emplace(core::readDatabaseFolder(appDir_), core::readAdminCredentials(appDir_));
    DefinitionsWindow::shown();
}

void TFrm_Firma_Tanimlari::addClicked() {
    // The new row is posted before editing starts, so it is already in the data set while the
    // clerk fills it in.
    dataSet().insert();
    dataSet().post();
    startEditing(Mode::Adding, kCodeRow);
}

void TFrm_Firma_Tanimlari::changeClicked() {
    if (dataSet().isEmpty()) {
        inform(this, QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"));
        return;
    }
    startEditing(Mode::Changing, kCodeRow);
}

void TFrm_Firma_Tanimlari::saveClicked() {
    db::DataSet& firms = dataSet();
    returnToEditedRow();
    // The code is looked at first, so that a refused "Kaydet" makes no database.
    const QString code = firms.text(QStringLiteral("FIRMA_KODU"));
    // A code of only spaces counts as empty.
    if (code.trimmed().isEmpty()) {
        inform(this, QStringLiteral("Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz."));
        detailsGrid_->openRow(kCodeRow);
        return;
    }
    // The sign-in finds a company by its code: a second company with it could never be opened.
    if (heldElsewhere(catalogue_.companiesWithCode(code),
                      QStringLiteral("\"%1\" firma kodu başka bir firmada kullanılıyor. Lütfen başka bir "
                                     "firma kodu giriniz.")
                          .arg(code),
                      kCodeRow))
        return;
    if (mode() == Mode::Adding) {
        // A company is never stored without its database, nor a database left without its company.
        const QString name = folder_->makeCompanyDatabase(nowToTheSecond());
        try {
            firms.setValue(QStringLiteral("DATA_YOL"), name);
            commitChanges();
        } catch (...) {
            folder_->removeCompanyDatabase(name);
            throw;
        }
    } else {
        commitChanges();
    }
    // The list is read again so that it shows the saved row, then the window goes back to
    // browsing.
    rereadList();
    showBrowsing();
}

void ShowCompanyDefinitions(const QString& appDir, data::TFrm_DataModule_Firma& catalogue, QWidget* parent) {
    // The window lives on the stack until exec returns.
    TFrm_Firma_Tanimlari window(appDir, catalogue, parent);
    window.exec();
}

} // namespace forms
