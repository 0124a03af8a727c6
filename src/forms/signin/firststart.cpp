/*
 * Runs the first-start dialog that sets the database folder. buildLayout lays out the intro, the
 * folder row, two radio choices, the group of new-company fields and the OK and Cancel buttons;
 * choose enables the group only while "create" is checked. okClick checks the typed folder, then
 * either checks the new fields, creates the folder and records made_, or, for a local existing
 * folder, requires its catalogue database; both paths then write the user's database settings and
 * accept. offerDatabaseFolder shows the dialog only when the settings need a folder and returns
 * made() only after acceptance, otherwise an empty FirstSignIn.
 */
#include "forms/signin/firststart.h"

#include "core/settings.h"
#include "data/dbfolder.h"
#include "forms/common/windowparts.h"
#include "platform/componenttexts.h"
#include "platform/filedialog.h"
#include "widgets/accessible.h"
#include "widgets/cp1254validator.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forms {
namespace {

// Each line edit gets the shared validator and a minimum width of 260.
QLineEdit* editor(const char* name, QValidator* validator) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(validator);
    edit->setMinimumWidth(260);
    return edit;
}

// The accessible name comes from the caption through widgets::accessibleText.
QRadioButton* choice(const QString& caption, const char* name) {
    auto* button = new QRadioButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(widgets::accessibleText(caption));
    return button;
}

} // namespace

FirstStartDialog::FirstStartDialog(QString appDir, QWidget* parent)
    : QDialog(parent), appDir_(std::move(appDir)) {
    // The first window of a new machine: its message boxes say "Tamam" like every later one's.
    platform::applyComponentTexts();
    buildLayout();
}

void FirstStartDialog::buildLayout() {
    setObjectName(QStringLiteral("FirstStartDialog"));
    setWindowTitle(QStringLiteral("NOLT Yazılım - Belvor Takip 2.0.0 - İlk Açılış"));
    // A single validator, owned by the dialog, serves the folder box and all six fields.
    auto* validator = new widgets::Cp1254Validator(this);

    // places.ownFolder is the folder named in the intro as where Db_Ayar.ini is written.
    const core::SettingsPlaces places = core::locateSettings(appDir_);
    auto* intro = namedLabel(
        QStringLiteral("Veri tabanı klasörü ayarlanmamış. Şirketlerin ve kullanıcıların tutulacağı yeni bir "
                       "klasör oluşturabilir ya da var olan bir klasörü veya sunucuyu seçebilirsiniz.\n"
                       "Seçiminiz şu dosyaya yazılır: %1/Db_Ayar.ini")
            .arg(places.ownFolder));
    intro->setWordWrap(true);

    createChoice_ = choice(QStringLiteral("Yeni veri tabanı klasörü oluştur"), "createChoice");
    existingChoice_ = choice(QStringLiteral("Var olan klasörü ya da sunucuyu kullan"), "existingChoice");
    createChoice_->setChecked(true);

    folderEdit_ = editor("folderEdit", validator);
    folderEdit_->setPlaceholderText(QStringLiteral("/srv/belvortakip ya da sunucu:/srv/belvortakip"));
    auto* browse =
        plainButton(QStringLiteral("…"), "chooseFolderButton", 25, folderEdit_->sizeHint().height());
    browse->setAccessibleName(QStringLiteral("Klasör Seç"));
    browse->setToolTip(browse->accessibleName());
    onClick(browse, [this] { chooseFolder(); });
    auto* folderRow = new QGridLayout;
    folderRow->addWidget(labelFor(QStringLiteral("Veri Tabanı Klasörü :"), folderEdit_), 0, 0);
    folderRow->addWidget(folderEdit_, 0, 1);
    folderRow->addWidget(browse, 0, 2);

    companyCodeEdit_ = editor("companyCodeEdit", validator);
    companyTitleEdit_ = editor("companyTitleEdit", validator);
    userNameEdit_ = editor("userNameEdit", validator);
    fullNameEdit_ = editor("fullNameEdit", validator);
    passwordEdit_ = editor("passwordEdit", validator);
    passwordAgainEdit_ = editor("passwordAgainEdit", validator);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    passwordAgainEdit_->setEchoMode(QLineEdit::Password);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Firma Kodu :", companyCodeEdit_}, {"Firma Ünvanı :", companyTitleEdit_},
        {"Kullanıcı Adı :", userNameEdit_}, {"Adı Soyadı :", fullNameEdit_},
        {"Şifre :", passwordEdit_},         {"Şifre (Tekrar) :", passwordAgainEdit_},
    };
    auto* group = new QGroupBox(QStringLiteral(" İlk Şirket ve Kullanıcı "));
    group->setAccessibleName(widgets::accessibleText(group->title()));
    auto* fields = new QGridLayout(group);
    int row = 0;
    // Labels go in column 0 and edits in column 1, one row for each pair in order.
    for (const auto& [caption, edit] : rows) {
        fields->addWidget(labelFor(QString::fromUtf8(caption), edit), row, 0);
        fields->addWidget(edit, row++, 1);
    }
    // Keeping the whole group lets choose enable or disable all six fields at once.
    newFolderFields_ = group;

    auto* ok = plainButton(QStringLiteral("Tamam"), "okButton", 90);
    auto* cancel = plainButton(QStringLiteral("İptal"), "cancelButton", 90);
    onClick(ok, [this] { okClick(); });
    // Cancel rejects at once, so offerDatabaseFolder returns an empty FirstSignIn.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(folderRow);
    layout->addWidget(createChoice_);
    layout->addWidget(existingChoice_);
    layout->addWidget(newFolderFields_);
    layout->addLayout(buttons);
    // Only createChoice_ is watched: the two radio buttons are exclusive, so checking either one
    // toggles it.
    connect(createChoice_, &QRadioButton::toggled, this, &FirstStartDialog::choose);
    // The first call sets the group's state, since setChecked(true) ran before the connection
    // existed.
    choose();
}

