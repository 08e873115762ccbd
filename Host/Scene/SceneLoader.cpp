/*
 * Turns a scene list or scene file into checked C++ values, refusing damaged input with an
 * InvalidDataError that says where the trouble is. Both kinds of file take the same path: the text
 * is read, its nesting is measured, and only then is it parsed. Building a scene then runs in two
 * passes. The first walks the objects in file order, creating each one, linking it to its parent
 * and filling its components; the second runs the postponed field work once all ids are known. The
 * finished objects go back to the caller uninstalled, so a failure halfway leaves nothing behind
 * in the host.
 */
#include "Host/Scene/SceneLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "Host/Files/FileSystem.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/FieldValue.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

using detail::CheckKeys;
using detail::KindOf;
using nlohmann::json;

// ---- files --------------------------------------------------------------------------------

namespace {

// The deepest nesting of arrays and objects a scene file or scene list may have. The JSON
// library and the code walking its values recurse once per level, so a deeper file is refused
// before it is parsed rather than allowed to exhaust the stack.
constexpr int kMaxNestingDepth = 64;

// Fails when `text` nests arrays and objects deeper than kMaxNestingDepth (brackets inside
// strings do not count).
void CheckNestingDepth(const std::string& path, const std::string& text) {
    // Closers are not matched to openers here. A stray one merely lowers the count, and the parse
    // that follows rejects such text.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that in "a\"[" the inner quote does not end the
                // string and the bracket after it is not counted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counts before comparing: the 64th open level passes and the 65th throws. The
            // reported byte is the zero-based offset of the bracket that went too deep.
            if (++depth > kMaxNestingDepth) {
                throw InvalidDataError(fmt::format(
                    "{0}: nested deeper than {1} levels (at byte {2})", path, kMaxNestingDepth, i));
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

json ParseFile(const std::string& path) {
    std::string text;
    try {
        text = CurrentFileSystem().ReadAsset(path);
    } catch (const IOError& e) {
        // A file that cannot be read surfaces as the same error type as a damaged one, so callers
        // have one type to handle.
        throw InvalidDataError(e.what());
    }
    // Has to come before json::parse, which itself recurses or builds nested values for the levels
    // counted here.
    CheckNestingDepth(path, text);
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors, and numbers beyond the range of a double ("number overflow parsing").
        throw InvalidDataError(fmt::format("{0}: not valid JSON: {1}", path, e.what()));
    }
}

// Scene names become part of a file path, so '/' and '.' are refused: "Level-1" passes, "../Level"
// and an empty name do not. The lambda takes unsigned char because std::isalnum is undefined for
// negative values, which bytes above 127 can be as plain char.
bool IsPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_' || ch == '-';
    });
}

}  // namespace

std::vector<std::string> SceneLoader::ReadSceneList(const std::string& scenesDir) {
    const std::string path = scenesDir + "/scenes.json";
    const json list = ParseFile(path);
    // The order of these tests matters: `list` is const, and operator[] on a const json must not
    // be given a key that is absent.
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
        // A linear search over the names so far keeps the result in file order while still
        // catching repeats.
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            throw InvalidDataError(path + ": scene '" + name + "' is listed twice");
        }
        names.push_back(std::move(name));
    }
    if (names.empty()) throw InvalidDataError(path + ": lists no scene");
    return names;
}

// ---- scenes -------------------------------------------------------------------------------

