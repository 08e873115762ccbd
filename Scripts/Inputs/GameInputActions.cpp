/*
 * Wraps an input action asset built from a JSON description and gives typed access to its Player
 * and UI maps. The constructor parses the asset and looks up each action once, and the wrapper
 * keeps plain pointers into the asset it owns. Callback objects are registered per map, with one
 * method for each action, and the wrapper lists who is registered so that none is bound twice.
 * Access to the asset goes through one check, which throws once Dispose has released it.
 */
#include "Scripts/Inputs/GameInputActions.h"

#include <algorithm>

#include "Host/Core/Errors.h"

// The extern keyword is needed because a const at namespace scope is otherwise private to its own
// source file. The size is separate since an array declared without bounds has no sizeof.
extern const char kGameInputActionsText[];
extern const std::size_t kGameInputActionsTextSize;

namespace {

using Host::Input::InputAction;
using Handler = Host::Delegate<void(const CallbackContext&)>;

// Binds one method to all three phases of an action, so the method is called for started,
// performed and canceled alike and has to tell them apart from the context it gets.
template <auto Method, class T>
void Subscribe(InputAction& action, T* instance) {
    const Handler h = Handler::Bind<Method>(instance);
    action.started += h;
    action.performed += h;
    action.canceled += h;
}

// Builds the handler again from the same method and instance instead of keeping the one that was
// added. Removal therefore relies on such delegates comparing equal, and the three phases must
// match those in Subscribe.
template <auto Method, class T>
void Unsubscribe(InputAction& action, T* instance) {
    const Handler h = Handler::Bind<Method>(instance);
    action.started -= h;
    action.performed -= h;
    action.canceled -= h;
}

}  // namespace

std::string_view GameInputActions::Description() {
    return {kGameInputActionsText, kGameInputActionsTextSize};
}

GameInputActions::GameInputActions() : GameInputActions(Description()) {}

GameInputActions::GameInputActions(std::string_view description) {
    // Has to come first, because Asset() throws while the pointer is empty and all the lookups
    // below go through it. The names must match the description exactly.
    asset_ = Host::Input::InputActionAsset::FromJson(description);
    // Player
    m_Player = Asset().FindActionMap("Player", true);
    m_Player_Move = m_Player->FindAction("Move", true);
    m_Player_Rotate = m_Player->FindAction("Rotate", true);
    m_Player_Drop = m_Player->FindAction("Drop", true);
    m_Player_HardDrop = m_Player->FindAction("HardDrop", true);
    m_Player_Shift = m_Player->FindAction("Shift", true);
    // UI
    m_UI = Asset().FindActionMap("UI", true);
    m_UI_Navigate = m_UI->FindAction("Navigate", true);
    m_UI_Submit = m_UI->FindAction("Submit", true);
    m_UI_Cancel = m_UI->FindAction("Cancel", true);
    m_UI_Point = m_UI->FindAction("Point", true);
    m_UI_Click = m_UI->FindAction("Click", true);
    m_UI_RightClick = m_UI->FindAction("RightClick", true);
    m_UI_MiddleClick = m_UI->FindAction("MiddleClick", true);
    m_UI_ScrollWheel = m_UI->FindAction("ScrollWheel", true);
    m_UI_TrackedDevicePosition = m_UI->FindAction("TrackedDevicePosition", true);
    m_UI_TrackedDeviceOrientation = m_UI->FindAction("TrackedDeviceOrientation", true);
}

GameInputActions::~GameInputActions() = default;

// The maps and actions belong to the asset, so their pointers are cleared with it and can't be
// left dangling. A second call changes nothing.
void GameInputActions::Dispose() {
    asset_.reset();
    m_Player = nullptr;
    m_Player_Move = m_Player_Rotate = m_Player_Drop = m_Player_HardDrop = m_Player_Shift = nullptr;
    m_UI = nullptr;
    m_UI_Navigate = m_UI_Submit = m_UI_Cancel = m_UI_Point = m_UI_Click = nullptr;
    m_UI_RightClick = m_UI_MiddleClick = m_UI_ScrollWheel = nullptr;
    m_UI_TrackedDevicePosition = m_UI_TrackedDeviceOrientation = nullptr;
}

// The one gate to the asset: code that calls it gets an exception after Dispose and not a null
// dereference.
Host::Input::InputActionAsset& GameInputActions::Asset() const {
    if (!asset_) throw Host::InvalidOperationError("GameInputActions has been disposed");
    return *asset_;
}

