#include "db/fb.h"

#include "db/error.h"

namespace db {

Firebird::IMaster* fbMaster() {
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* fbUtil() {
    return fbMaster()->getUtilInterface();
}

ThrowStatus::ThrowStatus() : status_(fbMaster()->getStatus()), wrapper_(status_) {}

ThrowStatus::~ThrowStatus() {
    status_->dispose();
}

void rethrowAsError(const Firebird::FbException& e) {
    throw Error::fromStatus(e.getStatus());
}

} // namespace db
