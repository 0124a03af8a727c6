/*
 * Runs the sign-in dialog from layout to an accepted sign-in. The constructor lays out the widgets
 * and then makes both data modules in the shared DataModules. The first show asked for by the
 * program loads the company box from the catalogue and restores the remembered or first-start
 * entries. A "Tamam" click, or Enter in the password box or on that button, resolves the company
 * box to one company ID and hands it, with the user and password, to data::signIn, then warns per
 * outcome. On success it makes the main window, saves the entries and accepts, and mainWindow_
 * keeps a later attempt from making a second main window.
 */
#include "forms/signin/giris.h"

#include "core/settings.h"
#include "data/backup.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/signin.h"
#include "forms/common/windowparts.h"
#include "forms/mainwindow/anaform.h"
#include "forms/ui/maker.h"
#include "platform/componenttexts.h"
#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/messagebox.h"
#include "widgets/accessible.h"
#include "widgets/cp1254validator.h"
#include "widgets/linklabel.h"
#include "widgets/picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace forms {
namespace {

// Column names read from the catalogue's company table; the Data_Yol text labels a shared code in
// the box when the company's UNVANI is empty.
const QString kFirmaKodu = QStringLiteral("Firma_Kodu");
const QString kDataYol = QStringLiteral("Data_Yol");
// A company item's code; its display text may add the company's name.
constexpr int kCodeRole = Qt::UserRole + 1;

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Throws instead of handing back a null module, so any step that reaches a module FormCreate did
// not make stops there with a message; company() below keeps the same rule.
data::TFrm_DataModule_Firma& catalogue(const DataModules& modules) {
    if (!modules.firma)
        throw std::runtime_error("Firma veri modülü oluşturulamadı.");
    return *modules.firma;
}

data::TFrm_DataModule& company(const DataModules& modules) {
    if (!modules.company)
        throw std::runtime_error("Şirket veri modülü oluşturulamadı.");
    return *modules.company;
}

} // namespace

// The widgets are built before FormCreate runs, and FormCreate runs through platform::guarded like
// the other handlers here.
TFrm_Giris::TFrm_Giris(QString appDir, DataModules& modules, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), appDir_(std::move(appDir)),
      modules_(modules) {
    buildLayout();
    platform::guarded([this] { FormCreate(); });
}

// Only stored here; FormShow reads it, so it takes effect only when called before the dialog is
// shown.
void TFrm_Giris::fillIn(const FirstSignIn& made) {
    madeAtFirstStart_ = made;
}

TFRMANAFORM* TFrm_Giris::mainWindow() const {
    return mainWindow_;
}

