#pragma once

#include <QString>

namespace core {

// The remembered password's text form: the cp1254 bytes read as one bit stream and
// cut into six-bit symbols of the table below, without padding. It only keeps the
// password from being read at a glance; it is no protection.
//   "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/"

// Throws EncodingError when plain holds a character outside cp1254.
QString EncodePassword(const QString& plain);

// Stops at the first character outside the table; leftover bits are dropped.
QString DecodePassword(const QString& encoded);

} // namespace core
