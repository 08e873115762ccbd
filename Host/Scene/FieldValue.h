#pragma once
// The JSON side of scene fields, for the sources that read scene files (the loader and the field
// codecs). Component code never includes this: it sees FieldValue only as a declared type.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "Host/Scene/SceneFields.h"

namespace Host {

// A view of one value of a parsed scene file; it does not own the value.
struct FieldValue {
    const nlohmann::json& json;
};

namespace detail {

// A description of a JSON value's kind for messages: "a string", "a number", ...
std::string KindOf(const nlohmann::json& value);
// Fails on a key of `value` that is not in `allowed`, so that typing mistakes show.
void CheckKeys(const nlohmann::json& value, std::initializer_list<const char*> allowed,
               FieldReader& reader);
// Resolves a reference to an object: "id" or {"object": "id"} (other keys are the caller's).
SceneObject* ReadObjectReference(const nlohmann::json& value, FieldReader& reader);

}  // namespace detail

}  // namespace Host
