/*
 * Picks a clerk's sentence for a failure by walking a fixed table in order and returning the text
 * of the first entry whose ISC codes or operating system numbers turn up in the failure. The
 * table's order therefore sets the priority when a failure carries several codes at once.
 */
#include "db/errorsentences.h"

#include "db/fb.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>

namespace db {
namespace {

// One table entry: it matches when any of its ISC codes appears in the failure's codes, or any of
// its system codes appears in the failure's system numbers.
struct Sentence {
    std::initializer_list<long> codes;
    std::initializer_list<long> systemCodes;
    const char* text;
};

// The most telling first: a failed write names the disk before the file, a
// lost connection reports the network before the host.
const Sentence kSentences[] = {
    {{},
     {ENOSPC, EDQUOT},
     "Diskte yer kalmadı; veritabanına yazılamıyor. Diskte yer açıp işlemi yeniden deneyin."},
    {{isc_no_priv, isc_login},
     {EACCES, EPERM, EROFS},
     "Bu işlem için izin yok: veritabanı dosyasına ya da kayda erişim yetkisi verilmemiş."},
    {{isc_foreign_key_references_present},
     {},
     "Bu kaydın başka bir kullanıcının açık işlemde olan notları/ödeme sözleri var; o kullanıcı kartını "
     "kaydedip ya da iptal edip kapattıktan sonra silmeyi yeniden deneyin."},
    {{isc_foreign_key_target_doesnt_exist},
     {},
     "Bu kayıt başka bir kullanıcı tarafından silinmiş ya da silinmek üzere; ona not ya da ödeme sözü "
     "eklenemez. Kartı iptal edip kapatın."},
    {{isc_update_conflict, isc_lock_conflict, isc_deadlock},
     {},
     "Kayıt bu arada başka bir kullanıcı tarafından değiştirilmiş ya da kilitlenmiş. "
     "Kaydı kapatıp yeniden açın ve değişikliği yeniden yapın."},
    {{isc_att_shutdown, isc_shutdown},
     {},
     "Veritabanı kapatıldı: şirket yedekten geri yüklenen bir dosyaya geçirilmiş ya da sunucu durdurulmuş "
     "olabilir. Kaydedilmemiş bilgilerinizi not alın, programdan çıkıp yeniden giriş yapın."},
    {{isc_lost_db_connection, isc_net_read_err, isc_net_write_err, isc_conn_lost},
     {},
     "Veritabanı bağlantısı koptu. Programı kapatıp yeniden açın."},
    {{isc_io_open_err, isc_io_access_err, isc_io_create_err, isc_network_error, isc_unavailable},
     {ENOENT},
     "Veritabanı dosyası bulunamadı ya da ona ulaşılamıyor. Veritabanı yolunu ve ağ bağlantısını "
     "denetleyin."},
};

// True when at least one wanted code is present; an empty wanted list is always false, so an entry
// with no system codes can match only through its ISC codes.
bool anyOf(const std::initializer_list<long>& wanted, const std::vector<long>& present) {
    return std::any_of(wanted.begin(), wanted.end(), [&](long code) {
        return std::find(present.begin(), present.end(), code) != present.end();
    });
}

} // namespace

// Example: codes {isc_lock_conflict} together with systemCodes {ENOSPC} give the disk-space
// sentence, because that entry comes before the conflict entry.
QString errorSentence(const std::vector<long>& codes, const std::vector<long>& systemCodes) {
    for (const Sentence& s : kSentences)
        if (anyOf(s.codes, codes) || anyOf(s.systemCodes, systemCodes))
            return QString::fromUtf8(s.text);
    // No entry matched: the empty string tells the caller to fall back on the raw Firebird text.
    return {};
}

} // namespace db
