/*
 * Turns the JSON values of a scene file into typed fields, in two phases. Plain values such as
 * flags, numbers, vectors and colours are checked and stored as they are read. References and
 * event entries queue a callback instead, because the object they name may not exist yet; the
 * callbacks look it up once the scene's objects are all there. A failure in either phase throws
 * through FieldReader::Fail, so code after a Fail call can rely on the checked condition. The
 * callbacks write through the address of the field, so a field must not move between the two
 * phases.
 */
#include "Host/Scene/SceneFields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/EventList.h"
#include "Host/Scene/FieldValue.h"

namespace Host {

using nlohmann::json;

// ---- locations ----------------------------------------------------------------------------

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

namespace detail {

std::string KindOf(const json& value) {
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

void CheckKeys(const json& value, std::initializer_list<const char*> allowed, FieldReader& reader) {
    for (const auto& [key, _] : value.items()) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
            reader.Fail(fmt::format("unknown key '{0}'", key));
        }
    }
}

// Looks the id up among the scene's objects, so both callers run it from deferred callbacks.
// `value` must be a string or an object. A "component" key is accepted but not read here, since
// ReadReference passes the whole reference and reads that key itself.
SceneObject* ReadObjectReference(const json& value, FieldReader& reader) {
    std::string id;
    if (value.is_string()) {
        id = value.get<std::string>();
    } else {
        for (const auto& [key, _] : value.items()) {
            if (key != "object" && key != "component")
                reader.Fail(fmt::format("unknown key '{0}' in a reference", key));
        }
        if (!value.contains("object") || !value["object"].is_string())
            reader.Fail("a reference needs \"object\": \"id\"");
        id = value["object"].get<std::string>();
    }
    SceneObject* object = reader.FindObject(id);
    if (!object) reader.Fail(fmt::format("unknown reference: no object '{0}' in this scene", id));
    return object;
}

// ---- numbers ------------------------------------------------------------------------------

namespace {

[[noreturn]] void FailRange(FieldReader& reader, const std::string& low, const std::string& high) {
    reader.Fail(fmt::format("number out of range ({0} to {1})", low, high));
}

// A whole number written as a float (1e20, or an integer too long for 64 bits) that lies outside
// [min, max]: reported as out of range rather than as a float.
bool IsWholeFloatOutside(const json& v, double min, double max) {
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d == std::trunc(d) && (d < min || d > max);
}

bool IsWholeFloat(const json& v) {
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d == std::trunc(d);
}

}  // namespace

// `min` must not be above 0 nor `max` below it: the unsigned branch compares with `max` alone,
// after casting it to unsigned.
std::int64_t ReadSigned(const FieldValue& value, FieldReader& reader, std::int64_t min,
                        std::int64_t max) {
    const json& v = value.json;
    if (IsWholeFloatOutside(v, static_cast<double>(min), static_cast<double>(max)))
        FailRange(reader, std::to_string(min), std::to_string(max));
    if (!v.is_number_integer()) reader.Fail("expected a whole number, got " + KindOf(v));
    // The library parses non-negative whole numbers as unsigned. Reading 18446744073709551615
    // straight into a signed 64-bit integer would give -1 and could pass the check further down,
    // so the limit is tested before the cast.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max))
            FailRange(reader, std::to_string(min), std::to_string(max));
        return static_cast<std::int64_t>(u);
    }
    const auto i = v.get<std::int64_t>();
    if (i < min || i > max) FailRange(reader, std::to_string(min), std::to_string(max));
    return i;
}

std::uint64_t ReadUnsigned(const FieldValue& value, FieldReader& reader, std::uint64_t max) {
    const json& v = value.json;
    if (IsWholeFloatOutside(v, 0, static_cast<double>(max)))
        FailRange(reader, "0", std::to_string(max));
    if (!v.is_number_integer()) reader.Fail("expected a whole number, got " + KindOf(v));
    // Must come before the unsigned read, which would turn -1 into 18446744073709551615, a value
    // that the limit of a 64-bit field lets through.
    if (!v.is_number_unsigned() && v.get<std::int64_t>() < 0)
        FailRange(reader, "0", std::to_string(max));
    const auto u = v.get<std::uint64_t>();
    if (u > max) FailRange(reader, "0", std::to_string(max));
    return u;
}

