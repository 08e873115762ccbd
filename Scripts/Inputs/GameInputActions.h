#pragma once
// GameInputActions: the game's set of input actions, two maps built from the description carried
// in the program (Assets/Input/GameInputActions.json, embedded at build time):
//
//   "Player"  Move, Rotate (1D axes: keys and sticks), Drop, HardDrop, Shift (buttons)
//   "UI"      Navigate, Submit, Cancel, Point, Click, RightClick, MiddleClick, ScrollWheel,
//             TrackedDevicePosition, TrackedDeviceOrientation
//
// and the control schemes "Keyboard&Mouse", "Gamepad", "Touch", "Joystick", "XR". Both maps start
// disabled. A map's view (Player(), UI()) enables and disables it and registers receivers whose
// operations get the started, performed and cancelled callbacks of the map's actions, in
// registration order. The set owns its asset until Dispose; a use after it is an
// InvalidOperationError. Main thread only.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "Host/Input/InputAction.h"

using CallbackContext = Host::Input::CallbackContext;

class GameInputActions {
public:
    class IPlayerActions {
    public:
        virtual ~IPlayerActions() = default;
        virtual void OnMove(const CallbackContext& context) = 0;
        virtual void OnRotate(const CallbackContext& context) = 0;
        virtual void OnDrop(const CallbackContext& context) = 0;
        virtual void OnHardDrop(const CallbackContext& context) = 0;
        virtual void OnShift(const CallbackContext& context) = 0;
    };

    class IUIActions {
    public:
        virtual ~IUIActions() = default;
        virtual void OnNavigate(const CallbackContext& context) = 0;
        virtual void OnSubmit(const CallbackContext& context) = 0;
        virtual void OnCancel(const CallbackContext& context) = 0;
        virtual void OnPoint(const CallbackContext& context) = 0;
        virtual void OnClick(const CallbackContext& context) = 0;
        virtual void OnRightClick(const CallbackContext& context) = 0;
        virtual void OnMiddleClick(const CallbackContext& context) = 0;
        virtual void OnScrollWheel(const CallbackContext& context) = 0;
        virtual void OnTrackedDevicePosition(const CallbackContext& context) = 0;
        virtual void OnTrackedDeviceOrientation(const CallbackContext& context) = 0;
    };

    // A view of the "Player" map.
    struct PlayerActions {
        GameInputActions* m_Wrapper;

        Host::Input::InputAction& Move() const { return m_Wrapper->Live(m_Wrapper->m_Player_Move); }
        Host::Input::InputAction& Rotate() const {
            return m_Wrapper->Live(m_Wrapper->m_Player_Rotate);
        }
        Host::Input::InputAction& Drop() const { return m_Wrapper->Live(m_Wrapper->m_Player_Drop); }
        Host::Input::InputAction& HardDrop() const {
            return m_Wrapper->Live(m_Wrapper->m_Player_HardDrop);
        }
        Host::Input::InputAction& Shift() const {
            return m_Wrapper->Live(m_Wrapper->m_Player_Shift);
        }
        Host::Input::InputActionMap& Get() const { return m_Wrapper->Live(m_Wrapper->m_Player); }
        operator Host::Input::InputActionMap&() const { return Get(); }  // NOLINT
        bool enabled() const { return Get().enabled(); }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        // Appends `instance` and subscribes its operations, unless it is null or already there.
        void AddCallbacks(IPlayerActions* instance) const;
        // Removes `instance` when it is registered, and unsubscribes it.
        void RemoveCallbacks(IPlayerActions* instance) const;
        // Leaves `instance` (or none) the only receiver.
        void SetCallbacks(IPlayerActions* instance) const;

    private:
        void UnregisterCallbacks(IPlayerActions* instance) const;
    };

    // A view of the "UI" map.
    struct UIActions {
        GameInputActions* m_Wrapper;

        Host::Input::InputAction& Navigate() const {
            return m_Wrapper->Live(m_Wrapper->m_UI_Navigate);
        }
        Host::Input::InputAction& Submit() const { return m_Wrapper->Live(m_Wrapper->m_UI_Submit); }
        Host::Input::InputAction& Cancel() const { return m_Wrapper->Live(m_Wrapper->m_UI_Cancel); }
        Host::Input::InputAction& Point() const { return m_Wrapper->Live(m_Wrapper->m_UI_Point); }
        Host::Input::InputAction& Click() const { return m_Wrapper->Live(m_Wrapper->m_UI_Click); }
        Host::Input::InputAction& RightClick() const {
            return m_Wrapper->Live(m_Wrapper->m_UI_RightClick);
        }
        Host::Input::InputAction& MiddleClick() const {
            return m_Wrapper->Live(m_Wrapper->m_UI_MiddleClick);
        }
        Host::Input::InputAction& ScrollWheel() const {
            return m_Wrapper->Live(m_Wrapper->m_UI_ScrollWheel);
        }
        Host::Input::InputAction& TrackedDevicePosition() const {
            return m_Wrapper->Live(m_Wrapper->m_UI_TrackedDevicePosition);
        }
        Host::Input::InputAction& TrackedDeviceOrientation() const {
            return m_Wrapper->Live(m_Wrapper->m_UI_TrackedDeviceOrientation);
        }
        Host::Input::InputActionMap& Get() const { return m_Wrapper->Live(m_Wrapper->m_UI); }
        operator Host::Input::InputActionMap&() const { return Get(); }  // NOLINT
        bool enabled() const { return Get().enabled(); }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        void AddCallbacks(IUIActions* instance) const;
        void RemoveCallbacks(IUIActions* instance) const;
        void SetCallbacks(IUIActions* instance) const;

