/*
 * Computes interface rectangles from anchors, pivot and offsets. Rect climbs the parents
 * recursively until it meets a canvas or an object without a RectTransform, then applies LayoutIn
 * on the way back down; nothing is cached, so each call sees the current fields.
 */
#include "Host/Ui/RectTransform.h"

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneObject.h"
#include "Host/Ui/Canvas.h"

namespace Host::Ui {

// Example: in a parent (0, 0, 800, 600) with anchors (0, 0) and (1, 1), a centred pivot and
// sizeDelta (-20, -20), the size is 780 by 580, the pivot lands at (400, 300) and the result is
// (10, 10, 780, 580).
UiRect RectTransform::LayoutIn(const UiRect& parent) const {
    const Vector2 regionMin{parent.x + anchorMin.x * parent.width,
                            parent.y + anchorMin.y * parent.height};
    const Vector2 regionMax{parent.x + anchorMax.x * parent.width,
                            parent.y + anchorMax.y * parent.height};
    const Vector2 region = regionMax - regionMin;
    const Vector2 size{region.x + sizeDelta.x, region.y + sizeDelta.y};
    const Vector2 pivotAt{regionMin.x + region.x * pivot.x + anchoredPosition.x,
                          regionMin.y + region.y * pivot.y + anchoredPosition.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

UiRect RectTransform::Rect() const {
    // The parent's rectangle: its RectTransform's, or, at a canvas or above the interface
    // objects, the canvas area.
    const SceneObject& self = Object();
    if (auto canvas = self.GetComponent<Canvas>()) return canvas->Area();
    auto parent = self.Parent();
    if (!parent) return LayoutIn({});
    if (auto parentRect = parent->GetComponent<RectTransform>()) {
        return LayoutIn(parentRect->Rect());
    }
    // A parent without a RectTransform ends the climb: rectangles further up are passed over in
    // favour of the canvas area.
    if (auto canvas = OwningCanvas()) return LayoutIn(canvas->Area());
    return LayoutIn({});
}

Ref<Canvas> RectTransform::OwningCanvas() const {
    for (Ref<SceneObject> o = GameObject(); o; o = o->Parent()) {
        if (auto canvas = o->GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

void RegisterRectTransformType() {
    ComponentRegistry::Instance()
        .Register<RectTransform>("Host.RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace Host::Ui
