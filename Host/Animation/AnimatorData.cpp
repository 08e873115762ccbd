// The scene data of animation players: controllers, their layers and states, and clips.
//
//   {"name": "Blink",
//    "clips": {"fade": {"length": 1, "curves": [
//        {"property": "alpha", "curve": {"linear": [[0, 1], [1, 0]]}},
//        {"path": "Body", "property": "position.y", "curve": {"constant": 2}},
//        {"component": "Tests.Blinker", "property": "level", "curve": {...}}]}},
//    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
//        {"name": "Idle", "clip": "fade", "speed": 1, "loop": true}]}]}
//
// A state's "clip" names an entry of "clips" or is a clip object itself; a state without one
// plays nothing. The field "controller" of Host.Animator holds such an object, or the path of a
// file holding one relative to the asset folder; files are read once and their controller shared.

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <unordered_set>

#include "Host/Animation/AnimatableFields.h"
#include "Host/Animation/Animator.h"
#include "Host/Core/ProcessLocal.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/SafePath.h"
#include "Host/Graphics/Alpha.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/FieldValue.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

namespace {

using nlohmann::json;

// Fails with `prefix` (where in the controller) before the problem.
struct Where {
    FieldReader& reader;
    std::string prefix;

    // Relies on the reader's Fail not returning, so callers go on without a check of their own
    // after a failed test.
    [[noreturn]] void Fail(std::string_view problem) const {
        reader.Fail(prefix.empty() ? std::string(problem) : prefix + ": " + std::string(problem));
    }
    // Builds the location from outside in, as in "Animations/Blink.json, layer 0, state 2: unknown
    // clip 'fade'". It returns a new value, so the caller's own prefix stays as it was for the
    // next sibling.
    Where At(const std::string& part) const {
        return {reader, prefix.empty() ? part : prefix + ", " + part};
    }
};

// Refuses keys outside the list, so a misspelling such as "lenght" stops the load instead of
// silently leaving the default in force. The readers below run it first, which means they can look
// up keys knowing they hold an object.
void CheckObject(const json& v, std::initializer_list<const char*> allowed, const Where& where) {
    if (!v.is_object()) where.Fail("expected an object, got " + detail::KindOf(v));
    for (const auto& [key, _] : v.items()) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            where.Fail(fmt::format("unknown key '{0}'", key));
    }
}

// Makes the key mandatory; callers with an optional string test for its presence first.
std::string ReadString(const json& v, const char* key, const Where& where) {
    if (!v.contains(key) || !v[key].is_string())
        where.Fail(fmt::format("needs a \"{0}\" string", key));
    return v[key].get<std::string>();
}

float ReadFloat(const json& v, const char* key, float fallback, const Where& where) {
    if (!v.contains(key)) return fallback;
    const json& n = v[key];
    // The range is tested as a double before narrowing: 1e39 is a finite double but exceeds the
    // largest float, so the conversion could not hold it.
    if (!n.is_number() || !std::isfinite(n.get<double>()) ||
        std::fabs(n.get<double>()) > std::numeric_limits<float>::max())
        where.Fail(fmt::format("\"{0}\" must be a finite number, got {1}", key, n.dump()));
    return n.get<float>();
}

struct PropertyName {
    const char* name;
    AnimatedProperty property;
};
// The names accepted when a curve has no "component". AnimatedProperty::Field is left out because
// it is reached only through the registered fields.
constexpr PropertyName kProperties[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"position.z", AnimatedProperty::PositionZ}, {"scale.x", AnimatedProperty::ScaleX},
    {"scale.y", AnimatedProperty::ScaleY},       {"scale.z", AnimatedProperty::ScaleZ},
    {"alpha", AnimatedProperty::Alpha},
};

