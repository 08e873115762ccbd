#pragma once
// Host::Ui::Graphic: the base of what a canvas draws (images, texts), and Image, a rectangle of
// colour or a picture.
//
// A graphic draws inside its object's RectTransform with its colour multiplied by its canvas
// renderer colour, whose alpha CrossFadeAlpha moves: the colour is the graphic's own (scene data,
// animations), the renderer alpha is what fades change. A fade moves linearly from the alpha at
// the call to the target over the duration, in game time or, with ignoreTimeScale, in unscaled
// time (so it runs on while the time scale is 0); a new fade replaces a running one; a duration
// of 0 or less sets the target at once. Fades advance in the frame update.
// raycastTarget: whether pointer events see the graphic (Host/Ui/EventSystem.h).

#include <optional>

#include "Host/Graphics/Alpha.h"
#include "Host/Graphics/Renderer.h"
#include "Host/Graphics/SpriteRenderer.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"
#include "Host/Ui/RectTransform.h"

namespace Host::Ui {

class Canvas;

class Graphic : public Component, public IHasAlpha {
public:
    // Scene fields.
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    // The alpha of the canvas renderer colour: 1 until a fade or SetCanvasAlpha changes it.
    float CanvasAlpha() const noexcept { return canvasAlpha_; }
    void SetCanvasAlpha(float alpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsFading() const noexcept { return fade_.has_value(); }
    // The red, green and blue of the canvas renderer colour (white until a control tints it);
    // its alpha is CanvasAlpha().
    Color CanvasTint() const noexcept { return canvasTint_; }
    void SetCanvasTint(Color tint) noexcept { canvasTint_ = {tint.r, tint.g, tint.b, 1}; }

    // The rectangle it draws in (its RectTransform's; the canvas area without one).
    UiRect Rect() const;
    // The colour it draws with: its colour times the canvas renderer colour.
    Color DrawColor() const;

    // Draws the graphic for `canvas` in `rect`, its laid-out rectangle.
    virtual void DrawGraphic(Renderer& renderer, const Canvas& canvas, const UiRect& rect) = 0;

    void OnFrame() override;

private:
    struct Fade {
        float from;
        float to;
        double duration;
        double elapsed;
        bool unscaled;
    };
    float canvasAlpha_ = 1;
    Color canvasTint_{1, 1, 1, 1};
    std::optional<Fade> fade_;
};

class Image : public Graphic {
public:
    // Scene field "sprite": a picture file relative to the asset folder (Host/Graphics/
    // SpriteRenderer.h), drawn stretched over the rectangle and tinted by the draw colour; without
    // one the rectangle is filled with the draw colour.
    SpritePicturePtr sprite;

    void DrawGraphic(Renderer& renderer, const Canvas& canvas, const UiRect& rect) override;
};

// Registers Host.Image (the interface image).
void RegisterGraphicTypes();

}  // namespace Host::Ui
