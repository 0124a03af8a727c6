// belvortakip-db: makes, fills, backs up and upgrades database folders for the program.
#include "core/settings.h"
#include "data/backup.h"
#include "data/dbfolder.h"
#include "data/demo.h"
#include "data/folderbackup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace {

// Written to standard output with status 0 for --help, and to standard error with status 2
// whenever the arguments fit no command.
const char* const kUsage =
    "Kullanım:\n"
    "  belvortakip-db create KLASÖR\n"
    "  belvortakip-db add-company KLASÖR KOD \"ÜNVAN\"\n"
    "  belvortakip-db add-user KLASÖR KULLANICI_ADI \"ADI SOYADI\"   (şifre standart girişten, bir satır)\n"
    "  belvortakip-db demo KLASÖR KOD ADET\n"
    "  belvortakip-db settings PROGRAM_KLASÖRÜ KLASÖR\n"
    "  belvortakip-db settings   (hangi ayar dosyasının kullanıldığını gösterir)\n"
    "  belvortakip-db backup KLASÖR [KOD [YEDEK_KLASÖRÜ]]   (kod yoksa bütün şirketler)\n"
    "  belvortakip-db restore KLASÖR KOD YEDEK_DOSYASI\n"
    "  belvortakip-db upgrade KLASÖR\n"
    "  belvortakip-db --help\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

// Matches only when the flag is the sole argument; "--help create" gets the usage text instead.
bool asksForHelp(const QStringList& args) {
    return args == QStringList{QStringLiteral("--help")} || args == QStringList{QStringLiteral("-h")};
}

// Reads one line and drops a trailing carriage return from a Windows-style line end, so it does
// not become part of the password. An empty line gives an empty password.
QString readPasswordLine() {
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Which files the program started beside this tool reads, and the folder they name.
void showSettings() {
    const core::SettingsPlaces places = core::locateSettings(QCoreApplication::applicationDirPath());
    std::cout << (places.portable ? "Taşınabilir kopya: ayarlar programın yanındaki Ayarlar klasöründe.\n"
                                  : "Kurulu kopya: ayarlar makinenin ve kullanıcının klasörlerinde.\n");
    std::cout << "Bakılan yerler:\n";
    for (const QString& place : places.looked)
        std::cout << "  " << place.toStdString() << '\n';
    std::cout << "Kullanılan Db_Ayar.ini: " << core::databaseSettingsFile(places).toStdString() << '\n';
    std::cout << "Veri tabanı klasörü: "
              << core::readDatabaseFolder(QCoreApplication::applicationDirPath()).toStdString() << '\n';
    std::cout << "Kullanıcının ayarları (Acilis.ini, tablo düzenleri): " << places.ownFolder.toStdString()
              << '\n';
}

// Each command needs an exact argument count, otherwise usage returns status 2. A failure inside a
// command throws and ends in main with status 1. The folder is built with the administrator
// credentials from the program folder before the command is checked.
int run(const QStringList& args) {
    if (asksForHelp(args)) {
        std::cout << kUsage;
        return 0;
    }
    // Tested before the count check because this form has no folder argument.
    if (args == QStringList{QStringLiteral("settings")}) {
        showSettings();
        return 0;
    }
    if (args.size() < 2)
        return usage();
    const QString command = args[0];
    const QString appDir = QCoreApplication::applicationDirPath();
    data::DatabaseFolder folder(args[1], core::readAdminCredentials(appDir));

    if (command == QLatin1String("create") && args.size() == 2) {
        folder.create();
        std::cout << "Veri tabanı klasörü hazır: " << folder.folder().toStdString() << '\n';
    } else if (command == QLatin1String("add-company") && args.size() == 4) {
        const QString name = folder.addCompany(args[2], args[3], QDateTime::currentDateTime());
        std::cout << name.toStdString() << '\n';
    } else if (command == QLatin1String("add-user") && args.size() == 4) {
        folder.addUser(args[2], args[3], readPasswordLine());
        std::cout << "Kullanıcı eklendi: " << args[2].toStdString() << '\n';
    } else if (command == QLatin1String("demo") && args.size() == 4) {
        bool ok = false;
        // Zero is allowed. A count that is not a number, or is negative, throws, and main reports
        // it with status 1.
        const int count = args[3].toInt(&ok);
        if (!ok || count < 0)
            throw std::runtime_error("Adet sıfır ya da pozitif bir tamsayı olmalı.");
        const auto made = data::fillDemo(folder.companyDatabase(args[2]), folder.credentials(), count,
                                         QDate::currentDate());
        std::cout << made.receivables << " alacak, " << made.notes << " görüşme notu, " << made.promises
                  << " ödeme sözü eklendi.\n";
    } else if (command == QLatin1String("settings") && args.size() == 3) {
        // The program may start from anywhere, so a local folder is written in full.
        const QString target =
            core::isRemoteFolder(args[2]) ? args[2] : QFileInfo(args[2]).absoluteFilePath();
        core::writeDatabaseSettings(args[1], target);
        std::cout << "Ayar yazıldı: " << core::databaseSettingsPath(args[1]).toStdString() << '\n';
    } else if (command == QLatin1String("backup") && args.size() >= 2 && args.size() <= 4) {
        // Without a target, the default backup folder for this program and database folder is
        // used; without a code, every company in the folder is backed up. Each file made is
        // printed.
        const QString target = args.size() == 4 ? args[3] : data::backupFolder(appDir, folder.folder());
        const QStringList codes = args.size() >= 3 ? QStringList{args[2]} : folder.companyCodes();
        for (const QString& made : data::backupCompanies(folder, codes, target, QDateTime::currentDateTime()))
            std::cout << made.toStdString() << '\n';
    } else if (command == QLatin1String("restore") && args.size() == 4) {
        // Prints the pair that restoreCompany returns, before and after, for the restored code.
        const auto [before, after] =
            data::restoreCompany(folder, args[2], args[3], QDateTime::currentDateTime());
        std::cout << args[2].toStdString() << ": " << before.toStdString() << " -> " << after.toStdString()
                  << '\n';
    } else if (command == QLatin1String("upgrade") && args.size() == 2) {
        // Passes the default backup folder to the upgrade and prints each line it returns.
        for (const QString& line : data::upgradeFolder(folder, data::backupFolder(appDir, folder.folder())))
            std::cout << line.toStdString() << '\n';
    } else {
        return usage();
    }
    return 0;
}

} // namespace

// status stays 1 if run throws. The application lives in an inner scope, so it is destroyed before
// the end. _Exit runs no static destructors and flushes no stdio buffers, so the explicit flushes
// are what get the output out.
int main(int argc, char** argv) {
    int status = 1;
    {
        QCoreApplication app(argc, argv);
        try {
            // mid(1) drops the program's own name.
            status = run(app.arguments().mid(1));
        } catch (const std::exception& e) {
            std::cerr << "belvortakip-db: " << e.what() << '\n';
        }
    }
    // Firebird 3's embedded engine unloads itself at its shutdown, and at exit,
    // while the thread that ran a service may still be leaving it: the tool
    // would crash after its work is done. Every attachment is detached, every
    // file closed and every backup renamed into place by now, so the process
    // ends here, the engine left loaded.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
