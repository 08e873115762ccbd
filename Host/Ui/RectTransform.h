#pragma once
// Host::Ui::RectTransform: the rectangle of an interface object, laid out inside its parent's.
//
// Interface space is the canvas's: units of the canvas's reference pixels (Host/Ui/Canvas.h),
// origin at the bottom left of the canvas, y up. An object's rectangle follows from its parent's
// (the parent object's RectTransform, or the canvas's whole area for an object without one):
//   the anchors (anchorMin, anchorMax: fractions of the parent's rectangle) mark a region of the
//   parent; the rectangle is that region grown by sizeDelta, and its pivot (a fraction of its own
//   size) lies at the region's point at the same fraction, moved by anchoredPosition.
// With both anchors at one point the size is sizeDelta and anchoredPosition places the pivot
// relative to that point; with anchors (0, 0) and (1, 1) and sizeDelta (0, 0) it fills its parent.

#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/Ref.h"

namespace Host::Ui {

class Canvas;

// A float rectangle of interface space: lower-left corner and size.
struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    friend constexpr bool operator==(UiRect, UiRect) = default;
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

class RectTransform : public Component {
public:
    // Scene fields.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // This object's rectangle in its canvas's interface space; the whole canvas area is the root.
    UiRect Rect() const;
    // The rectangle as `parent` would lay it out (for layouts that know their parent's rectangle).
    UiRect LayoutIn(const UiRect& parent) const;
    // The nearest canvas on this object or above, or null.
    Ref<Canvas> OwningCanvas() const;
};

// Registers Host.RectTransform.
void RegisterRectTransformType();

}  // namespace Host::Ui
