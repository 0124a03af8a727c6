#include "forms/admin/firma.h"

#include "core/settings.h"
#include "data/datamodul_firma.h"
#include "forms/common/windowparts.h"
#include "forms/mainwindow/anaform.h"
#include "widgets/picture.h"
#include "widgets/propertygrid.h"

#include <QGuiApplication>
#include <QPushButton>

#include <stdexcept>

namespace forms {

TFrm_Firma_Tanimlari* Frm_Firma_Tanimlari = nullptr;

namespace {

const QString kCodeRow = QStringLiteral("cxDBVerticalGrid1DBEditorRow1");

} // namespace

TFrm_Firma_Tanimlari::TFrm_Firma_Tanimlari(const QString& appDir, QWidget* parent)
    : DefinitionsWindow({"Frm_Firma_Tanimlari", QStringLiteral("Şirket Bilgisi"),
                         QStringLiteral("Şirket Listesi"), QStringLiteral("Şirket Tanımları"),
                         widgets::rowPicture(widgets::RowPicture::Company),
                         QGuiApplication::palette().color(QPalette::Button), 110},
                        data::Frm_DataModule_Firma->Tbl_Firma_Tanim, parent),
      appDir_(appDir) {
    addListColumn("cxGrid1DBTableView1Column1", QStringLiteral("Firma Kodu"), QStringLiteral("FIRMA_KODU"),
                  87);
    addListColumn("cxGrid1DBTableView1Column2", QStringLiteral("Firma Ünvanı"), QStringLiteral("UNVANI"),
                  140);
    addListColumn("cxGrid1DBTableView1Column3", QStringLiteral("Veri Tabanı Adı"), QStringLiteral("DATA_YOL"),
                  111);
    cxButton1 = addListCommand(QStringLiteral("Firma Ekle"), "cxButton1", 100, true);
    cxButton2 = addListCommand(QStringLiteral("Firma Değiştir"), "cxButton2", 100, false);
    onClick(cxButton1, [this] { cxButton1Click(); });
    onClick(cxButton2, [this] { cxButton2Click(); });

    widgets::PropertyGrid& rows = *cxDBVerticalGrid1;
    rows.addRow({kCodeRow, QStringLiteral("Firma Kodu"), QStringLiteral("FIRMA_KODU"), Qt::red, true});
    rows.addRow({QStringLiteral("cxDBVerticalGrid1DBEditorRow2"), QStringLiteral("Firma Ünvanı"),
                 QStringLiteral("UNVANI")});
    rows.addRow({QStringLiteral("cxDBVerticalGrid1DBEditorRow22"), QStringLiteral("Veri Tabanı Adı"),
                 QStringLiteral("DATA_YOL"), Qt::gray, true, true});
    setDetailsNote(QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."));
    finishDesign();
    Frm_Firma_Tanimlari = this;
}

TFrm_Firma_Tanimlari::~TFrm_Firma_Tanimlari() {
    if (Frm_Firma_Tanimlari == this)
        Frm_Firma_Tanimlari = nullptr;
}

void TFrm_Firma_Tanimlari::FormShow() {
    folder_.emplace(core::readDatabaseFolder(appDir_), core::readAdminCredentials(appDir_));
    DefinitionsWindow::FormShow();
}

void TFrm_Firma_Tanimlari::cxButton1Click() {
    dataSet().insert();
    dataSet().post();
    added_ = dataSet().value(QStringLiteral("ID"));
    startEditing(Mode::Adding, kCodeRow);
}

void TFrm_Firma_Tanimlari::cxButton2Click() {
    if (dataSet().isEmpty()) {
        inform(this, QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"));
        return;
    }
    startEditing(Mode::Changing, kCodeRow);
}

void TFrm_Firma_Tanimlari::cxButton5Click() {
    db::DataSet& firms = dataSet();
    // The list's tab may have moved the data set off the new company; its database name must not go
    // elsewhere.
    if (mode() == Mode::Adding && !firms.locate(QStringLiteral("ID"), added_))
        throw std::runtime_error("Eklenen firma kaydı bulunamadı.");
    // The code is looked at first, so that a refused "Kaydet" makes no database.
    if (firms.text(QStringLiteral("FIRMA_KODU")).trimmed().isEmpty()) {
        inform(this, QStringLiteral("Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz."));
        cxDBVerticalGrid1->openRow(kCodeRow);
        return;
    }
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
    rereadList();
    showBrowsing();
}

void ShowCompanyDefinitions(const QString& appDir) {
    TFrm_Firma_Tanimlari window(appDir, FRMANAFORM);
    window.exec();
}

} // namespace forms
