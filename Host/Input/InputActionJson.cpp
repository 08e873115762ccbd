// Reads an input-action description (the JSON form of an InputActionAsset) and checks it whole
// before anything is made, so that a bad description names what is wrong and builds nothing.

#include <nlohmann/json.hpp>
#include <set>

#include "Host/Core/Errors.h"
#include "Host/Input/InputAction.h"

namespace Host::Input {

using Json = nlohmann::json;

// One reader serves one description. Each loop writes the place it is at into where before it
// checks an element, and Fail puts that place into the message, so a new loop has to keep where up
// to date as well. An exception thrown at any point unwinds the half-filled asset, which Read
// holds in a unique_ptr, so the caller gets either a whole asset or none.
struct AssetReader {
    std::string where;  // "maps[0] (\"Player\").actions[2]"

    // While where is still empty, as when the root's own name is read, the " at " part is left out
    // and the message runs "Input description: ...".
    [[noreturn]] void Fail(const std::string& what) const {
        throw InvalidDataError("Input description" +
                               (where.empty() ? std::string() : " at " + where) + ": " + what);
    }

    const Json& Member(const Json& object, const char* name) const {
        auto it = object.find(name);
        if (it == object.end()) Fail(std::string("\"") + name + "\" is missing");
        return *it;
    }

    // An absent member gives an empty text unless it is required, but a member that is present
    // must be a string even when it is optional, so null is refused. nonEmpty looks only at a
    // member that is present; together with required it guarantees at least one character.
    std::string Text(const Json& object, const char* name, bool required,
                     bool nonEmpty = false) const {
        auto it = object.find(name);
        if (it == object.end()) {
            if (required) Fail(std::string("\"") + name + "\" is missing");
            return {};
        }
        if (!it->is_string()) Fail(std::string("\"") + name + "\" is not a text");
        std::string s = it->get<std::string>();
        if (nonEmpty && s.empty()) Fail(std::string("\"") + name + "\" is empty");
        return s;
    }

    // Absent means false. A present member must be a JSON boolean: 1 or "true" is an error and is
    // not converted.
    bool Flag(const Json& object, const char* name) const {
        auto it = object.find(name);
        if (it == object.end()) return false;
        if (!it->is_boolean()) Fail(std::string("\"") + name + "\" is not true or false");
        return it->get<bool>();
    }

    // The result is a reference, so an absent optional array is answered with a static empty one
    // that outlives the call. Any other result points into the parsed document and is good only as
    // long as that is.
    const Json& Array(const Json& object, const char* name, bool required) const {
        static const Json empty = Json::array();
        auto it = object.find(name);
        if (it == object.end()) {
            if (required) Fail(std::string("\"") + name + "\" is missing");
            return empty;
        }
        if (!it->is_array()) Fail(std::string("\"") + name + "\" is not an array");
        return *it;
    }

    // The package knows no interactions or processors: a description that asks for one is
    // refused rather than half obeyed.
    void NoModifiers(const Json& object) const {
        // Absent and empty texts both pass. The first letter picks the word for the message:
        // "interactions" holding "hold" gives: unknown interaction 'hold' in "interactions".
        for (const char* name : {"interactions", "processors"}) {
            const std::string s = Text(object, name, false);
            if (!s.empty())
                Fail(std::string("unknown ") + (name[0] == 'i' ? "interaction" : "processor") +
                     " '" + s + "' in \"" + name + "\"");
        }
    }

    // This runs before the name has been checked, so it must not fail itself: a missing or
    // non-text name just gives no label, and the Text call that follows reports it with the index
    // alone.
    static std::string Label(const Json& object) {
        auto it = object.find("name");
        return it != object.end() && it->is_string() ? " (\"" + it->get<std::string>() + "\")"
                                                     : std::string();
    }