// Reads one curve and settles which kind of property it drives. Whether the target exists is not
// known yet; CheckTargets asks that later.
ClipCurve ReadCurve(const json& v, const Where& where) {
    CheckObject(v, {"path", "property", "component", "curve"}, where);
    ClipCurve curve;
    if (v.contains("path")) curve.path = ReadString(v, "path", where);
    // A leading, trailing or doubled slash would give an empty part, which FindByPath would either
    // look up as a child's name or drop at the end. An empty path passes, as it means the player's
    // own object.
    if (curve.path.starts_with('/') || curve.path.ends_with('/') ||
        curve.path.find("//") != std::string::npos)
        where.Fail(
            fmt::format("bad target path '{0}' (names of children joined by '/')", curve.path));
    const std::string property = ReadString(v, "property", where);
    // With a component, "property" is looked up only among that type's registered fields. So
    // "alpha" here means a field of that name, not the built-in alpha.
    if (v.contains("component")) {
        curve.component = ReadString(v, "component", where);
        if (!AnimatableFields::Find(curve.component, property))
            where.Fail(fmt::format("unknown property '{0}' of '{1}' (not registered as animatable)",
                                   property, curve.component));
        curve.property = AnimatedProperty::Field;
        curve.field = property;
    } else {
        const auto* known = std::find_if(std::begin(kProperties), std::end(kProperties),
                                         [&](const PropertyName& p) { return property == p.name; });
        if (known == std::end(kProperties))
            where.Fail(
                fmt::format("unknown property '{0}' (position.x/y/z, scale.x/y/z, alpha, "
                            "or a registered field with \"component\")",
                            property));
        curve.property = known->property;
    }
    if (!v.contains("curve")) where.Fail("needs a \"curve\"");
    FieldCodec<AnimationCurve>::Read(curve.curve, FieldValue{v["curve"]}, where.reader);
    return curve;
}

// Reads a named clip or one written inline in a state; `name` comes from the caller, since the
// clip object itself has no such key.
std::shared_ptr<const AnimationClip> ReadClip(const json& v, std::string name, const Where& where) {
    CheckObject(v, {"length", "curves"}, where);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (v.contains("curves")) {
        if (!v["curves"].is_array()) where.Fail("\"curves\" must be an array");
        for (std::size_t i = 0; i < v["curves"].size(); ++i) {
            clip->curves.push_back(
                ReadCurve(v["curves"][i], where.At(fmt::format("curve {0}", i))));
        }
    }
    float last = 0;
    for (const auto& c : clip->curves) {
        // Takes the last key of each curve as its end, so curves ending at 1 and 2.5 give a
        // default length of 2.5. Curves without keys add nothing, and a clip with no curves gets
        // length 0.
        if (!c.curve.Keys().empty()) last = std::max(last, c.curve.Keys().back().time);
    }
    clip->length = ReadFloat(v, "length", last, where);
    // Zero is allowed and makes the player hold the clip at time 0.
    if (clip->length < 0) where.Fail("\"length\" must not be negative");
    return clip;
}

