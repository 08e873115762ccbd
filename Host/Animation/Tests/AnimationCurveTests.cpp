// Animation curves: Hermite spans between keys, clamping outside, the linear and constant forms,
// and their scene data.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Host/Animation/AnimationCurve.h"
#include "Host/Animation/Tests/AnimationTestSupport.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Testing/TempFolder.h"

namespace {

using Host::AnimationCurve;
using Host::Keyframe;
using ::testing::HasSubstr;

// As an outTangent this turns a span into a step that holds its first key's value.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Covers clamping, interpolation within a span and choice of span in one table, so a new curve
// shape needs just a curve and some rows.
TEST(AnimationCurveTest, EvaluatesOnATableOfCurvesAndTimes) {
    const AnimationCurve none;
    // With one key there is no span to interpolate, so times before, at and after 2 give its value
    // 5.
    const AnimationCurve single({Keyframe{2, 5, 1, 1}});
    const AnimationCurve constant = AnimationCurve::Constant(3);
    // The slope is (0.2 - 1) / 20 = -0.04 per unit of time, so time 5 gives 1 - 0.2 = 0.8 and time
    // 19 gives 1 - 0.76 = 0.24.
    const AnimationCurve linear = AnimationCurve::Linear(0, 1, 20, 0.2f);
    // Flat tangents reduce the span to 3s^2 - 2s^3: at s = 0.25 that is 0.1875 - 0.03125 =
    // 0.15625.
    const AnimationCurve smooth({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}});
    // Tangents 2 and -1 over a span of 2: by hand, h10*2*2 + h01*1 + h11*2*(-1).
    const AnimationCurve tangents({Keyframe{0, 0, 0, 2}, Keyframe{2, 1, -1, 0}});
    // Time 2 is halfway through the span from 1 to 3, and flat tangents give the mean there: (10 +
    // 4) / 2 = 7.
    const AnimationCurve three({Keyframe{0, 0, 0, 0}, Keyframe{1, 10, 0, 0}, Keyframe{3, 4, 0, 0}});
    const AnimationCurve step({Keyframe{0, 1, 0, kInf}, Keyframe{1, 5, 0, 0}});
    struct Case {
        const char* what;
        // A reference, so the curves above must outlive the table.
        const AnimationCurve& curve;
        float time;
        float expected;
    };
    // clang-format off
    const Case cases[] = {
        {"no keys", none, 1, 0},
        {"single key before", single, -1, 5},
        {"single key at", single, 2, 5},
        {"single key after", single, 10, 5},
        {"constant", constant, -100, 3},
        {"constant later", constant, 100, 3},
        {"linear start", linear, 0, 1},
        {"linear level 1", linear, 1, 0.96f},
        {"linear level 5", linear, 5, 0.8f},
        {"linear level 10", linear, 10, 0.6f},
        {"linear level 19", linear, 19, 0.24f},
        {"linear end", linear, 20, 0.2f},
        {"linear after the end", linear, 25, 0.2f},
        {"linear before the start", linear, -3, 1},
        {"flat tangents: smoothstep middle", smooth, 0.5f, 0.5f},
        {"flat tangents: a quarter in", smooth, 0.25f, 0.15625f},
        {"tangents, middle", tangents, 1, 1.25f},
        {"tangents, a quarter in", tangents, 0.5f, 0.8125f},
        {"tangents, after the end", tangents, 3, 1},
        {"three keys, second span", three, 2, 7},
        {"three keys, on the middle key", three, 1, 10},
        {"infinite tangent holds the span start", step, 0.9f, 1},
        {"infinite tangent, the next key", step, 1, 5},
        {"NaN time: the first key", linear, std::nanf(""), 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The tolerance absorbs float rounding in the cubic; the expected values are exact results
        // worked out by hand.
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
    }
}

TEST(AnimationCurveTest, LinearAndConstantBuildTheirKeys) {
    const auto linear = AnimationCurve::Linear(0, 1, 20, 0.2f);
    ASSERT_EQ(linear.Length(), 2u);
    // Both ends carry the slope of the line, which is what makes the Hermite span straight.
    EXPECT_FLOAT_EQ(linear.Keys()[0].outTangent, -0.04f);
    EXPECT_FLOAT_EQ(linear.Keys()[1].inTangent, -0.04f);
    EXPECT_EQ(AnimationCurve::Linear(20, 0.2f, 0, 1), linear) << "the points in either order";
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 9).Length(), 1u) << "equal times: one key";
    // When the times coincide the first point wins: the value is 2, not 9.
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(1, 2, 1, 9).Evaluate(5), 2);
    // The times 4 and 1 come in reverse and are sorted, so the first key is at 1.
    const auto span = AnimationCurve::Constant(4, 1, 7);
    ASSERT_EQ(span.Length(), 2u);
    EXPECT_FLOAT_EQ(span.Keys()[0].time, 1);
    EXPECT_FLOAT_EQ(span.Evaluate(2.5f), 7);
}

