#pragma once
// A none test that hands its value back or fails.

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>

#include "Commons/Runtime/Predicates.h"
#include "Host/Core/Errors.h"
#include "Host/Scene/Ref.h"
#include "Host/Core/TypeName.h"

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

}  // namespace detail

// `value` when it is not none (Predicates::Default); a plain value always passes, an empty
// optional does not. Otherwise ArgumentNullError for the parameter "value" whose message is
// `message`, or "{full name of T} cannot be null." ("Entities.Blockfalls.Board cannot be
// null."), the name being the one registered with Host::TypeName; an unregistered type fails
// with TypeName's InvalidOperationError saying how to register it.
template <class T>
T RequireNotNull(T value, const std::optional<std::string>& message = std::nullopt) {
    if (!Predicates::Default(value)) return value;
    if (message) throw Host::ArgumentNullError("value", *message);
    throw Host::ArgumentNullError(
        "value", fmt::format("{0} cannot be null.",
                             Host::TypeName::Full<typename detail::Named<T>::type>()));
}

}  // namespace Brenn::Commons::AssertEx
