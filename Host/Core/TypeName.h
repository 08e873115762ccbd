#pragma once
// Names of types as the game knows them ("Inputs.InputManager"), kept in one table.
//
// C++ has no portable run-time class names, so every type whose name the game needs registers it
// once: component types through ComponentRegistry::Register, plain types (application states,
// data items) through TypeName::Register. The short name is the part after the last dot.

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Host {

class TypeName {
public:
    // Files `fullName` under `type`; registering the same pair again is harmless, another name for
    // an already named type is an InvalidOperationError.
    static void Register(std::type_index type, std::string fullName);
    template <class T>
    static void Register(std::string fullName) {
        Register(std::type_index(typeid(T)), std::move(fullName));
    }

    // The registered full name; InvalidOperationError (saying how to register it) when there is
    // none.
    static const std::string& Full(std::type_index type);
    template <class T>
    static const std::string& Full() {
        return Full(std::type_index(typeid(T)));
    }
    // The registered name without namespace.
    static std::string Short(std::type_index type);
    template <class T>
    static std::string Short() {
        return Short(std::type_index(typeid(T)));
    }
    // The short name of `object`'s run-time type.
    template <class T>
    static std::string ShortOf(const T& object) {
        return Short(std::type_index(typeid(object)));
    }

    // The registered full name, or null.
    static const std::string* Find(std::type_index type);

    // "Inputs.InputManager" -> "InputManager".
    static std::string_view ShortPart(std::string_view fullName);
};

}  // namespace Host