double ReadFloating(const FieldValue& value, FieldReader& reader, double max) {
    const json& v = value.json;
    if (!v.is_number()) reader.Fail("expected a number, got " + KindOf(v));
    const double d = v.get<double>();
    // The callers pass the largest value of the field's own type, so their narrowing casts stay in
    // range: 1e39 fails for a float instead of being cast.
    if (!std::isfinite(d) || std::abs(d) > max)
        FailRange(reader, fmt::format("{0}", -max), fmt::format("{0}", max));
    return d;
}

// Reads an array of `min`..`max` numbers (whole numbers when `whole`) into `out` through `read`,
// which range-checks one element at its index.
template <class N, class Read>
void ReadNumbers(const FieldValue& value, FieldReader& reader, std::size_t min, std::size_t max,
                 bool whole, N* out, Read read) {
    // `out` needs room for `max` elements. Those past the end of a shorter array are not written,
    // so callers that allow one fill in their defaults beforehand.
    const json& v = value.json;
    const std::string expected =
        min == max ? fmt::format("{0}", min) : fmt::format("{0} or {1}", min, max);
    if (!v.is_array() || v.size() < min || v.size() > max) {
        reader.Fail(fmt::format("expected an array of {0} numbers, got {1}", expected, KindOf(v)));
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Whole floats are let through so that one like 1e20 reaches `read` and fails there as out
        // of range, at its own index, rather than as the wrong kind.
        const bool ok = whole ? v[i].is_number_integer() || IsWholeFloat(v[i]) : v[i].is_number();
        if (!ok)
            reader.Fail(fmt::format("expected an array of {0} {1}", expected,
                                    whole ? "whole numbers" : "numbers"));
        // AtIndex adds the index to the location while `read` runs, so an out-of-range second
        // element of a field "size" is reported at "size[1]".
        reader.AtIndex(i, [&] { out[i] = read(FieldValue{v[i]}); });
    }
}

void ReadFloats(const FieldValue& value, FieldReader& reader, std::size_t min, std::size_t max,
                float* out) {
    ReadNumbers(value, reader, min, max, false, out, [&](const FieldValue& n) {
        return static_cast<float>(ReadFloating(n, reader, std::numeric_limits<float>::max()));
    });
}

