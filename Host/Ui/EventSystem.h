#pragma once
// Host::Ui::EventSystem: pointer and submit events for the interface and the world.
//
// Raw pointer input (a mouse is pointer 0 with its buttons; each finger is one pointer, with the
// left button) is queued by the backends (QueuePointer) and dispatched in the input phase of the
// frame in which it arrived: the event system's handler of that phase is added when it is made, so
// it is made after the backend's pump and the input actions are plugged in. A pointer event goes to
// what lies topmost under its screen point: the interface graphic that accepts pointer events
// (raycastTarget), searched over the canvases from the top, or, when none is hit, the world's
// topmost object that a world hit test names (SetWorldHitTest; the 2D shapes install one). The
// handler of an event is the first component, on the hit object or up its parents, that
// implements the event's handler interface and is active and enabled.
//
//   down   IPointerDownHandler; the pressed object is the down handler's object, or, without one,
//          the click handler's
//   move   IPointerMoveHandler on the object under the pointer; while a button is held and the
//          pointer has moved kDragThreshold pixels from its press, the drag begins on the drag
//          handler found at the press (IBeginDragHandler, then IDragHandler for this and every
//          later move); a drag that begins on another object than the pressed one ends the press
//          (its pointer-up, no click)
//   up     IPointerUpHandler of the pressed object; IPointerClickHandler when the click handler
//          under the release is the one under the press; IEndDragHandler when dragging
//
// Submit (Return, a gamepad's south button) goes to ISubmitHandler on the selected object, a move
// (the arrow keys, a gamepad's directions) to its IMoveHandler.
// One event system at a time; main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Host/Frame/Loop.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Ref.h"
#include "Host/Scene/SceneObject.h"

namespace Host {
class SceneHost;
}

namespace Host::Ui {

class Canvas;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vector2 position;               // screen pixels, origin top left, y down
    Vector2 delta;                  // since the previous event of this pointer
    Vector2 pressPosition;          // where the button went down
    Ref<SceneObject> pointerEnter;  // the object under the pointer
    Ref<SceneObject> pointerPress;  // the pressed object
    Ref<SceneObject> pointerDrag;   // the object being dragged
    bool pressed = false;           // the button is held
    bool dragging = false;
    bool eligibleForClick = false;
};

struct BaseEventData {
    Ref<SceneObject> selectedObject;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IPointerMoveHandler {
public:
    virtual ~IPointerMoveHandler() = default;
    virtual void OnPointerMove(PointerEventData& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& event) = 0;
};

enum class MoveDirection { Left, Up, Right, Down };

class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    virtual void OnMove(MoveDirection direction) = 0;
};

// One raw pointer change from a device.
struct PointerInput {
    enum class Kind { Down, Up, Move };
    Kind kind = Kind::Move;
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vector2 position;  // screen pixels
};

class EventSystem {
public:
    // Pixels a held pointer moves before a drag begins.
    static constexpr float kDragThreshold = 10;

    EventSystem(Loop& loop, SceneHost& host);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The running event system, or null.
    static EventSystem* Current();

    // Queues raw input for this frame's dispatch (from the backends, or tests).
    void QueuePointer(const PointerInput& input) { pending_.push_back(input); }
    void QueueSubmit() { navigation_.push_back(std::nullopt); }
    void QueueMove(MoveDirection direction) { navigation_.push_back(direction); }
    // Dispatches the queued input now (the input phase calls it).
    void Dispatch();

    // The topmost object under `screen` that pointer events would reach, or null.
    Ref<SceneObject> HitTest(Vector2 screen) const;
    // The world's answer when no interface graphic is hit: the topmost object at a screen point.
    using WorldHitTest = std::function<Ref<SceneObject>(Vector2 screen)>;
    void SetWorldHitTest(WorldHitTest test) { worldHitTest_ = std::move(test); }
    // The default world hit test (see the class comment).
    static Ref<SceneObject> ShapeUnder(Vector2 screen);

    Ref<SceneObject> CurrentSelected() const { return selected_; }
    void SetSelected(const Ref<SceneObject>& selected) { selected_ = selected; }

    // The first component on `object` or up its parents that is a `Handler`, active and enabled.
    template <class Handler>
    static Handler* FindHandler(const Ref<SceneObject>& object);

private:
    void HandlePointer(const PointerInput& input);
    PointerEventData& StateOf(int pointerId);
    void Navigate(std::optional<MoveDirection> move);

    Loop& loop_;
    SceneHost& host_;
    Loop::HandlerId handler_;
    std::vector<PointerInput> pending_;
    std::vector<PointerEventData> pointers_;
    std::vector<std::optional<MoveDirection>> navigation_;  // nullopt: submit
    Ref<SceneObject> selected_;
    WorldHitTest worldHitTest_ = &EventSystem::ShapeUnder;
    mutable std::vector<Canvas*> canvases_;  // HitTest's storage
    EventSystem* previous_;
};

template <class Handler>
Handler* EventSystem::FindHandler(const Ref<SceneObject>& object) {
    for (Ref<SceneObject> o = object; o; o = o->Parent()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Ref<Component> c = o->GetComponentAt(i);
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (auto* handler = dynamic_cast<Handler*>(c.Get())) return handler;
        }
    }
    return nullptr;
}

}  // namespace Host::Ui
