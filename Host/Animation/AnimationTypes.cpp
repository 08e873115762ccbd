/*
 * Registers the player type first, then the rig camera type.
 */
#include "Host/Animation/Animator.h"
#include "Host/Animation/CameraRig.h"

namespace Host {

void RegisterAnimationTypes() {
    Animator::RegisterType();
    RegisterRigCameraType();
}

}  // namespace Host
