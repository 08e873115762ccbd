/*
 * Keeps the slots and generations that scene handles are checked against, and a process-wide map
 * from C++ types to names. A handle is alive only while the generation it copied still matches its
 * slot's. Register must have run for a type before Full or Short can answer for it.
 */
#include "Host/Scene/Ref.h"

#include <map>
#include <string>

#include "Host/Core/TypeName.h"

namespace Host {

namespace detail {

// Takes the most recently released slot first and keeps the generation that Release left there:
// slot 5 released at generation 1 comes back at 2, so handles still carrying 1 stay dead.
std::uint32_t HandleTable::Allocate() {
    if (!sFree.empty()) {
        const auto slot = sFree.back();
        sFree.pop_back();
        return slot;
    }
    sGenerations.push_back(1);
    return static_cast<std::uint32_t>(sGenerations.size() - 1);
}

void HandleTable::Release(std::uint32_t slot) {
    ++sGenerations[slot];
    sFree.push_back(slot);
}

}  // namespace detail

int HostObject::NextInstanceId() {
    static int next = 0;
    return ++next;
}

namespace {
std::map<std::type_index, std::string>& Names() {
    static std::map<std::type_index, std::string> names;
    return names;
}
}  // namespace

void TypeName::Register(std::type_index type, std::string fullName) {
    // Registering a type twice under the same name is harmless; a different name throws and the
    // first stays.
    auto [it, added] = Names().emplace(type, fullName);
    if (!added && it->second != fullName) {
        throw InvalidOperationError("The type '" + it->second + "' cannot also be named '" +
                                    fullName + "'.");
    }
}

const std::string* TypeName::Find(std::type_index type) {
    auto it = Names().find(type);
    return it == Names().end() ? nullptr : &it->second;
}

const std::string& TypeName::Full(std::type_index type) {
    if (const auto* name = Find(type)) return *name;
    throw InvalidOperationError(
        std::string("The type '") + type.name() +
        "' has no registered name: register it with "
        "Host::TypeName::Register<T>(\"Namespace.Class\") "
        "or, for a component, Host::ComponentRegistry::Instance().Register<T>(...).");
}

std::string TypeName::Short(std::type_index type) {
    return std::string(ShortPart(Full(type)));
}

// The result is a view into `fullName`, which must outlive it: "Scenes.Games.Hud" gives "Hud".
std::string_view TypeName::ShortPart(std::string_view fullName) {
    const auto dot = fullName.rfind('.');
    return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace Host