void ReadInts(const FieldValue& value, FieldReader& reader, std::size_t count, std::int32_t* out) {
    ReadNumbers(value, reader, count, count, true, out, [&](const FieldValue& n) {
        return static_cast<std::int32_t>(ReadSigned(n, reader,
                                                    std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
    });
}

}  // namespace detail

// ---- built-in kinds -----------------------------------------------------------------------

void FieldCodec<bool>::Read(bool& out, const FieldValue& value, FieldReader& reader) {
    // Checked before the conversion so that 1 or "true" fails with the field's location instead of
    // an exception from the JSON library.
    if (!value.json.is_boolean())
        reader.Fail("expected true or false, got " + detail::KindOf(value.json));
    out = value.json.get<bool>();
}

void FieldCodec<std::string>::Read(std::string& out, const FieldValue& value, FieldReader& reader) {
    if (!value.json.is_string())
        reader.Fail("expected a string, got " + detail::KindOf(value.json));
    out = value.json.get<std::string>();
}

void FieldCodec<Vector2>::Read(Vector2& out, const FieldValue& value, FieldReader& reader) {
    float v[2];
    detail::ReadFloats(value, reader, 2, 2, v);
    out = {v[0], v[1]};
}

void FieldCodec<Vector3>::Read(Vector3& out, const FieldValue& value, FieldReader& reader) {
    // Two elements are enough: [4, 5] overwrites the first two and leaves z at the 0 set here.
    float v[3] = {0, 0, 0};
    detail::ReadFloats(value, reader, 2, 3, v);
    out = {v[0], v[1], v[2]};
}

void FieldCodec<Vector2Int>::Read(Vector2Int& out, const FieldValue& value, FieldReader& reader) {
    std::int32_t v[2];
    detail::ReadInts(value, reader, 2, v);
    out = {v[0], v[1]};
}

void FieldCodec<Vector3Int>::Read(Vector3Int& out, const FieldValue& value, FieldReader& reader) {
    std::int32_t v[3];
    detail::ReadInts(value, reader, 3, v);
    out = {v[0], v[1], v[2]};
}

void FieldCodec<Color>::Read(Color& out, const FieldValue& value, FieldReader& reader) {
    // Three elements leave the last at 1, so a colour given without alpha is opaque.
    float v[4] = {0, 0, 0, 1};
    detail::ReadFloats(value, reader, 3, 4, v);
    out = {v[0], v[1], v[2], v[3]};
}

// ---- arrays, references, event lists ------------------------------------------------------

namespace detail {

void ReadArray(const FieldValue& value, FieldReader& reader,
               const std::function<void(std::size_t count)>& resize,
               const std::function<void(std::size_t index, const FieldValue& element)>& element) {
    const json& v = value.json;
    if (!v.is_array()) reader.Fail("expected an array, got " + KindOf(v));
    // The full size is set before any element is read, because an element may defer work that
    // holds its address: growing the array later could move the elements and leave those callbacks
    // with dangling pointers.
    resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        reader.AtIndex(i, [&] { element(i, FieldValue{v[i]}); });
    }
}

void ReadReference(const FieldValue& value, FieldReader& reader, ReferenceResolver resolve) {
    const json& v = value.json;
    // The field keeps what the codec put there before the call, a null reference.
    if (v.is_null()) return;
    if (!v.is_string() && !v.is_object())
        reader.Fail("expected a reference (\"id\" or {\"object\": \"id\"}), got " + KindOf(v));
    // Captures a copy of the JSON value, so the callback does not depend on the parsed document
    // still existing. It reports through `r`, the reader it is handed when it runs, and not
    // through `reader`, which may be gone by then.
    reader.Defer([v, resolve = std::move(resolve)](FieldReader& r) {
        SceneObject* object = ReadObjectReference(v, r);
        const bool named = v.is_object() && v.contains("component");
        std::string typeName;
        if (named) {
            if (!v["component"].is_string()) r.Fail("\"component\" must be a type name");
            typeName = v["component"].get<std::string>();
        }
        resolve(*object, typeName, named, r);
    });
}

// With a type name, the first component of exactly that type decides: if `matches` refuses it, the
// load fails without trying others. Without a name, refused components are passed over until one
// fits. Finding nothing ends in Fail, which does not return, so callers need no null check.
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

namespace {

// The checks go from the entry's shape to its object, component, method and parameters, each
// relying on the ones before. The first failure throws, so the caller's binder runs only for an
// entry that resolved completely.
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
    // Copies just the "object" key into a reference of its own, since ReadObjectReference would
    // reject "method" and "argument" as unknown. A missing "object" becomes null and fails there
    // with the usual message.
    json objectRef = json::object();
    objectRef["object"] = entry.contains("object") ? entry["object"] : json();
    SceneObject* object = ReadObjectReference(objectRef, reader);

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
    // For {"method": "SetScale", "argument": 2} the 2 is read once, here, and Invoke passes the
    // stored value on each call. Without the key, a method with no parameters fits any event;
    // otherwise its parameter types must equal the signature in number and order.
    if (entry.contains("argument")) {
        if (info->parameters.size() != 1 || !info->ReadsArgument()) {
            reader.Fail(fmt::format("method '{0}' does not take one fixed argument", methodName));
        }
        argument = info->ReadArgument(FieldValue{entry["argument"]}, reader);
    } else if (!info->parameters.empty() && info->parameters != signature) {
        reader.Fail(fmt::format("method '{0}' does not take this event's arguments", methodName));
    }
    target = Ref<Component>(component);
    method = info;
}

}  // namespace

void ReadEventList(const FieldValue& value, FieldReader& reader,
                   std::vector<std::type_index> signature,
                   const std::function<void(std::size_t count)>& resize, EventBinder bind) {
    const json& v = value.json;
    resize(0);
    if (v.is_null()) return;
    if (!v.is_array()) reader.Fail("expected an event list (an array), got " + KindOf(v));
    // Entries are created unbound and filled by index later. Until then their targets are null and
    // Invoke skips them, and the call order stays the file order whatever order the callbacks run
    // in.
    resize(v.size());
    // The callbacks outlive this call and need the signature and the binder; they share one copy,
    // freed with the last of them.
    auto shared = std::make_shared<std::pair<std::vector<std::type_index>, EventBinder>>(
        std::move(signature), std::move(bind));
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Defer copies the current location, so it has to be called inside AtIndex for a later
        // failure to name the entry, such as "onViewportSizeChanged[1]".
        reader.AtIndex(i, [&] {
            reader.Defer([shared, i, entry = v[i]](FieldReader& r) {
                Ref<Component> target;
                const MethodInfo* method = nullptr;
                std::optional<std::any> argument;
                ResolveEventBinding(entry, shared->first, r, target, method, argument);
                shared->second(i, target, method, std::move(argument));
            });
        });
    }
}

}  // namespace detail

}  // namespace Host
