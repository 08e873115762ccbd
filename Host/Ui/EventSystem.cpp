/*
 * Turns queued pointer and navigation input into handler calls on scene objects. Dispatch empties
 * both queues, running pointer input through HandlePointer and then moves and submits through
 * Navigate. One PointerEventData is kept per pointer id, so a press, its drag and its release,
 * which arrive as separate inputs, share the objects found at the press. HitTest picks the object
 * under the pointer; Send then finds the handler on it or up its parents and calls it through the
 * scene host.
 */
#include "Host/Ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "Host/Graphics/Camera.h"
#include "Host/Physics2D/Collider2D.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/Graphic.h"

namespace Host::Ui {

namespace {

EventSystem* gCurrent = nullptr;

// Returns the component that took the event, which may sit on a parent of `object`, or null when
// nothing handles it. The handler interfaces do not derive from Component, so the cast crosses
// from one base of the object to the other; it succeeds because FindHandler started from a
// Component.
template <class Handler, class Call>
Component* Send(SceneHost& host, const Ref<SceneObject>& object, Call&& call) {
    Handler* handler = EventSystem::FindHandler<Handler>(object);
    if (!handler) return nullptr;
    auto* component = dynamic_cast<Component*>(handler);
    host.Invoke(*component, [&] { call(*handler); });
    return component;
}

template <class Handler>
Ref<SceneObject> HandlerObject(const Ref<SceneObject>& object) {
    Handler* handler = EventSystem::FindHandler<Handler>(object);
    if (!handler) return nullptr;
    return dynamic_cast<Component*>(handler)->GameObject();
}

}  // namespace

EventSystem::EventSystem(Loop& loop, SceneHost& host)
    : loop_(loop), host_(host), previous_(gCurrent) {
    handler_ = loop_.AddHandler(LoopPhase::Input, [this] { Dispatch(); });
    gCurrent = this;
}

EventSystem::~EventSystem() {
    // The loop's handler captures `this`, so it must be gone before the object is.
    loop_.RemoveHandler(handler_);
    if (gCurrent == this) gCurrent = previous_;
}

EventSystem* EventSystem::Current() {
    return gCurrent;
}

Ref<SceneObject> EventSystem::HitTest(Vector2 screen) const {
    Canvas::DrawOrder(canvases_);
    // Backwards through canvases and through each layout, because what is drawn last lies on top.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* canvas = *it;
        const Vector2 point = canvas->FromScreen(screen);
        const auto& layout = canvas->Layout();
        for (auto e = layout.rbegin(); e != layout.rend(); ++e) {
            if (!e->rect.Contains(point)) continue;
            Graphic* g = e->graphic.Get();
            // The layout can date from the previous frame, so the graphic may have gone or been
            // disabled since.
            if (g && g->raycastTarget && g->IsActiveAndEnabled()) return g->GameObject();
        }
    }
    if (worldHitTest_) return worldHitTest_(screen);
    return nullptr;
}

Ref<SceneObject> EventSystem::ShapeUnder(Vector2 screen) {
    auto camera = Camera::Main();
    if (!camera) return nullptr;
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* shape : Collider2D::ActiveShapes()) {
        if (!shape->OverlapPoint({world.x, world.y})) continue;
        const float z = shape->Object().Position().z;
        // The lowest z wins, and the first shape found keeps a tie: with z values 2, -1, -1 the
        // second shape is returned.
        if (!best || z < bestZ) {
            best = shape;
            bestZ = z;
        }
    }
    return best ? best->GameObject() : nullptr;
}

PointerEventData& EventSystem::StateOf(int pointerId) {
    for (auto& p : pointers_) {
        if (p.pointerId == pointerId) return p;
    }
    PointerEventData fresh;
    fresh.pointerId = pointerId;
    pointers_.push_back(fresh);
    return pointers_.back();
}

void EventSystem::Dispatch() {
    // Handlers may queue more input (a test, a simulated press): it waits for the next frame.
    std::vector<PointerInput> batch;
    batch.swap(pending_);
    for (const auto& input : batch) HandlePointer(input);
    // Navigation runs after all pointer input of the batch, so a selection changed by a click
    // already applies to a submit queued in the same frame.
    std::vector<std::optional<MoveDirection>> navigation;
    navigation.swap(navigation_);
    for (const auto& move : navigation) Navigate(move);
}

