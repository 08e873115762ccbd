/*
 * Turns control changes on input devices into phases, values and callbacks of actions. An enabled
 * map resolves its bindings to concrete controls and keeps an index from control to the actions
 * reading it; a change looks up those actions, works out their strongest source and moves them
 * through their phases. The asset owns the maps and two filters, a binding mask and a device list,
 * and changing either rebinds the enabled maps. Callbacks run in the middle of this and may
 * disable or rebind a map, so loops and multi-step transitions test the enabled flag or the phase
 * again.
 */
#include "Host/Input/InputAction.h"

#include <algorithm>
#include <cmath>

#include "Host/Core/Errors.h"
#include "Host/Frame/Clock.h"
#include "Host/Input/InputSystem.h"

namespace Host::Input {

namespace {

// Strips spaces only; tabs and other white space stay part of the text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Calls f with each non-empty, trimmed name of a list separated by semicolons until f returns
// true. "A; ;B" gives "A" and "B".
template <class F>
void ForEachGroup(std::string_view groups, F&& f) {
    while (!groups.empty()) {
        const auto semi = groups.find(';');
        const auto group = Trim(groups.substr(0, semi));
        if (!group.empty() && f(group)) return;
        if (semi == std::string_view::npos) break;
        groups.remove_prefix(semi + 1);
    }
}

// Lets an id be given with or without braces. The size test leaves "{}" as it is, so an empty id
// is not made from it.
std::string_view StripBraces(std::string_view id) {
    if (id.size() > 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
    return id;
}

// Device id in the upper 32 bits, control in the lower: device 2, control 5 gives
// 0x0000000200000005. The casts to 32 bits stop a negative control from spreading its sign into
// the device half.
std::uint64_t ControlKey(const InputDevice& device, int control) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(device.Id())) << 32) |
           static_cast<std::uint32_t>(control);
}

bool UnderWay(InputActionPhase phase) {
    return phase == InputActionPhase::Started || phase == InputActionPhase::Performed;
}

// The composite kinds and their parts, by part index (1-based; 0 is "not a part").
int PartIndex(std::string_view composite, std::string_view part) {
    if (composite == "1DAxis") {
        if (part == "negative") return 1;
        if (part == "positive") return 2;
    } else if (composite == "2DVector") {
        if (part == "up") return 1;
        if (part == "down") return 2;
        if (part == "left") return 3;
        if (part == "right") return 4;
    }
    // Names are matched exactly, case included. Part 0 still gets its controls resolved, but
    // Evaluate leaves them out of the value.
    return 0;
}

std::string ValueTypeName(ValueKind kind) {
    return kind == ValueKind::Vector2 ? "Vector2" : "float";
}

}  // namespace

std::string_view PhaseName(InputActionPhase phase) {
    switch (phase) {
        case InputActionPhase::Disabled:
            return "Disabled";
        case InputActionPhase::Waiting:
            return "Waiting";
        case InputActionPhase::Started:
            return "Started";
        case InputActionPhase::Performed:
            return "Performed";
        case InputActionPhase::Canceled:
            return "Canceled";
    }
    return "Disabled";
}

// ---- context and values ----

std::string CallbackContext::ControlPath() const {
    // A context without a device gives an empty path.
    return device ? device->ControlPath(control) : std::string{};
}

namespace {
// Throws when the requested type does not fit the action's kind. Any kind other than Vector2 is
// read as float, and a missing action counts as a float one, so a context without an action can
// still be read as float.
template <class T>
void RequireKind(const InputAction* action, bool wantsVector) {
    const ValueKind kind = action ? action->valueKind() : ValueKind::Axis;
    const bool isVector = kind == ValueKind::Vector2;
    if (isVector != wantsVector) {
        throw InvalidOperationError("Cannot read a value of type '" +
                                    std::string(wantsVector ? "Vector2" : "float") +
                                    "' from action '" + (action ? action->name() : std::string()) +
                                    "', whose values are of type '" + ValueTypeName(kind) + "'");
    }
}
}  // namespace

