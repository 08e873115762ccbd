#pragma once
// Host::Ui::Selectable: the base of interface controls that can be selected and used (buttons,
// switches), and Button.
//
// A selectable is active when it is active and enabled, interactable when its `interactable`
// flag is set. Pressing it selects it (the event system's selected object, which receives
// submit); the arrow keys and a gamepad's direction move the selection to the nearest
// interactable selectable in that direction (by the centres of their rectangles: the one that
// maximises cos(angle) / distance, in front of the current one). Its visual state (normal,
// highlighted, pressed, selected, disabled) tints the red, green and blue of its target
// graphic's canvas colour by the `colors` of that state, at once; its selection mark, when it has
// one, shows only while it is selected (the mark's canvas alpha 1, else 0).
//
// A keyboard or a gamepad needs a selected control to start from: a screen's first control sets
// selectOnStart, and is selected when its scene starts (before its first frame).
//
// Hooks for derived controls: OnActivate (enters the list of selectables and shows the state),
// OnSceneStart (shows the state, then selects the control when selectOnStart), OnDeactivate
// (leaves the list, gives up the selection), OnAnimationApplied (shows the state again, after an
// animation wrote the control's properties); a control that overrides one calls the base's.

#include <vector>

#include "Host/Core/Event.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/EventList.h"
#include "Host/Ui/EventSystem.h"
#include "Host/Ui/Graphic.h"

namespace Host::Ui {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IMoveHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    // Scene fields.
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    // Selected when its scene starts, if it is active and interactable then.
    bool selectOnStart = false;
    // A graphic shown only while this control is selected (a ring around it, for instance).
    Ref<Graphic> selectionMark;

    bool IsActive() const { return IsActiveAndEnabled(); }
    virtual bool IsInteractable() const { return interactable; }
    bool Interactable() const noexcept { return interactable; }
    void SetInteractable(bool value);

    // Makes this the event system's selected object.
    void Select();
    bool IsSelected() const;
    SelectionState CurrentState() const;

    // The nearest interactable selectable in `direction`, or null.
    Selectable* FindSelectable(MoveDirection direction) const;
    // Every active selectable, in the order they became active.
    static const std::vector<Selectable*>& AllSelectables();

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnMove(MoveDirection direction) override;

    void OnActivate() override;
    void OnSceneStart() override;
    void OnDeactivate() override;
    void OnAnimationApplied() override;
    ~Selectable() override;

protected:
    // Shows `state` (the default tints the target graphic).
    virtual void DoStateTransition(SelectionState state);
    void RefreshState() { DoStateTransition(CurrentState()); }

private:
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    // Scene field: bound in the scene data; called before the listeners added in code.
    EventList<> onClick;

    // Listeners added in code, called in the order added.
    void AddListener(Delegate<void()> listener) { listeners_.Add(std::move(listener)); }
    void RemoveListener(const Delegate<void()>& listener) { listeners_.Remove(listener); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

    // Clicks the button as a press does: nothing unless active and interactable.
    void Press();

    void OnPointerClick(PointerEventData& event) override;
    void OnSubmit(BaseEventData& event) override;

private:
    Event<> listeners_;
};

// Registers Host.Selectable and Host.Button.
void RegisterSelectableTypes();

}  // namespace Host::Ui
