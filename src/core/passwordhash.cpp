#include "core/passwordhash.h"

#include "core/cp1254.h"

#include <sodium.h>
#include <stdexcept>

namespace core {

namespace {

void initSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("Şifreleme kitaplığı başlatılamadı.");
}

// OWASP's recommended Argon2id limits (19 MiB, two passes, one lane):
// libsodium's "interactive" ones (64 MiB) cost six times the processor time at
// every sign-in. A stored hash is verified with the limits it was made with.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = size_t{19} << 20;

} // namespace

bool isPasswordHash(const QString& stored) {
    initSodium();
    // Only a whole, well-formed hash counts: its parameters must parse.
    const QByteArray text = stored.toLatin1();
    return stored.startsWith(QLatin1String("$argon2id$")) &&
           crypto_pwhash_str_needs_rehash(text.constData(), kOpsLimit, kMemLimit) >= 0;
}

QString hashPassword(const QString& plain) {
    initSodium();
    const QByteArray bytes = encodeCp1254(plain);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()), kOpsLimit,
                          kMemLimit) != 0)
        throw std::runtime_error("Şifre saklanamadı: bellek yetersiz.");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& stored, const QString& typed) {
    initSodium();
    if (!fitsCp1254(typed))
        return false;
    const QByteArray bytes = encodeCp1254(typed);
    if (isPasswordHash(stored)) {
        const QByteArray hash = stored.toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size())) == 0;
    }
    const QByteArray plain = encodeCp1254(stored);
    return plain.size() == bytes.size() &&
           sodium_memcmp(plain.constData(), bytes.constData(), static_cast<size_t>(bytes.size())) == 0;
}

} // namespace core
