#pragma once
// Small components and helpers for the animation, camera-rig and guide tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Host/Animation/AnimatableFields.h"
#include "Host/Animation/Animator.h"
#include "Host/Graphics/Alpha.h"
#include "Host/Graphics/Drawable.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneObject.h"

namespace AnimationTests {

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
        const Host::RectF r = context.view.WorldRectToPixels(
            {p.x - extent.x / 2, p.y - extent.y / 2}, extent);
        context.renderer.FillRect({static_cast<int>(std::lround(r.x)),
                                   static_cast<int>(std::lround(r.y)),
                                   static_cast<int>(std::lround(r.width)),
                                   static_cast<int>(std::lround(r.height))},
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

inline void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Writes `shot` as <name>.png into the working folder when the running test has failed (for the
// reader), and into $BLOCKFALL_SHOTS_DIR when that is set. Without an installed image codec it
// writes <name>.ppm (binary PPM, without the alpha channel).
inline void KeepScreenshot(const Host::Image& shot, const std::string& name) {
    const char* dir = std::getenv("BLOCKFALL_SHOTS_DIR");
    if (!::testing::Test::HasFailure() && !dir) return;
    const std::string base = (dir ? std::string(dir) : std::string(".")) + "/" + name;
    if (Host::HasImageCodec()) {
        WriteFile(base + ".png", Host::CurrentImageCodec().EncodePng(shot));
        return;
    }
    std::string ppm = "P6\n" + std::to_string(shot.size.x) + " " + std::to_string(shot.size.y) +
                      "\n255\n";
    for (const auto& p : shot.pixels) ppm += {static_cast<char>(p.r), static_cast<char>(p.g),
                                              static_cast<char>(p.b)};
    WriteFile(base + ".ppm", ppm);
}

// Whether a pixel is close to `expected` (each channel within `tolerance` of 255).
inline bool Near(Host::Image::Pixel p, Host::Image::Pixel expected, int tolerance = 3) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(p.r, expected.r) && close(p.g, expected.g) && close(p.b, expected.b);
}

}  // namespace AnimationTests