// Looks the scheme up on first use and stores the position in the caller's index, where -1 means
// not looked up yet. A name that isn't found leaves the index negative and throws. A stored index
// skips the search, but the asset is still checked on the last line.
const Host::Input::InputControlScheme& GameInputActions::Scheme(int& index, std::string_view name) {
    if (index == -1) index = Asset().FindControlSchemeIndex(name);
    if (index < 0)
        throw Host::ArgumentError("Cannot find control scheme '" + std::string(name) + "' in '" +
                                  Asset().name() + "'");
    return Asset().controlSchemes()[static_cast<std::size_t>(index)];
}

const Host::Input::InputControlScheme& GameInputActions::KeyboardMouseScheme() {
    return Scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
}
const Host::Input::InputControlScheme& GameInputActions::GamepadScheme() {
    return Scheme(m_GamepadSchemeIndex, "Gamepad");
}
const Host::Input::InputControlScheme& GameInputActions::TouchScheme() {
    return Scheme(m_TouchSchemeIndex, "Touch");
}
const Host::Input::InputControlScheme& GameInputActions::JoystickScheme() {
    return Scheme(m_JoystickSchemeIndex, "Joystick");
}
const Host::Input::InputControlScheme& GameInputActions::XRScheme() {
    return Scheme(m_XRSchemeIndex, "XR");
}

// From here to GetEnumerator the members just pass the call on to the asset, so after Dispose each
// of them throws.
std::vector<Host::Input::InputBinding> GameInputActions::bindings() const {
    return Asset().Bindings();
}
Host::Input::InputAction* GameInputActions::FindAction(std::string_view nameOrId,
                                                       bool throwIfNotFound) const {
    return Asset().FindAction(nameOrId, throwIfNotFound);
}
int GameInputActions::FindBinding(const Host::Input::InputBinding& mask,
                                  Host::Input::InputAction*& action) const {
    return Asset().FindBinding(mask, action);
}
const std::optional<Host::Input::InputBinding>& GameInputActions::bindingMask() const {
    return Asset().bindingMask();
}
void GameInputActions::SetBindingMask(std::optional<Host::Input::InputBinding> mask) {
    Asset().SetBindingMask(std::move(mask));
}
const std::optional<std::vector<int>>& GameInputActions::devices() const {
    return Asset().devices();
}
void GameInputActions::SetDevices(std::optional<std::vector<int>> devices) {
    Asset().SetDevices(std::move(devices));
}
const std::vector<Host::Input::InputControlScheme>& GameInputActions::controlSchemes() const {
    return Asset().controlSchemes();
}
bool GameInputActions::Contains(const Host::Input::InputAction* action) const {
    return Asset().Contains(action);
}
void GameInputActions::Enable() {
    Asset().Enable();
}
void GameInputActions::Disable() {
    Asset().Disable();
}
std::vector<Host::Input::InputAction*> GameInputActions::GetEnumerator() const {
    return Asset().Actions();
}

// ---- Player ----

void GameInputActions::PlayerActions::AddCallbacks(IPlayerActions* instance) const {
    // Called for its check alone: on a disposed wrapper it throws before the list is touched.
    m_Wrapper->Asset();
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    // A second registration of the same object would call its methods twice for each event, so
    // duplicates are skipped, as is null.
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    // The list and the bound handlers keep a plain pointer and don't own the object. It has to
    // stay alive until it is removed again.
    list.push_back(instance);
    Subscribe<&IPlayerActions::OnMove>(Move(), instance);
    Subscribe<&IPlayerActions::OnRotate>(Rotate(), instance);
    Subscribe<&IPlayerActions::OnDrop>(Drop(), instance);
    Subscribe<&IPlayerActions::OnHardDrop>(HardDrop(), instance);
    Subscribe<&IPlayerActions::OnShift>(Shift(), instance);
}

// Undoes the bindings alone and leaves the list to the callers. It must name the same pairs of
// action and method as AddCallbacks, or a handler would stay bound to an object that counts as
// removed.
void GameInputActions::PlayerActions::UnregisterCallbacks(IPlayerActions* instance) const {
    Unsubscribe<&IPlayerActions::OnMove>(Move(), instance);
    Unsubscribe<&IPlayerActions::OnRotate>(Rotate(), instance);
    Unsubscribe<&IPlayerActions::OnDrop>(Drop(), instance);
    Unsubscribe<&IPlayerActions::OnHardDrop>(HardDrop(), instance);
    Unsubscribe<&IPlayerActions::OnShift>(Shift(), instance);
}

