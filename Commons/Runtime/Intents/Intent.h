#pragma once
// A process-wide store that holds one value per type until a reader takes it. Values are filed
// under the type argument of Set, not under the value's own run-time type. Main thread only.
//
// A "none" entry is a null shared_ptr or pointer, or an empty optional (Commons/Runtime/
// NoneTraits.h): reading it yields none and leaves it in place.

#include <any>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "Commons/Runtime/NoneTraits.h"
#include "Host/Core/Errors.h"
#include "Host/Core/ProcessLocal.h"

namespace Brenn::Commons::Intents {

namespace detail = Commons::detail;

class Intent {
public:
    // Stores `t` under T, replacing what T held.
    template <class T>
    static void Set(T t) {
        sBundle()[std::type_index(typeid(T))] = std::move(t);
    }

    // Takes the value stored under T. KeyNotFoundError when there is none; a none entry yields
    // null and stays.
    template <class T>
    static T Get() {
        auto& bundle = sBundle();
        auto it = bundle.find(std::type_index(typeid(T)));
        if (it == bundle.end()) throw Host::KeyNotFoundError();
        T* value = std::any_cast<T>(&it->second);
        if (!value) throw Host::InvalidCastError();
        if (detail::IsNone(*value)) return T{};
        T taken = std::move(*value);
        bundle.erase(it);
        return taken;
    }

    // Takes the value stored under T when there is one that is not none; else T's default and
    // the store stays as it was.
    template <class T>
    static T GetOrDefault() {
        auto& bundle = sBundle();
        auto it = bundle.find(std::type_index(typeid(T)));
        if (it == bundle.end()) return T{};
        T* value = std::any_cast<T>(&it->second);
        if (!value || detail::IsNone(*value)) return T{};
        T taken = std::move(*value);
        bundle.erase(it);
        return taken;
    }

private:
    static std::unordered_map<std::type_index, std::any>& sBundle() {
        static Host::ProcessLocal<std::unordered_map<std::type_index, std::any>> bundle;
        return bundle.Get();
    }
};

}  // namespace Brenn::Commons::Intents
