#pragma once

#include <QStringList>

namespace data {

// The results a conversation may end with, in the order the note card offers them.
const QStringList& gorusmeSonuclari();

} // namespace data
