/*
 * Builds the user definitions window on the catalogue's Tbl_Kullanici table. It has a user list
 * with add, change and delete commands, and a details grid for the name, the password and the full
 * name. The password row is bound to no column. saveClicked stores a typed password through
 * setPassword, and keeps the stored one when nothing is typed. Starting, cancelling or finishing
 * an edit clears the typed password. Saving refreshes the table and rereads the current user, and
 * closing is refused while the table has no user.
 */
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

namespace {

const QString kNameRow = QStringLiteral("cxDBVerticalGrid1DBEditorRow1");

} // namespace

TFrm_Kullanici::TFrm_Kullanici(data::TFrm_DataModule_Firma& catalogue, QWidget* parent)
    : DefinitionsWindow({"Frm_Kullanici", QStringLiteral("Kullanıcı Bilgisi"),
                         QStringLiteral("Kullanıcı Listesi"), QStringLiteral("Kullanıcı Tanımları"),
                         widgets::rowPicture(widgets::RowPicture::User),
                         QGuiApplication::palette().color(QPalette::ToolTipBase), 106},
                        catalogue.Tbl_Kullanici, parent),
      catalogue_(catalogue) {
    addListColumn("cxGrid1DBTableView1Column1", QStringLiteral("Kullanıcı Adı"),
                  QStringLiteral("KULLANICI_ADI"), 206);
    addListColumn("cxGrid1DBTableView1Column2", QStringLiteral("Şifre"), QStringLiteral("SIFRE"), 135, true);
    addButton_ = addListCommand(QStringLiteral("Kullanıcı Ekle"), "cxButton1", 95, true);
    changeButton_ = addListCommand(QStringLiteral("Kullanıcı Değiştir"), "cxButton2", 110, false);
    deleteButton_ = addListCommand(QStringLiteral("Kullanıcı Sil"), "cxButton3", 85, false);
    onClick(addButton_, [this] { addClicked(); });
    onClick(changeButton_, [this] { changeClicked(); });
    onClick(deleteButton_, [this] { deleteClicked(); });

    widgets::PropertyGrid& rows = *detailsGrid_;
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
}

void TFrm_Kullanici::addClicked() {
    db::DataSet& users = dataSet();
    users.insert();
    // A new user is no administrator: YONETICI is set to the text "False" before the row is
    // posted.
    users.setValue(QStringLiteral("YONETICI"), QStringLiteral("False"));
    users.post();
    password_->clear();
    // The password row is cleared so that nothing typed for another user carries into this one.
    startEditing(Mode::Adding, kNameRow);
}

void TFrm_Kullanici::changeClicked() {
    if (dataSet().isEmpty()) {
        inform(this, QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !"));
        return;
    }
    password_->clear();
    startEditing(Mode::Changing, kNameRow);
}

void TFrm_Kullanici::deleteClicked() {
    db::DataSet& users = dataSet();
    // Every row is fetched first, so recordCount counts all users rather than those read so far.
    // Fewer than two means the last user would be deleted.
    users.fetchAll();
    if (users.recordCount() < 2) {
        inform(this, QStringLiteral("Tek Kullanıcıda Silme İşlemi Yapılamaz !"));
        return;
    }
    // Only a row the window is not editing is deleted: the commit below would save the edit unasked.
    if (mode() != Mode::Browsing)
        return;
    const QString name = users.text(QStringLiteral("KULLANICI_ADI"));
    if (!askYesNo(this, QStringLiteral("\"%1\" kullanıcı kaydını silmek istiyor musunuz?").arg(name),
                  QStringLiteral("Bilgi"), QMessageBox::Warning))
        return;
    // Deleting one's own record needs a second confirmation, since that name could not sign in
    // again afterwards.
    if (users.value(QStringLiteral("ID")) == catalogue_.currentUser.id() &&
        !askYesNo(this,
                  QStringLiteral("Kendi kullanıcı kaydınızı siliyorsunuz. Silinirse \"%1\" adıyla bir daha "
                                 "giriş yapamayacaksınız. Yine de silinsin mi ?")
                      .arg(name),
                  QStringLiteral("Bilgi"), QMessageBox::Warning))
        return;
    catalogue_.deleteUser(users);
}

void TFrm_Kullanici::saveClicked() {
    db::DataSet& users = dataSet();
    returnToEditedRow();
    const QString typed = password_->text();
    const QString name = users.text(QStringLiteral("KULLANICI_ADI"));
    // A changed user keeps his stored password unless a new one is typed.
    if (name.isEmpty() || (typed.isEmpty() && users.text(QStringLiteral("SIFRE")).isEmpty())) {
        inform(this, QStringLiteral("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !"));
        detailsGrid_->openRow(kNameRow);
        return;
    }
    // The sign-in finds a user by the name: a second user with it could never sign in.
    if (heldElsewhere(catalogue_.usersWithName(name),
                      QStringLiteral("\"%1\" kullanıcı adı başka bir kullanıcıda kullanılıyor. Lütfen başka "
                                     "bir kullanıcı adı giriniz.")
                          .arg(name),
                      kNameRow))
        return;
    // Only a typed password is written. Otherwise SIFRE keeps what it held.
    if (!typed.isEmpty())
        data::TFrm_DataModule_Firma::setPassword(users, typed);
    commitChanges();
    password_->clear();
    // The table and the current user are read again, so a change to the signed-in user's own
    // record shows at once.
    users.fullRefresh();
    catalogue_.currentUser.reread(catalogue_.Tbl_Kullanicilar);
    showBrowsing();
}

void TFrm_Kullanici::cancelClicked() {
    // The typed password is cleared before the base cancel, so it cannot reach the next edit.
    password_->clear();
    DefinitionsWindow::cancelClicked();
}

void TFrm_Kullanici::closeClicked() {
    // The window cannot be closed while no user exists; the message asks for one to be added.
    if (dataSet().isEmpty()) {
        platform::showMessage(this, QStringLiteral("Kullanıcı ekleyiniz"));
        return;
    }
    DefinitionsWindow::closeClicked();
}

void ShowUserDefinitions(data::TFrm_DataModule_Firma& catalogue, QWidget* parent) {
    // The window lives on the stack until exec returns.
    TFrm_Kullanici window(catalogue, parent);
    window.exec();
}

} // namespace forms
