#pragma once
// Host::Ui::Canvas and CanvasScaler: the screen-space surface of the interface.
//
// A canvas covers the whole screen and is drawn after the world (a screen pass of the draw
// system, Host/Graphics/DrawSystem.h), canvases by sortingOrder, lowest first. Its interface
// space (Host/Ui/RectTransform.h) measures the screen in units of ScaleFactor() pixels: without
// a scaler one unit is one pixel; with a CanvasScaler on the canvas's object the units are the
// scaler's reference pixels. The canvas draws the graphics of its object tree depth first, a
// parent before its children and children in their order, so later siblings draw over earlier
// ones (and get pointer events first).
//
// CanvasScaler (scale with the screen size): with reference resolution (rw, rh) and a screen
// of (w, h) pixels, the scale is 2^((1 - m) log2(w / rw) + m log2(h / rh)) with m the
// matchWidthOrHeight value: 0 matches the width (the reference width fills the screen width), 1
// the height, values between blend the two in logarithmic space.

#include <cstdint>
#include <vector>

#include "Host/Graphics/Renderer.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"
#include "Host/Ui/RectTransform.h"

namespace Host::Ui {

class Graphic;

class CanvasScaler : public Component {
public:
    // Scene fields.
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;

    Vector2 ReferenceResolution() const noexcept { return referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) noexcept { referenceResolution = resolution; }
    float MatchWidthOrHeight() const noexcept { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) noexcept { matchWidthOrHeight = match; }

    // Screen pixels per interface unit on a screen of `screen` pixels.
    float ScaleFor(Vector2Int screen) const;
};

class Canvas : public Component {
public:
    // Scene fields.
    int sortingOrder = 0;

    ~Canvas() override;

    // Screen pixels per interface unit now.
    float ScaleFactor() const;
    // The canvas area in interface space: (0, 0) to the screen size over the scale.
    UiRect Area() const;
    // An interface point to screen pixels (origin top left, y down) and back.
    Vector2 ToScreen(Vector2 point) const;
    Vector2 FromScreen(Vector2 screen) const;
    // The pixel rectangle of an interface rectangle, for drawing.
    RectF ToPixels(const UiRect& rect) const;

    // Draws the canvas's graphics onto `renderer`; the draw system's screen pass calls it.
    void Draw(Renderer& renderer);

    struct LaidOut {
        Ref<Graphic> graphic;
        UiRect rect;
    };
    // The active graphics of the canvas's tree in drawing order, with their rectangles: from this
    // or the previous frame's draw, or laid out now.
    const std::vector<LaidOut>& Layout();

    // Active and enabled canvases by sortingOrder (creation order among equals).
    static std::vector<Canvas*> DrawOrder();
    // The same into `out` (cleared first), for callers that keep its storage.
    static void DrawOrder(std::vector<Canvas*>& out);

    void OnActivate() override;
    void OnDeactivate() override;

private:
    void LayOut();

    std::uint64_t pass_ = 0;  // the draw system's screen pass, while active
    std::vector<LaidOut> layout_;
    std::int64_t layoutFrame_ = -2;  // the frame count when layout_ was made
    bool layoutDrawn_ = false;       // made by a draw
    Vector2Int layoutScreen_{-1, -1};
};

// Registers Host.Canvas and Host.CanvasScaler.
void RegisterCanvasTypes();

}  // namespace Host::Ui
