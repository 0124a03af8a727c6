/*
 * Turns a Firebird failure into a db::Error that keeps the client library's formatted text along
 * with the ISC codes and operating system error numbers found in the status vector. The conflict,
 * lost-connection and explanation queries then look only at those stored codes, never at the text.
 */
#include "db/error.h"

#include "core/cp1254.h"
#include "db/errorsentences.h"
#include "db/fb.h"

#include <algorithm>

namespace db {

Error::Error(const QString& text, std::vector<long> codes, std::vector<long> systemCodes)
    : std::runtime_error(text.toStdString()), codes_(std::move(codes)), systemCodes_(std::move(systemCodes)) {
}

Error Error::fromStatus(Firebird::IStatus* status) {
    char buffer[4096];
    const unsigned length = fbUtil()->formatStatus(buffer, sizeof buffer - 1, status);
    // The length is clamped before the terminator is written, so the index stays inside the buffer
    // whatever formatStatus reports.
    buffer[std::min<unsigned>(length, sizeof buffer - 1)] = '\0';
    // Object names in messages come as the database's cp1254 bytes.
    QString text = core::decodeCp1254(QByteArrayView(buffer, qstrlen(buffer))).trimmed();

    std::vector<long> codes;
    std::vector<long> systemCodes;
    const intptr_t* v = status->getErrors();
    // A null error vector gives no codes, and the error keeps only its text.
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(v[1]));
        else if (kind == isc_arg_unix)
            systemCodes.push_back(static_cast<long>(v[1]));
        // A cstring argument is followed by a length and a pointer, so it takes three slots; every
        // other kind takes one value, so it takes two.
        v += (kind == isc_arg_cstring) ? 3 : 2;
    }
    return Error(text, std::move(codes), std::move(systemCodes));
}

bool Error::hasCode(long code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool Error::isConflict() const {
    return hasCode(isc_update_conflict) || hasCode(isc_deadlock) || hasCode(isc_lock_conflict);
}

bool Error::isConnectionGone() const {
    for (const long code : {isc_att_shutdown, isc_shutdown, isc_lost_db_connection, isc_net_read_err,
                            isc_net_write_err, isc_conn_lost})
        if (hasCode(code))
            return true;
    return false;
}

QString Error::explanation() const {
    return errorSentence(codes_, systemCodes_);
}

} // namespace db
