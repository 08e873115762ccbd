/*
 * Keeps one process-wide table from type and field name to a field's accessors, and rounds curve
 * values for integer fields.
 */
#include "Host/Animation/AnimatableFields.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace Host {

namespace {
std::map<std::pair<std::string, std::string>, AnimatableField, std::less<>>& Fields() {
    static std::map<std::pair<std::string, std::string>, AnimatableField, std::less<>> fields;
    return fields;
}
}  // namespace

void AnimatableFields::Add(std::string typeName, std::string fieldName, AnimatableField field) {
    auto key = std::make_pair(std::move(typeName), std::move(fieldName));
    Fields().insert_or_assign(std::move(key), std::move(field));
}

const AnimatableField* AnimatableFields::Find(std::string_view typeName,
                                              std::string_view fieldName) {
    auto& fields = Fields();
    const auto it = fields.find(std::make_pair(std::string(typeName), std::string(fieldName)));
    // Map nodes do not move, so the pointer survives later additions; registering the same pair
    // again overwrites what it points to.
    return it == fields.end() ? nullptr : &it->second;
}

double AnimatableFields::RoundToInteger(float v, double min, double max) {
    // NaN would pass through clamp, and converting it to an integer is undefined.
    if (std::isnan(v)) return 0;
    return std::clamp(std::round(static_cast<double>(v)), min, max);
}

}  // namespace Host
