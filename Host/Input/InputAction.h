#pragma once
// The input-action package: action assets, maps, actions, bindings and control schemes.
//
// An InputActionAsset is built from a JSON description (FromJson) and owns its maps; a map owns
// its actions and its bindings (in description order); a composite binding ("1DAxis", "2DVector")
// is followed by its parts. While a map is enabled, every change of a control that one of its
// bindings names (on the devices of the running InputSystem) moves its actions through their
// phases and raises their callbacks:
//
//   Button       started when a bound control is actuated, performed when it reaches the press
//                point (a key: both at once), cancelled when released below the release point
//   Value        started and performed when the strongest bound control (or composite) leaves
//                rest, performed again on every change of its value, cancelled back at rest
//   PassThrough  performed on every change of any bound control, with that control's value
//
// Disabling a map, and a device going away, cancel its actions that are under way. An action with
// the initial state check looks at its controls at the first input update after its map was
// enabled and performs when one is already actuated (a key held while the map was off); other
// actions wait for the next change. A binding mask (groups) leaves out the bindings whose groups
// do not contain one of its groups (bindings without groups always count); a device list leaves
// out the controls of other devices.
//
// Callbacks run inside the input phase's update (Host/Input/InputSystem.h), on the main thread,
// in subscription order; the context they get is valid during the call only. A map may be
// enabled or disabled from a callback; an asset must not be destroyed from one of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Host/Core/Event.h"
#include "Host/Input/InputDevice.h"
#include "Host/Math/Math.h"

namespace Host::Input {

class InputAction;
class InputActionMap;
class InputActionAsset;
struct AssetReader;

enum class InputActionType : std::uint8_t { Value, Button, PassThrough };
enum class InputActionPhase : std::uint8_t { Disabled, Waiting, Started, Performed, Canceled };

std::string_view PhaseName(InputActionPhase phase);

// What a callback receives.
class CallbackContext {
public:
    InputActionPhase phase = InputActionPhase::Waiting;
    InputAction* action = nullptr;
    const InputDevice* device = nullptr;  // the device of the control that acted
    int control = -1;                     // its index on the device
    InputValue value;
    double time = 0;  // game time in seconds

    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
    // "/Keyboard/space"; empty when no control acted.
    std::string ControlPath() const;

    // The value as the action's control type: float for "Axis", "Button" and buttons, Vector2 for
    // "Vector2". InvalidOperationError when T is not that type.
    template <class T>
    T ReadValue() const;
};

struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;  // control-scheme groups separated by ';'
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    // Whether one of this binding's groups is one of `groups` (both ';'-separated).
    bool InGroups(std::string_view groups) const;
};

struct DeviceRequirement {
    std::string devicePath;  // "<Keyboard>"
    bool isOptional = false;
    bool isOR = false;
};

class InputControlScheme {
public:
    std::string name;
    std::string bindingGroup;
    std::vector<DeviceRequirement> devices;

    // Whether `available` meets the requirements: every required device (or one of a run of
    // alternatives joined by isOR) is matched by one of them.
    bool SupportsDevices(const std::vector<const InputDevice*>& available) const;
};

class InputAction {
public:
    const std::string& name() const noexcept { return name_; }
    const std::string& id() const noexcept { return id_; }
    InputActionType type() const noexcept { return type_; }
    const std::string& expectedControlType() const noexcept { return expectedControlType_; }
    bool wantsInitialStateCheck() const noexcept { return initialStateCheck_; }
    InputActionMap* actionMap() const noexcept { return map_; }
    bool enabled() const noexcept;
    InputActionPhase phase() const noexcept { return phase_; }
    // True while a Button action is performed (held past its press point).
    bool IsPressed() const noexcept { return phase_ == InputActionPhase::Performed; }
    // The current value (see CallbackContext::ReadValue).
    template <class T>
    T ReadValue() const;
    // The kind that ReadValue reads.
    ValueKind valueKind() const noexcept { return valueKind_; }
    // The indexes of this action's bindings in its map's bindings, composites and parts included.
    const std::vector<int>& bindingIndexes() const noexcept { return bindings_; }

    Host::Event<const CallbackContext&> started;
    Host::Event<const CallbackContext&> performed;
    Host::Event<const CallbackContext&> canceled;

    // Press point of Button actions (the release point is three quarters of it).
    static constexpr float kPressPoint = 0.5f;
    static constexpr float kReleasePoint = 0.375f;

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend struct AssetReader;
    void Raise(InputActionPhase phase, const InputDevice* device, int control, InputValue value);

    std::string name_;
    std::string id_;
    InputActionType type_ = InputActionType::Value;
    std::string expectedControlType_;
    bool initialStateCheck_ = false;
    ValueKind valueKind_ = ValueKind::Axis;
    InputActionMap* map_ = nullptr;
    std::vector<int> bindings_;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    InputValue value_;
    const InputDevice* device_ = nullptr;  // of the control that acted last
    int control_ = -1;
};