void FirstStartDialog::choose() {
    newFolderFields_->setEnabled(createChoice_->isChecked());
}

void FirstStartDialog::chooseFolder() {
    const QString typed = folderEdit_->text().trimmed();
    const QString chosen = platform::folderName(
        this, {QStringLiteral("Veri Tabanı Klasörü Seç"),
               {},
               {},
               core::isRemoteFolder(typed) || typed.isEmpty() ? QDir::homePath() : typed});
    if (!chosen.isEmpty())
        folderEdit_->setText(chosen);
}

QString FirstStartDialog::typedFolder() {
    QString folder = folderEdit_->text().trimmed();
    if (folder.isEmpty()) {
        inform(this, QStringLiteral("Veri tabanı klasörünü yazınız."));
        // An empty result means a message was already shown; okClick stops on it.
        return {};
    }
    // A relative name would put the databases wherever the program happened to start.
    if (!core::isRemoteFolder(folder) && !QDir::isAbsolutePath(folder)) {
        inform(this, QStringLiteral("Klasör tam yoluyla yazılmalıdır (\"/\" ile başlayarak) ya da sunucuda "
                                    "\"sunucu:/yol\" olarak."));
        return {};
    }
    // One trailing slash or backslash is dropped, except from a lone "/": "/srv/x/" becomes
    // "/srv/x".
    if (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

void FirstStartDialog::createFolder(const QString& folder) {
    // The folder is created, then the company is added, then the user, with the admin credentials
    // read from appDir_.
    data::DatabaseFolder databases(folder, core::readAdminCredentials(appDir_));
    databases.create();
    databases.addCompany(companyCodeEdit_->text(), companyTitleEdit_->text(), nowToTheSecond());
    databases.addUser(userNameEdit_->text(), fullNameEdit_->text(), passwordEdit_->text());
}

void FirstStartDialog::okClick() {
    const QString folder = typedFolder();
    if (folder.isEmpty())
        return;
    if (createChoice_->isChecked()) {
        // Title and full name may stay empty; only the code, the user name and the password are
        // required.
        if (companyCodeEdit_->text().isEmpty() || userNameEdit_->text().isEmpty() ||
            passwordEdit_->text().isEmpty()) {
            inform(this, QStringLiteral("Firma kodunu, kullanıcı adını ve şifreyi yazınız."));
            return;
        }
        if (passwordEdit_->text() != passwordAgainEdit_->text()) {
            inform(this, QStringLiteral("Yazılan iki şifre aynı değil."));
            return;
        }
        createFolder(folder);
        // Only this path fills made_; choosing an existing folder leaves it empty.
        made_ = {companyCodeEdit_->text(), userNameEdit_->text()};
    } else if (!core::isRemoteFolder(folder) && !QFileInfo::exists(core::catalogueDatabasePath(folder))) {
        inform(this, QStringLiteral("Bu klasörde FIRMA.FDB bulunamadı: %1").arg(folder));
        return;
    }
    // The settings are written only after the checks pass and, on the create path, after the
    // folder has been created.
    core::writeUserDatabaseSettings(core::settingsRoots(appDir_), folder,
                                    core::readAdminCredentials(appDir_));
    accept();
}

FirstSignIn offerDatabaseFolder(const QString& appDir) {
    if (!core::needsDatabaseFolder(core::locateSettings(appDir)))
        return {};
    // exec runs the dialog modally, and its result is read only after it closes.
    FirstStartDialog dialog(appDir);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.made();
}

} // namespace forms
