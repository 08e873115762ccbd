/*
 * Keeps the alpha and tint that a canvas multiplies into a graphic's own colour, and draws images
 * with the result. CrossFadeAlpha only records a fade; OnFrame moves canvasAlpha_ along it, and
 * DrawColor combines both colours when the image is drawn.
 */
#include "Host/Ui/Graphic.h"

#include <algorithm>

#include "Host/Frame/Clock.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneObject.h"
#include "Host/Ui/Canvas.h"

namespace Host::Ui {

void Graphic::SetCanvasAlpha(float alpha) {
    // A fade left running would overwrite this alpha in the next OnFrame.
    fade_.reset();
    canvasAlpha_ = alpha;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Written as a negation so that a NaN duration also takes this branch.
    if (!(duration > 0)) {
        SetCanvasAlpha(alpha);
        return;
    }
    fade_ = Fade{canvasAlpha_, alpha, duration, 0.0, ignoreTimeScale};
}

void Graphic::OnFrame() {
    if (!fade_) return;
    fade_->elapsed += fade_->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Capped at 1 so a long frame cannot overshoot the target. Fading from 1 to 0 over 2 seconds,
    // 0.5 seconds in, t is 0.25 and the alpha 0.75.
    const double t = std::min(1.0, fade_->elapsed / fade_->duration);
    canvasAlpha_ = fade_->from + static_cast<float>(t) * (fade_->to - fade_->from);
    if (t >= 1.0) fade_.reset();
}

UiRect Graphic::Rect() const {
    if (auto rect = GetComponent<RectTransform>()) return rect->Rect();
    for (Ref<SceneObject> o = GameObject(); o; o = o->Parent()) {
        if (auto canvas = o->GetComponent<Canvas>()) return canvas->Area();
    }
    return {};
}

Color Graphic::DrawColor() const {
    return {color.r * canvasTint_.r, color.g * canvasTint_.g, color.b * canvasTint_.b,
            color.a * canvasAlpha_};
}

void Image::DrawGraphic(Renderer& renderer, const Canvas& canvas, const UiRect& rect) {
    const Color c = DrawColor();
    if (c.a <= 0) return;
    const RectF pixels = canvas.ToPixels(rect);
    // A sprite that yields no texture falls through to the plain fill.
    if (const Texture* texture = sprite ? sprite->Get(renderer) : nullptr) {
        renderer.DrawTexture(*texture, pixels, c);
        return;
    }
    const Host::Image::Pixel p = ToPixel(c);
    const Vertex quad[4] = {
        {{pixels.x, pixels.y}, p, {}},
        {{pixels.x + pixels.width, pixels.y}, p, {}},
        {{pixels.x + pixels.width, pixels.y + pixels.height}, p, {}},
        {{pixels.x, pixels.y + pixels.height}, p, {}},
    };
    // Two triangles sharing the diagonal from top left to bottom right.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawGeometry(nullptr, quad, kIndices);
}

void RegisterGraphicTypes() {
    ComponentRegistry::Instance()
        .Register<Image>("Host.Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace Host::Ui
