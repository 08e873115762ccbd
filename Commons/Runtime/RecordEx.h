#pragma once
// Tells record types apart from other classes.
//
// A record type here is a value type that carries a public copy operation `Clone()` whose result
// is exactly its own type (by value). A `Clone()` that returns anything else, a pointer to the
// type included, does not make a record.

#include <concepts>

namespace Brenn::Commons::RecordEx {

// True when T is a record type; decided at compile time.
template <class T>
constexpr bool IsRecordType() {
    // clang-format off
    return requires(T& t) {
        { t.Clone() } -> std::same_as<T>;
    };
    // clang-format on
}

}  // namespace Brenn::Commons::RecordEx
