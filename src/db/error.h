#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace Firebird {
class IStatus;
}

namespace db {

// Every failure of the database layer: the text is Firebird's own, as its
// client library formats the status vector.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text, std::vector<long> codes = {});
    static Error fromStatus(Firebird::IStatus* status);

    QString text() const { return QString::fromUtf8(what()); }
    // True when the status vector carried this ISC error code (isc_lock_conflict, ...).
    bool hasCode(long code) const;

private:
    std::vector<long> codes_;
};

} // namespace db
