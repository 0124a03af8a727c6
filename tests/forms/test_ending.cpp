#include "fixture.h"

#include "companyfolder.h"
#include "core/settings.h"

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

namespace {

// The program, run as a process of its own up to a given point, is told to
// end; what it leaves in the database is read afterwards.
class EndingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const QDate due = QDate::currentDate().addDays(-1);
        for (const char* name : {"Yılmaz Ticaret", "Demir Ltd"}) {
            const int id =
                scalar(companyA, QStringLiteral("SELECT GEN_ID(GEN_BELVOR_ID, 1) FROM RDB$DATABASE")).toInt();
            exec(companyA,
                 QStringLiteral("INSERT INTO BELVOR (ID, ADI_UNVANI, DURUMU, VADE) VALUES (?, ?, 1, ?)"),
                 {id, QString::fromUtf8(name), due});
        }
        core::writeRememberedSignIn(appDir(), true, QStringLiteral("A"), QStringLiteral("ali"), kAliPassword);
    }

    // Starts the program and waits until it stands where stage says; returns
    // the id of the row it stands on.
    int start(QProcess& program, const char* stage) {
        program.setProgram(QStringLiteral(BELVOR_ENDDRIVER));
        program.setArguments({appDir(), QLatin1String(stage)});
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        EXPECT_TRUE(program.waitForStarted());
        QByteArray line;
        while (!line.endsWith('\n') && program.waitForReadyRead(60000))
            line += program.readLine();
        EXPECT_TRUE(line.startsWith("ready ")) << line.toStdString();
        return line.mid(6).trimmed().toInt();
    }

    // Waits for the end; a program that does not end is killed and fails the test.
    static void expectEnd(QProcess& program, int exitCode) {
        QElapsedTimer clock;
        clock.start();
        if (!program.waitForFinished(10000)) {
            ADD_FAILURE() << "the program did not end within ten seconds";
            program.kill();
            program.waitForFinished();
            return;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), exitCode);
    }

    // Starts a display of its own; its number, empty when it did not start.
    static QString startDisplay(QProcess& display) {
        display.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
        if (!display.waitForStarted())
            return {};
        QByteArray number;
        while (!number.endsWith('\n') && display.waitForReadyRead(20000))
            number += display.readAll();
        return QString::fromLatin1(number.trimmed());
    }
    static void onDisplay(QProcess& program, const QString& number) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number);
        program.setProcessEnvironment(environment);
    }

    QVariant committed(const QString& sql) const { return scalar(companyA, sql); }
    // How many receivables there are, and how many the list's edit reached: "2/1".
    QVariant receivables() const {
        return committed(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM BELVOR) || '/' ||"
                           " (SELECT COUNT(*) FROM BELVOR WHERE GRUP = 'Liste') FROM RDB$DATABASE"));
    }
};

struct SignalCase {
    int signal;
    const char* stage;
};

TEST_F(EndingTest, ASignalEndsTheProgramInOrder) {
    const SignalCase cases[] = {
        {SIGTERM, "card"}, {SIGINT, "card"},  {SIGHUP, "card"},
        {SIGTERM, "note"}, {SIGTERM, "list"}, {SIGHUP, "signin"},
    };
    ASSERT_EQ(receivables(), QStringLiteral("2/0"));
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "signal " << c.signal << " at " << c.stage);
        exec(companyA, QStringLiteral("UPDATE BELVOR SET GRUP = NULL"));
        QProcess program;
        const int id = start(program, c.stage);
        ::kill(static_cast<pid_t>(program.processId()), c.signal);
        expectEnd(program, 0);
        // The card's new receivable and the note begun on it are rolled back; the list's edit, posted in its
        // own transaction, is committed as at every end of the program.
        EXPECT_EQ(receivables(),
                  std::string(c.stage) == "signin" ? QStringLiteral("2/0") : QStringLiteral("2/1"));
        if (std::string(c.stage) == "card" || std::string(c.stage) == "note") {
            EXPECT_TRUE(committed(QStringLiteral("SELECT ID FROM BELVOR WHERE ID = %1").arg(id)).isNull());
        }
        EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM HATIRLATMA")).toInt(), 0);
    }
}