template <>
float CallbackContext::ReadValue<float>() const {
    RequireKind<float>(action, false);
    // A one-dimensional value travels in x, which is also where Evaluate puts the result of a
    // 1DAxis composite.
    return value.x;
}
template <>
Vector2 CallbackContext::ReadValue<Vector2>() const {
    RequireKind<Vector2>(action, true);
    return {value.x, value.y};
}
template <>
float InputAction::ReadValue<float>() const {
    RequireKind<float>(this, false);
    return value_.x;
}
template <>
Vector2 InputAction::ReadValue<Vector2>() const {
    RequireKind<Vector2>(this, true);
    return {value_.x, value_.y};
}

// True when the two lists share a name: "Keyboard;Mouse" and "Gamepad;Mouse" match through
// "Mouse". An empty list on either side matches nothing.
bool InputBinding::InGroups(std::string_view wanted) const {
    bool found = false;
    ForEachGroup(groups, [&](std::string_view mine) {
        // The assignment is also the return value, so the first match ends the inner walk and,
        // through found, the outer one.
        ForEachGroup(wanted, [&](std::string_view other) { return found = (mine == other); });
        return found;
    });
    return found;
}

bool InputControlScheme::SupportsDevices(const std::vector<const InputDevice*>& available) const {
    auto present = [&](const DeviceRequirement& r) {
        Layout layout;
        const std::string_view path = r.devicePath;
        // The first and last characters are cut off to get the layout name, so a path needs at
        // least three. An unknown layout counts as not present.
        if (path.size() < 3 || !LayoutNamed(path.substr(1, path.size() - 2), layout)) return false;
        return std::any_of(available.begin(), available.end(), [&](const InputDevice* d) {
            return d && DeviceMatchesLayout(d->DeviceLayout(), layout);
        });
    };
    // For A, B (isOR), C the runs are {A, B} and {C}: one of A and B must be present, and C as
    // well unless it is optional. An empty list is supported by any devices.
    for (std::size_t i = 0; i < devices.size();) {
        // A run of alternatives: this requirement and the following ones marked isOR.
        std::size_t end = i + 1;
        while (end < devices.size() && devices[end].isOR) ++end;
        bool met = false;
        bool optional = true;
        for (std::size_t k = i; k < end; ++k) {
            met = met || present(devices[k]);
            // A run may go unmet only if all its alternatives are optional; a single required one
            // makes the whole run required.
            optional = optional && devices[k].isOptional;
        }
        if (!met && !optional) return false;
        i = end;
    }
    return true;
}

// ---- actions ----

bool InputAction::enabled() const noexcept {
    return map_ && map_->enabled();
}

// Records the new state first and then runs the callbacks, so a callback that reads the action
// sees the same value as its context. Callbacks can change the phase, so callers that go on to a
// further step must look at phase_ again.
void InputAction::Raise(InputActionPhase phase, const InputDevice* device, int control,
                        InputValue value) {
    phase_ = phase;
    value_ = value;
    device_ = device;
    control_ = control;
    CallbackContext context;
    context.phase = phase;
    context.action = this;
    context.device = device;
    context.control = control;
    context.value = value;
    context.time = Time::time();
    switch (phase) {
        case InputActionPhase::Started:
            started.Raise(context);
            break;
        case InputActionPhase::Performed:
            performed.Raise(context);
            break;
        case InputActionPhase::Canceled:
            canceled.Raise(context);
            // Back to waiting unless a callback disabled the map meanwhile.
            if (phase_ == InputActionPhase::Canceled) {
                phase_ = enabled() ? InputActionPhase::Waiting : InputActionPhase::Disabled;
                // Cleared only after the callbacks, which can still read the value the cancel was
                // raised with. The device and control stay recorded.
                value_ = {};
            }
            break;
        default:
            break;
    }
}

// ---- maps ----

