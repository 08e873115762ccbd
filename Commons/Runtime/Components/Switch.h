#pragma once
// Switch: an on/off control drawn by two graphics, one shown when on and one when off, which
// cross-fade (in unscaled time) when the state changes. A left click or a submit toggles it while
// it is active and interactable; onValueChanged receives each new state set with notification.
// An animation that shows the other graphic is taken back after it applied (OnAnimationApplied),
// and the listeners receive the state that the switch keeps.

#include "Host/Scene/EventList.h"
#include "Host/Ui/EventSystem.h"
#include "Host/Ui/Graphic.h"
#include "Host/Ui/Selectable.h"

namespace Brenn::Commons::Components {

class Switch : public Host::Ui::Selectable,
               public Host::Ui::IPointerClickHandler,
               public Host::Ui::ISubmitHandler {
public:
    enum class SwitchTransition : int { None = 0, Fade = 1 };
    static constexpr float kFadeSeconds = 0.1f;

    SwitchTransition switchTransition = SwitchTransition::Fade;
    Host::Ref<Host::Ui::Graphic> graphicOn;
    Host::Ref<Host::Ui::Graphic> graphicOff;
    Host::EventList<bool> onValueChanged;
    bool m_IsOn = false;

    bool isOn() const noexcept { return m_IsOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    void OnPointerClick(Host::Ui::PointerEventData& event) override;
    void OnSubmit(Host::Ui::BaseEventData& event) override;

    // Calls of the canvas's rebuild; a switch has nothing to rebuild.
    void Rebuild(int updateStage) { (void)updateStage; }
    void LayoutComplete() {}
    void GraphicUpdateComplete() {}

    void OnActivate() override;
    void OnSceneStart() override;
    void OnAnimationApplied() override;

    static void Register();

private:
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);
    void InternalSwitch();
};

}  // namespace Brenn::Commons::Components
