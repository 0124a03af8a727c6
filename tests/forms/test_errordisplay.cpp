/*
 * Checks how errors reach the clerk. Each case runs a failing action inside platform::guarded and
 * expects one critical box whose text is a Turkish sentence, a blank line, then Firebird's own
 * message. A second test shows that an error with no matching sentence keeps only its own text.
 */
#include "fixture.h"

#include "companyfolder.h"

#include "data/datamodul.h"
#include "db/error.h"
#include "db/statement.h"
#include "platform/errors.h"

#include <QFile>
#include <ibase.h>

namespace {

// Runs a statement in one of the company module's transactions.
void update(db::Transaction& tra, const char* group) {
    // Targets the fixed row ID 1, which conflictingUpdate inserts before calling this.
    db::Statement statement(tra, QStringLiteral("UPDATE BELVOR SET GRUP = ? WHERE ID = 1"));
    statement.execute({QString::fromLatin1(group)});
}

class ErrorDisplayTest : public WindowTest {
public:
    // The company's file went away after the folder was set up.
    void openMissingFile() {
        // Removing the file before connecting makes the attach fail with Firebird's I/O error on
        // open.
        QFile::remove(companyA);
        db::Database company;
        connectAsAdmin(company, companyA);
    }
    // The list changed the receivable and has not committed; the card writes it too.
    void conflictingUpdate() {
        exec(companyA, QStringLiteral("INSERT INTO BELVOR (ID, ADI_UNVANI, DURUMU) VALUES (1, 'Yılmaz', 1)"));
        connectCompanyA();
        // This transaction updates row 1 and stays uncommitted, so the second transaction's update
        // of the same row meets an update conflict.
        update(modules.company->Tr_Edit, "liste");
        update(modules.company->pFIBTransaction1, "kart");
    }
};

TEST_F(ErrorDisplayTest, ATurkishSentenceStandsBeforeFirebirdsOwnText) {
    const struct {
        const char* what;
        void (ErrorDisplayTest::*fail)();
        QString sentence;
        QString firebirdWords;
    } cases[] = {
        // The missing file goes last: it takes the company away.
        {"update conflict", &ErrorDisplayTest::conflictingUpdate,
         QStringLiteral(
             "Kayıt bu arada başka bir kullanıcı tarafından değiştirilmiş ya da kilitlenmiş. Kaydı "
             "kapatıp yeniden açın ve değişikliği yeniden yapın."),
         QStringLiteral("update conflicts with concurrent update")},
        {"missing database file", &ErrorDisplayTest::openMissingFile,
         QStringLiteral("Veritabanı dosyası bulunamadı ya da ona ulaşılamıyor. Veritabanı yolunu ve ağ "
                        "bağlantısını denetleyin."),
         QStringLiteral("I/O error during \"open\" operation for file")},
    };
    for (const auto& c : cases) {
        boxes.clear();
        // guarded returns false when the action threw, after showing the box.
        const bool done = platform::guarded([&] { (this->*c.fail)(); });
        EXPECT_FALSE(done) << c.what;
        ASSERT_EQ(boxes.asked().size(), 1u) << c.what;
        const platform::MessageBoxRequest& box = boxes.asked()[0];
        EXPECT_EQ(box.caption, kTitle);
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        // The sentence and Firebird's text are separated by an empty line, so splitting on two
        // newlines puts the sentence first.
        const QStringList parts = box.text.split(QStringLiteral("\n\n"));
        ASSERT_GE(parts.size(), 2) << c.what << ": " << box.text.toStdString();
        EXPECT_EQ(parts[0], c.sentence) << c.what;
        EXPECT_TRUE(parts[1].contains(c.firebirdWords)) << c.what << ": " << box.text.toStdString();
    }
}

TEST(ErrorText, AnErrorWithoutSentenceKeepsItsOwnTextAlone) {
    EXPECT_EQ(platform::errorText(std::runtime_error("Dosya bulunamadı")),
              QStringLiteral("Dosya bulunamadı"));
    // A unique-key violation has no sentence of its own, so its text passes through unchanged.
    const db::Error constraint(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"),
                               {isc_unique_key_violation});
    EXPECT_EQ(platform::errorText(constraint), constraint.text());
}

} // namespace