InputActionMap::~InputActionMap() {
    // The system's list holds plain pointers, so the map takes itself out before it goes. No
    // action is canceled and no callback runs here.
    auto& maps = InputSystem::EnabledMaps();
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
}

// The name is compared as given and the id without braces; the first action that fits either wins.
// When there is none, the result is nullptr or an ArgumentError, as the caller chose.
InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    const auto id = StripBraces(nameOrId);
    for (const auto& a : actions_) {
        if (a->name_ == nameOrId || a->id_ == id) return a.get();
    }
    if (throwIfNotFound)
        throw ArgumentError("No action '" + std::string(nameOrId) + "' in map '" + name_ + "'");
    return nullptr;
}

void InputActionMap::Enable() {
    if (enabled_) return;
    enabled_ = true;
    // Asks RunInitialStateCheck to look once at controls that were already held when the map was
    // enabled.
    checkPending_ = true;
    // Done before Rebind, which updates only actions under way and so raises nothing for a freshly
    // enabled map.
    for (auto& a : actions_) a->phase_ = InputActionPhase::Waiting;
    InputSystem::EnabledMaps().push_back(this);
    Rebind();
}

// Cancels what is under way, then forgets the bindings. The flag is cleared before the callbacks,
// so that they see the action as disabled and Raise ends in Disabled, not Waiting.
void InputActionMap::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    checkPending_ = false;
    auto& maps = InputSystem::EnabledMaps();
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
    for (auto& a : actions_) {
        if (UnderWay(a->phase_))
            a->Raise(InputActionPhase::Canceled, a->device_, a->control_, a->value_);
        // A canceled callback may have enabled the map again; its new phases and, below, its new
        // bindings must then be kept.
        if (!enabled_) a->phase_ = InputActionPhase::Disabled;
    }
    if (!enabled_) Unbind();
}

// With resolved_ empty, Evaluate finds no source and reports nothing actuated.
void InputActionMap::Unbind() {
    resolved_.clear();
    index_.clear();
    boundVersion_ = 0;
    for (auto& a : actions_) {
        a->device_ = nullptr;
        a->control_ = -1;
    }
}

// A mask without groups lets all bindings through, and a binding without groups passes any mask.
// Otherwise one shared group is enough.
bool InputActionMap::BindingActive(const InputBinding& binding) const {
    const auto& mask = asset_->bindingMask_;
    if (!mask || mask->groups.empty() || binding.groups.empty()) return true;
    return binding.InGroups(mask->groups);
}

