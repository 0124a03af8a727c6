/*
 * Works on a database folder: it makes the catalogue and the empty company template, adds
 * companies and users to the catalogue, and reads or changes the file a company code points to.
 * Each catalogue step builds its own TFrm_DataModule_Firma and connects it with the folder's
 * credentials. It then works, commits and disconnects. A new company's file is a copy of the
 * template, which is upgraded first; on a remote folder the server creates it from the company
 * schema instead. Steps that create files remove them again when a later step throws.
 */
#include "data/dbfolder.h"

#include "data/datamodul_firma.h"
#include "data/schema.h"
#include "data/upgrade.h"
#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace data {

namespace {

// Every failure here reaches the caller as a std::runtime_error carrying the Turkish message.
[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

// Connects the catalogue module to the folder's FIRMA.FDB.
void connect(TFrm_DataModule_Firma& module, const DatabaseFolder& folder) {
    module.IBDatabase.setDatabaseName(core::catalogueDatabasePath(folder.folder()));
    module.IBDatabase.setCredentials(folder.credentials().user, folder.credentials().password);
    module.IBDatabase.connect();
}

// A new company starts at this program's schema. The template holds no data,
// so it is upgraded without a backup.
void upgradeTemplate(const QString& templ, const core::AdminCredentials& credentials) {
    db::Database database;
    database.setDatabaseName(templ);
    database.setCredentials(credentials.user, credentials.password);
    database.connect();
    // Brings the template up to companySteps in place, so every copy made from it starts at the
    // current schema.
    upgradeSchema(database, companySteps());
    database.disconnect();
}

} // namespace

DatabaseFolder::DatabaseFolder(QString folder, core::AdminCredentials credentials)
    : folder_(std::move(folder)), credentials_(std::move(credentials)) {
    // Trailing slashes and backslashes are dropped, so "C:/Data//" becomes "C:/Data"; size() > 1
    // keeps a lone "/" as it is.
    while (folder_.size() > 1 && (folder_.endsWith(u'/') || folder_.endsWith(u'\\')))
        folder_.chop(1);
}

void DatabaseFolder::requireLocal(const QString& what) const {
    if (core::isRemoteFolder(folder_))
        fail(QStringLiteral("%1 uzak bir veri tabanı klasöründe (%2) yapılamaz; bu işlem yerel klasör ister.")
                 .arg(what, folder_));
}

void DatabaseFolder::create(bool forcedWrites) {
    requireLocal(QStringLiteral("Veri tabanı oluşturma"));
    const QString catalogue = core::catalogueDatabasePath(folder_);
    const QString templ = core::templateDatabasePath(folder_);
    // If either file is already there, creation stops before any folder or file is made.
    for (const QString& path : {catalogue, templ})
        if (QFileInfo::exists(path))
            fail(QStringLiteral("%1 zaten var; mevcut veri tabanının üzerine yazılmaz.").arg(path));
    // Recorded before mkpath, so that a failure removes only the folders this call made.
    const bool madeFolder = !QFileInfo::exists(folder_);
    const QString templFolder = QFileInfo(templ).absolutePath();
    const bool madeTemplFolder = !QFileInfo::exists(templFolder);
    if (!QDir().mkpath(templFolder))
        fail(QStringLiteral("%1 klasörü oluşturulamadı.").arg(templFolder));
    try {
        createDatabase(catalogue, credentials_.user, credentials_.password, catalogueSchema(), forcedWrites);
        createDatabase(templ, credentials_.user, credentials_.password, companySchema(), forcedWrites);
    } catch (...) {
        // Both files are removed even when only the first was created; QDir::rmdir removes a
        // folder only when it is empty.
        QFile::remove(catalogue);
        QFile::remove(templ);
        if (madeTemplFolder)
            QDir().rmdir(templFolder);
        if (madeFolder)
            QDir().rmdir(folder_);
        throw;
    }
}

QString newCompanyDatabaseName(const QString& folder, const QDateTime& now) {
    // Names follow yyyy_HH_mm_ss; when one is taken, _2, _3 and so on are appended to the base
    // until neither spelling of the file exists.
    const QString base = now.toString(QStringLiteral("yyyy_HH_mm_ss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".FDB"))) ||
                    QFileInfo::exists(core::companyDatabasePath(folder, name));
         ++n)
        name = QStringLiteral("%1_%2").arg(base).arg(n);
    return name;
}

QString DatabaseFolder::makeCompanyDatabase(const QDateTime& now) const {
    if (core::isRemoteFolder(folder_)) {
        // Files on another machine cannot be copied from here: the server makes the database.
        const QString name = now.toString(QStringLiteral("yyyy_HH_mm_ss"));
        // The server builds the file straight from companySchema, so the template and its upgrade
        // play no part here.
        createDatabase(core::companyDatabasePath(folder_, name), credentials_.user, credentials_.password,
                       companySchema());
        return name;
    }
    const QString templ = core::templateDatabasePath(folder_);
    if (!QFileInfo(templ).isFile())
        fail(QStringLiteral("Boş şirket veri tabanı bulunamadı: %1").arg(templ));
    upgradeTemplate(templ, credentials_);
    QFile source(templ);
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Boş şirket veri tabanı okunamadı: %1 (%2)").arg(templ, source.errorString()));
    QString name;
    QFile target;
    // A name taken between the look and the opening is passed over, never overwritten.
    for (;;) {
        name = newCompanyDatabaseName(folder_, now);
        // The name the catalogue will give (DATA_YOL and ".Fdb"): a server finds a file only by its exact
        // name.
        target.setFileName(core::companyDatabasePath(folder_, name));
        // NewOnly makes the open fail on an existing file, so a file made after
        // newCompanyDatabaseName looked is never overwritten.
        if (target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        // If the open failed and the file still does not exist, the cause is a real error rather
        // than a lost race, so the loop ends there.
        if (!target.exists())
            fail(QStringLiteral("%1 oluşturulamadı: %2").arg(target.fileName(), target.errorString()));
    }
    bool copied = true;
    while (copied && !source.atEnd()) {
        // Copied in 1 MiB pieces (1 << 20 bytes); a read error or a short write stops the loop.
        const QByteArray chunk = source.read(1 << 20);
        copied = source.error() == QFileDevice::NoError && target.write(chunk) == chunk.size();
    }
    // Flushing is part of success, so buffered data that cannot be written counts as a failed
    // copy.
    copied = copied && target.flush();
    if (!copied) {
        // The target's error is reported when it has one; otherwise the reason is the source's
        // read error.
        const QString why =
            target.error() != QFileDevice::NoError ? target.errorString() : source.errorString();
        // The partial copy is deleted, so no half-made database stays under the new name.
        target.remove();
        fail(
            QStringLiteral("Boş şirket veri tabanı %1 olarak kopyalanamadı: %2").arg(target.fileName(), why));
    }
    return name;
}

void DatabaseFolder::removeCompanyDatabase(const QString& name) const {
    // Locally the file is simply deleted; in a remote folder only the server can remove it, so the
    // database is connected and dropped.
    if (!core::isRemoteFolder(folder_)) {
        QFile::remove(core::companyDatabasePath(folder_, name));
        return;
    }
    db::Database database;
    database.setDatabaseName(core::companyDatabasePath(folder_, name));
    database.setCredentials(credentials_.user, credentials_.password);
    database.connect();
    database.drop();
}

QString DatabaseFolder::addCompany(const QString& code, const QString& title, const QDateTime& now) {
    requireLocal(QStringLiteral("Şirket ekleme"));
    // A code made only of blanks counts as empty.
    if (code.trimmed().isEmpty())
        fail(QStringLiteral("Firma kodu boş olamaz."));

    TFrm_DataModule_Firma module;
    connect(module, *this);
    // The sign-in finds a company by its code: a second company with it could never be opened.
    if (!module.companiesWithCode(code).isEmpty())
        fail(QStringLiteral("\"%1\" firma kodu başka bir firmada kullanılıyor.").arg(code));
    // The file is made before the catalogue row so that DATA_YOL can name it; if writing the row
    // fails, the file is removed again.
    const QString name = makeCompanyDatabase(now);
    try {
        db::DataSet& firms = module.Tbl_Firma_Tanim;
        firms.open();
        firms.insert();
        firms.setValue(QStringLiteral("FIRMA_KODU"), code);
        firms.setValue(QStringLiteral("UNVANI"), title);
        firms.setValue(QStringLiteral("DATA_YOL"), name);
        firms.post();
        module.IBTransaction.commitRetaining();
        module.IBDatabase.disconnect();
    } catch (...) {
        removeCompanyDatabase(name);
        throw;
    }
    return name;
}

// Unlike addCompany, there is no requireLocal, because only the catalogue is written, over the
// database connection.
void DatabaseFolder::addUser(const QString& userName, const QString& fullName, const QString& password) {
    if (userName.trimmed().isEmpty())
        fail(QStringLiteral("Kullanıcı adı boş olamaz."));
    if (password.isEmpty())
        fail(QStringLiteral("Şifre boş olamaz."));
    TFrm_DataModule_Firma module;
    connect(module, *this);
    // The sign-in finds a user by the name: a second user with it could never sign in.
    if (!module.usersWithName(userName).isEmpty())
        fail(QStringLiteral("\"%1\" kullanıcı adı başka bir kullanıcıda kullanılıyor.").arg(userName));
    db::DataSet& users = module.Tbl_Kullanici;
    users.open();
    users.insert();
    users.setValue(QStringLiteral("KULLANICI_ADI"), userName);
    users.setValue(QStringLiteral("ADI_SOYADI"), fullName);
    // YONETICI is set to the text "False" for every user added here.
    users.setValue(QStringLiteral("YONETICI"), QStringLiteral("False"));
    // The password is hashed before the post, so the plain text never reaches SIFRE.
    TFrm_DataModule_Firma::setPassword(users, password);
    users.post();
    module.IBTransaction.commitRetaining();
    module.IBDatabase.disconnect();
}

QString DatabaseFolder::companyDataYol(const QString& code) const {
    TFrm_DataModule_Firma module;
    connect(module, *this);
    db::DataSet& firms = module.Tbl_Firmalar;
    firms.open();
    // The row is found by locate on FIRMA_KODU, not by the Turkish case folding that
    // companiesWithCode uses.
    if (!firms.locate(QStringLiteral("FIRMA_KODU"), code))
        fail(QStringLiteral("'%1' kodlu şirket katalogda yok.").arg(code));
    const QString name = firms.text(QStringLiteral("DATA_YOL"));
    // A DATA_YOL that checkBareFileName rejects stops the call before the name is joined to the
    // folder.
    core::checkBareFileName(name);
    module.IBDatabase.disconnect();
    return name;
}

QString DatabaseFolder::companyDatabase(const QString& code) const {
    return core::companyDatabasePath(folder_, companyDataYol(code));
}

void DatabaseFolder::setCompanyDataYol(const QString& code, const QString& name) {
    core::checkBareFileName(name);
    // On a local folder the named file must already exist; a remote folder's files cannot be
    // checked from here.
    if (!core::isRemoteFolder(folder_) && !QFileInfo::exists(core::companyDatabasePath(folder_, name)))
        fail(QStringLiteral("%1 veri tabanı klasörde yok.").arg(name));
    TFrm_DataModule_Firma module;
    connect(module, *this);
    db::DataSet& firms = module.Tbl_Firma_Tanim;
    firms.open();
    const QVariantList ids = module.companiesWithCode(code);
    // Exactly one company must carry the code: none, several, or an ID the opened set cannot
    // locate all stop the change.
    if (ids.size() != 1 || !firms.locate(QStringLiteral("ID"), ids.front()))
        fail(QStringLiteral("'%1' kodlu tek bir şirket katalogda yok.").arg(code));
    firms.edit();
    firms.setValue(QStringLiteral("DATA_YOL"), name);
    firms.post();
    module.IBTransaction.commitRetaining();
    module.IBDatabase.disconnect();
}

QStringList DatabaseFolder::companyCodes() const {
    TFrm_DataModule_Firma module;
    connect(module, *this);
    db::DataSet& firms = module.Tbl_Firmalar;
    firms.open();
    QStringList codes;
    // Codes come back in the order the catalogue returns them, with no sorting.
    for (bool more = firms.moveTo(0); more; more = firms.next())
        codes << firms.text(QStringLiteral("FIRMA_KODU"));
    module.IBDatabase.disconnect();
    return codes;
}

} // namespace data
