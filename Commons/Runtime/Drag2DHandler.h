#pragma once
// Drag2DHandler: passes pointer down, drag and up on a 2D box shape on as positions in the box's
// object's local space (z always 0), through event lists of the scene data.

#include "Host/Math/Math.h"
#include "Host/Physics2D/Collider2D.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/EventList.h"
#include "Host/Ui/EventSystem.h"

namespace Brenn::Commons {

class Drag2DHandler : public Host::Component,
                      public Host::Ui::IPointerDownHandler,
                      public Host::Ui::IDragHandler,
                      public Host::Ui::IPointerUpHandler {
public:
    Host::Ref<Host::BoxCollider2D> cd;
    Host::EventList<Host::Vector3> onPointerDown;
    Host::EventList<Host::Vector3> onDrag;
    Host::EventList<Host::Vector3> onPointerUp;

    void OnPointerDown(Host::Ui::PointerEventData& event) override;
    void OnDrag(Host::Ui::PointerEventData& event) override;
    void OnPointerUp(Host::Ui::PointerEventData& event) override;

    static void Register();

private:
    Host::Vector3 GetLocalPosition(const Host::Ui::PointerEventData& event) const;
};

}  // namespace Brenn::Commons
