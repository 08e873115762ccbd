/*
 * Evaluates keyed curves and builds them from code or from scene data. All building ends in the
 * AnimationCurve constructor, which insists on strictly increasing times; Evaluate's binary search
 * and the division in Hermite depend on that order, and AddKey preserves it. The scene-data
 * readers check their input first, so that a bad curve fails with a message naming the faulty
 * part. They rely on FieldReader::Fail not returning, because the code after each check assumes
 * that it held.
 */
#include "Host/Animation/AnimationCurve.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Host/Core/Errors.h"
#include "Host/Scene/FieldValue.h"

namespace Host {

namespace {

// Searches for a neighbouring pair that breaks the order. The negated comparison also catches
// equal times and NaN beside another key; an empty list or a single key passes.
bool StrictlyIncreasing(const std::vector<Keyframe>& keys) {
    return std::adjacent_find(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) {
               return !(a.time < b.time);
           }) == keys.end();
}

// Needs a.time < b.time, since the span is a divisor. Tangents are slopes per time unit, so they
// are multiplied by the span to fit s, which runs from 0 to 1. For keys (0, 0) and (2, 10) with
// both tangents 5, time 1 gives s = 0.5; the values contribute 5, the tangents +1.25 and -1.25,
// and the result is 5, on the straight line.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    // Has to come before the arithmetic: at s = 0 an infinite tangent would be multiplied by a
    // zero weight and give NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    if (!StrictlyIncreasing(keys_))
        throw ArgumentError("AnimationCurve keys must be in strictly increasing time");
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // Equal times would make the slope a division by zero. The end value is dropped.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
    // Times and values are swapped together, so the line stays the same: (2, 10) to (0, 0) becomes
    // (0, 0) to (2, 10), with slope 5 either way.
    if (timeEnd < timeStart) {
        std::swap(timeStart, timeEnd);
        std::swap(valueStart, valueEnd);
    }
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({Keyframe{0, value, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    // Two keys at one time would be rejected by the constructor.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, value, 0, 0}});
    if (timeEnd < timeStart) std::swap(timeStart, timeEnd);
    return AnimationCurve({Keyframe{timeStart, value, 0, 0}, Keyframe{timeEnd, value, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // Written as a negation so that a NaN time also ends here instead of reaching the search
    // below.
    if (!(time > keys_.front().time)) return keys_.front().value;
    // Also guarantees that the search finds a later key, so `next` is never the end iterator.
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; it has a predecessor because time > the first key's time.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(Keyframe key) {
    // Finds the first key not earlier than the new one, which is also where a key with the same
    // time would be. With times 0, 1 and 3, adding 2 stops at 3 and returns index 2.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    // Taken before the insert, which may reallocate and invalidate the iterator.
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

// ---- scene data ---------------------------------------------------------------------------

namespace {

using nlohmann::json;

constexpr const char* kForms =
    "expected {\"linear\": [[t0, v0], [t1, v1]]}, {\"constant\": v} or {\"keys\": [...]}";

float ReadNumber(const json& value, FieldReader& reader, const char* what) {
    if (!value.is_number())
        reader.Fail(fmt::format("{0}: expected a number, got {1}", what, detail::KindOf(value)));
    const double d = value.get<double>();
    // Tested as a double, because converting a value beyond float's range is undefined; 1e39 is
    // rejected here. Tangents pass through this check too, so scene data cannot give an infinite
    // one and steps can be made only in code.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        reader.Fail(fmt::format("{0}: {1} is out of range", what, value.dump()));
    return static_cast<float>(d);
}

Keyframe ReadPoint(const json& point, FieldReader& reader, const char* what) {
    if (!point.is_array() || point.size() != 2)
        reader.Fail(fmt::format("{0}: expected [time, value], got {1}", what, point.dump()));
    // The zero tangents are placeholders: ReadLinear passes on only time and value, and Linear
    // works out the slope.
    return {ReadNumber(point[0], reader, what), ReadNumber(point[1], reader, what), 0, 0};
}

AnimationCurve ReadLinear(const json& points, FieldReader& reader) {
    if (!points.is_array() || points.size() != 2)
        reader.Fail("\"linear\" expects two points [[t0, v0], [t1, v1]]");
    const Keyframe a = ReadPoint(points[0], reader, "linear start");
    const Keyframe b = ReadPoint(points[1], reader, "linear end");
    // Stricter than Linear, which would swap or merge the points. The times are compared as
    // floats, so two numbers that differ only beyond float precision count as equal.
    if (!(a.time < b.time))
        reader.Fail(fmt::format("\"linear\" needs t0 < t1, got {0} and {1}", a.time, b.time));
    return AnimationCurve::Linear(a.time, a.value, b.time, b.value);
}

AnimationCurve ReadKeys(const json& keys, FieldReader& reader) {
    if (!keys.is_array()) reader.Fail("\"keys\" must be an array of keys");
    std::vector<Keyframe> read;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const json& k = keys[i];
        const std::string what = fmt::format("key {0}", i);
        if (!k.is_object())
            reader.Fail(fmt::format("{0}: expected an object, got {1}", what, detail::KindOf(k)));
        detail::CheckKeys(k, {"time", "value", "inTangent", "outTangent"}, reader);
        if (!k.contains("time") || !k.contains("value"))
            reader.Fail(fmt::format("{0}: needs \"time\" and \"value\"", what));
        Keyframe key;
        key.time = ReadNumber(k["time"], reader, what.c_str());
        key.value = ReadNumber(k["value"], reader, what.c_str());
        if (k.contains("inTangent"))
            key.inTangent = ReadNumber(k["inTangent"], reader, what.c_str());
        if (k.contains("outTangent"))
            key.outTangent = ReadNumber(k["outTangent"], reader, what.c_str());
        // Repeats the constructor's rule so that the message can name the key and both times.
        if (!read.empty() && !(read.back().time < key.time)) {
            reader.Fail(
                fmt::format("{0}: time {1} does not follow {2} (keys go in strictly "
                            "increasing time)",
                            what, key.time, read.back().time));
        }
        read.push_back(key);
    }
    // An empty array is accepted and gives a curve that evaluates to 0.
    return AnimationCurve(std::move(read));
}

}  // namespace

void FieldCodec<AnimationCurve>::Read(AnimationCurve& out, const FieldValue& value,
                                      FieldReader& reader) {
    const json& v = value.json;
    // Exactly one member is required, so the first one is the form and two forms cannot be mixed.
    // `out` is assigned only after the chosen body has been read in full.
    if (!v.is_object() || v.size() != 1) reader.Fail(std::string(kForms) + ", got " + v.dump());
    const auto first = v.begin();
    const std::string& form = first.key();
    const json& body = first.value();
    if (form == "linear") {
        out = ReadLinear(body, reader);
    } else if (form == "constant") {
        out = AnimationCurve::Constant(ReadNumber(body, reader, "constant"));
    } else if (form == "keys") {
        out = ReadKeys(body, reader);
    } else {
        // kForms is passed as an argument, not as part of the format string, because its braces
        // would be parsed as placeholders.
        reader.Fail(fmt::format("unknown curve form \"{0}\"; {1}", form, kForms));
    }
}

}  // namespace Host