// Builds the whole controller before returning it as const, so a failure part way leaves no
// half-read controller with any player.
std::shared_ptr<const AnimatorController> ReadController(const json& v, const Where& where) {
    CheckObject(v, {"name", "clips", "layers"}, where);
    auto controller = std::make_shared<AnimatorController>();
    if (v.contains("name")) controller->name = ReadString(v, "name", where);

    // Named clips are read before the layers so that states can refer to them, wherever "clips"
    // stands in the data. States naming the same clip share one object.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    if (v.contains("clips")) {
        if (!v["clips"].is_object()) where.Fail("\"clips\" must be an object of named clips");
        for (const auto& [name, clip] : v["clips"].items())
            clips[name] = ReadClip(clip, name, where.At(fmt::format("clip '{0}'", name)));
    }
    if (!v.contains("layers") || !v["layers"].is_array() || v["layers"].empty())
        where.Fail("needs \"layers\": an array of at least one layer");
    // One empty clip serves all states without their own. It keeps state.clip non-null, which the
    // passes and CheckTargets rely on, and with no curves it drives nothing.
    const auto empty = std::make_shared<const AnimationClip>();
    for (std::size_t l = 0; l < v["layers"].size(); ++l) {
        const json& lv = v["layers"][l];
        const Where lw = where.At(fmt::format("layer {0}", l));
        CheckObject(lv, {"name", "defaultState", "states"}, lw);
        AnimatorLayer layer;
        if (lv.contains("name")) layer.name = ReadString(lv, "name", lw);
        if (!lv.contains("states") || !lv["states"].is_array())
            lw.Fail("needs \"states\": an array");
        // The set is made anew for each layer, so two layers may both have an "Idle". Play with
        // layer -1 then picks the first of them.
        std::unordered_set<std::uint32_t> hashes;
        for (std::size_t s = 0; s < lv["states"].size(); ++s) {
            const json& sv = lv["states"][s];
            const Where sw = lw.At(fmt::format("state {0}", s));
            CheckObject(sv, {"name", "clip", "speed", "loop"}, sw);
            AnimatorState state;
            state.name = ReadString(sv, "name", sw);
            state.nameHash = StateNameHash(state.name);
            // FindState never matches hash 0, so such a state could not be played by name. This
            // also refuses an empty name.
            if (state.nameHash == 0)
                sw.Fail(
                    fmt::format("the name '{0}' hashes to 0, which names no state", state.name));
            // States are found by hash alone, so two different names with the same hash would
            // leave the second unreachable, just as a repeated name would.
            if (!hashes.insert(state.nameHash).second)
                sw.Fail(
                    fmt::format("a second state named '{0}' (or of the same hash)", state.name));
            state.speed = ReadFloat(sv, "speed", 1, sw);
            if (sv.contains("loop")) {
                if (!sv["loop"].is_boolean()) sw.Fail("\"loop\" must be true or false");
                state.loop = sv["loop"].get<bool>();
            }
            // A null clip counts the same as a missing one.
            if (!sv.contains("clip") || sv["clip"].is_null()) {
                state.clip = empty;
            } else if (sv["clip"].is_string()) {
                const auto name = sv["clip"].get<std::string>();
                const auto it = clips.find(name);
                if (it == clips.end()) sw.Fail(fmt::format("unknown clip '{0}'", name));
                state.clip = it->second;
            } else {
                // Neither a name nor null, so this must be a clip object; ReadClip refuses other
                // kinds. The clip takes the state's name and is not added to `clips`, so other
                // states cannot refer to it.
                state.clip = ReadClip(sv["clip"], state.name, sw.At("clip"));
            }
            layer.states.push_back(std::move(state));
        }
        // Looked up once all states are read, so the default may stand anywhere in the list.
        // Without the key the layer starts in its first state, or in none if the list is empty.
        if (lv.contains("defaultState")) {
            const std::string name = ReadString(lv, "defaultState", lw);
            const auto it = std::find_if(layer.states.begin(), layer.states.end(),
                                         [&](const AnimatorState& s) { return s.name == name; });
            if (it == layer.states.end()) lw.Fail(fmt::format("unknown state '{0}'", name));
            layer.defaultState = static_cast<std::size_t>(it - layer.states.begin());
        }
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}

// Controllers read from files, by resolved path, while some player holds them.
using ControllerFiles = std::map<std::string, std::weak_ptr<const AnimatorController>>;
ControllerFiles& Files() {
    static ProcessLocal<ControllerFiles> files;
    return files.Get();
}

// Returns the controller already held for that file, or reads, parses and builds it. Errors name
// the relative path as written in the scene, not the resolved one.
std::shared_ptr<const AnimatorController> ReadControllerFile(const std::string& relative,
                                                             const std::string& assetsDir,
                                                             FieldReader& reader) {
    const std::filesystem::path path(relative);
    // On Windows a path such as "C:Blink.json" has a drive but is not absolute, hence the separate
    // test for a root name.
    if (relative.empty() || path.is_absolute() || path.has_root_name())
        reader.Fail(
            fmt::format("controller file '{0}' must be relative to the asset folder", relative));
    if (!IsRelativeInside(relative))
        reader.Fail(fmt::format("controller file '{0}' leaves the asset folder", relative));
    // The normalized path is also the key for sharing, so "Animations/Blink.json" and
    // "Animations//Blink.json" meet in one entry.
    const std::string full = assetsDir + "/" + path.lexically_normal().generic_string();
    auto& files = Files();
    // Indexing adds an empty entry for a new path, and an entry whose players are all gone has
    // expired; both lock to null and lead to a fresh read.
    if (auto shared = files[full].lock()) return shared;
    std::string text;
    try {
        text = CurrentFileSystem().ReadAsset(full);
    } catch (const std::exception& e) {
        reader.Fail(fmt::format("controller file '{0}' cannot be read: {1}", relative, e.what()));
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        reader.Fail(fmt::format("controller file '{0}' is not JSON: {1}", relative, e.what()));
    }
    // The file name is the outermost prefix, so problems inside the controller say which file they
    // are in.
    auto controller = ReadController(doc, Where{reader, relative});
    // Stored only after the whole controller was read, so a failed read is tried again next time.
    // The entry is weak and does not keep the controller alive.
    files[full] = controller;
    return controller;
}

