#pragma once
// Host-owned objects and the checked handles that refer to them.
//
// Every scene object and component is a HostObject: the scene host owns it, and everyone else
// holds a Ref<T>. A Ref carries the object's slot and generation; once the host has destroyed the
// object the slot's generation moves on, so the Ref tests false, Get() gives null and the Ref
// compares equal to nullptr, instead of dangling. Dereferencing a dead Ref throws
// NullReferenceError; it never touches the freed object. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "Host/Core/Errors.h"

namespace Host {

namespace detail {

// Generation per slot; a live object's slot holds the generation its handles carry.
struct HandleTable {
    static std::uint32_t Allocate();          // a fresh slot for a new object
    static void Release(std::uint32_t slot);  // the object is gone: its handles die
    static std::uint32_t Generation(std::uint32_t slot) { return sGenerations[slot]; }

    inline static std::vector<std::uint32_t> sGenerations{0};  // slot 0 is never used
    inline static std::vector<std::uint32_t> sFree;
};

}  // namespace detail

// Base of everything the scene host owns. Not copyable; the host's clone makes a new object.
class HostObject {
public:
    HostObject() : slot_(detail::HandleTable::Allocate()), instanceId_(NextInstanceId()) {}
    virtual ~HostObject() { detail::HandleTable::Release(slot_); }
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    // Unique among the objects of one run; never reused.
    int GetInstanceID() const noexcept { return instanceId_; }

private:
    template <class T>
    friend class Ref;
    static int NextInstanceId();

    std::uint32_t slot_;
    int instanceId_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* object)          // NOLINT(google-explicit-constructor)
        : ptr_(object) {
        if (object) {
            slot_ = static_cast<const HostObject*>(object)->slot_;
            generation_ = detail::HandleTable::Generation(slot_);
        }
    }
    template <class U,
              class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
        : ptr_(other.ptr_), slot_(other.slot_), generation_(other.generation_) {}

    // True while the object lives.
    bool IsAlive() const noexcept {
        return ptr_ != nullptr && detail::HandleTable::Generation(slot_) == generation_;
    }
    explicit operator bool() const noexcept { return IsAlive(); }

    // The object, or null once it has been destroyed.
    T* Get() const noexcept { return IsAlive() ? ptr_ : nullptr; }
    T* operator->() const {
        if (!IsAlive()) throw NullReferenceError();
        return ptr_;
    }
    T& operator*() const { return *operator->(); }

    // The same object seen as a U, or a null Ref when it is not one (or is dead).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // Two handles are equal when they refer to the same live object, or when both are dead/null.
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
        const HostObject* pa = a.Get();
        const HostObject* pb = b.Get();
        return pa == pb;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return !a.IsAlive(); }

private:
    template <class U>
    friend class Ref;
    friend struct std::hash<Ref>;

    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace Host

template <class T>
struct std::hash<Host::Ref<T>> {
    std::size_t operator()(const Host::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.IsAlive() ? static_cast<const Host::HostObject*>(r.ptr_)
                                                    : nullptr);
    }
};
