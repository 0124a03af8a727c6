/*
 * Checks that db::Error chooses a Turkish sentence from a Firebird status vector and optional
 * operating system error numbers. text() keeps the server's own message unchanged. Each case gives
 * the codes in reported order, the errno values and the start of the expected sentence. An empty
 * start means explanation() must give no sentence.
 */
#include "db/error.h"
#include "db/fb.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

const QString kMissing = QStringLiteral("Veritabanı dosyası bulunamadı");
const QString kChanged = QStringLiteral("Kayıt bu arada başka bir kullanıcı");
const QString kLost = QStringLiteral("Veritabanı bağlantısı koptu");
const QString kShut = QStringLiteral("Veritabanı kapatıldı: şirket yedekten geri yüklenen bir dosyaya");
const QString kFull = QStringLiteral("Diskte yer kalmadı");
const QString kDenied = QStringLiteral("Bu işlem için izin yok");
const QString kHasNotes =
    QStringLiteral("Bu kaydın başka bir kullanıcının açık işlemde olan notları/ödeme sözleri var; ");
const QString kDeleted =
    QStringLiteral("Bu kayıt başka bir kullanıcı tarafından silinmiş ya da silinmek üzere");

struct Case {
    const char* what;
    std::vector<long> codes;
    std::vector<long> systemCodes;
    QString sentenceStart; // empty: no sentence
};

// Status vectors as Firebird 3 reports these failures.
TEST(ErrorSentences, EachErrorAClerkMeetsHasItsTurkishSentence) {
    // System codes take part in the choice: isc_io_open_err gives the missing-file sentence with
    // ENOENT but the no-permission one with EACCES. The two foreign key cases differ only in their
    // second code.
    const Case cases[] = {
        {"open of a missing file", {isc_io_error, isc_io_open_err}, {ENOENT}, kMissing},
        {"server not reachable", {isc_network_error, isc_net_connect_err}, {}, kMissing},
        {"update conflict", {isc_update_conflict, isc_deadlock, isc_concurrent_transaction}, {}, kChanged},
        {"lock conflict", {isc_lock_conflict, isc_update_conflict}, {}, kChanged},
        {"connection shut down", {isc_att_shutdown}, {}, kShut},
        {"attaching a database shut down", {isc_shutdown}, {}, kShut},
        {"network read failed", {isc_network_error, isc_net_read_err}, {}, kLost},
        {"disk full on write", {isc_io_error, isc_io_write_err}, {ENOSPC}, kFull},
        {"file not writable", {isc_io_error, isc_io_open_err}, {EACCES}, kDenied},
        {"no privilege", {isc_no_priv}, {}, kDenied},
        {"delete of a receivable with another clerk's unsaved note",
         {isc_foreign_key, isc_foreign_key_references_present},
         {},
         kHasNotes},
        {"note on a receivable another clerk deleted",
         {isc_foreign_key, isc_foreign_key_target_doesnt_exist},
         {},
         kDeleted},
        {"a constraint", {isc_unique_key_violation}, {}, QString()},
        {"no codes at all", {}, {}, QString()},
    };
    for (const Case& c : cases) {
        // The Error is built from codes alone, without a database, so only the mapping is tested.
        const db::Error e(QStringLiteral("firebird text"), c.codes, c.systemCodes);
        const QString sentence = e.explanation();
        if (c.sentenceStart.isEmpty())
            EXPECT_TRUE(sentence.isEmpty()) << c.what << ": " << sentence.toStdString();
        else
            EXPECT_TRUE(sentence.startsWith(c.sentenceStart)) << c.what << ": " << sentence.toStdString();
        // Whatever sentence is chosen, text() returns the constructor's message unchanged.
        EXPECT_EQ(e.text(), QStringLiteral("firebird text")) << c.what;
    }
}

} // namespace
