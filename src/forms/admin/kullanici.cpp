#include "forms/admin/kullanici.h"

#include "data/datamodul_firma.h"
#include "forms/common/windowparts.h"
#include "platform/messagebox.h"
#include "widgets/dbedits.h"
#include "widgets/picture.h"
#include "widgets/propertygrid.h"

#include <QGuiApplication>
#include <QPushButton>

namespace forms {

TFrm_Kullanici* Frm_Kullanici = nullptr;

namespace {

const QString kNameRow = QStringLiteral("cxDBVerticalGrid1DBEditorRow1");

} // namespace

TFrm_Kullanici::TFrm_Kullanici(QWidget* parent)
    : DefinitionsWindow({"Frm_Kullanici", QStringLiteral("Kullanıcı Bilgisi"),
                         QStringLiteral("Kullanıcı Listesi"), QStringLiteral("Kullanıcı Tanımları"),
                         widgets::rowPicture(widgets::RowPicture::User),
                         QGuiApplication::palette().color(QPalette::ToolTipBase), 106},
                        data::Frm_DataModule_Firma->Tbl_Kullanici, parent) {
    addListColumn("cxGrid1DBTableView1Column1", QStringLiteral("Kullanıcı Adı"),
                  QStringLiteral("KULLANICI_ADI"), 206);
    addListColumn("cxGrid1DBTableView1Column2", QStringLiteral("Şifre"), QStringLiteral("SIFRE"), 135, true);
    cxButton1 = addListCommand(QStringLiteral("Kullanıcı Ekle"), "cxButton1", 95, true);
    cxButton2 = addListCommand(QStringLiteral("Kullanıcı Değiştir"), "cxButton2", 110, false);
    cxButton3 = addListCommand(QStringLiteral("Kullanıcı Sil"), "cxButton3", 85, false);
    onClick(cxButton1, [this] { cxButton1Click(); });
    onClick(cxButton2, [this] { cxButton2Click(); });
    onClick(cxButton3, [this] { cxButton3Click(); });

    widgets::PropertyGrid& rows = *cxDBVerticalGrid1;
    rows.addRow({kNameRow, QStringLiteral("Kullanıcı Adı"), QStringLiteral("KULLANICI_ADI"), Qt::red, true});
    // The stored hash is never shown: the row starts empty and takes a new password.
    password_ = rows.addRow({QStringLiteral("cxDBVerticalGrid1DBEditorRow2"),
                             QStringLiteral("Şifre"),
                             {},
                             Qt::red,
                             true,
                             false,
                             true});
    rows.addRow({QStringLiteral("cxDBVerticalGrid1DBEditorRow17"), QStringLiteral("Adı Soyadı"),
                 QStringLiteral("ADI_SOYADI"), Qt::red, true});
    finishDesign();
    Frm_Kullanici = this;
}

TFrm_Kullanici::~TFrm_Kullanici() {
    if (Frm_Kullanici == this)
        Frm_Kullanici = nullptr;
}

void TFrm_Kullanici::cxButton1Click() {
    db::DataSet& users = dataSet();
    users.insert();
    users.setValue(QStringLiteral("YONETICI"), QStringLiteral("False"));
    users.post();
    password_->clear();
    startEditing(Mode::Adding, kNameRow);
}

void TFrm_Kullanici::cxButton2Click() {
    if (dataSet().isEmpty()) {
        inform(this, QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !"));
        return;
    }
    password_->clear();
    startEditing(Mode::Changing, kNameRow);
}

void TFrm_Kullanici::cxButton3Click() {
    db::DataSet& users = dataSet();
    users.fetchAll();
    if (users.recordCount() < 2) {
        inform(this, QStringLiteral("Tek Kullanıcıda Silme İşlemi Yapılamaz !"));
        return;
    }
    // Only a row the window is not editing is deleted: the commit below would save the edit unasked.
    if (mode() != Mode::Browsing)
        return;
    const QString name = users.text(QStringLiteral("KULLANICI_ADI"));
    if (!askYesNo(this, QStringLiteral("\"%1\" kullanıcı kaydını silmek istiyor musunuz ?").arg(name),
                  QStringLiteral("Bilgi"), QMessageBox::Warning))
        return;
    data::TFrm_DataModule_Firma& firma = *data::Frm_DataModule_Firma;
    if (users.value(QStringLiteral("ID")) == firma.currentUser.id() &&
        !askYesNo(this,
                  QStringLiteral("Kendi kullanıcı kaydınızı siliyorsunuz. Silinirse \"%1\" adıyla bir daha "
                                 "giriş yapamayacaksınız. Yine de silinsin mi ?")
                      .arg(name),
                  QStringLiteral("Bilgi"), QMessageBox::Warning))
        return;
    firma.deleteUser(users);
}

void TFrm_Kullanici::cxButton5Click() {
    db::DataSet& users = dataSet();
    returnToEditedRow();
    const QString typed = password_->text();
    // A changed user keeps his stored password unless a new one is typed.
    if (users.text(QStringLiteral("KULLANICI_ADI")).isEmpty() ||
        (typed.isEmpty() && users.text(QStringLiteral("SIFRE")).isEmpty())) {
        inform(this, QStringLiteral("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !"));
        cxDBVerticalGrid1->openRow(kNameRow);
        return;
    }
    if (!typed.isEmpty())
        data::TFrm_DataModule_Firma::setPassword(users, typed);
    commitChanges();
    password_->clear();
    users.fullRefresh();
    data::TFrm_DataModule_Firma& firma = *data::Frm_DataModule_Firma;
    firma.currentUser.reread(firma.Tbl_Kullanicilar);
    showBrowsing();
}

void TFrm_Kullanici::cxButton6Click() {
    password_->clear();
    DefinitionsWindow::cxButton6Click();
}

void TFrm_Kullanici::cxButton4Click() {
    if (dataSet().isEmpty()) {
        platform::showMessage(this, QStringLiteral("Kullanıcı ekleyiniz"));
        return;
    }
    DefinitionsWindow::cxButton4Click();
}

void ShowUserDefinitions(QWidget* parent) {
    TFrm_Kullanici window(parent);
    window.exec();
}

} // namespace forms
