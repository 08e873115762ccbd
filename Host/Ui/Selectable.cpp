/*
 * Keeps a process-wide list of active controls and derives a control's look from three inputs:
 * whether it is interactable, whether it is pressed, and the event system's selection. The state
 * is not stored: RefreshState computes it through CurrentState and hands it to DoStateTransition,
 * so code that changes an input has to refresh afterwards. OnActivate lists a control,
 * OnDeactivate and the destructor take it out, and OnMove searches the list through
 * FindSelectable. Button sends clicks and submits through Press.
 */
#include "Host/Ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneObject.h"
#include "Host/Ui/Canvas.h"

namespace Host::Ui {

namespace {

// The pointers do not own their controls, so a control must leave the list before it dies.
std::vector<Selectable*>& Selectables() {
    static std::vector<Selectable*> all;
    return all;
}

Vector2 DirectionVector(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Up:
            return {0, 1};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Down:
            return {0, -1};
    }
    return {};
}

// The centre of a selectable's rectangle, in screen pixels turned y up (so that "up" is up for
// selectables of different canvases too).
Vector2 CentreOf(const Selectable& s) {
    auto rect = s.GetComponent<RectTransform>();
    if (!rect) {
        const Vector3 p = s.Object().Position();
        return {p.x, p.y};
    }
    const UiRect r = rect->Rect();
    const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // The canvas's screen y grows downwards, so it is negated to match DirectionVector: centres at
    // y 500 and 700 become -500 and -700, which makes the first the higher one.
    if (auto canvas = rect->OwningCanvas()) {
        const Vector2 screen = canvas->ToScreen(centre);
        return {screen.x, -screen.y};
    }
    return centre;
}

}  // namespace

const std::vector<Selectable*>& Selectable::AllSelectables() {
    return Selectables();
}

Selectable::~Selectable() {
    auto& all = Selectables();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // A control that can't be used gives up the selection. Assigning `interactable` directly skips
    // this step and the refresh.
    if (!value && IsSelected()) {
        if (auto* events = EventSystem::Current()) events->SetSelected(nullptr);
    }
    RefreshState();
}

void Selectable::Select() {
    if (auto* events = EventSystem::Current()) {
        Selectable* previous = nullptr;
        // Read before SetSelected replaces it: the old control needs a refresh too, or it would
        // keep its selected tint and mark.
        if (auto selected = events->CurrentSelected()) {
            previous = selected->GetComponent<Selectable>().Get();
        }
        events->SetSelected(GameObject());
        if (previous && previous != this) previous->RefreshState();
    }
    RefreshState();
}

bool Selectable::IsSelected() const {
    auto* events = EventSystem::Current();
    return events && events->CurrentSelected() && events->CurrentSelected() == GameObject();
}

Selectable::SelectionState Selectable::CurrentState() const {
    // The order is the priority: disabled hides a press and a press hides the selection, so a
    // selected control that is held shows Pressed and returns to Selected on release.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    return SelectionState::Normal;
}

Selectable* Selectable::FindSelectable(MoveDirection direction) const {
    const Vector2 dir = DirectionVector(direction);
    const Vector2 from = CentreOf(*this);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* other : Selectables()) {
        if (other == this || !other->IsActive() || !other->IsInteractable()) continue;
        const Vector2 offset = CentreOf(*other) - from;
        const float dot = dir.x * offset.x + dir.y * offset.y;
        // Drops what lies behind or exactly sideways. An identical centre gives 0 too, which keeps
        // the division below from dividing by zero.
        if (dot <= 0) continue;
        // cos(angle) / distance = dot / |offset|^2.
        const float score = dot / (offset.x * offset.x + offset.y * offset.y);
        // Moving right, a centre at offset (100, 0) scores 100 / 10000 = 0.01 and one at (60, 60)
        // scores 60 / 7200 = 0.0083, so the straight one wins though it is farther. On a tie the
        // earlier in the list stays.
        if (score > bestScore) {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

void Selectable::OnPointerDown(PointerEventData& event) {
    if (event.button != PointerButton::Left) return;
    if (IsInteractable()) Select();
    pressed_ = true;
    RefreshState();
}

// Interactable is not checked, so a control disabled while held still drops its pressed flag.
void Selectable::OnPointerUp(PointerEventData& event) {
    if (event.button != PointerButton::Left) return;
    pressed_ = false;
    RefreshState();
}

void Selectable::OnMove(MoveDirection direction) {
    if (Selectable* next = FindSelectable(direction)) next->Select();
}

void Selectable::OnActivate() {
    auto& all = Selectables();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    RefreshState();
}

void Selectable::OnSceneStart() {
    RefreshState();
    if (selectOnStart && IsActive() && IsInteractable()) Select();
}

void Selectable::OnDeactivate() {
    auto& all = Selectables();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Cleared so that a control switched off while held does not come back looking pressed.
    pressed_ = false;
    if (IsSelected()) {
        if (auto* events = EventSystem::Current()) events->SetSelected(nullptr);
    }
    RefreshState();
}

void Selectable::OnAnimationApplied() {
    RefreshState();
}

void Selectable::DoStateTransition(SelectionState state) {
    if (Graphic* mark = selectionMark.Get()) {
        // Asks IsSelected rather than comparing with Selected, so the mark stays visible while a
        // selected control is held down.
        mark->SetCanvasAlpha(state != SelectionState::Disabled && IsSelected() ? 1.0f : 0.0f);
    }
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    graphic->SetCanvasTint(tint);
}

void Button::Press() {
    // Clicks and submits both rely on this check, as their handlers don't look at the control's
    // state.
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
    listeners_.Raise();
}

void Button::OnPointerClick(PointerEventData& event) {
    if (event.button != PointerButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

void RegisterSelectableTypes() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Selectable>("Host.Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("selectOnStart", &Selectable::selectOnStart)
        .Field("selectionMark", &Selectable::selectionMark);
    registry.Register<Button>("Host.Button")
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("selectOnStart", &Button::selectOnStart)
        .Field("selectionMark", &Button::selectionMark)
        .Field("onClick", &Button::onClick)
        .Method("Press", &Button::Press);
}

}  // namespace Host::Ui
