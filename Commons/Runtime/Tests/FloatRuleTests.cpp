// The screen-fitting and anchor rules computed step by step in single precision, bit for bit:
// every product and every sum rounded on its own, in the order the rules state. A model here
// computes the same steps with each result forced through memory, where no compiler can fuse a
// product into the next sum; the components must give exactly its bits, on every target (the
// suite runs once more for an FMA target: scripts/test --fma).

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "Commons/Runtime/Anchors/FlexTransformLegacy.h"
#include "Commons/Runtime/Components/ComponentTypes.h"
#include "Commons/Runtime/Components/SizePerfectCamera.h"
#include "Host/Graphics/Camera.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Brenn::Commons::Anchors::FlexTransformLegacy;
using Brenn::Commons::Components::SizePerfectCamera;
using Host::Vector2;
using Host::Vector2Int;
using Host::Vector3;

// One single-precision result, rounded and kept apart from whatever follows.
float Kept(float v) {
    // The volatile store and load round the value to a float before it is used again. With a = 1 +
    // 2^-12, a * a rounds to 1 + 2^-11, and subtracting 1 + 2^-11 leaves 0; a fused step would
    // leave 2^-24.
    volatile float kept = v;
    return kept;
}
float Mul(float a, float b) {
    return Kept(a * b);
}
float Add(float a, float b) {
    return Kept(a + b);
}
float Div(float a, float b) {
    return Kept(a / b);
}

// Stricter than ==, as 0 and -0 differ here, but two NaNs with the same bits match, which == would
// deny.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool SameBits(Vector3 a, Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
std::string Text(Vector3 v) {
    return fmt::format("({0}, {1}, {2})", v.x, v.y, v.z);
}

// The settings of one anchor.
struct Anchor {
    // Mirrors the settings of FlexTransformLegacy, so that one set of values can feed both the
    // component and Model(). A setting missing from ApplyTo() would leave the two computing from
    // different input.
    Vector3 position, positionMs, anchor;
    Vector2 size, sizeMs, weight, weightMs, landscapeUnit, portraitUnit;
    bool inheritOrientation = true;

    void ApplyTo(FlexTransformLegacy& f) const {
        f.position = position;
        f.positionMs = positionMs;
        f.anchor = anchor;
        f.size = size;
        f.sizeMs = sizeMs;
        f.weight = weight;
        f.weightMs = weightMs;
        f.landscapeUnit = landscapeUnit;
        f.portraitUnit = portraitUnit;
        f.inheritOrientation = inheritOrientation;
    }
};

// What Model() yields for one anchor and takes in for its children. Orientation is 0 for landscape
// and 1 for portrait; the z of the size is the depth.
struct Result {
    Vector3 sizeFinal, positionFinal;
    int orientation = 0;
};

// The anchor rule, one rounded step at a time.
Result Model(const Anchor& a, const Result* parent) {
    // Only the base size is held at zero or above; sizeMs and the parent's share may still make a
    // side negative. A size of (-5, 3) counts as (0, 3), which makes a root portrait.
    const float cx = a.size.x > 0 ? a.size.x : 0;
    const float cy = a.size.y > 0 ? a.size.y : 0;
    Result r;
    // A root goes by its own clamped size, a child by its parent: either the parent's orientation
    // or the shape of the parent's final size. A child's own size has no say, and equal sides
    // count as landscape.
    if (!parent) {
        r.orientation = cx >= cy ? 0 : 1;
    } else if (a.inheritOrientation) {
        r.orientation = parent->orientation;
    } else {
        r.orientation = parent->sizeFinal.x >= parent->sizeFinal.y ? 0 : 1;
    }
    const bool landscape = r.orientation == 0;
    // In portrait the two parts change places: a sizeMs of (3, 7) adds 7 to the width and 3 to the
    // height.
    const auto xy = [&](Vector2 v) { return landscape ? v : Vector2{v.y, v.x}; };
    float sx = Add(cx, xy(a.sizeMs).x);
    float sy = Add(cy, xy(a.sizeMs).y);
    // The shares are added one by one, since floats summed in another order can round differently.
    // A size of 10, sizeMs 2, weight 0.5 and weightMs 0.25 under a parent 100 wide give 12, then
    // 62, then 87. Only weightMs is swapped in portrait, weight is not.
    if (parent) {
        const float px = parent->sizeFinal.x;
        const float py = parent->sizeFinal.y;
        const Vector2 m = xy(a.weightMs);
        sx = Add(sx, Mul(a.weight.x, px));
        sx = Add(sx, Mul(m.x, px));
        sy = Add(sy, Mul(a.weight.y, py));
        sy = Add(sy, Mul(m.y, py));
    }
    // The geometric mean of the sides: 4 by 9 gives 6. If just one side is negative this is a NaN,
    // which carries on into the z of the position.
    const float depth = Kept(std::sqrt(Mul(sx, sy)));
    r.sizeFinal = {sx, sy, depth};
    const Vector2 u = landscape ? a.landscapeUnit : a.portraitUnit;
    const Vector3 v = a.positionMs;
    // Portrait swaps positionMs but not the unit. With a unit of (2, 3) and positionMs (5, 7),
    // landscape gives (10, 21) and portrait (14, 15). The z part is not scaled in either.
    const Vector3 offset = landscape ? Vector3{Mul(u.x, v.x), Mul(u.y, v.y), v.z}
                                     : Vector3{Mul(u.x, v.y), Mul(u.y, v.x), v.z};
    r.positionFinal = {Add(Add(a.position.x, offset.x), Mul(a.anchor.x, sx)),
                       Add(Add(a.position.y, offset.y), Mul(a.anchor.y, sy)),
                       Add(Add(a.position.z, offset.z), Mul(a.anchor.z, depth))};
    return r;
}