void EventSystem::HandlePointer(const PointerInput& input) {
    PointerEventData& e = StateOf(input.pointerId);
    // Must come before the position is overwritten: from (100, 50) to (104, 50) the delta is (4,
    // 0).
    e.delta = input.position - e.position;
    e.position = input.position;
    e.pointerEnter = HitTest(input.position);

    switch (input.kind) {
        case PointerInput::Kind::Down: {
            e.button = input.button;
            e.pressPosition = input.position;
            // A finger can land far from where it last lifted; that jump is not a movement.
            e.delta = {};
            e.pressed = true;
            e.dragging = false;
            e.eligibleForClick = true;
            e.pointerPress = HandlerObject<IPointerDownHandler>(e.pointerEnter);
            if (!e.pointerPress)
                e.pointerPress = HandlerObject<IPointerClickHandler>(e.pointerEnter);
            // Fixed at the press, so the drag stays with this object even when the pointer leaves
            // it.
            e.pointerDrag = HandlerObject<IDragHandler>(e.pointerEnter);
            Send<IPointerDownHandler>(host_, e.pointerEnter,
                                      [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            break;
        }
        case PointerInput::Kind::Move: {
            Send<IPointerMoveHandler>(host_, e.pointerEnter,
                                      [&](IPointerMoveHandler& h) { h.OnPointerMove(e); });
            if (!e.pressed || !e.pointerDrag) break;
            if (!e.dragging) {
                const Vector2 moved = e.position - e.pressPosition;
                // Straight distance from the press, not the path travelled: an offset of (6, 8) is
                // exactly 10 and starts the drag. Once dragging is set, the distance no longer
                // matters, even if the pointer returns.
                if (std::hypot(moved.x, moved.y) < kDragThreshold) break;
                Send<IBeginDragHandler>(host_, e.pointerDrag,
                                        [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
                e.dragging = true;
                // Clearing pointerPress keeps the release from sending a second pointer-up. When
                // one object is both pressed and dragged, the press stays and can still end in a
                // click.
                if (e.pointerPress && e.pointerPress != e.pointerDrag) {
                    Send<IPointerUpHandler>(host_, e.pointerPress,
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                    e.eligibleForClick = false;
                    e.pointerPress = nullptr;
                }
            }
            Send<IDragHandler>(host_, e.pointerDrag, [&](IDragHandler& h) { h.OnDrag(e); });
            break;
        }
        case PointerInput::Kind::Up: {
            if (!e.pressed || input.button != e.button) break;  // another button of the mouse
            if (e.pointerPress) {
                Send<IPointerUpHandler>(host_, e.pointerPress,
                                        [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            }
            const Ref<SceneObject> clickTarget =
                HandlerObject<IPointerClickHandler>(e.pointerEnter);
            // Climbs from the pressed object, since that may be a child with only a down handler
            // while the click handler is on its parent. Press and release over different children
            // of one button therefore still count as a click.
            const Ref<SceneObject> pressClick = HandlerObject<IPointerClickHandler>(e.pointerPress);
            if (e.eligibleForClick && clickTarget && clickTarget == pressClick) {
                Send<IPointerClickHandler>(host_, clickTarget,
                                           [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
            }
            if (e.dragging && e.pointerDrag) {
                Send<IEndDragHandler>(host_, e.pointerDrag,
                                      [&](IEndDragHandler& h) { h.OnEndDrag(e); });
            }
            // Cleared only after the calls above, so the up, click and end-drag handlers still see
            // the state of the press.
            e.pressed = false;
            e.eligibleForClick = false;
            e.dragging = false;
            e.pointerPress = nullptr;
            e.pointerDrag = nullptr;
            break;
        }
    }
}

void EventSystem::Navigate(std::optional<MoveDirection> move) {
    if (!selected_) return;
    if (move) {
        Send<IMoveHandler>(host_, selected_, [&](IMoveHandler& h) { h.OnMove(*move); });
        return;
    }
    BaseEventData data{selected_};
    Send<ISubmitHandler>(host_, selected_, [&](ISubmitHandler& h) { h.OnSubmit(data); });
}

}  // namespace Host::Ui