// A killed program (as by a power cut to it) loses what it had not saved and
// nothing else: the committed rows and their summary are as before, the
// database passes a full validation, and the program signs in again.
TEST_F(EndingTest, AKilledProgramLeavesTheSavedDataSound) {
    exec(companyA,
         QStringLiteral("INSERT INTO HATIRLATMA (ID, BELVOR_ID, GORUSME_SONUCU, KAYIT_TARIH)"
                        " SELECT GEN_ID(GEN_HATIRLATMA_ID, 1), ID, 'Eski', '2024-03-05 10:00' FROM BELVOR"));
    exec(companyA, QStringLiteral("INSERT INTO ODEME_SOZU (ID, BELVOR_ID, ODEME_TUTAR, ODEME_TARIHI)"
                                  " SELECT GEN_ID(GEN_HATIRLATMA_ID, 1), ID, 50, '2024-03-20' FROM BELVOR"));
    // The list's edit is committed as it is posted: it alone survives the kill.
    const QString state =
        QStringLiteral("SELECT LIST(B.ADI_UNVANI || '|' || S.OP_SONUC || '|' "
                       "|| S.OP_ODEME_TUTAR"
                       " || '|' || (SELECT COUNT(*) FROM HATIRLATMA H WHERE H.BELVOR_ID = B.ID) || '|' ||"
                       " (SELECT COUNT(*) FROM ODEME_SOZU O WHERE O.BELVOR_ID = B.ID), '; ')"
                       " FROM BELVOR B LEFT JOIN SP_SORGU S ON S.OP_ID = B.ID");
    const QVariant before = committed(state);
    EXPECT_TRUE(before.toString().contains(QStringLiteral("Yılmaz Ticaret|Eski|50.00|1|1")))
        << before.toString().toStdString();

    for (const char* stage : {"work", "list", "note"}) {
        SCOPED_TRACE(stage);
        QProcess program;
        start(program, stage);
        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(committed(state), before);
        EXPECT_EQ(receivables(), QStringLiteral("2/1"));
        exec(companyA, QStringLiteral("UPDATE BELVOR SET GRUP = NULL"));

        QProcess gfix;
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        gfix.start(QStringLiteral("gfix"),
                   {QStringLiteral("-validate"), QStringLiteral("-full"), QStringLiteral("-user"),
                    kTestAdmin.user, QStringLiteral("-password"), kTestAdmin.password, companyA});
        ASSERT_TRUE(gfix.waitForFinished(60000));
        const QString report = QString::fromLocal8Bit(gfix.readAll());
        RecordProperty(std::string("gfix_") + stage, report.isEmpty() ? "(boş)" : report.toStdString());
        EXPECT_EQ(gfix.exitCode(), 0) << report.toStdString();
        EXPECT_FALSE(report.contains(QLatin1String("error"), Qt::CaseInsensitive)) << report.toStdString();
    }
    QProcess again;
    start(again, "signin");
    ::kill(static_cast<pid_t>(again.processId()), SIGTERM);
    expectEnd(again, 0);
}

// A company or user added and never saved is not in the catalogue after the
// end, whether a signal or a lost display ended the program.
TEST_F(EndingTest, AnUnsavedDefinitionIsNotCommittedAtTheEnd) {
    const QString catalogue = core::catalogueDatabasePath(folderPath());
    const QString rows = QStringLiteral("SELECT (SELECT COUNT(*) FROM FIRMA_TANIM) || '/' ||"
                                        " (SELECT COUNT(*) FROM KULLANICI) FROM RDB$DATABASE");
    const QString before = scalar(catalogue, rows).toString();
    ASSERT_EQ(before, QStringLiteral("2/3"));
    for (const char* stage : {"companies", "users"}) {
        SCOPED_TRACE(stage);
        QProcess program;
        start(program, stage);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        expectEnd(program, 0);
        EXPECT_EQ(scalar(catalogue, rows).toString(), before);
    }
    QProcess display;
    const QString number = startDisplay(display);
    ASSERT_FALSE(number.isEmpty());
    QProcess program;
    onDisplay(program, number);
    start(program, "users");
    display.kill();
    display.waitForFinished();
    expectEnd(program, 1);
    EXPECT_EQ(scalar(catalogue, rows).toString(), before);
}

TEST_F(EndingTest, ALostDisplayEndsTheProgramInOrder) {
    QProcess display;
    const QString number = startDisplay(display);
    ASSERT_FALSE(number.isEmpty());

    QProcess program;
    onDisplay(program, number);
    const int id = start(program, "card");
    display.kill();
    display.waitForFinished();
    // The windowing layer ends the process with its own failure status.
    expectEnd(program, 1);
    EXPECT_EQ(receivables(), QStringLiteral("2/1"));
    EXPECT_TRUE(committed(QStringLiteral("SELECT ID FROM BELVOR WHERE ID = %1").arg(id)).isNull());
}

} // namespace
