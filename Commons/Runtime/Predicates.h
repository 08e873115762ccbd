#pragma once
// Ready-made predicates for filters (std::views::filter(items, Predicates::NotNull<Ptr>)).
//
// "None" is a value that compares equal to nullptr (a null pointer, shared or unique pointer,
// empty function, or a host handle whose object was destroyed) or an empty optional. A plain
// value, and an optional that holds a value, is never none (Commons/Runtime/NoneTraits.h).

#include "Commons/Runtime/NoneTraits.h"
#include "Host/Core/Errors.h"

namespace Brenn::Commons::Predicates {

namespace detail = Commons::detail;

// True when `t` is none: a reference that points at nothing or an empty optional. Default(0),
// Default(false) and Default of an optional that holds a value (also 0 or nullptr) are false.
template <class T>
bool Default(const T& t) {
    return detail::IsNone(t);
}

// !Default(t).
template <class T>
bool NotDefault(const T& t) {
    return !Default(t);
}

// True when the reference `t` points at nothing.
template <detail::NullComparable T>
bool Null(const T& t) {
    return t == nullptr;
}

// True when the reference `t` points at something.
template <detail::NullComparable T>
bool NotNull(const T& t) {
    return t != nullptr;
}

// Not implemented: throws NotImplementedError on every call, whatever `arg` is.
template <class T>
[[noreturn]] bool NotEmpty(const T& arg) {
    (void)arg;
    throw Host::NotImplementedError();
}

}  // namespace Brenn::Commons::Predicates
