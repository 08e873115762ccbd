#pragma once
// Host::Animator ("Host.Animator"): the animation player. It plays the states of its animator
// controller (Host/Animation/AnimatorController.h), one current state per layer, and sets the
// properties that the state's clip drives on its object and the object's descendants.
//
// Frame order: the players advance once per frame in the update phase, after the components'
// OnFrame (and before the task continuations of that update), in the order they became active.
// Each active and enabled player moves the time of every layer's current state on by the frame's
// scaled delta time times the state's speed, then applies its layers in order (a later layer's
// curve overrides an earlier one's on the same property), then calls OnAnimationApplied of the
// active components of its object. A state entered since the player's last pass (by Play, or the
// default state of a controller just assigned) is applied at its start time, not advanced first,
// so Play(hash, layer, 0.5) shows exactly the middle of the clip at the next pass.
//
// Time: a looping state wraps its clip time around the clip's length (its normalized time keeps
// counting: 2.25 is a quarter into the third loop); a state that does not loop stops at its end
// (normalized time 1) and holds its last values. A clip of length 0 has normalized time 0.
//
// Assigning a controller (the scene field "controller", or SetRuntimeAnimatorController) puts each
// layer in its default state at time 0. Activation and deactivation keep the states as they were.
// Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "Host/Animation/AnimatorController.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/SceneFields.h"

namespace Host {

// The current state of one layer.
struct AnimatorStateInfo {
    std::uint32_t shortNameHash = 0;  // 0 when the layer has no state
    float normalizedTime = 0;         // state time / clip length
    float length = 0;                 // the clip's length in seconds
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    // Play's default start: a state that is already the layer's current one goes on from its
    // current time; any other state starts from normalized time 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // The hash that names a state (StateNameHash: CRC-32 of the UTF-8 name).
    static std::uint32_t StringToHash(std::string_view name) { return StateNameHash(name); }

    // The assigned controller, or null when none is.
    const std::shared_ptr<const AnimatorController>& RuntimeAnimatorController() const noexcept {
        return controller_.controller;
    }
    // Assigns `controller` (null: none); every layer goes to its default state at time 0.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    // The number of layers of the controller (0 without one).
    int LayerCount() const;
    // Whether `layer` holds a state with that name hash (false without a controller, for a layer
    // out of range, and for hash 0).
    bool HasState(int layer, std::uint32_t stateNameHash) const;
    // Makes the state with that name hash the current one of `layer` (-1: the first layer that has
    // it), from `normalizedTime` (kKeepTime: see there). The change shows at the next pass. A hash
    // that no layer (or not `layer`) holds writes a host warning and changes nothing; a layer
    // other than -1 outside [0, LayerCount()) is an ArgumentOutOfRangeError.
    void Play(std::uint32_t stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    // The current state of `layer`; ArgumentOutOfRangeError outside [0, LayerCount()).
    AnimatorStateInfo CurrentState(int layer) const;

    void OnActivate() override;
    void OnDeactivate() override;
    ~Animator() override;

    // Registers Host.Animator (its field "controller").
    static void RegisterType();

    // The scene field "controller": a controller file relative to the asset folder
    // ("Animations/Blink.json"), or the controller itself as an object. It knows its player, so
    // that the load checks the clips' targets against the player's object.
    struct ControllerField {
        explicit ControllerField(Animator* player) : owner(player) {}
        ControllerField(const ControllerField&) = delete;
        // A clone copies the controller, not the player it belongs to.
        ControllerField& operator=(const ControllerField& other) {
            controller = other.controller;
            return *this;
        }
        Animator* owner;
        std::shared_ptr<const AnimatorController> controller;
    };

private:
    friend struct AnimatorWorld;
    struct LayerPlay {
        int state = -1;
        float time = 0;       // seconds into the state (unwrapped for a loop)
        bool entered = true;  // entered since the last pass: applied without advancing
    };

    // Brings the layer states in line with the controller (after the field was read).
    void SyncLayers() const;
    // One pass: advance by `deltaTime` seconds, then apply.
    void Pass(float deltaTime);
    void Apply();

    ControllerField controller_{this};
    mutable const AnimatorController* synced_ = nullptr;
    mutable std::vector<LayerPlay> layers_;
    bool playing_ = false;  // in the list of players that the update advances
};

template <>
struct FieldCodec<Animator::ControllerField> {
    static void Read(Animator::ControllerField& out, const FieldValue& value, FieldReader& reader);
    static void Remap(Animator::ControllerField&, const RemapTable&) {}
};

// Registers the component types of the animation module: Host.Animator, Host.RigCamera.
void RegisterAnimationTypes();

}  // namespace Host