// Values with full mantissas, of either sign, now and then exactly zero.
class Values {
public:
    // One draw in ten is exactly zero, a value that the uniform range would hardly ever hit.
    float Any(float range) {
        if (pick_(random_) == 0) return 0;
        return std::uniform_real_distribution<float>(-range, range)(random_);
    }
    // Braces evaluate their parts from left to right, so the draws are made in a fixed order; the
    // arguments of an ordinary call would not promise that.
    Vector2 Two(float range) { return {Any(range), Any(range)}; }
    Vector3 Three(float range) { return {Any(range), Any(range), Any(range)}; }
    bool Flag() { return pick_(random_) < 5; }

private:
    // The fixed seed makes a run repeatable with the same standard library, so a reported case
    // number can be found again.
    std::mt19937 random_{20240611};
    std::uniform_int_distribution<int> pick_{0, 9};
};

Anchor RandomAnchor(Values& values) {
    Anchor a;
    a.position = values.Three(40);
    a.positionMs = values.Three(40);
    a.anchor = values.Three(1.5f);
    a.size = values.Two(30);
    a.sizeMs = values.Two(30);
    a.weight = values.Two(2);
    a.weightMs = values.Two(2);
    a.landscapeUnit = values.Two(3);
    a.portraitUnit = values.Two(3);
    a.inheritOrientation = values.Flag();
    return a;
}

