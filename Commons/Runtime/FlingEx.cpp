/*
 * Drives a body along a straight line as a coroutine, one step per fixed update. Speed and
 * position live in local variables, so the path is computed from them and not read back from the
 * body.
 */
#include "Commons/Runtime/FlingEx.h"

#include <algorithm>
#include <cmath>

#include "Host/Core/Errors.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Frame/Clock.h"

namespace Brenn::Commons::FlingEx {
namespace {

// Closer than this (world units) to the end point, a step ends on it.
constexpr float OffsetEpsilon = 0.001f;

float Length(Host::Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Distance(Host::Vector2 a, Host::Vector2 b) {
    return Length(a - b);
}

}  // namespace

Host::Task<> DOFling(Host::Ref<Host::Rigidbody2D> rigidbody, Host::Vector2 startPos,
                     Host::Vector2 endPos, float initSpeed, float acceleration, float maxSpeed,
                     bool animate, std::vector<std::shared_ptr<IHook>> hooks) {
    float velocity = initSpeed;
    Host::Vector2 current = startPos;
    const Host::Vector2 offset = endPos - startPos;
    const float distance = Length(offset);
    // Equal start and end points would divide by zero; a zero direction lets the first step end on
    // endPos.
    const Host::Vector2 direction = distance > 0 ? offset / distance : Host::Vector2{};
    if (!animate) current = endPos;

    do {
        const auto step = static_cast<float>(Host::Time::fixedDeltaTime());
        velocity = std::min(velocity + acceleration * step, maxSpeed);
        const Host::Vector2 last = current;
        current = last + direction * velocity * step;
        // Farther from the start than the whole length means the end was passed: on a 10 unit
        // line, 9.9 plus 0.2 gives 10.1 and snaps. Assigning endPos exactly lets the loop's
        // equality test stop it.
        if (Distance(current, endPos) < OffsetEpsilon || Distance(current, startPos) > distance) {
            current = endPos;
        }
        rigidbody->MovePosition(current);
        for (const auto& hook : hooks) {
            if (!hook) throw Host::NullReferenceError();
            hook->OnFlingUpdate(last, current);
        }
        co_await Host::WaitForFixedUpdate();
    } while (current != endPos);
}

}  // namespace Brenn::Commons::FlingEx