    std::unique_ptr<InputActionAsset> Read(std::string_view text) {
        // The references to maps, actions, bindings and schemes taken below all point into root,
        // so it has to stay alive and unchanged until the asset is filled.
        Json root;
        try {
            root = Json::parse(text.begin(), text.end());
        } catch (const Json::exception& e) {
            // Not only syntax: a number beyond the double range fails the parse too.
            Fail(std::string("it does not parse: ") + e.what());
        }
        if (!root.is_object()) Fail("it is not a JSON object");
        // The constructor is private and open to this struct as a friend; make_unique could not
        // call it.
        std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
        asset->name_ = Text(root, "name", true, true);
        const Json& maps = Array(root, "maps", true);
        std::set<std::string> mapNames;
        for (std::size_t m = 0; m < maps.size(); ++m) {
            const Json& jm = maps[m];
            where = "maps[" + std::to_string(m) + "]";
            if (!jm.is_object()) Fail("it is not an object");
            where += Label(jm);
            // The map keeps a plain pointer to its asset. That stays right when the asset is
            // returned, because moving the unique_ptr does not move the object it owns.
            std::unique_ptr<InputActionMap> map(new InputActionMap(asset.get()));
            map->name_ = Text(jm, "name", true, true);
            // "Map/Action" names an action, so a map's name holds no '/'.
            if (map->name_.find('/') != std::string::npos) Fail("\"name\" holds a '/'");
            map->id_ = Text(jm, "id", false);
            // The set's insert reports false when the name is already there. The comparison is
            // exact, so "Player" and "player" are two maps.
            if (!mapNames.insert(map->name_).second) Fail("a second map of that name");
            // ReadActions and ReadBindings overwrite where for each element, so they get the map's
            // own place as a copy to build on.
            const std::string mapWhere = where;
            // Actions come before bindings because each binding looks up its action in the map by
            // name.
            ReadActions(*map, Array(jm, "actions", true), mapWhere);
            ReadBindings(*map, Array(jm, "bindings", true), mapWhere);
            asset->maps_.push_back(std::move(map));
        }
        const Json& schemes = Array(root, "controlSchemes", false);
        for (std::size_t s = 0; s < schemes.size(); ++s) {
            const Json& js = schemes[s];
            where = "controlSchemes[" + std::to_string(s) + "]";
            if (!js.is_object()) Fail("it is not an object");
            where += Label(js);
            InputControlScheme scheme;
            scheme.name = Text(js, "name", true, true);
            scheme.bindingGroup = Text(js, "bindingGroup", false);
            // A scheme without a group of its own uses its name as the group, so bindingGroup is
            // not empty in a finished scheme.
            if (scheme.bindingGroup.empty()) scheme.bindingGroup = scheme.name;
            const Json& devices = Array(js, "devices", false);
            const std::string schemeWhere = where;
            for (std::size_t d = 0; d < devices.size(); ++d) {
                where = schemeWhere + ".devices[" + std::to_string(d) + "]";
                if (!devices[d].is_object()) Fail("it is not an object");
                DeviceRequirement r;
                r.devicePath = Text(devices[d], "devicePath", true, true);
                Layout layout;
                // The length test comes first, so at least one character is left between the
                // brackets: "<Gamepad>" has 9 characters and substr(1, 7) gives "Gamepad". The
                // layout found is not kept; only the text goes into the requirement. Unlike a
                // binding path, a requirement cannot be "*".
                if (r.devicePath.size() < 3 || r.devicePath.front() != '<' ||
                    r.devicePath.back() != '>' ||
                    !LayoutNamed(std::string_view(r.devicePath).substr(1, r.devicePath.size() - 2),
                                 layout))
                    Fail("\"devicePath\" '" + r.devicePath + "' names no device layout");
                r.isOptional = Flag(devices[d], "isOptional");
                r.isOR = Flag(devices[d], "isOR");
                scheme.devices.push_back(std::move(r));
            }
            asset->schemes_.push_back(std::move(scheme));
        }
        return asset;
    }

