#pragma once
// What the input tests record: the four input events as short texts, and the phases that the
// "Player" map delivers to a receiver.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "Scripts/Inputs/GameInputActions.h"

namespace Inputs::Testing {

// Subscribes to the four events of an input component and writes "transform (1, 0)", "drop 2",
// "hard drop", "shift 1".
struct EventLog {
    std::vector<std::string> events;

    template <class Manager>
    void Watch(Manager& manager) {
        manager.OnTransformEvent += [this](Host::Vector2Int t) {
            events.push_back(fmt::format("transform ({0}, {1})", t.x, t.y));
        };
        manager.OnDropEvent += [this](int n) { events.push_back(fmt::format("drop {0}", n)); };
        manager.OnHardDropEvent += [this] { events.push_back("hard drop"); };
        if constexpr (requires { manager.OnShiftEvent; }) {
            manager.OnShiftEvent +=
                [this](int n) { events.push_back(fmt::format("shift {0}", n)); };
        }
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
};

// A receiver of the "Player" map that writes "HardDrop Started", "Move Performed -1", ...
class PhaseLog final : public GameInputActions::IPlayerActions {
public:
    std::vector<std::string> phases;

    void OnMove(const CallbackContext& c) override { Write("Move", c, true); }
    void OnRotate(const CallbackContext& c) override { Write("Rotate", c, true); }
    void OnDrop(const CallbackContext& c) override { Write("Drop", c, false); }
    void OnHardDrop(const CallbackContext& c) override { Write("HardDrop", c, false); }
    void OnShift(const CallbackContext& c) override { Write("Shift", c, false); }

    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(phases);
        return out;
    }

private:
    void Write(const char* action, const CallbackContext& c, bool value) {
        std::string line = std::string(action) + " " + std::string(Host::Input::PhaseName(c.phase));
        if (value && c.performed()) line += fmt::format(" {0}", c.ReadValue<float>());
        phases.push_back(line);
    }
};

}  // namespace Inputs::Testing