TEST(FloatRules, AnchorsOfThreeGenerationsGiveTheStepByStepBits) {
    Brenn::Commons::Components::RegisterComponentTypes();
    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR, {1080, 1920}};
    auto rootObject = fixture.host.CreateObject("Root");
    auto childObject = fixture.host.CreateObject("Child");
    childObject->SetParent(rootObject);
    auto grandchildObject = fixture.host.CreateObject("Grandchild");
    grandchildObject->SetParent(childObject);
    auto root = rootObject->AddComponent<FlexTransformLegacy>();
    auto child = childObject->AddComponent<FlexTransformLegacy>();
    auto grandchild = grandchildObject->AddComponent<FlexTransformLegacy>();
    rootObject->SetActive(false);  // activation rebuilds the child lists with every child there
    rootObject->SetActive(true);

    Values values;
    constexpr int kCases = 2000;
    int differing = 0;
    for (int i = 0; i < kCases; ++i) {
        const Anchor a = RandomAnchor(values);
        const Anchor b = RandomAnchor(values);
        const Anchor c = RandomAnchor(values);
        b.ApplyTo(*child);
        c.ApplyTo(*grandchild);
        a.ApplyTo(*root);
        // Comes after the settings of all three anchors, so that whatever the new root size passes
        // down meets the settings of this case and not those of the case before.
        root->SetSize(a.size);

        // Each result is the parent of the next, so a wrong bit in the root can spread to its
        // descendants. The root is compared first, which puts the report nearest the cause ahead.
        const Result ra = Model(a, nullptr);
        const Result rb = Model(b, &ra);
        const Result rc = Model(c, &rb);
        const struct {
            const char* name;
            const FlexTransformLegacy& anchor;
            const Result& model;
        } generations[] = {
            {"root", *root, ra}, {"child", *child, rb}, {"grandchild", *grandchild, rc}};
        for (const auto& g : generations) {
            const bool same = SameBits(g.anchor.SizeFinal(), g.model.sizeFinal) &&
                              SameBits(g.anchor.PositionFinal(), g.model.positionFinal) &&
                              g.anchor.Orientation() == g.model.orientation;
            if (same) continue;
            // Counts every anchor that differs, up to three per case, but describes only the first
            // five to keep the output readable.
            if (++differing <= 5) {
                ADD_FAILURE() << "case " << i << ", " << g.name << ": size "
                              << Text(g.anchor.SizeFinal()) << " position "
                              << Text(g.anchor.PositionFinal()) << " orientation "
                              << g.anchor.Orientation() << "; step by step: size "
                              << Text(g.model.sizeFinal) << " position "
                              << Text(g.model.positionFinal) << " orientation "
                              << g.model.orientation;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "anchors of " << kCases << " cases differ from the rule's bits";
}

// The camera size rule and the visible size it reports, one rounded step at a time.
float SizeModel(Vector2 range, Vector2Int screen) {
    const float x = range.x;
    const float y = range.y;
    const auto w = static_cast<float>(screen.x);
    const auto h = static_cast<float>(screen.y);
    // Compares range and screen shape by cross products, without dividing. A range of (10, 16) on
    // 1080 x 1920 gives 17280 < 19200, so the width decides: 10 * 1920 / 1080 / 2, about 8.89.
    if (Mul(y, w) < Mul(x, h)) return Mul(Div(Mul(x, h), w), 0.5f);
    // Here the range is laid on its side, with x as the height. (10, 16) on 1920 x 1080 gives
    // 19200 > 17280, so the size is 5, half of x.
    if (Mul(x, w) > Mul(y, h)) return Mul(x, 0.5f);
    // On a wide screen, y is fitted to the width: (9, 16) on 1920 x 1080 gives 16 * 1080 / 1920 /
    // 2 = 4.5. On a tall or square one, half of y is the size.
    if (w > h) return Mul(Div(Mul(y, h), w), 0.5f);
    return Mul(y, 0.5f);
}

TEST(FloatRules, TheCameraSizeAndTheVisibleSizeGiveTheStepByStepBits) {
    Brenn::Commons::Components::RegisterComponentTypes();
    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR, {1080, 1920}};
    auto object = fixture.host.CreateObject("Camera");
    auto camera = object->AddComponent<Host::Camera>();
    auto fitter = object->AddComponent<SizePerfectCamera>();
    fixture.loop.Step();

    Values values;
    int cases = 0;
    int differing = 0;
    // The unequal steps give 31 widths by 34 heights, 1054 screens, from wide to tall; the first
    // one is square.
    for (int w = 240; w <= 3200; w += 97) {
        for (int h = 240; h <= 3200; h += 89) {
            ++cases;
            // Keeps both sides between 0.5 and 30.5, so that a draw of zero still leaves a range
            // with some extent.
            const Vector2 range{std::fabs(values.Any(30)) + 0.5f, std::fabs(values.Any(30)) + 0.5f};
            fitter->sizeRange = range;
            // No frame is stepped between this and the checks, so the camera must have its new
            // size by the time it is read.
            fixture.host.SetScreenSize({w, h});
            const float s = SizeModel(range, {w, h});
            // The visible height is twice the camera size, and the width follows from the screen:
            // a size of 8 on 1080 x 1920 shows 16 high and 16 * 1080 / 1920 = 9 wide. Multiplying
            // before dividing is part of the rule, as the other order can round differently.
            const Vector2 visible{Div(Mul(Mul(2, s), static_cast<float>(w)), static_cast<float>(h)),
                                  Mul(2, s)};
            // Holds the static function, the camera and the reported viewport to the same model,
            // so it also catches a size that is computed correctly but not handed to the camera.
            const bool same = SameBits(SizePerfectCamera::OrthographicSizeFor(range, {w, h}), s) &&
                              SameBits(camera->OrthographicSize(), s) &&
                              SameBits(fitter->ViewportSize().x, visible.x) &&
                              SameBits(fitter->ViewportSize().y, visible.y);
            if (!same && ++differing <= 5) {
                ADD_FAILURE() << w << "x" << h << " range (" << range.x << ", " << range.y
                              << "): size " << camera->OrthographicSize() << " visible ("
                              << fitter->ViewportSize().x << ", " << fitter->ViewportSize().y
                              << "); step by step: size " << s << " visible (" << visible.x << ", "
                              << visible.y << ")";
            }
        }
    }
    EXPECT_EQ(differing, 0) << "of " << cases << " screens";
}

}  // namespace