void TFrm_Giris::buildLayout() {
    setWindowTitle(QStringLiteral("NOLT Yazılım - Belvor Takip 2.0.0"));

    cxComboBox1 = new QComboBox;
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->setEditable(true);
    // The typed text is taken as it is: no completion to a stored code, nothing added to the list.
    cxComboBox1->setCompleter(nullptr);
    cxComboBox1->setInsertPolicy(QComboBox::NoInsert);
    cxTextEdit1 = new QLineEdit;
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2 = new QLineEdit;
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    cxTextEdit2->setEchoMode(QLineEdit::Password);
    for (QWidget* box : {static_cast<QWidget*>(cxComboBox1), static_cast<QWidget*>(cxTextEdit1),
                         static_cast<QWidget*>(cxTextEdit2)})
        box->setFixedWidth(145);
    // One validator, owned by the dialog, serves all three boxes, so each refuses the same text.
    auto* validator = new widgets::Cp1254Validator(this);
    cxComboBox1->setValidator(validator);
    cxTextEdit1->setValidator(validator);
    cxTextEdit2->setValidator(validator);
    cb1 = new QCheckBox(QStringLiteral("Kullanıcı Bilgilerini Anımsa "));
    cb1->setObjectName(QStringLiteral("cb1"));
    cb1->setAccessibleName(widgets::accessibleText(cb1->text()));

    auto* picture = new QLabel;
    picture->setPixmap(widgets::captionPicture(QSize(100, 99), QStringLiteral("Belvor Takip")));
    picture->setFixedSize(100, 99);
    picture->setAccessibleName(QStringLiteral("Belvor Takip"));

    auto* fields = new QGridLayout;
    fields->addWidget(labelFor(QStringLiteral("Firma Kodu :"), cxComboBox1), 0, 0);
    fields->addWidget(cxComboBox1, 0, 1);
    fields->addWidget(labelFor(QStringLiteral("Kullanıcı Adı:"), cxTextEdit1), 1, 0);
    fields->addWidget(cxTextEdit1, 1, 1);
    fields->addWidget(labelFor(QStringLiteral("Şifre           :"), cxTextEdit2), 2, 0);
    fields->addWidget(cxTextEdit2, 2, 1);
    fields->addWidget(cb1, 3, 1);

    auto* group = new QGroupBox(QStringLiteral(" Kullanıcı Girişi "));
    group->setAccessibleName(widgets::accessibleText(group->title()));
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(picture, 0, Qt::AlignTop);
    groupLayout->addLayout(fields);

    auto* makerName = namedLabel(maker::name);
    QFont bold = makerName->font();
    bold.setBold(true);
    makerName->setFont(bold);
    Label23 = new widgets::LinkLabel(maker::web);
    Label23->setObjectName(QStringLiteral("Label23"));
    Label25 = new widgets::LinkLabel(maker::email);
    Label25->setObjectName(QStringLiteral("Label25"));
    auto* contact = new QGridLayout;
    contact->addWidget(makerName, 0, 0, 1, 2);
    contact->addWidget(namedLabel(QStringLiteral("Telefon : ") + maker::phone), 1, 0, 1, 2);
    contact->addWidget(namedLabel(QStringLiteral("Gsm No : ") + maker::gsm), 2, 0, 1, 2);
    contact->addWidget(labelFor(QStringLiteral("Web Sitemiz :"), Label23), 3, 0);
    contact->addWidget(Label23, 3, 1);
    contact->addWidget(labelFor(QStringLiteral("E-Mail  :"), Label25), 4, 0);
    contact->addWidget(Label25, 4, 1);
    contact->setColumnStretch(1, 1);

    QWidget* panel = filledPanel(Qt::white);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(group);
    panelLayout->addLayout(contact);

    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    // Neither button answers Enter by itself; the key rules below decide.
    cxButton1 = plainButton(QStringLiteral("&Tamam"), "cxButton1", 75);
    cxButton2 = plainButton(QStringLiteral("İ&ptal"), "cxButton2", 75);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(panel);
    layout->addWidget(rule);
    layout->addLayout(buttons);
    buttons->setContentsMargins(8, 0, 8, 0);
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab runs down the boxes to the check box, then to "İptal" before "Tamam", the reverse of
    // their order on screen.
    setTabOrder(cxComboBox1, cxTextEdit1);
    setTabOrder(cxTextEdit1, cxTextEdit2);
    setTabOrder(cxTextEdit2, cb1);
    setTabOrder(cb1, cxButton2);
    setTabOrder(cxButton2, cxButton1);
    cxComboBox1->setFocus();

    // Only these four get the filter, so navigate never sees keys pressed on the check box or on
    // "İptal".
    for (QObject* watched : {static_cast<QObject*>(cxComboBox1), static_cast<QObject*>(cxTextEdit1),
                             static_cast<QObject*>(cxTextEdit2), static_cast<QObject*>(cxButton1)})
        watched->installEventFilter(this);
    connect(cxButton1, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { cxButton1Click(); }); });
    // Cancel goes straight to reject, with no data step to guard.
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Label23, &widgets::LinkLabel::clicked, this,
            [this] { platform::guarded([this] { Label23Click(); }); });
    connect(Label25, &widgets::LinkLabel::clicked, this,
            [this] { platform::guarded([this] { Label25Click(); }); });
}

void TFrm_Giris::FormCreate() {
    // Our data layer remembers no connection settings between runs, so there are none to wipe.
    modules_.firma = std::make_unique<data::TFrm_DataModule_Firma>();
    // Assigning new modules releases whatever the shared DataModules held before, so each dialog
    // starts from fresh ones.
    modules_.company = std::make_unique<data::TFrm_DataModule>();
    platform::applyComponentTexts();
}

// Spontaneous show events come from the window system, such as restoring a minimised window; only
// a show asked for by the program runs FormShow, which fills the boxes.
void TFrm_Giris::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        platform::guarded([this] { FormShow(); });
}

