#pragma once
// The camera rig: Host::RigCamera ("Host.RigCamera") on an object with a Host::Camera, and the
// extensions on the same object that shape what that camera shows.
//
// Each frame, in the loop's late phase (after the update, before drawing), every active and
// enabled rig camera, in the order they became active:
//   1. builds a CameraState from its Host::Camera: the lens (orthographic flag and size) and the
//      camera object's world position;
//   2. for stage 0, 1, 2 and 3 in that order, calls OnRigStage of every active and enabled
//      CameraRigExtension on its object (component order), with the same state by reference;
//   3. writes what stage 3 left into its Host::Camera (lens and position): that is what the camera
//      draws with in this frame's draw phase.
// A failure thrown by an extension goes to the host log; the other stages and extensions still
// run. A rig camera whose object has no Host::Camera does nothing (one warning). Main thread only.

#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"

namespace Host {

class RigCamera;

struct CameraLens {
    bool orthographic = true;
    float orthographicSize = 5;  // half the visible height, world units
    friend constexpr bool operator==(CameraLens, CameraLens) = default;
};

struct CameraState {
    CameraLens lens;
    Vector3 position;  // world position of the camera
};

// The stages of one rig update; kFinalRigStage is the last.
enum RigStage : int { kRigStageBody = 0, kRigStageAim = 1, kRigStageNoise = 2, kFinalRigStage = 3 };

// What an extension's OnRigStage gets: the rig camera, the stage (0 to 3, 3 the last), the state
// that the stages pass on (change it in place) and the frame time (scaled seconds).
struct RigStageContext {
    RigCamera& camera;
    int stage;
    CameraState& state;
    float deltaTime;
};

// The base of rig extensions: a component whose OnRigStage (Host/Scene/Component.h) the rig
// camera on its object calls once per stage per frame. Override OnRigStage only.
class CameraRigExtension : public Component {
public:
    ~CameraRigExtension() override = default;
};

class RigCamera : public Component {
public:
    ~RigCamera() override;

    // The state that the last rig update wrote into the camera.
    const CameraState& LastState() const noexcept { return last_; }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend struct RigWorld;
    // One rig update (see the header), `deltaTime` in scaled seconds.
    void RunStages(float deltaTime);

    CameraState last_;
    bool rigged_ = false;  // in the list that the late phase updates
    bool warned_ = false;
};

// Registers Host.RigCamera.
void RegisterRigCameraType();

}  // namespace Host
