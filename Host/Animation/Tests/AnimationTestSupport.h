#pragma once
// Small components and helpers for the animation, camera-rig and guide tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Animation/AnimatableFields.h"
#include "Host/Animation/Animator.h"
#include "Host/Graphics/Alpha.h"
#include "Host/Graphics/Drawable.h"
#include "Host/Graphics/Tests/PixelChecks.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneObject.h"

namespace AnimationTests {

using Host::Testing::KeepScreenshot;
using Host::Testing::Near;
using Host::Testing::WriteFile;

// A filled square of `size` world units (times the object's scale) centred on its object, in
// `color` with its alpha.
class Square : public Host::Drawable, public Host::IHasAlpha {
public:
    float size = 1;
    Host::Color color{1, 0, 0, 1};

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    void Draw(Host::DrawContext& context) override {
        const Host::Vector3 p = Object().Position();
        const Host::Vector3 s = Object().LossyScale();
        const Host::Vector2 extent{size * s.x, size * s.y};
        const Host::RectF r =
            context.view.WorldRectToPixels({p.x - extent.x / 2, p.y - extent.y / 2}, extent);
        context.renderer.FillRect(
            {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
             static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))},
            color);
    }
};

// A component with numeric fields that clips may drive, and a journal of what it saw.
class Blinker : public Host::Component {
public:
    int level = 0;
    float glow = 0;
    std::vector<std::string> seen;  // "frame x=..", "applied x=.."

    void OnFrame() override { Note("frame"); }
    void OnAnimationApplied() override { Note("applied"); }

private:
    void Note(const char* what) {
        seen.push_back(std::string(what) + " x=" + std::to_string(Object().LocalPosition().x));
    }
};

inline void RegisterTestTypes() {
    Host::RegisterCameraType();
    Host::RegisterAnimationTypes();
    auto& registry = Host::ComponentRegistry::Instance();
    Host::RegisterDrawableFields(registry.Register<Square>("Tests.Square")
                                     .Field("size", &Square::size)
                                     .Field("color", &Square::color));
    registry.Register<Blinker>("Tests.Blinker")
        .Field("level", &Blinker::level)
        .Field("glow", &Blinker::glow);
    Host::AnimatableFields::Register("Tests.Blinker", &Blinker::level, "level");
    Host::AnimatableFields::Register("Tests.Blinker", &Blinker::glow, "glow");
}

}  // namespace AnimationTests