    private:
        void UnregisterCallbacks(IUIActions* instance) const;
    };

    // The description carried in the program.
    static std::string_view Description();

    // Builds the set from the carried description.
    GameInputActions();
    // Builds the set from another description: InvalidDataError when it does not parse or is
    // incomplete, ArgumentError (not found) when it lacks one of the maps or actions above.
    explicit GameInputActions(std::string_view description);
    ~GameInputActions();
    GameInputActions(const GameInputActions&) = delete;
    GameInputActions& operator=(const GameInputActions&) = delete;

    // The built set; null after Dispose.
    Host::Input::InputActionAsset* asset() const { return asset_.get(); }

    PlayerActions Player() { return PlayerActions{this}; }
    UIActions UI() { return UIActions{this}; }

    // Each looked up by name on first use, then read at the cached index.
    const Host::Input::InputControlScheme& KeyboardMouseScheme();
    const Host::Input::InputControlScheme& GamepadScheme();
    const Host::Input::InputControlScheme& TouchScheme();
    const Host::Input::InputControlScheme& JoystickScheme();
    const Host::Input::InputControlScheme& XRScheme();
    // The cached indexes, in the order above (-1: not looked up yet).
    std::array<int, 5> SchemeIndexes() const {
        return {m_KeyboardMouseSchemeIndex, m_GamepadSchemeIndex, m_TouchSchemeIndex,
                m_JoystickSchemeIndex, m_XRSchemeIndex};
    }

    // The set's pass-through members.
    std::vector<Host::Input::InputBinding> bindings() const;
    Host::Input::InputAction* FindAction(std::string_view nameOrId,
                                         bool throwIfNotFound = false) const;
    int FindBinding(const Host::Input::InputBinding& bindingMask,
                    Host::Input::InputAction*& action) const;
    const std::optional<Host::Input::InputBinding>& bindingMask() const;
    void SetBindingMask(std::optional<Host::Input::InputBinding> mask);
    const std::optional<std::vector<int>>& devices() const;
    void SetDevices(std::optional<std::vector<int>> devices);
    const std::vector<Host::Input::InputControlScheme>& controlSchemes() const;
    bool Contains(const Host::Input::InputAction* action) const;
    void Enable();
    void Disable();
    std::vector<Host::Input::InputAction*> GetEnumerator() const;
    // Destroys the asset (again: nothing). Every later use of the set or of its views, but for
    // asset(), Dispose() and the receiver lists, throws InvalidOperationError.
    void Dispose();

    // The receivers registered now, in registration order.
    const std::vector<IPlayerActions*>& PlayerReceivers() const {
        return m_PlayerActionsCallbackInterfaces;
    }
    const std::vector<IUIActions*>& UIReceivers() const { return m_UIActionsCallbackInterfaces; }

private:
    const Host::Input::InputControlScheme& Scheme(int& index, std::string_view name);
    // The asset, or InvalidOperationError once disposed.
    Host::Input::InputActionAsset& Asset() const;
    // `*part` of the asset, or InvalidOperationError once disposed.
    template <class P>
    P& Live(P* part) const {
        Asset();
        return *part;
    }

    std::unique_ptr<Host::Input::InputActionAsset> asset_;
    Host::Input::InputActionMap* m_Player = nullptr;
    std::vector<IPlayerActions*> m_PlayerActionsCallbackInterfaces;
    Host::Input::InputAction* m_Player_Move = nullptr;
    Host::Input::InputAction* m_Player_Rotate = nullptr;
    Host::Input::InputAction* m_Player_Drop = nullptr;
    Host::Input::InputAction* m_Player_HardDrop = nullptr;
    Host::Input::InputAction* m_Player_Shift = nullptr;
    Host::Input::InputActionMap* m_UI = nullptr;
    std::vector<IUIActions*> m_UIActionsCallbackInterfaces;
    Host::Input::InputAction* m_UI_Navigate = nullptr;
    Host::Input::InputAction* m_UI_Submit = nullptr;
    Host::Input::InputAction* m_UI_Cancel = nullptr;
    Host::Input::InputAction* m_UI_Point = nullptr;
    Host::Input::InputAction* m_UI_Click = nullptr;
    Host::Input::InputAction* m_UI_RightClick = nullptr;
    Host::Input::InputAction* m_UI_MiddleClick = nullptr;
    Host::Input::InputAction* m_UI_ScrollWheel = nullptr;
    Host::Input::InputAction* m_UI_TrackedDevicePosition = nullptr;
    Host::Input::InputAction* m_UI_TrackedDeviceOrientation = nullptr;
    int m_KeyboardMouseSchemeIndex = -1;
    int m_GamepadSchemeIndex = -1;
    int m_TouchSchemeIndex = -1;
    int m_JoystickSchemeIndex = -1;
    int m_XRSchemeIndex = -1;
};
