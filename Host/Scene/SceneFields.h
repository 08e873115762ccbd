#pragma once
// Reading component fields from scene files.
//
// FieldCodec<T> reads one field value of type T from its JSON form and, after a clone, points
// references that led into the original objects at their copies. Built in: flags, integers,
// floats, texts, vectors ([x, y] / [x, y, z]), colours ([r, g, b] or [r, g, b, a]), arrays of any
// of these, and Ref<T> references to an object of the same scene ("id" or {"object": "id"}) or to
// a component on it ({"object": "id", "component": "Full.TypeName"}; without "component", the
// first component there that is a T). null leaves a reference unset. Other parts of the game add
// their kinds by specialising FieldCodec.
//
// Every failure goes through FieldReader::Fail, whose message names the file, the object, the
// component and the field.

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Ref.h"
#include "Host/Scene/SceneObject.h"

namespace Host {

// Original object -> its clone, for the references of a cloned object tree.
using RemapTable = std::unordered_map<const HostObject*, HostObject*>;

// Where a scene file's value stands, and the references waiting for every object to exist.
class FieldReader {
public:
    struct Location {
        std::string file;
        std::string object;
        std::string component;
        std::string field;
    };
    using ObjectLookup = std::function<SceneObject*(std::string_view id)>;

    FieldReader(Location location, ObjectLookup lookup,
                std::vector<std::pair<Location, std::function<void(FieldReader&)>>>* deferred)
        : location_(std::move(location)), lookup_(std::move(lookup)), deferred_(deferred) {}

    // Throws InvalidDataError: "<file>: object '<o>', component '<c>', field '<f>': <problem>".
    [[noreturn]] void Fail(std::string_view problem) const;
    std::string Where() const;
    const Location& At() const { return location_; }

    // Runs `resolve` once every object of the scene exists (references), with this location.
    void Defer(std::function<void(FieldReader&)> resolve) {
        deferred_->emplace_back(location_, std::move(resolve));
    }
    // The object of this scene with that id (its name unless the file gives an "id"), or null.
    SceneObject* FindObject(std::string_view id) const { return lookup_(id); }

    // Reads element `index` of an array field: its location shows "field[index]".
    template <class F>
    void AtIndex(std::size_t index, F&& read) {
        const auto saved = location_.field;
        location_.field += "[" + std::to_string(index) + "]";
        read();
        location_.field = saved;
    }

    // Resolves a reference to an object: "id" or {"object": "id"} (other keys are the caller's).
    SceneObject* ReadObjectReference(const nlohmann::json& value);

    // A description of a JSON value's kind for messages: "a string", "a number", ...
    static std::string KindOf(const nlohmann::json& value);

private:
    Location location_;
    ObjectLookup lookup_;
    std::vector<std::pair<Location, std::function<void(FieldReader&)>>>* deferred_;
};

template <class T, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(T) == 0,
                  "no FieldCodec for this field type: specialise Host::FieldCodec<T>");
};

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const nlohmann::json& value, FieldReader& reader) {
        if (!value.is_boolean())
            reader.Fail("expected true or false, got " + FieldReader::KindOf(value));
        out = value.get<bool>();
    }
    static void Remap(bool&, const RemapTable&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, const nlohmann::json& value, FieldReader& reader) {
        if (!value.is_number_integer())
            reader.Fail("expected a whole number, got " + FieldReader::KindOf(value));
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                reader.Fail("number out of range");
            out = static_cast<T>(v);
        } else {
            const auto v = value.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) >
                              static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                reader.Fail("number out of range");
            out = static_cast<T>(v);
        }
    }
    static void Remap(T&, const RemapTable&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& out, const nlohmann::json& value, FieldReader& reader) {
        if (!value.is_number()) reader.Fail("expected a number, got " + FieldReader::KindOf(value));
        out = static_cast<T>(value.get<double>());
    }
    static void Remap(T&, const RemapTable&) {}
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const nlohmann::json& value, FieldReader& reader) {
        if (!value.is_string()) reader.Fail("expected a string, got " + FieldReader::KindOf(value));
        out = value.get<std::string>();
    }
    static void Remap(std::string&, const RemapTable&) {}
};

