#include "Host/Scene/SceneLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "Host/Files/FileSystem.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/EventList.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

using nlohmann::json;

// ---- files --------------------------------------------------------------------------------

namespace {

json ParseFile(const std::string& path) {
    std::string text;
    try {
        text = CurrentFileSystem().ReadAsset(path);
    } catch (const IOError& e) {
        throw InvalidDataError(e.what());
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw InvalidDataError(fmt::format("{0}: not valid JSON: {1}", path, e.what()));
    }
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_' || ch == '-';
    });
}

void CheckKeys(const json& value, std::initializer_list<const char*> allowed, FieldReader& reader) {
    for (const auto& [key, _] : value.items()) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
            reader.Fail(fmt::format("unknown key '{0}'", key));
        }
    }
}

}  // namespace

std::vector<std::string> SceneLoader::ReadSceneList(const std::string& scenesDir) {
    const std::string path = scenesDir + "/scenes.json";
    const json list = ParseFile(path);
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
        throw InvalidDataError(path + ": expected {\"scenes\": [names...]}");
    }
    std::vector<std::string> names;
    for (const auto& entry : list["scenes"]) {
        if (!entry.is_string() || !IsPlainName(entry.get<std::string>())) {
            throw InvalidDataError(path +
                                   ": a scene name is made of letters, digits, '_' and '-', got " +
                                   entry.dump());
        }
        auto name = entry.get<std::string>();
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            throw InvalidDataError(path + ": scene '" + name + "' is listed twice");
        }
        names.push_back(std::move(name));
    }
    return names;
}

// ---- scenes -------------------------------------------------------------------------------