// Rebuilds the map's sources and its control index from the devices now present, the binding mask
// and the allowed device list. It can raise callbacks, because an action under way is evaluated
// again against the new bindings.
void InputActionMap::Rebind() {
    InputSystem* system = InputSystem::Current();
    if (!enabled_ || !system) {
        Unbind();
        return;
    }
    const auto devices = system->Devices();
    const auto& allowed = asset_->devices_;
    // Runs parallel to actions_: entry a holds the sources of action a, which the other methods
    // find by position.
    resolved_.assign(actions_.size(), {});
    index_.clear();
    for (std::size_t a = 0; a < actions_.size(); ++a) {
        auto& sources = resolved_[a].sources;
        const auto& indexes = actions_[a]->bindings_;
        for (std::size_t k = 0; k < indexes.size(); ++k) {
            const InputBinding& b = bindings_[static_cast<std::size_t>(indexes[k])];
            if (b.isComposite) {
                // The composite itself reads no control. The part bindings that follow it in the
                // list add theirs to this source, so the order of the bindings matters.
                sources.push_back({indexes[k], true, {}});
                continue;
            }
            // Added before the mask is asked, so a filtered binding leaves a source without
            // controls, which evaluates to zero. It also separates what follows from an earlier
            // composite.
            if (!b.isPartOfComposite) sources.push_back({indexes[k], false, {}});
            if (sources.empty() || !BindingActive(b)) continue;
            int part = 0;
            if (b.isPartOfComposite) {
                // A part whose latest source is a plain binding has no composite to join and is
                // skipped.
                if (!sources.back().composite) continue;
                part = PartIndex(bindings_[static_cast<std::size_t>(sources.back().binding)].path,
                                 b.name);
            }
            ControlPath path;
            std::string error;
            if (!ControlPath::Parse(b.path, path, error)) continue;  // checked at load
            for (const InputDevice* d : devices) {
                // Without a list all devices may be used; an empty list allows none.
                if (allowed &&
                    std::find(allowed->begin(), allowed->end(), d->Id()) == allowed->end())
                    continue;
                for (std::size_t c = 0; c < d->ControlCount(); ++c) {
                    if (!path.Matches(d->DeviceLayout(), static_cast<int>(c))) continue;
                    // One path can match several controls on several devices, and all of them feed
                    // the same source.
                    sources.back().controls.push_back({d, static_cast<int>(c), part});
                    auto& readers = index_[ControlKey(*d, static_cast<int>(c))];
                    // Two bindings of one action may name the same control, yet the action should
                    // hear a change once. Actions are visited in rising order, so a repeat can
                    // only be the last entry.
                    if (readers.empty() || readers.back() != static_cast<int>(a))
                        readers.push_back(static_cast<int>(a));
                }
            }
        }
    }
    // Stored before the updates below, whose callbacks may come back into this map and would
    // otherwise find the bindings out of date.
    boundVersion_ = system->DevicesVersion();
    // What the new bindings say of actions under way: a control that went cancels its action.
    for (auto& a : actions_) {
        if (!enabled_) break;
        if (UnderWay(a->phase_)) Update(*a, nullptr, -1);
        bool present = a->device_ == nullptr;
        // Compares addresses only and does not look into the old device, which may no longer
        // exist.
        for (const InputDevice* d : devices) present = present || d == a->device_;
        if (!present) {
            a->device_ = nullptr;
            a->control_ = -1;
        }
    }
}

// Finds the first composite source of the action that reads this control, or nullptr when only
// plain bindings do.
const InputActionMap::Source* InputActionMap::CompositeReading(const InputAction& action,
                                                               const InputDevice* device,
                                                               int control) const {
    const std::size_t a =
        static_cast<std::size_t>(std::find_if(actions_.begin(), actions_.end(),
                                              [&](const auto& p) { return p.get() == &action; }) -
                                 actions_.begin());
    // Covers an action that is not in this map and a map that is unbound, where resolved_ is
    // empty.
    if (a >= resolved_.size()) return nullptr;
    for (const Source& s : resolved_[a].sources) {
        if (!s.composite) continue;
        for (const auto& c : s.controls) {
            if (c.device == device && c.control == control) return &s;
        }
    }
    return nullptr;
}