// Once every object of the scene exists: each curve's target exists below the player's object and
// has what the curve drives.
void CheckTargets(const AnimatorController& controller, SceneObject& root, FieldReader& reader) {
    for (const auto& layer : controller.layers) {
        for (const auto& state : layer.states) {
            for (const auto& curve : state.clip->curves) {
                const std::string where = fmt::format("state '{0}'", state.name);
                SceneObject* target = FindByPath(root, curve.path);
                if (!target)
                    reader.Fail(fmt::format("{0}: unknown target '{1}' below '{2}'", where,
                                            curve.path, root.Name()));
                const auto components = target->GetComponents<Component>();
                // One component with an alpha is enough, although SetProperty writes to all that
                // have one.
                if (curve.property == AnimatedProperty::Alpha &&
                    std::none_of(components.begin(), components.end(), [](const auto& c) {
                        return dynamic_cast<IHasAlpha*>(c.Get()) != nullptr;
                    })) {
                    reader.Fail(fmt::format("{0}: target '{1}' has no component with an alpha",
                                            where, target->Name()));
                }
                // ReadCurve has already looked up the field's name; the question here is whether
                // the target carries a component of exactly that type, the same match SetProperty
                // makes.
                if (curve.property == AnimatedProperty::Field) {
                    const AnimatableField* field =
                        AnimatableFields::Find(curve.component, curve.field);
                    if (std::none_of(components.begin(), components.end(), [&](const auto& c) {
                            return std::type_index(typeid(*c.Get())) == field->type;
                        })) {
                        reader.Fail(fmt::format("{0}: target '{1}' has no component '{2}'", where,
                                                target->Name(), curve.component));
                    }
                }
            }
        }
    }
}

}  // namespace

// Assigns the controller through the player instead of writing `out` directly, so the layers are
// reset along with it. The target check is put off until the scene's objects exist.
void FieldCodec<Animator::ControllerField>::Read(Animator::ControllerField& out,
                                                 const FieldValue& value, FieldReader& reader) {
    const json& v = value.json;
    std::shared_ptr<const AnimatorController> controller;
    // An explicit null clears the controller and leaves nothing to check.
    if (v.is_null()) {
        out.owner->SetRuntimeAnimatorController(nullptr);
        return;
    }
    if (v.is_string()) {
        controller = ReadControllerFile(v.get<std::string>(),
                                        out.owner->Object().Host().AssetsDir(), reader);
    } else if (v.is_object()) {
        // An inline controller belongs to this field alone and is not entered in Files(). With the
        // empty prefix, messages start at the layer, state or clip.
        controller = ReadController(v, Where{reader, ""});
    } else {
        reader.Fail("expected a controller file name or a controller object, got " +
                    detail::KindOf(v));
    }
    out.owner->SetRuntimeAnimatorController(controller);
    Animator* owner = out.owner;
    // Children may not have been created while fields are being read, so checking now could refuse
    // a valid path. The captured shared pointer keeps this controller alive until the check has
    // run, even if the player has been given another.
    reader.Defer(
        [owner, controller](FieldReader& r) { CheckTargets(*controller, owner->Object(), r); });
}

// Being a member gives this access to the private field. Its values are read by the FieldCodec
// specialization above, which accepts a file name, an object or null.
void Animator::RegisterType() {
    ComponentRegistry::Instance()
        .Register<Animator>("Host.Animator")
        .Field("controller", &Animator::controller_);
}

}  // namespace Host
