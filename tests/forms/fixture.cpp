/*
 * Builds each window test's setting. SetUp creates the database folder with companies A and B and
 * three users, writes the database settings, and replaces the desktop services with lambdas over
 * the fixture's fields. TearDown deletes any main window and restores the saved services. exec and
 * scalar work on a database by its file path with a connection of their own. connectCompanyA
 * remakes the data modules and connects them as the sign-in of "ali" would.
 */
#include "fixture.h"
#include "openwindow.h"

#include "companyfolder.h"
#include "core/settings.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "db/statement.h"
#include "forms/mainwindow/anaform.h"

#include <QDir>
#include <QFile>

void WindowTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    folder.emplace(folderPath(), kTestAdmin);
    folder->create(false);
    const QDateTime now(QDate(2024, 9, 5), QTime(9, 5, 7));
    folder->addCompany(QStringLiteral("A"), QStringLiteral("Firma A"), now);
    // B is added one second after A, so the two companies carry different times.
    folder->addCompany(QStringLiteral("B"), QStringLiteral("Firma B"), now.addSecs(1));
    companyA = folder->companyDatabase(QStringLiteral("A"));
    companyB = folder->companyDatabase(QStringLiteral("B"));
    folder->addUser(QStringLiteral("ali"), QStringLiteral("Ali Veli"), kAliPassword);
    folder->addUser(QStringLiteral("şükrü"), QStringLiteral("Şükrü Öz"), kSukruPassword);
    // "veli" is inserted by SQL instead of addUser, so the password is bound into SIFRE as given.
    // The id comes from GEN_FIRMA_TANIM_ID.
    exec(core::catalogueDatabasePath(folderPath()),
         QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, ADI_SOYADI, YONETICI)"
                        " VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'veli', ?, 'Veli Can', 'False')"),
         {kVeliPassword});
    // The settings name the folder through address(), so a test that set `server` before SetUp
    // makes the program connect through that server.
    core::writeDatabaseSettings(appDir(), address(folderPath()));

    saved = platform::desktop();
    // Each service reads or changes a fixture field, so tests script the work area, Caps Lock and
    // URL opening. A Caps Lock switch always turns it on and counts the switch.
    platform::desktop() = {
        [this] { return workArea; },
        [] { return false; },
        [this] { return capsLock; },
        [this] {
            capsLock = true;
            ++capsLockSwitches;
        },
        [this](const QUrl& url) {
            openedUrls.push_back(url);
            return urlOpens;
        },
    };
}

void WindowTest::TearDown() {
    delete openWindow<forms::TFRMANAFORM>();
    platform::desktop() = saved;
}

QString WindowTest::acilisPath() const {
    return core::signInSettingsPath(appDir());
}

QByteArray WindowTest::acilisBytes() const {
    QFile file(acilisPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WindowTest::exec(const QString& database, const QString& sql, const std::vector<QVariant>& values) {
    db::Database db;
    connectAsAdmin(db, database);
    db::Transaction tra(db);
    {
        // The statement is scoped so that it is destroyed before the commit.
        db::Statement statement(tra, sql);
        statement.execute(values);
    }
    tra.commit();
    db.disconnect();
}

QVariant WindowTest::scalar(const QString& database, const QString& sql) {
    return readCommitted(database, sql);
}

void WindowTest::connectCompanyA() {
    // The modules are one of a kind: the old ones go before the new are made.
    modules.company.reset();
    modules.firma.reset();
    modules.firma = std::make_unique<data::TFrm_DataModule_Firma>();
    modules.company = std::make_unique<data::TFrm_DataModule>();
    connectAsAdmin(modules.firma->IBDatabase, address(core::catalogueDatabasePath(folderPath())));
    db::DataSet& users = modules.firma->Tbl_Kullanicilar;
    users.open();
    // locate makes "ali" the data set's current row, and take reads the current user from that
    // row.
    ASSERT_TRUE(users.locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("ali")));
    modules.firma->currentUser.take(users);
    connectAsAdmin(modules.company->Database, address(companyA));
    modules.company->companyCode = QStringLiteral("A");
}