std::vector<std::unique_ptr<SceneObject>> SceneLoader::Build(const std::string& name) {
    const std::string path = host_.ScenesDir() + "/" + name + ".json";
    const json doc = ParseFile(path);
    auto& registry = ComponentRegistry::Instance();

    std::vector<std::unique_ptr<SceneObject>> staged;
    std::unordered_map<std::string, SceneObject*> byId;
    std::unordered_set<std::string> ambiguous;
    std::vector<std::pair<FieldReader::Location, std::function<void(FieldReader&)>>> deferred;
    auto lookup = [&](std::string_view id) -> SceneObject* {
        auto it = byId.find(std::string(id));
        return it == byId.end() ? nullptr : it->second;
    };
    auto reader = [&](std::string object, std::string component = {}, std::string field = {}) {
        return FieldReader({path, std::move(object), std::move(component), std::move(field)},
                           lookup, &deferred);
    };

    auto top = reader("");
    if (!doc.is_object()) top.Fail("expected an object with \"objects\"");
    CheckKeys(doc, {"objects"}, top);
    if (!doc.contains("objects") || !doc["objects"].is_array())
        top.Fail("expected \"objects\": [...]");

    for (std::size_t i = 0; i < doc["objects"].size(); ++i) {
        const json& entry = doc["objects"][i];
        auto at = reader(fmt::format("#{0}", i));
        if (!entry.is_object()) at.Fail("expected an object, got " + FieldReader::KindOf(entry));
        if (!entry.contains("name") || !entry["name"].is_string())
            at.Fail("needs a \"name\" string");
        const std::string objectName = entry["name"].get<std::string>();
        auto here = reader(objectName);
        CheckKeys(entry, {"name", "id", "active", "parent", "position", "scale", "components"},
                  here);

        std::string id = objectName;
        if (entry.contains("id")) {
            if (!entry["id"].is_string()) here.Fail("\"id\" must be a string");
            id = entry["id"].get<std::string>();
            if (byId.contains(id) && !ambiguous.contains(id))
                here.Fail(fmt::format("the id '{0}' is used twice", id));
        }

        auto object = std::unique_ptr<SceneObject>(new SceneObject(host_, objectName));
        if (entry.contains("active")) {
            auto r = reader(objectName, "", "active");
            FieldCodec<bool>::Read(object->activeSelf_, entry["active"], r);
        }
        if (entry.contains("position")) {
            auto r = reader(objectName, "", "position");
            FieldCodec<Vector3>::Read(object->localPosition_, entry["position"], r);
        }
        if (entry.contains("scale")) {
            auto r = reader(objectName, "", "scale");
            FieldCodec<Vector3>::Read(object->localScale_, entry["scale"], r);
        }
        if (entry.contains("parent") && !entry["parent"].is_null()) {
            auto r = reader(objectName, "", "parent");
            if (!entry["parent"].is_string()) r.Fail("expected the id of an object listed earlier");
            const auto parentId = entry["parent"].get<std::string>();
            if (ambiguous.contains(parentId))
                r.Fail(fmt::format("more than one object has the id '{0}'", parentId));
            SceneObject* parent = lookup(parentId);
            if (!parent)
                r.Fail(fmt::format("unknown parent '{0}' (a parent is listed before its children)",
                                   parentId));
            object->parent_ = parent;
            parent->children_.push_back(object.get());
        }

        if (entry.contains("components")) {
            if (!entry["components"].is_array()) here.Fail("\"components\" must be an array");
            for (std::size_t k = 0; k < entry["components"].size(); ++k) {
                const json& ce = entry["components"][k];
                auto cat = reader(objectName, fmt::format("#{0}", k));
                if (!ce.is_object() || !ce.contains("type") || !ce["type"].is_string()) {
                    cat.Fail("expected {\"type\": \"Full.TypeName\", \"fields\": {...}}");
                }
                const std::string typeName = ce["type"].get<std::string>();
                auto cr = reader(objectName, typeName);
                CheckKeys(ce, {"type", "enabled", "fields"}, cr);
                const ComponentType* type = registry.Find(typeName);
                if (!type) cr.Fail("unknown component type");
                auto component = type->ops->create();
                component->object_ = object.get();
                component->ops_ = type->ops;
                if (ce.contains("enabled")) {
                    auto r = reader(objectName, typeName, "enabled");
                    FieldCodec<bool>::Read(component->enabled_, ce["enabled"], r);
                }
                if (ce.contains("fields")) {
                    if (!ce["fields"].is_object()) cr.Fail("\"fields\" must be an object");
                    for (const auto& [fieldName, value] : ce["fields"].items()) {
                        auto fr = reader(objectName, typeName, fieldName);
                        const FieldInfo* field = type->FindField(fieldName);
                        if (!field) {
                            std::vector<std::string> known;
                            for (const auto& f : type->fields) known.push_back(f.name);
                            fr.Fail(known.empty()
                                        ? std::string("unknown field (the type has no fields)")
                                        : fmt::format("unknown field (fields: {0})",
                                                      fmt::join(known, ", ")));
                        }
                        field->read(*component, value, fr);
                    }
                }
                object->components_.push_back(std::move(component));
            }
        }

        if (byId.contains(id)) {
            ambiguous.insert(id);
            byId[id] = nullptr;
        } else {
            byId[id] = object.get();
        }
        staged.push_back(std::move(object));
    }

    for (const auto& id : ambiguous) byId.erase(id);
    for (auto& [location, resolve] : deferred) {
        FieldReader r(
            location,
            [&](std::string_view id) -> SceneObject* {
                if (ambiguous.contains(std::string(id))) {
                    FieldReader(location, lookup, &deferred)
                        .Fail(fmt::format("more than one object has the id '{0}'", id));
                }
                return lookup(id);
            },
            &deferred);
        resolve(r);
    }
    return staged;
}

// ---- fields -------------------------------------------------------------------------------

std::string FieldReader::Where() const {
    std::string where = location_.file;
    if (!location_.object.empty()) where += ": object '" + location_.object + "'";
    if (!location_.component.empty()) where += ", component '" + location_.component + "'";
    if (!location_.field.empty()) where += ", field '" + location_.field + "'";
    return where;
}

void FieldReader::Fail(std::string_view problem) const {
    throw InvalidDataError(Where() + ": " + std::string(problem));
}

std::string FieldReader::KindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a flag";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

SceneObject* FieldReader::ReadObjectReference(const json& value) {
    std::string id;
    if (value.is_string()) {
        id = value.get<std::string>();
    } else {
        for (const auto& [key, _] : value.items()) {
            if (key != "object" && key != "component")
                Fail(fmt::format("unknown key '{0}' in a reference", key));
        }
        if (!value.contains("object") || !value["object"].is_string())
            Fail("a reference needs \"object\": \"id\"");
        id = value["object"].get<std::string>();
    }
    SceneObject* object = FindObject(id);
    if (!object) Fail(fmt::format("unknown reference: no object '{0}' in this scene", id));
    return object;
}

