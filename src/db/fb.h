#pragma once

// The Firebird object API and the small helpers every db file needs.
#include <firebird/Interface.h>
#include <ibase.h>

#include <utility>

namespace db {

Firebird::IMaster* fbMaster();
Firebird::IUtil* fbUtil();

// Owns one status object; Firebird calls made through it throw FbException,
// which `translate` turns into db::Error.
class ThrowStatus {
public:
    ThrowStatus();
    ~ThrowStatus();
    ThrowStatus(const ThrowStatus&) = delete;
    ThrowStatus& operator=(const ThrowStatus&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

[[noreturn]] void rethrowAsError(const Firebird::FbException& e);

// Runs f with a fresh throwing status and converts Firebird's exception to db::Error.
template <class F> decltype(auto) call(F&& f) {
    ThrowStatus status;
    try {
        return std::forward<F>(f)(&status);
    } catch (const Firebird::FbException& e) {
        rethrowAsError(e);
    }
}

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
        if (p_) {
            if constexpr (requires { p_->release(); })
                p_->release();
            else
                p_->dispose();
        }
        p_ = p;
    }

private:
    T* p_ = nullptr;
};

} // namespace db