// Reduces an action's sources to the one with the greatest magnitude, along with the control that
// caused it; `only` limits this to a single source. The comparisons are strict, so in a tie the
// earlier binding wins. A magnitude of 0 tells the callers that nothing is actuated.
InputActionMap::Strongest InputActionMap::Evaluate(const InputAction& action,
                                                   const Source* only) const {
    Strongest best;
    const std::size_t a =
        static_cast<std::size_t>(std::find_if(actions_.begin(), actions_.end(),
                                              [&](const auto& p) { return p.get() == &action; }) -
                                 actions_.begin());
    if (a >= resolved_.size()) return best;
    for (const Source& s : resolved_[a].sources) {
        if (only && &s != only) continue;
        Strongest here;
        if (!s.composite) {
            for (const auto& c : s.controls) {
                const ValueKind kind =
                    ControlsOf(c.device->DeviceLayout())[static_cast<std::size_t>(c.control)].kind;
                const InputValue& v = c.device->Value(c.control);
                const float m = Magnitude(v, kind);
                if (m > here.magnitude) here = {m, v, c.device, c.control};
            }
        } else {
            // Each part reads its strongest control.
            float parts[5] = {};
            const InputDevice* devices[5] = {};
            int controls[5] = {-1, -1, -1, -1, -1};
            for (const auto& c : s.controls) {
                const ValueKind kind =
                    ControlsOf(c.device->DeviceLayout())[static_cast<std::size_t>(c.control)].kind;
                const float m = Magnitude(c.device->Value(c.control), kind);
                // Slots 1 to 4 belong to the named parts; the test keeps unnamed ones out and the
                // index inside the arrays.
                if (c.part > 0 && c.part < 5 && m > parts[c.part]) {
                    parts[c.part] = m;
                    devices[c.part] = c.device;
                    controls[c.part] = c.control;
                }
            }
            const std::string& kind = bindings_[static_cast<std::size_t>(s.binding)].path;
            InputValue v;
            int winner = 0;
            if (kind == "1DAxis") {
                // Both sides pressed cancel out.
                if (parts[2] > 0 && parts[1] == 0) {
                    v.x = parts[2];
                    winner = 2;
                } else if (parts[1] > 0 && parts[2] == 0) {
                    v.x = -parts[1];
                    winner = 1;
                }
                // The magnitude ignores the sign, so a full negative side competes with other
                // sources as strongly as a positive one.
                here.magnitude = std::fabs(v.x);
            } else {  // 2DVector: the directions' sum, no longer than 1
                // Up and right both at 1 give (1, 1), length about 1.41, which is scaled to about
                // (0.71, 0.71) with magnitude 1. Left and right together cancel out in x.
                v.x = parts[4] - parts[3];
                v.y = parts[1] - parts[2];
                const float length = std::sqrt(v.x * v.x + v.y * v.y);
                if (length > 1) {
                    v.x /= length;
                    v.y /= length;
                }
                here.magnitude = std::min(length, 1.0f);
                for (int p = 1; p < 5; ++p) {
                    // The strongest part names the device and control reported for the composite;
                    // between equal parts the lower index wins, so up comes before right.
                    if (parts[p] > 0 && (winner == 0 || parts[p] > parts[winner])) winner = p;
                }
            }
            here.value = v;
            if (winner > 0) {
                here.device = devices[winner];
                here.control = controls[winner];
            }
        }
        // A composite whose sides cancel out has magnitude 0 and cannot win, even though its keys
        // are down.
        if (here.magnitude > best.magnitude) best = here;
    }
    return best;
}

