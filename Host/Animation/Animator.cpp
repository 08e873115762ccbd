/*
 * Advances the animation players from one update handler on the running loop and writes clip
 * values onto scene objects. OnActivate and OnDeactivate put a player into and out of the shared
 * AnimatorWorld list, whose PassAll calls Pass on the players still active. Pass moves the layer
 * times on, then Apply evaluates the curves at the ClipTime of each state and hands the values to
 * SetProperty. Play only changes layer state, so its effect reaches the scene at the next pass.
 * SyncLayers must run before layers_ is indexed, since a field copy changes the controller without
 * rebuilding the layers.
 */
#include "Host/Animation/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Host/Animation/AnimatableFields.h"
#include "Host/Core/Errors.h"
#include "Host/Frame/Clock.h"
#include "Host/Frame/Loop.h"
#include "Host/Graphics/Alpha.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Scene/SceneObject.h"

namespace Host {

// The active players and the update handler that advances them. The handler is on the loop only
// while a player is active; every player leaves before its scene host, and so its loop, goes.
struct AnimatorWorld {
    static AnimatorWorld& Instance() {
        static AnimatorWorld world;
        return world;
    }

    void Add(Animator& player) {
        // The first player to join picks the current loop and installs the handler; later ones
        // share it, so no player is advanced by two handlers.
        if (players.empty()) {
            loop = Loop::Current();
            assert(loop &&
                   "A Host::Animator is advanced by the running Host::Loop: create one first");
            handler = loop->AddHandler(LoopPhase::Update, [this] { PassAll(); });
        }
        players.push_back(&player);
    }

    void Remove(Animator& player) {
        std::erase(players, &player);
        if (players.empty() && loop) {
            // The stored pointer is used only if it is still the current loop, otherwise it is
            // just forgotten. Clearing it lets the next Add pick a loop afresh.
            if (Loop::Current() == loop) loop->RemoveHandler(handler);
            loop = nullptr;
        }
    }

    void PassAll() {
        const auto deltaTime = static_cast<float>(Time::deltaTime());
        // Callbacks may add, remove or destroy players during the pass, so it walks a copy made of
        // Refs. A player added now waits for the next update; one destroyed or deactivated
        // meanwhile is skipped.
        std::vector<Ref<Animator>> now(players.begin(), players.end());
        for (const auto& ref : now) {
            Animator* player = ref.Get();
            if (!player || !player->IsActiveAndEnabled()) continue;
            SceneHost& host = player->Object().Host();
            host.Invoke(*player, [&] { player->Pass(deltaTime); });
            // Pass runs property setters, which may destroy the player itself, so the reference is
            // tested again before its object is used.
            if (!ref) continue;
            for (const auto& component : player->Object().GetComponents<Component>()) {
                Component* c = component.Get();
                if (c && c->IsActiveAndEnabled()) host.Invoke(*c, [c] { c->OnAnimationApplied(); });
            }
        }
    }

