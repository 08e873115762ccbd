#pragma once
// Host::AnimationCurve: a value over time, given by keys and evaluated as a cubic Hermite curve.
//
// Between two neighbouring keys a and b the curve is the cubic Hermite spline through a.value and
// b.value with the slopes a.outTangent and b.inTangent (value units per time unit; they are scaled
// by the key interval b.time - a.time inside the spline). Before the first key the curve holds the
// first key's value, after the last key the last key's value. One key is a constant; no keys give
// 0. An infinite tangent on either side of a span holds the span's start value up to the next key
// (a step). Keys are kept in strictly increasing time. A plain value type.

#include <span>
#include <vector>

#include "Host/Scene/SceneFields.h"

namespace Host {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at this key
    float outTangent = 0;  // slope leaving this key
    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // ArgumentError when the keys are not in strictly increasing time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd), both tangents the
    // slope; equal times give a single key at (timeStart, valueStart).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // `value` everywhere (one key at time 0).
    static AnimationCurve Constant(float value);
    // `value` from timeStart to timeEnd (two flat keys; one when the times are equal).
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // The curve's value at `time` (see the header). A NaN time gives the first key's value.
    float Evaluate(float time) const;

    std::span<const Keyframe> Keys() const noexcept { return keys_; }
    std::size_t Length() const noexcept { return keys_.size(); }
    // Inserts `key` in time order; returns its index, or -1 (nothing changed) when a key already
    // has that time.
    int AddKey(Keyframe key);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

// Scene data: {"linear": [[t0, v0], [t1, v1]]} (t0 < t1), {"constant": v}, or
// {"keys": [{"time": t, "value": v, "inTangent": a, "outTangent": b}, ...]} with the times strictly
// increasing (tangents default to 0). Anything else fails the load.
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(AnimationCurve& out, const FieldValue& value, FieldReader& reader);
    static void Remap(AnimationCurve&, const RemapTable&) {}
};

}  // namespace Host
