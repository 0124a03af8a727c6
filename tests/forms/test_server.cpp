// The program over a Firebird server the test starts: the folder in Db_Ayar.ini
// is written "127.0.0.1/<port>:/path".
#include "cardfixture.h"
#include "openwindow.h"
#include "signin.h"

#include "companyfolder.h"
#include "core/settings.h"
#include "data/datamodul_firma.h"
#include "forms/card/receivablecommands.h"

#include "forms/mainwindow/anaform.h"

namespace {

// Asks the server which protocol the current attachment uses; the tests expect TCPv4, showing the
// connection goes over the network rather than straight to the file.
const QString kProtocol = QStringLiteral(
    "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");

class ServerSignInTest : public SignInTest {
protected:
    void SetUp() override {
        // The shared server is set before the base set-up runs, so the folder and databases that
        // set-up makes are reached through it.
        server = &FirebirdServer::shared();
        SignInTest::SetUp();
    }
};

// The company is made as the administration window makes it on a server: the
// server creates its database, and the catalogue row names it.
TEST_F(ServerSignInTest, SignsInToACompanyMadeOnTheServer) {
    data::DatabaseFolder onServer(address(folderPath()), kTestAdmin);
    // The server makes the company database, and the returned name is what the catalogue row
    // stores in DATA_YOL.
    const QString name = onServer.makeCompanyDatabase(QDateTime(QDate(2024, 9, 6), QTime(10, 0)));
    exec(address(core::catalogueDatabasePath(folderPath())),
         QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL)"
                        " VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'S', 'Firma S', ?)"),
         {name});
    show();
    fill(QStringLiteral("S"), QStringLiteral("ali"), kAliPassword);
    okButton()->click();
    // Any message box fails the test with its own text, so an unexpected error shows its wording.
    for (const platform::MessageBoxRequest& box : boxes.asked())
        ADD_FAILURE() << box.text.toStdString();
    ASSERT_NE(openWindow<forms::TFRMANAFORM>(), nullptr);
    EXPECT_EQ(modules.company->Database.databaseName(), onServer.companyDatabase(QStringLiteral("S")));
    // Both the company and the catalogue connections must go through the server.
    EXPECT_EQ(readScalar(modules.company->Database, kProtocol), QStringLiteral("TCPv4"));
    EXPECT_EQ(readScalar(modules.firma->IBDatabase, kProtocol), QStringLiteral("TCPv4"));
    EXPECT_EQ(modules.firma->Tbl_Kullanicilar.text(QStringLiteral("ADI_SOYADI")), QStringLiteral("Ali Veli"));
    // A freshly made company database holds no receivables.
    EXPECT_EQ(readScalar(modules.company->Database, QStringLiteral("SELECT COUNT(*) FROM BELVOR")), 0);
}

class ServerCardTest : public CardTest {
protected:
    void SetUp() override {
        // As in the sign-in fixture, the server must be chosen before the base set-up builds the
        // card's databases.
        server = &FirebirdServer::shared();
        CardTest::SetUp();
    }
};

TEST_F(ServerCardTest, TheListReadsAndKaydetWritesThroughTheServer) {
    ASSERT_EQ(readScalar(dm().Database, kProtocol), QStringLiteral("TCPv4"));
    db::DataSet& list = dm().Tbl_Cari_Liste;
    selectInList(first);
    EXPECT_EQ(list.text(QStringLiteral("ADI_UNVANI")), QStringLiteral("Yılmaz Ticaret"));
    selectInList(second);
    EXPECT_EQ(list.text(QStringLiteral("ADI_UNVANI")), QStringLiteral("Demir Ltd"));
    // Opens the card for the list's current row, which the previous step set to the second record.
    modal([this] { forms::openReceivable(appDir(), modules); },
          [&] {
              retype(control<QLineEdit>(openWindow<forms::TFrm_Cari_Kart>(), "ed2"),
                     QStringLiteral("Demir Şirketi"));
              click(saveButton());
          });
    // Saving closes the card.
    EXPECT_EQ(openWindow<forms::TFrm_Cari_Kart>(), nullptr);
    // The new name is checked in the committed data as well as in the list, which shows it without
    // a new selection.
    EXPECT_EQ(committed(sql("SELECT ADI_UNVANI FROM BELVOR WHERE ID = %1", second)),
              QStringLiteral("Demir Şirketi"));
    EXPECT_EQ(list.text(QStringLiteral("ADI_UNVANI")), QStringLiteral("Demir Şirketi"));
}

} // namespace