// Moves one action on after a control change, or, with a null device, after a rebind or the
// initial check. Pass-through actions forward what changed, value actions follow the strongest
// source, and buttons go through a press and a release threshold.
void InputActionMap::Update(InputAction& action, const InputDevice* changedDevice,
                            int changedControl) {
    using Phase = InputActionPhase;
    if (action.type_ == InputActionType::PassThrough) {
        // Raised for any change, including one back to zero, without a Started phase and without
        // comparing it to other controls.
        if (changedDevice) {
            // A part of a composite passes the composite's value on (a 2D vector of four keys).
            if (const Source* composite = CompositeReading(action, changedDevice, changedControl)) {
                action.Raise(Phase::Performed, changedDevice, changedControl,
                             Evaluate(action, composite).value);
            } else {
                action.Raise(Phase::Performed, changedDevice, changedControl,
                             changedDevice->Value(changedControl));
            }
        } else if (action.phase_ == Phase::Performed) {
            // Re-evaluated after a device change: cancel when nothing bound is actuated.
            const Strongest s = Evaluate(action);
            if (s.magnitude == 0)
                action.Raise(Phase::Canceled, action.device_, action.control_, {});
        }
        return;
    }
    const Strongest s = Evaluate(action);
    if (action.type_ == InputActionType::Value) {
        if (s.magnitude > 0) {
            if (!UnderWay(action.phase_)) {
                // Started and Performed come as a pair on the first actuation, both with the same
                // value.
                action.Raise(Phase::Started, s.device, s.control, s.value);
                if (action.phase_ != Phase::Started) return;  // a callback disabled the map
                action.Raise(Phase::Performed, s.device, s.control, s.value);
            } else if (!(s.value == action.value_) || s.device != action.device_ ||
                       s.control != action.control_) {
                // While under way, Performed is raised again only when the value, the device or
                // the control differs from what was last raised.
                action.Raise(Phase::Performed, s.device, s.control, s.value);
            }
        } else if (UnderWay(action.phase_)) {
            // The winning source is empty here, so the cancel names the control that last drove
            // the action, with a zero value.
            action.Raise(Phase::Canceled, action.device_, action.control_, {});
        }
        return;
    }
    // Button.
    switch (action.phase_) {
        case Phase::Waiting:
            if (s.magnitude > 0) {
                action.Raise(Phase::Started, s.device, s.control, s.value);
                // A press may jump straight past the press point, in which case both phases come
                // from one change. The phase is tested first, since a started callback may have
                // disabled the map.
                if (action.phase_ == Phase::Started && s.magnitude >= InputAction::kPressPoint)
                    action.Raise(Phase::Performed, s.device, s.control, s.value);
            }
            break;
        case Phase::Started:
            if (s.magnitude >= InputAction::kPressPoint) {
                action.Raise(Phase::Performed, s.device, s.control, s.value);
            } else if (s.magnitude == 0) {
                // A light touch that never reached the press point ends only when the control is
                // back at zero.
                action.Raise(Phase::Canceled, action.device_, action.control_, {});
            }
            break;
        case Phase::Performed:
            // Release has its own threshold, separate from the press point. The cancel carries the
            // value that is left, which need not be zero.
            if (s.magnitude < InputAction::kReleasePoint) {
                action.Raise(Phase::Canceled, action.device_, action.control_, s.value);
            } else {
                // Keeps ReadValue current while the button is held, without raising another
                // callback.
                action.value_ = s.value;
            }
            break;
        default:
            break;
    }
}

// Entry point for changes on one device: finds the actions that read each changed control and
// updates them in map order.
void InputActionMap::OnControlsChanged(const InputDevice& device,
                                       const std::vector<int>& controls) {
    if (!enabled_) return;
    InputSystem* system = InputSystem::Current();
    // Devices have come or gone since the last binding, so the index may be out of date. Rebinding
    // waits until a change or the initial check needs it.
    if (system && boundVersion_ != system->DevicesVersion()) Rebind();
    // The readers of one control are few; copy them, since a callback may rebind this map.
    int readers[16];
    for (int control : controls) {
        // Looked up anew for each control, since a callback for the previous one may have rebuilt
        // the index.
        auto it = index_.find(ControlKey(device, control));
        if (it == index_.end()) continue;
        const std::size_t n = std::min<std::size_t>(it->second.size(), std::size(readers));
        std::copy_n(it->second.begin(), n, readers);
        // Stops as soon as a callback disables the map; the remaining readers then get nothing
        // from this change.
        for (std::size_t i = 0; i < n && enabled_; ++i) {
            InputAction& action = *actions_[static_cast<std::size_t>(readers[i])];
            Update(action, &device, control);
        }
    }
}

// Runs once after Enable and lets a control that is already held start its action without having
// to change first.
void InputActionMap::RunInitialStateCheck() {
    if (!checkPending_ || !enabled_) return;
    // Cleared before any callback runs, so a map enabled again from one of them can ask for a new
    // check.
    checkPending_ = false;
    InputSystem* system = InputSystem::Current();
    if (system && boundVersion_ != system->DevicesVersion()) Rebind();
    for (auto& a : actions_) {
        if (!enabled_) return;
        // An action that has left Waiting since Enable has already reacted to its controls and
        // must not be started twice.
        if (!a->initialStateCheck_ || a->phase_ != InputActionPhase::Waiting) continue;
        const Strongest s = Evaluate(*a);
        if (s.magnitude == 0) continue;
        if (a->type_ == InputActionType::PassThrough) {
            // Raised directly, because Update without a changed device can only cancel a
            // pass-through action.
            a->Raise(InputActionPhase::Performed, s.device, s.control, s.value);
        } else {
            Update(*a, nullptr, -1);
        }
    }
}

