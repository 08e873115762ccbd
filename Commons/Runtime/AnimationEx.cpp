/*
 * Both overloads pass through one shared test before they touch the animator, so a failed test
 * leaves the current playback alone.
 */
#include "Commons/Runtime/AnimationEx.h"

namespace Brenn::Commons::AnimationEx {

namespace {

bool HasState(const Host::Ref<Host::Animator>& animator, std::int32_t stateNameHash) {
    // The animator is tested before its controller is read through it.
    if (!animator || !animator->RuntimeAnimatorController() || stateNameHash == 0) return false;
    // The conversion keeps the bits of a negative hash: -1 becomes 4294967295.
    return animator->HasState(0, static_cast<std::uint32_t>(stateNameHash));
}

}  // namespace

void PlayIfExists(const Host::Ref<Host::Animator>& animator, std::int32_t stateNameHash) {
    if (HasState(animator, stateNameHash))
        animator->Play(static_cast<std::uint32_t>(stateNameHash));
}

void PlayIfExists(const Host::Ref<Host::Animator>& animator, std::int32_t stateNameHash,
                  std::int32_t layer, float normalizedTime) {
    if (HasState(animator, stateNameHash)) {
        animator->Play(static_cast<std::uint32_t>(stateNameHash), layer, normalizedTime);
    }
}

}  // namespace Brenn::Commons::AnimationEx
