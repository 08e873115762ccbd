#pragma once
// A none test that hands its value back or fails.

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "Commons/Runtime/Predicates.h"
#include "Host/Core/Errors.h"
#include "Host/Core/TypeName.h"
#include "Host/Scene/Ref.h"

namespace Brenn::Commons::AssertEx {

namespace detail {

// The type whose name stands in the default message: the pointed-to or held type.
template <class T>
struct Named {
    using type = T;
};
template <class T>
struct Named<T*> {
    using type = T;
};
template <class T>
struct Named<std::shared_ptr<T>> {
    using type = T;
};
template <class T, class D>
struct Named<std::unique_ptr<T, D>> {
    using type = T;
};
template <class T>
struct Named<Host::Ref<T>> {
    using type = T;
};
template <class T>
struct Named<std::optional<T>> {
    using type = T;
};

// The compiler's spelling of T ("Entities::Blockfalls::Board"), read from this function's own
// signature, whose last "T = " names it.
template <class T>
constexpr std::string_view SpelledName() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr auto start = signature.rfind("T = ") + 4;
    constexpr auto end = signature.find(';', start);  // before "std::string_view = ..."
    return signature.substr(start, end - start);
}

// The full name of T: the one registered with Host::TypeName, else the compiler's spelling with
// its scopes joined by dots ("Entities.Blockfalls.Board").
template <class T>
std::string FullName() {
    if (const std::string* registered = Host::TypeName::Find(typeid(T))) return *registered;
    std::string name(SpelledName<T>());
    for (auto at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

}  // namespace detail

// `value` when it is not none (Predicates::Default); a plain value always passes, an empty
// optional does not. Otherwise ArgumentNullError for the parameter "value" whose message is
// `message`, or "{full name of T} cannot be null." ("Entities.Blockfalls.Board cannot be
// null."), the name being the one registered with Host::TypeName or, for a type registered
// nowhere, the compiler's name of the type with dots between its scopes.
template <class T>
T RequireNotNull(T value, const std::optional<std::string>& message = std::nullopt) {
    if (!Predicates::Default(value)) return value;
    if (message) throw Host::ArgumentNullError("value", *message);
    throw Host::ArgumentNullError(
        "value",
        fmt::format("{0} cannot be null.", detail::FullName<typename detail::Named<T>::type>()));
}

}  // namespace Brenn::Commons::AssertEx
