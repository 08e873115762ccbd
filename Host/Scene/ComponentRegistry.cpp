/*
 * Files each component type under its full name and its C++ type. The name map owns the
 * descriptions and the type map points into it, so an entry must never leave the first map while
 * the second still refers to it.
 */
#include "Host/Scene/ComponentRegistry.h"

#include <fmt/format.h>

namespace Host {

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const auto& f : fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view name) const {
    for (const auto& m : methods) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(std::string fullName, const detail::ComponentOps& ops) {
    if (auto it = byType_.find(ops.type); it != byType_.end()) {
        if (it->second->fullName != fullName) {
            throw InvalidOperationError(
                fmt::format("The component type '{0}' cannot also be registered as '{1}'.",
                            it->second->fullName, fullName));
        }
        // The description object is kept, so pointers to it stay valid, while pointers to its
        // single fields and methods do not. Without the clearing, the builder would append a
        // second set and lookups would still return the old entries.
        it->second->fields.clear();
        it->second->methods.clear();
        return *it->second;
    }
    // Checked before anything is stored, so a refused name leaves both maps as they were.
    if (byName_.contains(fullName)) {
        throw InvalidOperationError(
            fmt::format("Another component type is already registered as '{0}'.", fullName));
    }
    TypeName::Register(ops.type, fullName);
    auto type = std::make_unique<ComponentType>();
    type->fullName = fullName;
    type->shortName = std::string(TypeName::ShortPart(fullName));
    // Only the address is kept, so the operations must outlive this description.
    type->ops = &ops;
    ComponentType& ref = *type;
    // The raw pointer is taken before the next line moves the ownership; the object itself does
    // not move.
    byType_[ops.type] = type.get();
    byName_.emplace(std::move(fullName), std::move(type));
    return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view fullName) const {
    auto it = byName_.find(fullName);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, _] : byName_) names.push_back(name);
    return names;
}

}  // namespace Host