// ---- assets ----

InputActionAsset::~InputActionAsset() {
    // Takes the maps out of the system's list of plain pointers before they are destroyed. No
    // callbacks run.
    for (auto& m : maps_) {
        auto& maps = InputSystem::EnabledMaps();
        maps.erase(std::remove(maps.begin(), maps.end(), m.get()), maps.end());
    }
}

// Matches like InputActionMap::FindAction: the exact name, or the id with or without braces, in
// map order.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId,
                                                bool throwIfNotFound) const {
    const auto id = StripBraces(nameOrId);
    for (const auto& m : maps_) {
        if (m->name_ == nameOrId || m->id_ == id) return m.get();
    }
    if (throwIfNotFound)
        throw ArgumentError("Cannot find action map '" + std::string(nameOrId) + "' in '" + name_ +
                            "'");
    return nullptr;
}

// "Player/Jump" looks for Jump in the map Player. The split is at the first slash, so a later one
// belongs to the action's name. Without a slash the maps are searched in order and the first match
// wins.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    const auto slash = nameOrId.find('/');
    if (slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(nameOrId.substr(0, slash))) {
            if (InputAction* a = map->FindAction(nameOrId.substr(slash + 1))) return a;
        }
    } else {
        for (const auto& m : maps_) {
            if (InputAction* a = m->FindAction(nameOrId)) return a;
        }
    }
    if (throwIfNotFound)
        throw ArgumentError("Cannot find action '" + std::string(nameOrId) + "' in '" + name_ +
                            "'");
    return nullptr;
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < schemes_.size(); ++i) {
        if (schemes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Finds the first binding that agrees with all non-empty fields of the mask; an empty field
// accepts anything. The index counts within the binding's own map, not across Bindings(): with 3
// bindings in the first map, a match on the second one of the next map returns 1, not 4.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    for (const auto& m : maps_) {
        for (std::size_t i = 0; i < m->bindings_.size(); ++i) {
            const InputBinding& b = m->bindings_[i];
            if (!mask.path.empty() && b.path != mask.path) continue;
            if (!mask.action.empty() && b.action != mask.action) continue;
            if (!mask.groups.empty() && !b.InGroups(mask.groups)) continue;
            if (!mask.name.empty() && b.name != mask.name) continue;
            // Looked up by the name stored in the binding, within the same map.
            action = m->FindAction(b.action);
            return static_cast<int>(i);
        }
    }
    return -1;
}

// False for a null action and for one that belongs to no map.
bool InputActionAsset::Contains(const InputAction* action) const {
    return action && action->map_ && action->map_->asset_ == this;
}

// The pointers are borrowed from the maps, which go on owning the actions.
std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->actions_) out.push_back(a.get());
    return out;
}

// Returns copies in map order, so changing them does not touch the maps.
std::vector<InputBinding> InputActionAsset::Bindings() const {
    std::vector<InputBinding> out;
    for (const auto& m : maps_) out.insert(out.end(), m->bindings_.begin(), m->bindings_.end());
    return out;
}

// Disabled maps are left alone, as Enable resolves their bindings with the filters of that moment.
void InputActionAsset::FiltersChanged() {
    for (auto& m : maps_) {
        if (m->enabled_) m->Rebind();
    }
}

// An empty optional removes the mask. Actions under way whose controls are filtered out are
// canceled during this call, so callbacks may run before it returns.
void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    FiltersChanged();
}

// Holds device ids. An empty optional lifts the limit, while an empty list shuts out all devices;
// actions under way are evaluated again at once.
void InputActionAsset::SetDevices(std::optional<std::vector<int>> devices) {
    devices_ = std::move(devices);
    FiltersChanged();
}

// Maps that are already enabled keep their phases and bindings.
void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}

// Actions under way raise canceled, map by map, before the call returns.
void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

}  // namespace Host::Input
