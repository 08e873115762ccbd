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
// component and the field. Numbers are range-checked against the field's type.
//
// A scene file's value reaches a codec as a FieldValue, which this header only declares: the JSON
// library stays out of the headers that component code includes. A codec for a new kind of value
// is written in a source file that includes Host/Scene/FieldValue.h (and links nlohmann-json).

#include <cstdint>
#include <functional>
#include <limits>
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

// One value of a scene file (defined in Host/Scene/FieldValue.h).
struct FieldValue;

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
    using Deferred = std::vector<std::pair<Location, std::function<void(FieldReader&)>>>;

    FieldReader(Location location, ObjectLookup lookup, Deferred* deferred)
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
        location_.field += '[';
        location_.field += std::to_string(index);
        location_.field += ']';
        read();
        location_.field = saved;
    }

private:
    Location location_;
    ObjectLookup lookup_;
    Deferred* deferred_;
};

template <class T, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(T) == 0,
                  "no FieldCodec for this field type: specialise Host::FieldCodec<T>");
};

namespace detail {
// A whole number within [min, max]; anything else fails through `reader`.
std::int64_t ReadSigned(const FieldValue& value, FieldReader& reader, std::int64_t min,
                        std::int64_t max);
std::uint64_t ReadUnsigned(const FieldValue& value, FieldReader& reader, std::uint64_t max);
// A number within [-max, max].
double ReadFloating(const FieldValue& value, FieldReader& reader, double max);
}  // namespace detail

// The kinds whose reading needs no template: defined beside the loader.
#define HOST_SCENE_FIELD_CODEC(Type)                                               \
    template <>                                                                    \
    struct FieldCodec<Type> {                                                      \
        static void Read(Type& out, const FieldValue& value, FieldReader& reader); \
        static void Remap(Type&, const RemapTable&) {}                             \
    };
HOST_SCENE_FIELD_CODEC(bool)
HOST_SCENE_FIELD_CODEC(std::string)
HOST_SCENE_FIELD_CODEC(Vector2)
HOST_SCENE_FIELD_CODEC(Vector3)
HOST_SCENE_FIELD_CODEC(Vector2Int)
HOST_SCENE_FIELD_CODEC(Vector3Int)
HOST_SCENE_FIELD_CODEC(Color)
#undef HOST_SCENE_FIELD_CODEC

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, const FieldValue& value, FieldReader& reader) {
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<T>(detail::ReadSigned(value, reader, std::numeric_limits<T>::min(),
                                                    std::numeric_limits<T>::max()));
        } else {
            out =
                static_cast<T>(detail::ReadUnsigned(value, reader, std::numeric_limits<T>::max()));
        }
    }
    static void Remap(T&, const RemapTable&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& out, const FieldValue& value, FieldReader& reader) {
        constexpr double kMax = std::numeric_limits<T>::max() < std::numeric_limits<double>::max()
                                    ? static_cast<double>(std::numeric_limits<T>::max())
                                    : std::numeric_limits<double>::max();
        out = static_cast<T>(detail::ReadFloating(value, reader, kMax));
    }
    static void Remap(T&, const RemapTable&) {}
};

namespace detail {
// Reads an array: `resize` gets its length, then `element` runs once per element, at its index.
void ReadArray(const FieldValue& value, FieldReader& reader,
               const std::function<void(std::size_t count)>& resize,
               const std::function<void(std::size_t index, const FieldValue& element)>& element);
}  // namespace detail

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& out, const FieldValue& value, FieldReader& reader) {
        detail::ReadArray(
            value, reader,
            [&](std::size_t count) {
                out.clear();
                out.resize(count);
            },
            [&](std::size_t i, const FieldValue& element) {
                FieldCodec<T>::Read(out[i], element, reader);
            });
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

// Checks a reference's form now and, once every object exists, calls `resolve` with the object
// it names and its "component" type name (empty when the file names none; `named` tells
// whether the key was there). null resolves nothing.
using ReferenceResolver =
    std::function<void(SceneObject& object, const std::string& typeName, bool named, FieldReader&)>;
void ReadReference(const FieldValue& value, FieldReader& reader, ReferenceResolver resolve);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& out, const FieldValue& value, FieldReader& reader) {
        out = nullptr;
        Ref<T>* target = &out;
        detail::ReadReference(
            value, reader,
            [target](SceneObject& object, const std::string& typeName, bool named, FieldReader& r) {
                if constexpr (std::is_same_v<T, SceneObject>) {
                    if (named) r.Fail("a reference to an object names no component");
                    *target = Ref<T>(&object);
                } else {
                    Component* found = detail::FindComponentForReference(
                        object, typeName,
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
