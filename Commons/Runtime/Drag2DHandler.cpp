/*
 * Turns each pointer event into a position local to the object of cd and invokes the matching
 * event list, with GetLocalPosition as the shared conversion that throws before any listener runs
 * if the main camera or cd is none.
 */
#include "Commons/Runtime/Drag2DHandler.h"

#include "Host/Core/Errors.h"
#include "Host/Graphics/Camera.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneObject.h"

namespace Brenn::Commons {

Host::Vector3 Drag2DHandler::GetLocalPosition(const Host::Ui::PointerEventData& event) const {
    // Looked up for each event, so a change of main camera takes effect at the next one.
    auto camera = Host::Camera::Main();
    if (!camera) throw Host::NullReferenceError("Drag2DHandler: there is no main camera.");
    if (!cd) throw Host::NullReferenceError("Drag2DHandler: cd is not set.");
    const Host::Vector3 world = camera->ScreenToWorldPoint({event.position.x, event.position.y, 0});
    // The result is relative to the object's origin: with the object at (2, 1), unrotated and
    // unscaled, world (5, 3) becomes (3, 2).
    Host::Vector3 local = cd->Object().WorldToLocalMatrix().MultiplyPoint(world);
    local.z = 0;
    return local;
}

void Drag2DHandler::OnPointerDown(Host::Ui::PointerEventData& event) {
    onPointerDown.Invoke(GetLocalPosition(event));
}

void Drag2DHandler::OnDrag(Host::Ui::PointerEventData& event) {
    // Nothing clamps the position to the box, so a drag can report points outside it.
    onDrag.Invoke(GetLocalPosition(event));
}

void Drag2DHandler::OnPointerUp(Host::Ui::PointerEventData& event) {
    onPointerUp.Invoke(GetLocalPosition(event));
}

void Drag2DHandler::Register() {
    Host::ComponentRegistry::Instance()
        .Register<Drag2DHandler>("Brenn.Commons.Drag2DHandler")
        .Field("cd", &Drag2DHandler::cd)
        .Field("onPointerDown", &Drag2DHandler::onPointerDown)
        .Field("onDrag", &Drag2DHandler::onDrag)
        .Field("onPointerUp", &Drag2DHandler::onPointerUp);
}

}  // namespace Brenn::Commons