void GameInputActions::PlayerActions::RemoveCallbacks(IPlayerActions* instance) const {
    m_Wrapper->Asset();
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    auto it = std::find(list.begin(), list.end(), instance);
    // Null or an object that was never added isn't in the list, so nothing is unbound for it.
    if (it == list.end()) return;
    list.erase(it);
    UnregisterCallbacks(instance);
}

// Replaces all registered objects with this one. Passing null just removes them, since
// AddCallbacks ignores null.
void GameInputActions::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    m_Wrapper->Asset();
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    // Walks a copy, so the loop doesn't depend on the list staying unchanged while handlers are
    // removed.
    for (IPlayerActions* item : std::vector<IPlayerActions*>(list)) UnregisterCallbacks(item);
    // Must come before AddCallbacks: an object that was registered before would otherwise be taken
    // for a duplicate and stay unbound.
    list.clear();
    AddCallbacks(instance);
}

// ---- UI ----

void GameInputActions::UIActions::AddCallbacks(IUIActions* instance) const {
    m_Wrapper->Asset();
    // The UI map has a list of its own, so registering or replacing UI callbacks leaves the Player
    // ones alone.
    auto& list = m_Wrapper->m_UIActionsCallbackInterfaces;
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    Subscribe<&IUIActions::OnNavigate>(Navigate(), instance);
    Subscribe<&IUIActions::OnSubmit>(Submit(), instance);
    Subscribe<&IUIActions::OnCancel>(Cancel(), instance);
    Subscribe<&IUIActions::OnPoint>(Point(), instance);
    Subscribe<&IUIActions::OnClick>(Click(), instance);
    Subscribe<&IUIActions::OnRightClick>(RightClick(), instance);
    Subscribe<&IUIActions::OnMiddleClick>(MiddleClick(), instance);
    Subscribe<&IUIActions::OnScrollWheel>(ScrollWheel(), instance);
    Subscribe<&IUIActions::OnTrackedDevicePosition>(TrackedDevicePosition(), instance);
    Subscribe<&IUIActions::OnTrackedDeviceOrientation>(TrackedDeviceOrientation(), instance);
}

// Has to mirror the ten bindings in AddCallbacks. An action added there needs its counterpart
// here.
void GameInputActions::UIActions::UnregisterCallbacks(IUIActions* instance) const {
    Unsubscribe<&IUIActions::OnNavigate>(Navigate(), instance);
    Unsubscribe<&IUIActions::OnSubmit>(Submit(), instance);
    Unsubscribe<&IUIActions::OnCancel>(Cancel(), instance);
    Unsubscribe<&IUIActions::OnPoint>(Point(), instance);
    Unsubscribe<&IUIActions::OnClick>(Click(), instance);
    Unsubscribe<&IUIActions::OnRightClick>(RightClick(), instance);
    Unsubscribe<&IUIActions::OnMiddleClick>(MiddleClick(), instance);
    Unsubscribe<&IUIActions::OnScrollWheel>(ScrollWheel(), instance);
    Unsubscribe<&IUIActions::OnTrackedDevicePosition>(TrackedDevicePosition(), instance);
    Unsubscribe<&IUIActions::OnTrackedDeviceOrientation>(TrackedDeviceOrientation(), instance);
}

void GameInputActions::UIActions::RemoveCallbacks(IUIActions* instance) const {
    m_Wrapper->Asset();
    auto& list = m_Wrapper->m_UIActionsCallbackInterfaces;
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    // The entry goes together with the bindings, so the same object can be added again later.
    list.erase(it);
    UnregisterCallbacks(instance);
}

// Unbinds whoever is registered, empties the list and then adds the new object, in that order, so
// passing an object already registered binds it afresh exactly once.
void GameInputActions::UIActions::SetCallbacks(IUIActions* instance) const {
    m_Wrapper->Asset();
    auto& list = m_Wrapper->m_UIActionsCallbackInterfaces;
    for (IUIActions* item : std::vector<IUIActions*>(list)) UnregisterCallbacks(item);
    list.clear();
    AddCallbacks(instance);
}