    void ReadActions(InputActionMap& map, const Json& actions, const std::string& mapWhere) {
        for (std::size_t a = 0; a < actions.size(); ++a) {
            const Json& ja = actions[a];
            where = mapWhere + ".actions[" + std::to_string(a) + "]";
            if (!ja.is_object()) Fail("it is not an object");
            where += Label(ja);
            std::unique_ptr<InputAction> action(new InputAction());
            action->name_ = Text(ja, "name", true, true);
            // The new action is not in the map yet, so this lookup can only find an earlier one.
            if (map.FindAction(action->name_)) Fail("a second action of that name");
            action->id_ = Text(ja, "id", false);
            const std::string type = Text(ja, "type", true, true);
            if (type == "Value") {
                action->type_ = InputActionType::Value;
            } else if (type == "Button") {
                action->type_ = InputActionType::Button;
            } else if (type == "PassThrough") {
                action->type_ = InputActionType::PassThrough;
            } else {
                Fail("\"type\" '" + type + "' is none of Value, Button, PassThrough");
            }
            action->expectedControlType_ = Text(ja, "expectedControlType", false);
            const std::string& expected = action->expectedControlType_;
            // Leaving the type out means the same as naming a single-number control: all four
            // cases are read as an Axis value.
            if (expected.empty() || expected == "Axis" || expected == "Button" ||
                expected == "Analog") {
                action->valueKind_ = ValueKind::Axis;
            } else if (expected == "Vector2") {
                action->valueKind_ = ValueKind::Vector2;
            } else if (expected == "Vector3") {
                action->valueKind_ = ValueKind::Vector3;
            } else if (expected == "Quaternion") {
                action->valueKind_ = ValueKind::Quaternion;
            } else {
                Fail("\"expectedControlType\" '" + expected + "' is not a control type");
            }
            NoModifiers(ja);
            action->initialStateCheck_ = Flag(ja, "initialStateCheck");
            // The map is already on the heap and only its unique_ptr moves into the asset later,
            // so this pointer keeps its target.
            action->map_ = &map;
            map.actions_.push_back(std::move(action));
        }
    }

    void ReadBindings(InputActionMap& map, const Json& bindings, const std::string& mapWhere) {
        int composite = -1;  // the binding index of the composite that parts now belong to
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            const Json& jb = bindings[i];
            where = mapWhere + ".bindings[" + std::to_string(i) + "]";
            if (!jb.is_object()) Fail("it is not an object");
            InputBinding b;
            b.name = Text(jb, "name", false);
            b.id = Text(jb, "id", false);
            b.path = Text(jb, "path", true, true);
            b.groups = Text(jb, "groups", false);
            b.action = Text(jb, "action", true, true);
            b.isComposite = Flag(jb, "isComposite");
            b.isPartOfComposite = Flag(jb, "isPartOfComposite");
            NoModifiers(jb);
            InputAction* action = map.FindAction(b.action);
            if (!action) Fail("\"action\" '" + b.action + "' is no action of the map");
            if (b.isComposite && b.isPartOfComposite) Fail("a composite cannot be part of one");
            if (b.isComposite) {
                if (b.path != "1DAxis" && b.path != "2DVector")
                    Fail("composite kind '" + b.path + "' is none of 1DAxis, 2DVector");
                // Each pass of the loop either adds exactly one binding or throws, so the position
                // in the JSON array is also the index in bindings_.
                composite = static_cast<int>(i);
            } else {
                if (b.isPartOfComposite) {
                    // Parts must follow their composite without a plain binding between them. With
                    // a composite at 0, a part at 1 and a plain binding at 2, a part at 3 is
                    // refused.
                    if (composite < 0) Fail("a composite part without a composite before it");
                    const InputBinding& c = map.bindings_[static_cast<std::size_t>(composite)];
                    if (c.action != b.action)
                        Fail("a part of action '" + b.action + "' in a composite of '" + c.action +
                             "'");
                    // The composite's kind decides which part names are allowed: "up" is fine in a
                    // 2DVector but refused in a 1DAxis. Names may repeat, so two parts can both be
                    // "up".
                    const bool axis = c.path == "1DAxis";
                    const bool known = axis ? (b.name == "negative" || b.name == "positive")
                                            : (b.name == "up" || b.name == "down" ||
                                               b.name == "left" || b.name == "right");
                    if (!known) Fail("'" + b.name + "' is no part of a " + c.path + " composite");
                } else {
                    composite = -1;
                }
                // Parsed only to check it; the binding keeps the text. A composite skips this
                // because its path is a kind and not a control path.
                ControlPath path;
                std::string error;
                if (!ControlPath::Parse(b.path, path, error)) Fail(error);
            }
            // Taken before the push, the size is the index this binding is about to get.
            // Composites and their parts are listed too, in description order.
            action->bindings_.push_back(static_cast<int>(map.bindings_.size()));
            map.bindings_.push_back(std::move(b));
        }
    }
};

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json) {
    return AssetReader{}.Read(json);
}

}  // namespace Host::Input