namespace detail {
// Reads an array of `min`..`max` numbers into `out`.
void ReadNumbers(const nlohmann::json& value, FieldReader& reader, std::size_t min, std::size_t max,
                 bool integers, double* out);
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& out, const nlohmann::json& value, FieldReader& reader) {
        double v[2];
        detail::ReadNumbers(value, reader, 2, 2, false, v);
        out = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    }
    static void Remap(Vector2&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& out, const nlohmann::json& value, FieldReader& reader) {
        double v[3] = {0, 0, 0};
        detail::ReadNumbers(value, reader, 2, 3, false, v);
        out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    }
    static void Remap(Vector3&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vector2Int> {
    static void Read(Vector2Int& out, const nlohmann::json& value, FieldReader& reader) {
        double v[2];
        detail::ReadNumbers(value, reader, 2, 2, true, v);
        out = {static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1])};
    }
    static void Remap(Vector2Int&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vector3Int> {
    static void Read(Vector3Int& out, const nlohmann::json& value, FieldReader& reader) {
        double v[3] = {0, 0, 0};
        detail::ReadNumbers(value, reader, 3, 3, true, v);
        out = {static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
               static_cast<std::int32_t>(v[2])};
    }
    static void Remap(Vector3Int&, const RemapTable&) {}
};
template <>
struct FieldCodec<Color> {
    static void Read(Color& out, const nlohmann::json& value, FieldReader& reader) {
        double v[4] = {0, 0, 0, 1};
        detail::ReadNumbers(value, reader, 3, 4, false, v);
        out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
               static_cast<float>(v[3])};
    }
    static void Remap(Color&, const RemapTable&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& out, const nlohmann::json& value, FieldReader& reader) {
        if (!value.is_array()) reader.Fail("expected an array, got " + FieldReader::KindOf(value));
        out.clear();
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            reader.AtIndex(i, [&] { FieldCodec<T>::Read(out[i], value[i], reader); });
        }
    }
    static void Remap(std::vector<T>& values, const RemapTable& table) {
        for (auto& v : values) FieldCodec<T>::Remap(v, table);
    }
};

namespace detail {
// The component on `object` named by `typeName` (empty: any) that `matches` accepts.
Component* FindComponentForReference(SceneObject& object, const std::string& typeName,
                                     const std::function<bool(Component&)>& matches,
                                     FieldReader& reader);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& out, const nlohmann::json& value, FieldReader& reader) {
        out = nullptr;
        if (value.is_null()) return;
        if (!value.is_string() && !value.is_object())
            reader.Fail("expected a reference (\"id\" or {\"object\": \"id\"}), got " +
                        FieldReader::KindOf(value));
        Ref<T>* target = &out;
        reader.Defer([target, value](FieldReader& r) {
            SceneObject* object = r.ReadObjectReference(value);
            if constexpr (std::is_same_v<T, SceneObject>) {
                if (value.is_object() && value.contains("component"))
                    r.Fail("a reference to an object names no component");
                *target = Ref<T>(object);
            } else {
                std::string typeName;
                if (value.is_object() && value.contains("component")) {
                    if (!value["component"].is_string())
                        r.Fail("\"component\" must be a type name");
                    typeName = value["component"].get<std::string>();
                }
                Component* found = detail::FindComponentForReference(
                    *object, typeName,
                    [](Component& c) {
                        if constexpr (std::is_same_v<T, Component>) {
                            return true;
                        } else {
                            return dynamic_cast<T*>(&c) != nullptr;
                        }
                    },
                    r);
                *target = Ref<T>(dynamic_cast<T*>(found));
            }
        });
    }
    static void Remap(Ref<T>& ref, const RemapTable& table) {
        if (T* p = ref.Get()) {
            auto it = table.find(static_cast<const HostObject*>(p));
            if (it != table.end()) ref = Ref<T>(dynamic_cast<T*>(it->second));
        }
    }
};

}  // namespace Host