class InputActionMap {
public:
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;
    ~InputActionMap();

    const std::string& name() const noexcept { return name_; }
    const std::string& id() const noexcept { return id_; }
    InputActionAsset* asset() const noexcept { return asset_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const noexcept { return actions_; }
    const std::vector<InputBinding>& bindings() const noexcept { return bindings_; }
    bool enabled() const noexcept { return enabled_; }

    void Enable();
    void Disable();

    // The action named `nameOrId` (or with that id, "{...}" braces optional); with
    // `throwIfNotFound`, ArgumentError "No action '<name>' in map '<map>'" when there is none,
    // else null.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    // Called by the InputSystem: controls of `device` changed.
    void OnControlsChanged(const InputDevice& device, const std::vector<int>& controls);
    // Called by the InputSystem: the device set or this map's filters changed.
    void Rebind();
    // Called by the InputSystem as it goes: forgets its devices without raising anything.
    void Unbind();
    // Called by the InputSystem at the first update after Enable.
    void RunInitialStateCheck();

private:
    friend class InputActionAsset;
    friend struct AssetReader;
    explicit InputActionMap(InputActionAsset* asset) : asset_(asset) {}

    // One thing that feeds an action: a plain binding's controls, or a composite's parts.
    struct Source {
        struct Bound {
            const InputDevice* device;
            int control;
            int part;  // composite side: 0 none, else the index in the composite's parts
        };
        int binding = -1;  // plain binding, or the composite
        bool composite = false;
        std::vector<Bound> controls;
    };
    struct Resolved {
        std::vector<Source> sources;  // per action, in binding order
    };
    struct Strongest {
        float magnitude = 0;
        InputValue value;
        const InputDevice* device = nullptr;
        int control = -1;
    };
    // The strongest of `action`'s bindings (only `source`, when given).
    Strongest Evaluate(const InputAction& action, const Source* source = nullptr) const;
    // The composite of `action` that reads (device, control), or null.
    const Source* CompositeReading(const InputAction& action, const InputDevice* device,
                                   int control) const;
    void Update(InputAction& action, const InputDevice* changedDevice, int changedControl);
    void CancelUnderWay(InputAction& action);
    bool BindingActive(const InputBinding& binding) const;

    std::string name_;
    std::string id_;
    InputActionAsset* asset_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    bool enabled_ = false;
    bool checkPending_ = false;
    std::uint64_t boundVersion_ = 0;  // device-set version the resolution was made for
    std::vector<Resolved> resolved_;  // per action
    // (device id, control) -> actions that read it
    std::unordered_map<std::uint64_t, std::vector<int>> index_;
};

class InputActionAsset {
public:
    // Builds an asset from a JSON description. InvalidDataError naming the description and what
    // is missing or wrong when it does not parse or is incomplete; nothing is made then.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json);

    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;
    ~InputActionAsset();

    const std::string& name() const noexcept { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const noexcept {
        return maps_;
    }
    const std::vector<InputControlScheme>& controlSchemes() const noexcept { return schemes_; }

    // The map named `nameOrId`; with `throwIfNotFound`, ArgumentError "Cannot find action map
    // '<name>' in '<asset>'" when there is none, else null.
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Map/Action", an action name (the first map holding it) or an id; with `throwIfNotFound`,
    // ArgumentError "Cannot find action '<name>' in '<asset>'" when there is none, else null.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // The index of the scheme named `name`, or -1.
    int FindControlSchemeIndex(std::string_view name) const;
    // The index (in its map) of the first binding of any map whose path, groups or action match
    // the non-empty members of `mask`, and its action; -1 and null when none does.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;
    bool Contains(const InputAction* action) const;

    // Every action of every map, map by map.
    std::vector<InputAction*> Actions() const;
    // Every binding of every map.
    std::vector<InputBinding> Bindings() const;

    // Only bindings in these groups count (none: every binding).
    const std::optional<InputBinding>& bindingMask() const noexcept { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);
    // Only controls of these devices (by InputDevice::Id) count (none: every device).
    const std::optional<std::vector<int>>& devices() const noexcept { return devices_; }
    void SetDevices(std::optional<std::vector<int>> devices);

    void Enable();
    void Disable();

private:
    InputActionAsset() = default;
    friend class InputActionMap;
    friend struct AssetReader;
    void FiltersChanged();

    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<int>> devices_;
};

template <>
float CallbackContext::ReadValue<float>() const;
template <>
Vector2 CallbackContext::ReadValue<Vector2>() const;
template <>
float InputAction::ReadValue<float>() const;
template <>
Vector2 InputAction::ReadValue<Vector2>() const;

}  // namespace Host::Input
