#pragma once
// Playing animation states only when the player has them.

#include <cstdint>

#include "Host/Animation/Animator.h"
#include "Host/Scene/Ref.h"

namespace Brenn::Commons::AnimationEx {

// Plays the state with `stateNameHash` when layer 0 of `animator` holds it; otherwise nothing
// (also for a missing player, one without a controller, and hash 0).
void PlayIfExists(const Host::Ref<Host::Animator>& animator, std::int32_t stateNameHash);
// The same on `layer` from `normalizedTime`; the test still looks at layer 0.
void PlayIfExists(const Host::Ref<Host::Animator>& animator, std::int32_t stateNameHash,
                  std::int32_t layer, float normalizedTime);

}  // namespace Brenn::Commons::AnimationEx
