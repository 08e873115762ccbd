#pragma once
// Host::AnimatableFields: the numeric component fields that animation clips may drive, by the
// component type's full name and the field's name.
//
//   Host::AnimatableFields::Register("Tests.Blinker", &Blinker::level, "level");
//
// A clip curve naming ("Tests.Blinker", "level") sets that field on the first component of that
// exact type on its target object. Integer fields get the curve's value rounded to the nearest
// integer (halves away from zero), flags true for a value of 0.5 or more. Registering a pair again
// replaces it. Process-wide, main thread only, like the component registry.

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "Host/Scene/Component.h"

namespace Host {

struct AnimatableField {
    std::type_index type;  // the component's exact type
    std::function<void(Component&, float)> set;
    std::function<float(const Component&)> get;
};

class AnimatableFields {
public:
    template <class T, class M>
    static void Register(std::string typeName, M T::*member, std::string fieldName) {
        static_assert(std::is_base_of_v<Component, T>, "animatable fields belong to components");
        static_assert(std::is_arithmetic_v<M>, "only numeric fields are animatable");
        Add(std::move(typeName), std::move(fieldName),
            AnimatableField{
                std::type_index(typeid(T)),
                [member](Component& c, float v) { static_cast<T&>(c).*member = Convert<M>(v); },
                [member](const Component& c) {
                    return static_cast<float>(static_cast<const T&>(c).*member);
                }});
    }

    // The registered field, or null.
    static const AnimatableField* Find(std::string_view typeName, std::string_view fieldName);

private:
    static void Add(std::string typeName, std::string fieldName, AnimatableField field);
    template <class M>
    static M Convert(float v) {
        if constexpr (std::is_same_v<M, bool>) {
            return v >= 0.5f;
        } else if constexpr (std::is_integral_v<M>) {
            return static_cast<M>(
                RoundToInteger(v, static_cast<double>(std::numeric_limits<M>::min()),
                               static_cast<double>(std::numeric_limits<M>::max())));
        } else {
            return static_cast<M>(v);
        }
    }
    // Rounded and clamped to [min, max]; NaN gives 0.
    static double RoundToInteger(float v, double min, double max);
};

}  // namespace Host
