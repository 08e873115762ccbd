/*
 * Keeps a list of active rig cameras and updates them through one late-phase loop handler.
 * Activation adds a rig to the list, and the first one installs the handler. Deactivation or
 * destruction takes it out, and the last one removes the handler. An update reads the camera into
 * a local state, passes it through the extensions stage by stage, then writes the result back.
 */
#include "Host/Animation/CameraRig.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <vector>

#include "Host/Frame/Clock.h"
#include "Host/Frame/Loop.h"
#include "Host/Graphics/Camera.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

// The active rig cameras and the late-phase handler that updates them; on the loop only while a
// rig camera is active.
struct RigWorld {
    static RigWorld& Instance() {
        static RigWorld world;
        return world;
    }

    void Add(RigCamera& rig) {
        if (rigs.empty()) {
            loop = Loop::Current();
            assert(loop &&
                   "A Host::RigCamera is updated by the running Host::Loop: create one first");
            handler = loop->AddHandler(LoopPhase::Late, [this] { UpdateAll(); });
        }
        rigs.push_back(&rig);
    }

    void Remove(RigCamera& rig) {
        std::erase(rigs, &rig);
        // The stored loop is compared with the current one before use, so a loop that has been
        // replaced is not called through the old pointer.
        if (rigs.empty() && loop) {
            if (Loop::Current() == loop) loop->RemoveHandler(handler);
            loop = nullptr;
        }
    }

    void UpdateAll() {
        const auto deltaTime = static_cast<float>(Time::deltaTime());
        // Extensions may activate, deactivate or destroy rigs, which edits `rigs` during the pass.
        // The copy keeps the iteration valid, and a rig added now waits for the next frame.
        std::vector<Ref<RigCamera>> now(rigs.begin(), rigs.end());
        for (const auto& ref : now) {
            if (RigCamera* rig = ref.Get(); rig && rig->IsActiveAndEnabled())
                rig->RunStages(deltaTime);
        }
    }

    std::vector<RigCamera*> rigs;  // in the order they became active
    Loop* loop = nullptr;
    Loop::HandlerId handler = 0;
};

RigCamera::~RigCamera() {
    if (rigged_) RigWorld::Instance().Remove(*this);
}

void RigCamera::OnActivate() {
    if (rigged_) return;
    rigged_ = true;
    RigWorld::Instance().Add(*this);
}

void RigCamera::OnDeactivate() {
    if (!rigged_) return;
    rigged_ = false;
    RigWorld::Instance().Remove(*this);
}

void RigCamera::RunStages(float deltaTime) {
    const Ref<Camera> camera = GetComponent<Camera>();
    if (!camera) {
        if (!std::exchange(warned_, true))
            HostLog::Warning(fmt::format("RigCamera on '{0}' has no Host.Camera to drive", Name()));
        return;
    }
    CameraState state;
    state.lens = {camera->orthographic, camera->orthographicSize};
    state.position = Object().Position();
    SceneHost& host = Object().Host();
    const Ref<RigCamera> self(this);
    for (int stage = kRigStageBody; stage <= kFinalRigStage; ++stage) {
        for (const auto& extension : Object().GetComponents<CameraRigExtension>()) {
            CameraRigExtension* e = extension.Get();
            if (!e || !e->IsActiveAndEnabled()) continue;
            RigStageContext context{*this, stage, state, deltaTime};
            host.Invoke(*e, [&] { e->OnRigStage(context); });
            // The extension may have destroyed this rig, so no member may be touched before this
            // check.
            if (!self) return;
        }
    }
    if (!camera) return;
    camera->orthographic = state.lens.orthographic;
    camera->SetOrthographicSize(state.lens.orthographicSize);
    if (!(Object().Position() == state.position)) Object().SetPosition(state.position);
    last_ = state;
}

void RegisterRigCameraType() {
    ComponentRegistry::Instance().Register<RigCamera>("Host.RigCamera");
}

}  // namespace Host