TEST(AnimationCurveTest, KeysStayInStrictlyIncreasingTime) {
    // The constructor does not sort: keys out of order are refused, and so are two at the same
    // time.
    EXPECT_THROW(AnimationCurve({Keyframe{1, 0}, Keyframe{0, 1}}), Host::ArgumentError);
    EXPECT_THROW(AnimationCurve({Keyframe{1, 0}, Keyframe{1, 1}}), Host::ArgumentError);
    AnimationCurve curve({Keyframe{0, 0}, Keyframe{2, 2}});
    // AddKey, unlike the constructor, finds the place itself and returns the index: time 1 lands
    // between 0 and 2, at index 1.
    EXPECT_EQ(curve.AddKey({1, 5}), 1);
    EXPECT_EQ(curve.AddKey({2, 9}), -1) << "a second key at a time is refused";
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 5);
    // The refused key left the old one as it was, so the value is still 2 and not 9.
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 2);
}

// A component with a curve field, loaded from scene files written for each case.
class Curved : public Host::Component {
public:
    AnimationCurve curve = AnimationCurve::Linear(0, 1, 20, 0.2f);
};

// Writes a small scene into a temporary folder and loads it through the real scene loader, so the
// tests cover the field reader and its error text together.
class CurveFieldTest : public ::testing::Test {
protected:
    CurveFieldTest() {
        // The type has to be registered before Load, since the scene file refers to it by this
        // name.
        Host::ComponentRegistry::Instance()
            .Register<Curved>("Tests.Curved")
            .Field("curve", &Curved::curve);
    }
    // Loads a scene whose Tests.Curved component on "Holder" sets its curve to `curve`.
    Host::Ref<Curved> Load(const std::string& curve) {
        AnimationTests::WriteFile(folder_ / "Scenes/scenes.json", R"({"scenes": ["Case"]})");
        AnimationTests::WriteFile(folder_ / "Scenes/Case.json",
                                  R"({"objects": [{"name": "Holder", "components": [
                {"type": "Tests.Curved", "fields": {"curve": )" +
                                      curve + "}}]}]}");
        // Emplacing destroys the previous fixture first, so a second Load in one test starts with
        // a new host. Use the component from one Load before calling the next.
        fixture_.emplace(folder_ / "Scenes");
        fixture_->host.LoadSceneNow("Case");
        return Host::FindFirstActive<Curved>();
    }

private:
    // Declared before the fixture so that it is destroyed after it: the folder outlasts the host
    // that loaded from it.
    Host::Testing::TempFolder folder_{"blockfall-curves"};
    std::optional<Host::Testing::SceneFixture> fixture_;
};

TEST_F(CurveFieldTest, ReadsTheLinearConstantAndKeyForms) {
    EXPECT_EQ(Load(R"({"linear": [[0, 1], [20, 0.2]]})")->curve,
              AnimationCurve::Linear(0, 1, 20, 0.2f));
    EXPECT_EQ(Load(R"({"constant": -2.5})")->curve, AnimationCurve::Constant(-2.5f));
    const auto keyed = Load(R"({"keys": [{"time": 0, "value": 0, "outTangent": 2},
                                          {"time": 2, "value": 1, "inTangent": -1}]})");
    // Tangents left out of the file read as 0, which is why these keys compare equal to ones with
    // explicit zeros.
    EXPECT_EQ(keyed->curve, AnimationCurve({Keyframe{0, 0, 0, 2}, Keyframe{2, 1, -1, 0}}));
    EXPECT_NEAR(keyed->curve.Evaluate(1), 1.25f, 1e-5f);
}

TEST_F(CurveFieldTest, BadCurvesFailTheLoadNamingFileObjectComponentAndField) {
    // `curve` is JSON text pasted into the scene, and `mentions` is the part of the message that
    // tells this failure from the others. The value 1e39 is valid JSON but above the largest
    // float, about 3.4e38.
    struct Case {
        const char* curve;
        const char* mentions;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"bezier": [[0, 1], [1, 2]]})", "unknown curve form \"bezier\""},
        {R"({"linear": [[0, 1]], "constant": 2})", "expected {\"linear\""},
        {R"([0, 1])", "expected {\"linear\""},
        {R"({"linear": [[0, 1], [1]]})", "expected [time, value]"},
        {R"({"linear": [[2, 1], [1, 2]]})", "needs t0 < t1"},
        {R"({"linear": [[1, 1], [1, 2]]})", "needs t0 < t1"},
        {R"({"constant": "high"})", "expected a number"},
        {R"({"constant": 1e39})", "out of range"},
        {R"({"keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]})", "strictly increasing"},
        {R"({"keys": [{"time": 1, "value": 0}, {"time": 1, "value": 1}]})", "strictly increasing"},
        {R"({"keys": [{"time": 1}]})", "needs \"time\" and \"value\""},
        {R"({"keys": [{"time": 1, "value": 0, "tangent": 3}]})", "unknown key 'tangent'"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Adds the JSON of the case to a failure message, since the cases share the same
        // assertions.
        SCOPED_TRACE(c.curve);
        try {
            Load(c.curve);
            // Reached only when Load did not throw. An exception of another type is not caught
            // below and fails the test at that case.
            ADD_FAILURE() << "the scene loaded";
        } catch (const Host::InvalidDataError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Case.json: object 'Holder', component 'Tests.Curved', "
                                            "field 'curve'"));
            EXPECT_THAT(e.what(), HasSubstr(c.mentions));
        }
    }
}

}  // namespace
