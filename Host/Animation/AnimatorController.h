#pragma once
// What an animation player plays: clips (curves that drive properties of an object and its
// children) and an animator controller (layers of named states, each playing one clip).
//
// A controller is immutable once built and shared: every Host::Animator that names the same
// controller file holds the same object (std::shared_ptr<const AnimatorController>).
//
// A clip curve drives one property of one target object. The target is the animated object
// itself (empty path) or a descendant named by a relative path of object names ("Body/Eyes").
// The properties:
//   position.x / .y / .z   the target's local position
//   scale.x / .y / .z      the target's local scale
//   alpha                  every component of the target that implements Host::IHasAlpha
//   <field>                a numeric field that the component type `component` registered as
//                          animatable (Host/Animation/AnimatableFields.h)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Host/Animation/AnimationCurve.h"
#include "Host/Scene/SceneObject.h"

namespace Host {

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Alpha,
    Field,  // a registered animatable field of `component`
};

struct ClipCurve {
    std::string path;  // relative path of the target; empty: the animated object
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::string component;  // full type name, for AnimatedProperty::Field
    std::string field;      // field name, for AnimatedProperty::Field
    AnimationCurve curve;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; the last key time of its curves unless the data sets it
    std::vector<ClipCurve> curves;
};

struct AnimatorState {
    std::string name;
    std::uint32_t nameHash = 0;                 // Animator::StringToHash(name)
    std::shared_ptr<const AnimationClip> clip;  // never null (an empty clip for a state without)
    float speed = 1;                            // clip seconds per second of game time
    bool loop = true;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::size_t defaultState = 0;  // the state a layer starts in
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorLayer> layers;

    // The index of the state of `layer` with that name hash, or -1 (also for a layer out of
    // range).
    int FindState(int layer, std::uint32_t nameHash) const;
    // The first layer holding a state with that hash, or -1.
    int FindLayerWith(std::uint32_t nameHash) const;
};

// The 32-bit hash of a state name: CRC-32 (the polynomial of zlib and PNG, 0xEDB88320 reflected)
// of its UTF-8 bytes. A controller refuses a state whose name hashes to 0, so 0 never names a
// state.
std::uint32_t StateNameHash(std::string_view name);

// The object a clip curve's `path` names below `root` (each '/'-separated part the first direct
// child of that name); `root` itself for an empty path; null when a part is missing.
SceneObject* FindByPath(SceneObject& root, std::string_view path);

}  // namespace Host