void TFrm_Giris::FormShow() {
    // Read first, because places() below takes the catalogue's folder from this member.
    databaseFolder_ = core::readDatabaseFolder(appDir_);
    data::TFrm_DataModule_Firma& firma = catalogue(modules_);
    data::openCatalogue(firma, places());
    db::DataSet& companies = firma.Tbl_Firmalar;
    // Two passes over the same table: the first counts how often each code occurs, and the second
    // adds one item per row. For codes A, B, A the counts are A=2 and B=1, so both A rows appear
    // as "A (title)" and B as plain "B".
    QHash<QString, int> uses;
    for (bool more = companies.moveTo(0); more; more = companies.next())
        ++uses[companies.text(kFirmaKodu)];
    for (bool more = companies.moveTo(0); more; more = companies.next()) {
        const QString code = companies.text(kFirmaKodu);
        // A code that several companies share (a catalogue made elsewhere) is told apart by the company's
        // name.
        QString shown = code;
        if (uses.value(code) > 1) {
            const QString title = companies.text(QStringLiteral("UNVANI"));
            shown = QStringLiteral("%1 (%2)").arg(code, title.isEmpty() ? companies.text(kDataYol) : title);
        }
        // The item's default user data holds the row's ID and kCodeRole holds the bare code, so a
        // decorated display text still yields both the code and one company.
        cxComboBox1->addItem(shown, companies.value(QStringLiteral("ID")));
        cxComboBox1->setItemData(cxComboBox1->count() - 1, code, kCodeRole);
    }

    const core::RememberedSignIn remembered = core::readRememberedSignIn(appDir_);
    // The check box is set only when the settings hold a value for it; otherwise it keeps its
    // current state.
    if (remembered.remember)
        cb1->setChecked(*remembered.remember);
    cxComboBox1->setEditText(remembered.company);
    cxTextEdit1->setText(remembered.user);
    cxTextEdit2->setText(remembered.password);
    // With remembering on, the focus goes to "Tamam", so Enter signs in at once with the restored
    // entries.
    if (cb1->isChecked())
        cxButton1->setFocus();
    // The company and user just made at the first start: only the password is left to type.
    if (!madeAtFirstStart_.company.isEmpty()) {
        cxComboBox1->setEditText(madeAtFirstStart_.company);
        cxTextEdit1->setText(madeAtFirstStart_.user);
        cxTextEdit2->clear();
        cxTextEdit2->setFocus();
    }
}

// The checks run in a fixed order, and each failure returns with the dialog still open: the
// company, then a non-empty user and password, then the sign-in itself. Only a full success makes
// the main window, saves the entries and accepts.
void TFrm_Giris::cxButton1Click() {
    // A failed write of Acilis.ini left the main window open behind the dialog:
    // the sign-in is done, and a second main window must not be made.
    if (mainWindow_) {
        accept();
        return;
    }
    // The catalogue is reread on each attempt before the company box is resolved against it.
    data::rereadCatalogue(catalogue(modules_));
    const QVariant chosen = chosenCompany();
    if (!chosen.isValid())
        return;
    const QString user = cxTextEdit1->text();
    const QString password = cxTextEdit2->text();
    // An empty user name or password returns with no message.
    if (user.isEmpty() || password.isEmpty())
        return;
    switch (data::signIn(catalogue(modules_), company(modules_), places(), chosen, user, password)) {
    case data::SignInOutcome::SignedIn:
        break;
    // Returns without a warning of this dialog's own.
    case data::SignInOutcome::CompanyGone:
        return;
    case data::SignInOutcome::UnknownUser:
        warn(QStringLiteral("Yanlış Kullanıcı Adı"), cxTextEdit1);
        return;
    case data::SignInOutcome::SharedUserName:
        warn(QStringLiteral("\"%1\" kullanıcı adı birden fazla kullanıcıda kayıtlı. Başka bir kullanıcıyla "
                            "giriş yapıp \"Kullanıcılar\" penceresinde bu kullanıcılardan birinin adını "
                            "değiştiriniz.")
                 .arg(user),
             cxTextEdit1);
        return;
    case data::SignInOutcome::WrongPassword:
        warn(QStringLiteral("Yanlış Şifre"), cxTextEdit2);
        return;
    }
    mainWindow_ = ShowMainWindow(appDir_, modules_);
    // The box's display text is saved as it stands, so a decorated entry such as "A (title)" comes
    // back next time and matches its item exactly in chosenCompany.
    core::writeRememberedSignIn(appDir_, cb1->isChecked(), cxComboBox1->currentText(), user, password);
    accept();
}

data::SignInPlaces TFrm_Giris::places() const {
    // The admin credentials and the backup folder are read from the settings on every call; the
    // database folder is the one read at the last show.
    return {databaseFolder_, core::readAdminCredentials(appDir_),
            data::backupFolder(appDir_, databaseFolder_)};
}

