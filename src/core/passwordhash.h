#pragma once

#include <QString>

namespace core {

// A salted, slow hash of a sign-in password (Argon2id, in libsodium's text form).
QString hashPassword(const QString& plain);

// Whether a stored value is a hash this program can verify; anything else,
// even a text that begins like one, is a plain password.
bool isPasswordHash(const QString& stored);

// Checks a typed password against a stored value: a hash is verified; any
// other stored value comes from a catalogue made elsewhere and is compared
// as plain text, exactly.
bool verifyPassword(const QString& stored, const QString& typed);

} // namespace core
