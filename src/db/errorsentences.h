#pragma once

#include <QString>
#include <vector>

namespace db {

// The Turkish sentence for a Firebird error a clerk may meet, from the ISC
// codes of its status vector and the operating system's error numbers in it;
// empty when none of them is one of those.
QString errorSentence(const std::vector<long>& codes, const std::vector<long>& systemCodes);

} // namespace db