// Resolves the box in two steps: its text to a code, then the code to catalogue IDs.
QVariant TFrm_Giris::chosenCompany() {
    const QString typed = cxComboBox1->currentText();
    int item = cxComboBox1->currentIndex();
    // The current index counts only while its text still equals the typed text; otherwise an
    // exact, case-sensitive match is sought, so typing "a" does not pick an item "A".
    if (item < 0 || cxComboBox1->itemText(item) != typed)
        item = cxComboBox1->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With no matching item, the typed text itself is taken as the code.
    const QString code = item >= 0 ? cxComboBox1->itemData(item, kCodeRole).toString() : typed;
    // An empty box is passed over silently, as the other boxes are.
    if (code.isEmpty())
        return {};
    const QVariantList ids = catalogue(modules_).companiesWithCode(code);
    if (ids.size() == 1)
        return ids.front();
    if (ids.isEmpty()) {
        warn(QStringLiteral("\"%1\" kodlu firma bulunamadı.").arg(code), cxComboBox1);
        return {};
    }
    // Several companies share the code, so a matched item whose own ID is among them decides.
    // Picking "A (title)" from the list selects one of two companies coded A this way, while
    // typing the bare "A" matches no item and ends in the message below.
    if (item >= 0 && ids.contains(cxComboBox1->itemData(item)))
        return cxComboBox1->itemData(item);
    platform::messageBox(
        this, {QStringLiteral("\"%1\" firma kodu birden fazla firmada kayıtlı. Firmayı listeden seçiniz ve "
                              "\"Şirketim\" penceresinde bu firmalardan birinin kodunu değiştiriniz.")
                   .arg(code),
               QStringLiteral("Bilgi"), QMessageBox::Information, QMessageBox::Ok});
    cxComboBox1->setFocus();
    return {};
}

void TFrm_Giris::warn(const QString& text, QWidget* box) {
    platform::messageBox(this, {text, QStringLiteral("Uyarı"), QMessageBox::Critical, QMessageBox::Ok});
    box->setFocus();
}

void TFrm_Giris::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the dialog: it is left through its buttons.
    if (event->key() == Qt::Key_Escape) {
        // Accepted and dropped before QDialog's handler, which would otherwise reject the dialog
        // on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrm_Giris::eventFilter(QObject* watched, QEvent* event) {
    // navigate runs before the watched control handles the key.
    if (event->type() == QEvent::KeyPress)
        navigate(watched, static_cast<QKeyEvent*>(event)->key());
    // The keys go on to the control as well.
    return QDialog::eventFilter(watched, event);
}

// Enter and the arrow keys walk the three boxes. Enter on the company box goes to the user, Enter
// or Down on the user goes to the password, Up goes back one box, and Enter on the password or on
// "Tamam" signs in. Down in the company box is left alone for its list.
void TFrm_Giris::navigate(QObject* watched, int key) {
    if (watched == cxComboBox1 && isEnter(key)) {
        cxTextEdit1->setFocus();
    } else if (watched == cxTextEdit1 && (isEnter(key) || key == Qt::Key_Down)) {
        cxTextEdit2->setFocus();
    } else if (watched == cxTextEdit1 && key == Qt::Key_Up) {
        cxComboBox1->setFocus();
    } else if (watched == cxTextEdit2 && key == Qt::Key_Up) {
        cxTextEdit1->setFocus();
    } else if ((watched == cxTextEdit2 || watched == cxButton1) && isEnter(key)) {
        // A sign-in from the keyboard takes the same guarded path as the click.
        platform::guarded([this] { cxButton1Click(); });
    }
}

void TFrm_Giris::Label23Click() {
    // A failed open becomes an exception carrying the address, raised inside the guarded click
    // handler.
    if (!platform::desktop().openUrl(QUrl(QStringLiteral("http://") + maker::web)))
        throw std::runtime_error(QStringLiteral("%1 açılamadı.").arg(maker::web).toStdString());
}

void TFrm_Giris::Label25Click() {
    // The subject is fixed and the body is left empty for the user to write.
    const QUrl mail(QStringLiteral("mailto:%1?subject=NOLT Belvor Takip&body=").arg(maker::email));
    if (!platform::desktop().openUrl(mail))
        throw std::runtime_error(
            QStringLiteral("%1 adresine e-posta yazılamadı.").arg(maker::email).toStdString());
}

} // namespace forms