    std::vector<Animator*> players;  // in the order they became active
    Loop* loop = nullptr;
    Loop::HandlerId handler = 0;
};

namespace {

// Maps a layer's running time to a time in the clip and leaves the stored one alone. With length
// 2, a looping time of 4.5 gives 0.5, and -0.5 (from a negative speed) gives 1.5, because fmod
// keeps the sign of the time.
float ClipTime(const AnimatorState& state, float time) {
    const float length = state.clip->length;
    if (length <= 0) return 0;
    if (!state.loop) return std::clamp(time, 0.0f, length);
    const float wrapped = std::fmod(time, length);
    return wrapped < 0 ? wrapped + length : wrapped;
}

void SetProperty(SceneObject& target, const ClipCurve& curve, float value) {
    switch (curve.property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ: {
            // The whole vector is read first so that the two axes this curve does not drive keep
            // their values.
            Vector3 p = target.LocalPosition();
            (curve.property == AnimatedProperty::PositionX   ? p.x
             : curve.property == AnimatedProperty::PositionY ? p.y
                                                             : p.z) = value;
            target.SetLocalPosition(p);
            break;
        }
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ: {
            Vector3 s = target.LocalScale();
            (curve.property == AnimatedProperty::ScaleX   ? s.x
             : curve.property == AnimatedProperty::ScaleY ? s.y
                                                          : s.z) = value;
            target.SetLocalScale(s);
            break;
        }
        case AnimatedProperty::Alpha:
            for (const auto& c : target.GetComponents<Component>()) {
                if (auto* alpha = dynamic_cast<IHasAlpha*>(c.Get())) alpha->SetAlpha(value);
            }
            break;
        case AnimatedProperty::Field: {
            const AnimatableField* field = AnimatableFields::Find(curve.component, curve.field);
            if (!field) break;
            for (const auto& c : target.GetComponents<Component>()) {
                Component* component = c.Get();
                // The dynamic type must match exactly, so a subclass of the registered type is
                // passed over. Only the first match gets the value, unlike alpha, which goes to
                // every component that has one.
                if (component && std::type_index(typeid(*component)) == field->type) {
                    field->set(*component, value);
                    break;
                }
            }
            break;
        }
    }
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    // Hash 0 marks a layer without a state, and an empty name also hashes to 0; without the first
    // test the two would match.
    return shortNameHash != 0 && StateNameHash(name) == shortNameHash;
}

Animator::~Animator() {
    // The world holds raw pointers, so a player destroyed while still listed must take itself out.
    if (playing_) AnimatorWorld::Instance().Remove(*this);
}

void Animator::OnActivate() {
    // A second entry in the list would advance the player twice per frame.
    if (playing_) return;
    playing_ = true;
    AnimatorWorld::Instance().Add(*this);
}

void Animator::OnDeactivate() {
    if (!playing_) return;
    playing_ = false;
    AnimatorWorld::Instance().Remove(*this);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_.controller = std::move(controller);
    // Forgetting the synced controller forces a rebuild even when the same one is assigned again,
    // which restarts its layers.
    synced_ = nullptr;
    SyncLayers();
}

void Animator::SyncLayers() const {
    const AnimatorController* controller = controller_.controller.get();
    // A null synced_ can mean "no controller" or "rebuild wanted", so without a controller the
    // layers count as current only when they are already empty.
    if (synced_ == controller && (controller || layers_.empty())) return;
    synced_ = controller;
    layers_.clear();
    if (!controller) return;
    for (const auto& layer : controller->layers) {
        LayerPlay play;
        // defaultState is 0 even for a layer without states, where it would index nothing; -1
        // makes the passes skip that layer.
        play.state = layer.states.empty() ? -1 : static_cast<int>(layer.defaultState);
        layers_.push_back(play);
    }
}

int Animator::LayerCount() const {
    const auto& controller = controller_.controller;
    return controller ? static_cast<int>(controller->layers.size()) : 0;
}

bool Animator::HasState(int layer, std::uint32_t stateNameHash) const {
    const auto& controller = controller_.controller;
    return controller && controller->FindState(layer, stateNameHash) >= 0;
}

void Animator::Play(std::uint32_t stateNameHash, int layer, float normalizedTime) {
    // This comes before the search, so without a controller every layer but -1 throws, while -1
    // ends in the warning below.
    if (layer != -1 && (layer < 0 || layer >= LayerCount())) throw ArgumentOutOfRangeError("layer");
    const auto& controller = controller_.controller;
    const int target = !controller   ? -1
                       : layer == -1 ? controller->FindLayerWith(stateNameHash)
                                     : layer;
    const int state = controller && target >= 0 ? controller->FindState(target, stateNameHash) : -1;
    if (state < 0) {
        HostLog::Warning(
            fmt::format("Animator on '{0}': no state with hash {1} in {2}", Name(), stateNameHash,
                        layer == -1 ? std::string("any layer") : fmt::format("layer {0}", layer)));
        return;
    }
    SyncLayers();
    LayerPlay& play = layers_[static_cast<std::size_t>(target)];
    const AnimatorState& s = controller->layers[static_cast<std::size_t>(target)]
                                 .states[static_cast<std::size_t>(state)];
    // Repeating Play on the current state with the default start changes nothing, so calling it
    // every frame does not hold the clip at its beginning. An explicit time restarts even the
    // current state.
    const bool keep = normalizedTime == kKeepTime && play.state == state;
    if (!keep) {
        // kKeepTime is minus infinity and must not reach the multiplication below; it and NaN both
        // become the start of the clip.
        const float start =
            normalizedTime == kKeepTime || std::isnan(normalizedTime) ? 0.0f : normalizedTime;
        play.state = state;
        // Layer time is kept in seconds: 0.5 on a clip of 2 seconds stores 1.
        play.time = start * s.clip->length;
        play.entered = true;
    }
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount()) throw ArgumentOutOfRangeError("layer");
    SyncLayers();
    const LayerPlay& play = layers_[static_cast<std::size_t>(layer)];
    AnimatorStateInfo info;
    if (play.state < 0) return info;
    const AnimatorState& s = controller_.controller->layers[static_cast<std::size_t>(layer)]
                                 .states[static_cast<std::size_t>(play.state)];
    info.shortNameHash = s.nameHash;
    info.length = s.clip->length;
    info.speed = s.speed;
    info.loop = s.loop;
    // A looping time is stored unwrapped, so 4.5 seconds into a clip of 2 reports 2.25.
    info.normalizedTime = info.length > 0 ? play.time / info.length : 0;
    return info;
}

void Animator::Pass(float deltaTime) {
    SyncLayers();
    const auto& controller = controller_.controller;
    if (!controller) return;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        LayerPlay& play = layers_[i];
        if (play.state < 0) continue;
        const AnimatorState& s = controller->layers[i].states[static_cast<std::size_t>(play.state)];
        // The first pass after entering only uses up the flag, which lets the exact start time be
        // shown once before time moves.
        if (play.entered) {
            play.entered = false;
        } else {
            play.time += deltaTime * s.speed;
        }
        // The stored time itself is held: in a clip of 1 second, 0.98 plus a delta of 0.02 at
        // speed 2 makes 1.02 and becomes 1. A negative speed stops at 0 in the same way.
        if (!s.loop) play.time = std::clamp(play.time, 0.0f, s.clip->length);
    }
    Apply();
}

void Animator::Apply() {
    const auto controller = controller_.controller;  // a curve's setter may replace it
    // A setter that assigns another controller rebuilds layers_ inside this loop, so both sizes
    // are tested each round and the layer's play state is copied, not referenced.
    for (std::size_t i = 0; i < layers_.size() && i < controller->layers.size(); ++i) {
        const LayerPlay play = layers_[i];
        if (play.state < 0) continue;
        const AnimatorState& s = controller->layers[i].states[static_cast<std::size_t>(play.state)];
        const float t = ClipTime(s, play.time);
        for (const ClipCurve& curve : s.clip->curves) {
            // Paths are looked up at every pass, so a target renamed or removed after loading is
            // skipped without an error.
            if (SceneObject* target = FindByPath(Object(), curve.path))
                SetProperty(*target, curve, curve.curve.Evaluate(t));
        }
    }
}

}  // namespace Host