namespace detail {

void ReadNumbers(const json& value, FieldReader& reader, std::size_t min, std::size_t max,
                 bool integers, double* out) {
    const std::string expected =
        min == max ? fmt::format("{0}", min) : fmt::format("{0} or {1}", min, max);
    if (!value.is_array() || value.size() < min || value.size() > max) {
        reader.Fail(fmt::format("expected an array of {0} numbers, got {1}", expected,
                                FieldReader::KindOf(value)));
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool ok = integers ? value[i].is_number_integer() : value[i].is_number();
        if (!ok)
            reader.Fail(fmt::format("expected an array of {0} {1}", expected,
                                    integers ? "whole numbers" : "numbers"));
        out[i] = value[i].get<double>();
    }
}

Component* FindComponentForReference(SceneObject& object, const std::string& typeName,
                                     const std::function<bool(Component&)>& matches,
                                     FieldReader& reader) {
    const ComponentType* wanted = nullptr;
    if (!typeName.empty()) {
        wanted = ComponentRegistry::Instance().Find(typeName);
        if (!wanted)
            reader.Fail(fmt::format("unknown component type '{0}' in a reference", typeName));
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.GetComponentAt(i).Get();
        if (wanted && c->Type() != wanted) continue;
        if (!matches(*c)) {
            if (wanted)
                reader.Fail(fmt::format("component '{0}' of object '{1}' does not fit this field",
                                        typeName, object.Name()));
            continue;
        }
        return c;
    }
    reader.Fail(
        wanted
            ? fmt::format("unknown reference: object '{0}' has no component '{1}'", object.Name(),
                          typeName)
            : fmt::format("unknown reference: object '{0}' has no component of this field's type",
                          object.Name()));
}

void ResolveEventBinding(const json& entry, const std::vector<std::type_index>& signature,
                         FieldReader& reader, Ref<Component>& target, const MethodInfo*& method,
                         std::optional<std::any>& argument) {
    if (!entry.is_object())
        reader.Fail("an event entry is {\"object\", \"component\", \"method\"[, \"argument\"]}");
    CheckKeys(entry, {"object", "component", "method", "argument"}, reader);
    if (!entry.contains("component") || !entry["component"].is_string())
        reader.Fail("an event entry needs \"component\"");
    if (!entry.contains("method") || !entry["method"].is_string())
        reader.Fail("an event entry needs \"method\"");
    json objectRef = json::object();
    objectRef["object"] = entry.contains("object") ? entry["object"] : json();
    SceneObject* object = reader.ReadObjectReference(objectRef);

    const auto typeName = entry["component"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) reader.Fail(fmt::format("unknown component type '{0}' in an event entry", typeName));
    Component* component = nullptr;
    for (std::size_t i = 0; i < object->ComponentCount() && !component; ++i) {
        Component* c = object->GetComponentAt(i).Get();
        if (c->Type() == type) component = c;
    }
    if (!component)
        reader.Fail(fmt::format("unknown reference: object '{0}' has no component '{1}'",
                                object->Name(), typeName));

    const auto methodName = entry["method"].get<std::string>();
    const MethodInfo* info = type->FindMethod(methodName);
    if (!info) {
        std::vector<std::string> known;
        for (const auto& m : type->methods) known.push_back(m.name);
        reader.Fail(fmt::format(
            "unknown method '{0}' of {1} (methods: {2})", methodName, typeName,
            known.empty() ? std::string("none") : fmt::format("{0}", fmt::join(known, ", "))));
    }
    if (entry.contains("argument")) {
        if (info->parameters.size() != 1 || !info->readArgument) {
            reader.Fail(fmt::format("method '{0}' does not take one fixed argument", methodName));
        }
        argument = info->readArgument(entry["argument"], reader);
    } else if (!info->parameters.empty() && info->parameters != signature) {
        reader.Fail(fmt::format("method '{0}' does not take this event's arguments", methodName));
    }
    target = Ref<Component>(component);
    method = info;
}

}  // namespace detail

// ---- registry -----------------------------------------------------------------------------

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
        it->second->fields.clear();
        it->second->methods.clear();
        return *it->second;
    }
    if (byName_.contains(fullName)) {
        throw InvalidOperationError(
            fmt::format("Another component type is already registered as '{0}'.", fullName));
    }
    TypeName::Register(ops.type, fullName);
    auto type = std::make_unique<ComponentType>();
    type->fullName = fullName;
    type->shortName = std::string(TypeName::ShortPart(fullName));
    type->ops = &ops;
    ComponentType& ref = *type;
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
