#pragma once

// Ownership of Firebird interfaces, named here without Firebird's headers so
// that what includes the db headers never sees its API.
#include <utility>

namespace Firebird {
class IAttachment;
class IBlob;
class IMessageMetadata;
class IProvider;
class IResultSet;
class IService;
class IStatement;
class ITransaction;
class IXpbBuilder;
} // namespace Firebird

namespace db {

// Releases (or disposes of) one interface; made for each interface a Ref holds.
template <class T> void releaseInterface(T* p);

// Releases (or disposes of) a Firebird interface on scope exit.
template <class T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    ~Ref() { reset(); }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T* release() { return std::exchange(p_, nullptr); }
    void reset(T* p = nullptr) {
        if (p_)
            releaseInterface(p_);
        p_ = p;
    }

private:
    T* p_ = nullptr;
};

} // namespace db