std::vector<std::unique_ptr<SceneObject>> SceneLoader::Build(const std::string& name) {
    const std::string path = host_.ScenesDir() + "/" + name + ".json";
    const json doc = ParseFile(path);
    auto& registry = ComponentRegistry::Instance();

    // Owns the objects until the end of the build; any throw frees them all. The raw pointers in
    // byId, parent_ and children_ stay valid as this vector grows, because only the unique_ptrs
    // move, not the objects.
    std::vector<std::unique_ptr<SceneObject>> staged;
    std::unordered_map<std::string, SceneObject*> byId;
    // Ids held by more than one object. Sharing one is tolerated until a parent or reference uses
    // it, so a scene can hold many objects called "Tile" that nobody points to.
    std::unordered_set<std::string> ambiguous;
    FieldReader::Deferred deferred;
    auto lookup = [&](std::string_view id) -> SceneObject* {
        auto it = byId.find(std::string(id));
        return it == byId.end() ? nullptr : it->second;
    };
    // Makes a reader that carries the place to blame in errors: file, object, component, field. It
    // works with the local lookup and deferred list, so readers belong to this call.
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
        // Until the name is known, errors identify the object by its position, such as "#0" for
        // the first.
        auto at = reader(fmt::format("#{0}", i));
        if (!entry.is_object()) at.Fail("expected an object, got " + KindOf(entry));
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
            // Only an explicit id is checked here. Two objects that merely share a name fall
            // through to the ambiguous set below.
            if (byId.contains(id) && !ambiguous.contains(id))
                here.Fail(fmt::format("the id '{0}' is used twice", id));
        }

        // The constructor is private and open to this class as a friend, which std::make_unique is
        // not. The object starts with installed_ false and scene_ at -1, and neither is changed
        // here.
        auto object = std::unique_ptr<SceneObject>(new SceneObject(host_, objectName));
        if (entry.contains("active")) {
            auto r = reader(objectName, "", "active");
            // Writes the member directly instead of calling SetActive; a key left out keeps the
            // member's default, here true.
            FieldCodec<bool>::Read(object->activeSelf_, FieldValue{entry["active"]}, r);
        }
        if (entry.contains("position")) {
            auto r = reader(objectName, "", "position");
            FieldCodec<Vector3>::Read(object->localPosition_, FieldValue{entry["position"]}, r);
        }
        if (entry.contains("scale")) {
            auto r = reader(objectName, "", "scale");
            FieldCodec<Vector3>::Read(object->localScale_, FieldValue{entry["scale"]}, r);
        }
        // A null parent means the same as no parent: the object is a root.
        if (entry.contains("parent") && !entry["parent"].is_null()) {
            auto r = reader(objectName, "", "parent");
            if (!entry["parent"].is_string()) r.Fail("expected the id of an object listed earlier");
            const auto parentId = entry["parent"].get<std::string>();
            if (ambiguous.contains(parentId))
                r.Fail(fmt::format("more than one object has the id '{0}'", parentId));
            // Finds only objects from earlier entries, since this one is registered at the end of
            // its turn. That keeps the tree free of cycles and makes the order of children_ the
            // file order.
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
                // Set before any field is read, because Component's own methods go through object_
                // and ops_.
                component->object_ = object.get();
                component->ops_ = type->ops;
                if (ce.contains("enabled")) {
                    auto r = reader(objectName, typeName, "enabled");
                    FieldCodec<bool>::Read(component->enabled_, FieldValue{ce["enabled"]}, r);
                }
                if (ce.contains("fields")) {
                    if (!ce["fields"].is_object()) cr.Fail("\"fields\" must be an object");
                    // The library keeps object keys sorted, so fields are set in alphabetical
                    // order, not in the order the file gives them.
                    for (const auto& [fieldName, value] : ce["fields"].items()) {
                        auto fr = reader(objectName, typeName, fieldName);
                        const FieldInfo* field = type->FindField(fieldName);
                        if (!field) {
                            // The known names go into the message so that a mistyped field can be
                            // corrected from the error alone.
                            std::vector<std::string> known;
                            for (const auto& f : type->fields) known.push_back(f.name);
                            fr.Fail(known.empty()
                                        ? std::string("unknown field (the type has no fields)")
                                        : fmt::format("unknown field (fields: {0})",
                                                      fmt::join(known, ", ")));
                        }
                        field->Read(*component, FieldValue{value}, fr);
                    }
                }
                object->components_.push_back(std::move(component));
            }
        }

        // For two objects "Tile" without ids, the first stores its pointer and the second replaces
        // it with null and marks the id ambiguous. The key stays in the map, so a third "Tile"
        // lands in the same branch.
        if (byId.contains(id)) {
            ambiguous.insert(id);
            byId[id] = nullptr;
        } else {
            byId[id] = object.get();
        }
        staged.push_back(std::move(object));
    }

    for (const auto& id : ambiguous) byId.erase(id);
    // Runs after the whole file is read, so postponed work can find objects listed later than the
    // one that needs them. Its lookup fails on an ambiguous id at the recorded location, where the
    // plain lookup would return null as if the id were unknown.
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

}  // namespace Host
