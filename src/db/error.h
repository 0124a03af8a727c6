#pragma once

#include "core/explainederror.h"

#include <QString>
#include <stdexcept>
#include <vector>

namespace Firebird {
class IStatus;
}

namespace db {

// Every failure of the database layer: the text is Firebird's own, as its
// client library formats the status vector.
class Error : public std::runtime_error, public core::ExplainedError {
public:
    explicit Error(const QString& text, std::vector<long> codes = {}, std::vector<long> systemCodes = {});
    static Error fromStatus(Firebird::IStatus* status);

    QString text() const { return QString::fromUtf8(what()); }
    // True when the status vector carried this ISC error code (isc_lock_conflict, ...).
    bool hasCode(long code) const;
    // The operating system's error numbers the failure carried (ENOSPC, ...).
    const std::vector<long>& systemCodes() const { return systemCodes_; }
    // True when another transaction's work on the same rows stood in the way
    // (update conflict, deadlock, lock conflict): trying again later may succeed.
    bool isConflict() const;
    // True when the connection itself is gone: cut by a database shut down,
    // or lost with the network. Nothing on it can be committed any more.
    bool isConnectionGone() const;
    // The Turkish sentence for the errors clerks meet; empty for the others.
    QString explanation() const override;

private:
    std::vector<long> codes_;
    std::vector<long> systemCodes_; // the operating system's error numbers (ENOSPC, ...)
};

} // namespace db
