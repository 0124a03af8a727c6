/*
 * Runs a copied belvortakip-db tool's "settings" command with its machine and user configuration
 * roots redirected into a temporary tree, and checks from its output which Db_Ayar.ini it reports
 * and which database folder it reads. SetUp copies the binary once per test. Each settings() call
 * starts a new process with XDG_CONFIG_HOME and BELVORTAKIP_MACHINE_SETTINGS pointing into that
 * tree. writeFolder plants an ini file in a chosen place, so the next settings() call finds it.
 */
#include "core/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A copy of the tool in a folder of its own, run with temporary roots in place of
// /etc/belvortakip and the user's configuration folder.
class ToolSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(bin));
        // The copy lands under bin, so the tool's own folder, and with it bin/Ayarlar, lies inside
        // the temporary tree.
        ASSERT_TRUE(QFile::copy(QStringLiteral(BELVORTAKIP_DB), bin + QStringLiteral("/belvortakip-db")));
    }

    QString settings() {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both roots are set on every run, so the only machine and user files the tool can find
        // are those this test writes.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("BELVORTAKIP_MACHINE_SETTINGS"), machine);
        process.setProcessEnvironment(env);
        process.start(bin + QStringLiteral("/belvortakip-db"), {QStringLiteral("settings")});
        EXPECT_TRUE(process.waitForFinished(60000));
        // Standard output and error are joined, so a check passes whichever stream carries the
        // line. On a timeout the expectation fails, but the partial output is still returned for
        // the failure messages.
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    }

    static void writeFolder(const QString& dir, const QByteArray& folder) {
        ASSERT_TRUE(QDir().mkpath(dir));
        // The section and key go in as raw bytes with CRLF line ends, so the file keeps exactly
        // this byte form of the key.
        testfiles::writeBytes(dir + QStringLiteral("/Db_Ayar.ini"),
                              "[DB_YOL]\r\nVeri Taban\xFD Yol=" + folder + "\r\n");
    }

    QTemporaryDir tmp;
    // Declared after tmp, so these paths are built from an already constructed temporary
    // directory; member initialisation follows declaration order.
    QString bin = tmp.filePath(QStringLiteral("usr/bin"));
    QString machine = tmp.filePath(QStringLiteral("etc/belvortakip"));
    QString config = tmp.filePath(QStringLiteral("home/.config"));
};

TEST_F(ToolSettingsTest, ShowsWhichFileIsUsed) {
    const QString user = config + QStringLiteral("/belvortakip");
    QString out = settings();
    EXPECT_TRUE(out.contains(QStringLiteral("Veri tabanı klasörü ayarlanmamış"))) << out.toStdString();
    // With no ini anywhere, the output must still name all three candidate places: bin/Ayarlar,
    // the user's belvortakip folder and the machine folder.
    for (const QString& place : {bin + QStringLiteral("/Ayarlar"), user, machine})
        EXPECT_TRUE(out.contains(place + QStringLiteral("/Db_Ayar.ini"))) << out.toStdString();

    // Each file found takes over from the one before.
    const std::pair<QString, const char*> found[] = {{machine, "/srv/makine"}, {user, "/home/kendi"}};
    // The machine file is written first, then the user file while the machine one remains, so the
    // second pass shows the user file winning. The user settings line must name the user folder in
    // both passes.
    for (const auto& [dir, folder] : found) {
        writeFolder(dir, folder);
        out = settings();
        EXPECT_TRUE(
            out.contains(QStringLiteral("Kullanılan Db_Ayar.ini: ") + dir + QStringLiteral("/Db_Ayar.ini")))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Veri tabanı klasörü: ") + QLatin1String(folder)))
            << out.toStdString();
        EXPECT_TRUE(
            out.contains(QStringLiteral("Kullanıcının ayarları (Acilis.ini, tablo düzenleri): ") + user))
            << out.toStdString();
    }

    // Last, an ini beside the binary wins over both earlier files, and the tool then calls itself
    // a portable copy.
    writeFolder(bin + QStringLiteral("/Ayarlar"), "/tasinabilir");
    out = settings();
    EXPECT_TRUE(out.contains(QStringLiteral("Taşınabilir kopya"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Veri tabanı klasörü: /tasinabilir"))) << out.toStdString();
}

} // namespace
