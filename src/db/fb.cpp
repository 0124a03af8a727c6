/*
 * Entry points into Firebird's object API. The master interface is fetched once; ThrowStatus pairs
 * one status object with a wrapper that throws and disposes of it afterwards. Interfaces are
 * handed back through release or dispose, whichever the type has, and Firebird's exception is
 * rethrown as db::Error.
 */
#include "db/fb.h"

#include "db/error.h"

namespace db {

Firebird::IMaster* fbMaster() {
    // A function-local static, so the master interface is fetched on the first call only, and C++
    // makes that first call thread-safe.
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

// Chosen at compile time: reference-counted interfaces release themselves, and the others are
// disposed.
template <class T> void releaseInterface(T* p) {
    if constexpr (requires { p->release(); })
        p->release();
    else
        p->dispose();
}

// The template is defined in this file, so these instantiations are what other files link against.
template void releaseInterface(Firebird::IAttachment*);
template void releaseInterface(Firebird::IBlob*);
template void releaseInterface(Firebird::IMessageMetadata*);
template void releaseInterface(Firebird::IProvider*);
template void releaseInterface(Firebird::IResultSet*);
template void releaseInterface(Firebird::IService*);
template void releaseInterface(Firebird::IStatement*);
template void releaseInterface(Firebird::ITransaction*);
template void releaseInterface(Firebird::IXpbBuilder*);

void rethrowAsError(const Firebird::FbException& e) {
    throw Error::fromStatus(e.getStatus());
}

} // namespace db
