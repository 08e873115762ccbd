#include "Host/Input/InputSystem.h"

#include <algorithm>
#include <string>

#include "Host/Core/ProcessLocal.h"
#include "Host/Input/InputAction.h"
#include "Host/Log/HostLog.h"

namespace Host::Input {

namespace {

InputSystem*& CurrentSlot() {
    static InputSystem* current = nullptr;
    return current;
}

// Versions are unique over the whole run, so a map never mistakes one system's devices for
// another's.
std::uint64_t NextVersion() {
    static std::uint64_t version = 0;
    return ++version;
}

bool Announced(Layout layout) {
    return layout == Layout::Gamepad || layout == Layout::Joystick;
}

}  // namespace

std::vector<InputActionMap*>& InputSystem::EnabledMaps() {
    static ProcessLocal<std::vector<InputActionMap*>> maps;
    return maps.Get();
}

InputSystem::InputSystem(Loop& loop)
    : loop_(loop), version_(NextVersion()), previous_(CurrentSlot()) {
    CurrentSlot() = this;
    handler_ = loop_.AddHandler(LoopPhase::Input, [this] { Update(); });
    changed_.reserve(64);
}

InputSystem::~InputSystem() {
    loop_.RemoveHandler(handler_);
    CurrentSlot() = previous_;
    for (InputActionMap* map : EnabledMaps()) map->Unbind();
}

InputSystem* InputSystem::Current() {
    return CurrentSlot();
}

std::vector<const InputDevice*> InputSystem::Devices() const {
    std::vector<const InputDevice*> out;
    out.reserve(devices_.size());
    for (const auto& d : devices_) out.push_back(d.get());
    return out;
}

const InputDevice* InputSystem::FindDevice(Layout layout, std::int64_t source) const {
    for (const auto& d : devices_) {
        if (d->DeviceLayout() == layout && d->Source() == source) return d.get();
    }
    return nullptr;
}

InputDevice* InputSystem::Find(Layout layout, std::int64_t source) {
    return const_cast<InputDevice*>(FindDevice(layout, source));
}

InputDevice& InputSystem::Add(Layout layout, std::int64_t source, std::string product) {
    auto device = std::make_unique<InputDevice>(nextId_++, layout, source, std::move(product));
    int sameLayout = 0;
    for (const auto& d : devices_) sameLayout += d->DeviceLayout() == layout ? 1 : 0;
    for (const auto& d : retired_) sameLayout += d->DeviceLayout() == layout ? 1 : 0;
    if (sameLayout > 0)
        device->SetName(std::string(LayoutName(layout)) + std::to_string(sameLayout));
    devices_.push_back(std::move(device));
    version_ = NextVersion();
    for (InputActionMap* map : std::vector<InputActionMap*>(EnabledMaps())) map->Rebind();
    return *devices_.back();
}

void InputSystem::Remove(Layout layout, std::int64_t source) {
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) {
        return d->DeviceLayout() == layout && d->Source() == source;
    });
    if (it == devices_.end()) return;
    // Kept until the update ends: the cancelled actions' contexts name its controls.
    retired_.push_back(std::move(*it));
    devices_.erase(it);
    version_ = NextVersion();
    for (InputActionMap* map : std::vector<InputActionMap*>(EnabledMaps())) map->Rebind();
}

void InputSystem::Notify(const InputDevice& device, const std::vector<int>& changed) {
    if (changed.empty()) return;
    auto& maps = EnabledMaps();
    if (maps.size() == 1) {
        maps.front()->OnControlsChanged(device, changed);
        return;
    }
    for (InputActionMap* map : std::vector<InputActionMap*>(maps)) {
        if (map->enabled()) map->OnControlsChanged(device, changed);
    }
}

void InputSystem::RecordFinger(const DeviceEvent& e) {
    using Type = DeviceEvent::Type;
    FingerEvent f;
    if (e.layout == Layout::Touchscreen) {
        f.kind = e.type == Type::FingerDown ? FingerEvent::Kind::Down
                 : e.type == Type::FingerUp ? FingerEvent::Kind::Up
                                            : FingerEvent::Kind::Move;
        f.finger = e.finger;
        f.position = {e.value.x, e.value.y};
        fingers_.push_back(f);
        return;
    }
    // The mouse as one finger: its left button and its moves while that is held.
    f.fromMouse = true;
    const InputDevice* mouse = FindDevice(Layout::Mouse, e.source);
    const InputValue at = mouse ? mouse->Value(Controls::MousePosition()) : InputValue{};
    f.position = {at.x, at.y};
    if (e.type == Type::Control && e.control == Controls::MouseLeft()) {
        const bool down = e.value.x > 0.5f;
        if (down == mouseHeld_) return;
        mouseHeld_ = down;
        f.kind = down ? FingerEvent::Kind::Down : FingerEvent::Kind::Up;
        fingers_.push_back(f);
    } else if (e.type == Type::MouseMove && mouseHeld_) {
        f.kind = FingerEvent::Kind::Move;
        fingers_.push_back(f);
    }
}

void InputSystem::Apply(const DeviceEvent& e) {
    using Type = DeviceEvent::Type;
    if (e.type == Type::Added) {
        if (!Find(e.layout, e.source)) Add(e.layout, e.source, e.name);
        return;
    }
    if (e.type == Type::Removed) {
        Remove(e.layout, e.source);
        return;
    }
    InputDevice* device = Find(e.layout, e.source);
    if (!device) {
        if (Announced(e.layout)) {
            if (warnedUnknown_.emplace(static_cast<int>(e.layout), e.source).second) {
                HostLog::Warning("Input: events of " + std::string(LayoutName(e.layout)) + " " +
                                 std::to_string(e.source) +
                                 ", which was never connected, are ignored");
            }
            return;
        }
        device = &Add(e.layout, e.source, {});
    }
    changed_.clear();
    device->Apply(e, changed_);
    if (e.layout == Layout::Touchscreen || e.layout == Layout::Mouse) RecordFinger(e);
    Notify(*device, changed_);
}

void InputSystem::Update() {
    fingers_.clear();
    for (InputActionMap* map : std::vector<InputActionMap*>(EnabledMaps())) {
        if (map->enabled()) map->RunInitialStateCheck();
    }
    // Events queued by the callbacks below wait for the next update.
    std::vector<DeviceEvent> batch;
    batch.swap(pending_);
    for (const auto& e : batch) Apply(e);
    retired_.clear();
    if (pending_.empty()) {
        batch.clear();
        pending_.swap(batch);  // keeps the storage for the next frame
    }
}

}  // namespace Host::Input
