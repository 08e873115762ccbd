/*
 * Keeps one on/off state and drives the alpha of two graphics from it. Clicks and submits pass
 * through InternalSwitch, which checks that the control may react, while code that sets the state
 * goes straight to Set; both end in PlayEffect and, if asked for, the event. Activation and scene
 * start show the current state without a fade.
 */
#include "Commons/Runtime/Components/Switch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Host/Scene/ComponentRegistry.h"

namespace Host {

// A switch transition in scene data: its number (0 None, 1 Fade).
template <>
struct FieldCodec<Brenn::Commons::Components::Switch::SwitchTransition> {
    using T = Brenn::Commons::Components::Switch::SwitchTransition;
    static void Read(T& out, const FieldValue& value, FieldReader& reader) {
        out = static_cast<T>(detail::ReadSigned(value, reader, 0, 1));
    }
    static void Remap(T&, const RemapTable&) {}
};

}  // namespace Host

namespace Brenn::Commons::Components {

namespace {

// Whether `a` is 0 within a float's tolerance.
bool ApproximatelyZero(float a) {
    // The relative term is never larger than the value itself, so in effect only alphas within a
    // few of the smallest denormals of 0 pass; a faint 0.001 still counts as shown.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), 0.0f),
                                     std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(0.0f - a) < tolerance;
}

}  // namespace

void Switch::Set(bool value, bool sendCallback) {
    // An unchanged value neither restarts the fade nor notifies; OnAnimationApplied has to work
    // around this return.
    if (value == m_IsOn) return;
    // Stored before the effect and the event, since PlayEffect reads m_IsOn and listeners may
    // query it.
    m_IsOn = value;
    PlayEffect(switchTransition == SwitchTransition::None);
    if (sendCallback) onValueChanged.Invoke(m_IsOn);
}

void Switch::PlayEffect(bool instant) {
    const float duration = instant ? 0.0f : kFadeSeconds;
    // The two graphics get opposite targets, and either one may be absent.
    if (graphicOn) graphicOn->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, duration, true);
    if (graphicOff) graphicOff->CrossFadeAlpha(m_IsOn ? 0.0f : 1.0f, duration, true);
}

void Switch::InternalSwitch() {
    if (IsActive() && IsInteractable()) Set(!m_IsOn, true);
}

void Switch::OnPointerClick(Host::Ui::PointerEventData& event) {
    if (event.button != Host::Ui::PointerButton::Left) return;
    InternalSwitch();
}

void Switch::OnSubmit(Host::Ui::BaseEventData&) {
    InternalSwitch();
}

void Switch::OnActivate() {
    Selectable::OnActivate();
    PlayEffect(true);
}

void Switch::OnSceneStart() {
    PlayEffect(true);
}

void Switch::OnAnimationApplied() {
    if (graphicOn) {
        const bool shown = !ApproximatelyZero(graphicOn->CanvasAlpha());
        if (m_IsOn != shown) {
            // Takes on the animated state first so that Set sees a change. If the switch is on and
            // graphicOn has alpha 0, m_IsOn becomes false, then Set(true, true) restores it, fades
            // the graphics back and notifies with true.
            m_IsOn = shown;
            Set(!shown, true);
        }
    }
    if (graphicOff) {
        const bool offShown = !ApproximatelyZero(graphicOff->CanvasAlpha());
        // The off graphic reads inverted: visible means off.
        if (m_IsOn != !offShown) {
            m_IsOn = !offShown;
            Set(offShown, true);
        }
    }
    Selectable::OnAnimationApplied();
}

void Switch::Register() {
    Host::ComponentRegistry::Instance()
        .Register<Switch>("Brenn.Commons.Components.Switch")
        .Field("interactable", &Switch::interactable)
        .Field("targetGraphic", &Switch::targetGraphic)
        .Field("switchTransition", &Switch::switchTransition)
        .Field("graphicOn", &Switch::graphicOn)
        .Field("graphicOff", &Switch::graphicOff)
        .Field("onValueChanged", &Switch::onValueChanged)
        .Field("m_IsOn", &Switch::m_IsOn)
        .Method("SetIsOn", &Switch::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Switch::SetIsOnWithoutNotify);
}

}  // namespace Brenn::Commons::Components
