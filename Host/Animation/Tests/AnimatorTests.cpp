// The animation player: states played by hash move and fade what is drawn, layers and start
// times, the frame order, shared controllers, and the load errors of controllers and clips.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Host/Animation/Animator.h"
#include "Host/Animation/Tests/AnimationTestSupport.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Testing/TempFolder.h"

namespace {

using AnimationTests::Blinker;
using AnimationTests::Near;
using AnimationTests::Square;
using Host::Animator;
using Host::Image;
using Host::Ref;
using Host::SceneObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Positions = std::vector<std::pair<float, float>>;

// A quarter is exact in binary, so adding up frames brings no rounding error into the expected
// times.
constexpr double kFrame = 0.25;  // seconds per test frame: clip times land on quarters

// Loads the "Animated" scene afresh for each test and keeps its "Mover" object and that object's
// player at hand. Tests request a state with Play, step whole frames, then read objects, player
// state or pixels.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        // Must come before the load, which looks up component types by their registered names.
        AnimationTests::RegisterTestTypes();
        scene.host.LoadSceneNow("Animated");
        mover = Object("Mover");
        player = mover->GetComponent<Animator>();
    }

    // Returns the first object with the name in the host's order, or null. Names can repeat:
    // "Hand" exists under both Mover and Twin, and this finds just one of them.
    Ref<SceneObject> Object(const std::string& name) const {
        for (const auto& o : scene.host.Objects()) {
            if (o->Name() == name) return o;
        }
        return nullptr;
    }
    // The x and y of `object`'s local position after each of `frames` frames.
    Positions Track(const Ref<SceneObject>& object, int frames) {
        Positions track;
        for (int i = 0; i < frames; ++i) {
            // Steps before reading, so entry 0 is the position after the first frame, not the one
            // before it.
            scene.Step(1, kFrame);
            track.emplace_back(object->LocalPosition().x, object->LocalPosition().y);
        }
        return track;
    }
    // World y points up and image rows go down, hence the minus sign. World (2, -2) is pixel (540
    // + 384, 960 + 384) = (924, 1344).
    static Image::Pixel At(const Image& shot, Host::Vector2 world) {
        // Camera at the origin with size 5 on 1080 x 1920: 192 pixels a unit.
        return shot.At(static_cast<int>(540 + world.x * 192),
                       static_cast<int>(960 - world.y * 192));
    }

    // Declared before the refs because the constructor body fills them from this scene.
    Host::Testing::HeadlessScene scene{HOST_TEST_ANIMATION_SCENES_DIR, {1080, 1920}};
    Ref<SceneObject> mover;
    Ref<Animator> player;
};

TEST_F(AnimatorTest, AStatePlayedByHashMovesTheDrawnObjectFrameByFrame) {
    // One frame lets the layer enter its default state and gives the screenshot something drawn.
    scene.Step(1, kFrame);
    ASSERT_TRUE(player->CurrentState(0).IsName("Idle")) << "the layer's default state";
    const Image before = scene.Screenshot();
    EXPECT_TRUE(Near(At(before, {0, 0}), {255, 0, 0, 255}));

    player->Play(Animator::StringToHash("Slide"));
    // The clip takes x from 0 to 2 in one second, so a frame adds 0.5. The fifth frame reaches the
    // end, and the sixth shows that it is held.
    EXPECT_EQ(Track(mover, 6),
              (Positions{{0, 0}, {0.5f, -0.5f}, {1, -1}, {1.5f, -1.5f}, {2, -2}, {2, -2}}))
        << "applied from time 0 at the first pass, then a quarter clip per frame; no loop holds "
           "the end";
    const auto state = player->CurrentState(0);
    EXPECT_TRUE(state.IsName("Slide"));
    EXPECT_EQ(state.shortNameHash, Animator::StringToHash("Slide"));
    // Five advances of 0.25 would make 1.25, but a state that does not loop stops at 1.
    EXPECT_FLOAT_EQ(state.normalizedTime, 1);
    EXPECT_FLOAT_EQ(state.length, 1);

    const Image after = scene.Screenshot();
    AnimationTests::KeepScreenshot(after, "animator-slide");
    EXPECT_TRUE(Near(At(after, {2, -2}), {255, 0, 0, 255})) << "the square is drawn where it went";
    EXPECT_TRUE(Near(At(after, {0, 0}), {0, 0, 0, 255})) << "and no longer where it was";
    // The child sits 3 units above its parent, so with the parent at (2, -2) it is drawn at (2,
    // 1).
    EXPECT_TRUE(Near(At(after, {2, 1}), {0, 0, 255, 255})) << "its child went with it";
}

TEST_F(AnimatorTest, AFadeSetsTheAlphaOfTheObjectsDrawings) {
    player->Play(Animator::StringToHash("Fade"));
    scene.Step(3, kFrame);  // applied at 0, then 0.25 and 0.5 of the clip
    // The first frame applies time 0 without advancing, so three frames reach 0.5 of the clip, not
    // 0.75.
    EXPECT_FLOAT_EQ(mover->GetComponent<Square>()->Alpha(), 0.5f);
    const Image shot = scene.Screenshot();
    AnimationTests::KeepScreenshot(shot, "animator-fade");
    // 255 * 0.5 = 127.5, which is 128 when rounded.
    EXPECT_TRUE(Near(At(shot, {0, 0}), {128, 0, 0, 255})) << "half of the red over black";
    EXPECT_TRUE(Near(At(shot, {0, 3}), {0, 0, 255, 255})) << "a child's drawing keeps its alpha";
    // Three more frames carry the clip past its end, where the alpha stays at 0.
    scene.Step(3, kFrame);
    EXPECT_FLOAT_EQ(mover->GetComponent<Square>()->Alpha(), 0);
    EXPECT_TRUE(Near(At(scene.Screenshot(), {0, 0}), {0, 0, 0, 255}));
}

// Covers the layer and time arguments of Play, then the layer search that happens when both are
// left out.
TEST_F(AnimatorTest, PlaysOnAnotherLayerFromANormalizedTime) {
    const auto grow = Animator::StringToHash("Grow");
    const auto hand = Object("Hand");
    // The last argument is a fraction of the clip, not seconds: 0.5 starts at the middle.
    player->Play(grow, 1, 0.5f);
    scene.Step(1, kFrame);
    EXPECT_FLOAT_EQ(hand->LocalScale().x, 2) << "the middle of the clip at the first pass";
    scene.Step(1, kFrame);  // speed 2: half the clip in a quarter second
    // At speed 2 a frame of 0.25 s advances the clip by 0.5 s, from the middle to the end, and the
    // scale goes from 2 to 3.
    EXPECT_FLOAT_EQ(hand->LocalScale().x, 3);
    EXPECT_FLOAT_EQ(player->CurrentState(1).normalizedTime, 1);
    EXPECT_TRUE(player->CurrentState(0).IsName("Idle")) << "layer 0 plays on untouched";

    // Layer -1: the first layer holding the state.
    player->Play(Animator::StringToHash("Blink"));
    const auto arm = Object("Arm")->GetComponent<Blinker>();
    std::vector<std::pair<int, float>> fields;
    for (int i = 0; i < 5; ++i) {
        scene.Step(1, kFrame);
        // The level is an int driven by a float curve: 3 * 0.15625 = 0.47 gives 0, 1.5 gives 2 and
        // 2.53 gives 3. Glow rises by 0.125 per frame.
        fields.emplace_back(arm->level, arm->glow);
    }
    EXPECT_TRUE(player->CurrentState(1).IsName("Blink"));
    // level: keys (0, 0) and (1, 3) with flat tangents, rounded; glow: linear over 2 s.
    EXPECT_EQ(fields, (std::vector<std::pair<int, float>>{
                          {0, 0}, {0, 0.125f}, {2, 0.25f}, {3, 0.375f}, {3, 0.5f}}));
}

// Tells apart the two meanings of Play on the state that is already current: without a time it
// carries on, with a time it jumps there.
TEST_F(AnimatorTest, PlayKeepsTheCurrentStatesTimeUnlessGivenOne) {
    const auto slide = Animator::StringToHash("Slide");
    player->Play(slide);
    scene.Step(2, kFrame);
    EXPECT_FLOAT_EQ(mover->LocalPosition().x, 0.5f);
    // If this restarted the state, the next frame would show x = 0 instead of 1.
    player->Play(slide);
    scene.Step(1, kFrame);
    EXPECT_FLOAT_EQ(mover->LocalPosition().x, 1) << "the current state goes on";
    // The time given is applied as it is on the next frame and advances from the one after, so x
    // is 0 here and not 0.5.
    player->Play(slide, 0, 0);
    scene.Step(1, kFrame);
    EXPECT_FLOAT_EQ(mover->LocalPosition().x, 0) << "restarted at the time given";
    // Layer -1 searches for the state and still honours the time: 0.75 of the way from 0 to 2 is
    // 1.5.
    player->Play(slide, -1, 0.75f);
    scene.Step(1, kFrame);
    EXPECT_FLOAT_EQ(mover->LocalPosition().x, 1.5f);
}

TEST_F(AnimatorTest, ALoopWrapsItsClipWhileItsNormalizedTimeCountsOn) {
    player->Play("Bob");
    std::vector<float> ys;
    for (const auto& [x, y] : Track(mover, 6)) ys.push_back(y);
    // The fifth frame is at normalized time 1, which wraps to the start of the clip, so y is 0
    // there and does not show the end value.
    EXPECT_THAT(ys, ElementsAre(0, 0.25f, 0.5f, 0.75f, 0, 0.25f));
    // The wrap applies to sampling the clip only: after five advances the state reports 1.25, one
    // full loop and a quarter.
    EXPECT_FLOAT_EQ(player->CurrentState(0).normalizedTime, 1.25f);
}

// HasState answers false for a layer out of range, while Play and CurrentState throw for one. An
// unknown state on a valid layer is just a warning.
TEST_F(AnimatorTest, StatesAreLookedUpByHashPerLayer) {
    const auto grow = Animator::StringToHash("Grow");
    EXPECT_TRUE(player->HasState(1, grow));
    EXPECT_FALSE(player->HasState(0, grow));
    EXPECT_TRUE(player->HasState(0, Animator::StringToHash("Slide")));
    EXPECT_FALSE(player->HasState(0, 0)) << "0 names no state";
    EXPECT_FALSE(player->HasState(2, grow)) << "a layer that is not there";
    EXPECT_FALSE(player->HasState(-1, grow));
    EXPECT_EQ(player->LayerCount(), 2);
    // CRC-32 of the UTF-8 name, the check value of the algorithm included.
    EXPECT_EQ(Animator::StringToHash("123456789"), 0xCBF43926u);
    EXPECT_EQ(Animator::StringToHash("Idle"), Host::StateNameHash("Idle"));
    // The hash works on the bytes of the name, so state names are case-sensitive.
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));

    // Has to exist before the calls below for their warnings to be counted.
    Host::Testing::LogCapture log;
    player->Play(Animator::StringToHash("Nope"));
    // A layer given explicitly is the only one searched. Grow lives on layer 1, so asking for it
    // on layer 0 fails.
    player->Play(grow, 0, 0);  // there, but not on this layer
    EXPECT_EQ(log.Count(Host::LogType::Warning), 2u);
    // A Play request shows its effect on the next frame, so a frame must pass before checking that
    // nothing changed.
    scene.Step(1, kFrame);
    EXPECT_TRUE(player->CurrentState(0).IsName("Idle")) << "nothing changed";
    // With two layers the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(player->Play(grow, 2, 0), Host::ArgumentOutOfRangeError);
    EXPECT_THROW(player->CurrentState(2), Host::ArgumentOutOfRangeError);
}

TEST_F(AnimatorTest, PlayersNamingOneFileShareItsController) {
    const auto twin = Object("Twin")->GetComponent<Animator>();
    ASSERT_TRUE(player->RuntimeAnimatorController());
    // Compares the controllers themselves, not their contents: both players hold the same one.
    EXPECT_EQ(player->RuntimeAnimatorController(), twin->RuntimeAnimatorController());
    EXPECT_EQ(player->RuntimeAnimatorController()->name, "Mover");

    // A player without a controller is valid: its queries answer false or 0 and do not throw.
    const auto plain = Object("Plain")->GetComponent<Animator>();
    EXPECT_EQ(plain->RuntimeAnimatorController(), nullptr);
    EXPECT_FALSE(plain->HasState(0, Animator::StringToHash("Idle")));
    EXPECT_EQ(plain->LayerCount(), 0);

    // Each player drives its own object and children with the shared clips.
    twin->Play("Grow", 1, 1);
    scene.Step(1, kFrame);
    // This lookup finds the hand under Mover, which must keep its scale of 1 although the clip is
    // shared.
    EXPECT_FLOAT_EQ(Object("Hand")->LocalScale().x, 1);
    Ref<SceneObject> twinHand;
    for (const auto& o : scene.host.Objects()) {
        // Two objects are called "Hand", so the right one is picked by its grandparent. The name
        // is tested first, so the parent chain is followed for hands only.
        if (o->Name() == "Hand" && o->Parent()->Parent() == Object("Twin")) twinHand = o;
    }
    EXPECT_FLOAT_EQ(twinHand->LocalScale().x, 3);
    plain->SetRuntimeAnimatorController(twin->RuntimeAnimatorController());
    // No frame has run since the controller was set, so the default state is already current at
    // that point.
    EXPECT_TRUE(plain->CurrentState(0).IsName("Idle")) << "a new controller starts its defaults";
}

// Fixes the order within a frame: OnFrame, then the player writes its values, then
// OnAnimationApplied.
TEST_F(AnimatorTest, PlayersAdvanceAfterOnFrameAndThenTellTheirObject) {
    const auto blinker = mover->GetComponent<Blinker>();
    player->Play("Slide");
    scene.Step(1, kFrame);
    // Drops the notes of the first frame, which applied time 0, so that the journal holds just the
    // two frames checked.
    blinker->seen.clear();
    scene.Step(2, kFrame);
    // In OnFrame an object still sees the position of the frame before. Code that needs the
    // animated value of this frame belongs in OnAnimationApplied.
    EXPECT_THAT(blinker->seen, ElementsAre("frame x=0.000000", "applied x=0.500000",
                                           "frame x=0.500000", "applied x=1.000000"));
    const auto arm = Object("Arm")->GetComponent<Blinker>();
    // Arm is a child of the animated object and clips may drive its fields, yet it is not
    // notified.
    EXPECT_EQ(std::count_if(arm->seen.begin(), arm->seen.end(),
                            [](const std::string& s) { return s.starts_with("applied"); }),
              0)
        << "only the animated object's components hear of it";

    player->SetEnabled(false);
    scene.Step(2, kFrame);
    EXPECT_FLOAT_EQ(mover->LocalPosition().x, 1) << "a disabled player stands still";
    player->SetEnabled(true);
    scene.Step(1, kFrame);
    // The clip time stood still as well: x goes from 1 to 1.5. Had time run on while disabled, x
    // would be at its end value 2.
    EXPECT_FLOAT_EQ(mover->LocalPosition().x, 1.5f) << "and goes on where it stood";
}

// The clone shares controller data but has its own playback state, so playing Slide on the copy
// leaves the original in place at x = 0.
TEST_F(AnimatorTest, AClonedPlayerSharesTheControllerAndDrivesItsOwnObject) {
    const auto copy = Host::Instantiate(mover);
    const auto copied = copy->GetComponent<Animator>();
    EXPECT_EQ(copied->RuntimeAnimatorController(), player->RuntimeAnimatorController());
    copied->Play("Slide", 0, 0.5f);
    scene.Step(1, kFrame);
    EXPECT_FLOAT_EQ(copy->LocalPosition().x, 1);
    EXPECT_FLOAT_EQ(mover->LocalPosition().x, 0);
}

// Controllers that do not load: each case writes a scene whose Mover's player has `controller`.
class AnimatorDataTest : public ::testing::Test {
protected:
    // Loads no scene here, because each case needs its own controller text in the scene file.
    AnimatorDataTest() { AnimationTests::RegisterTestTypes(); }

    void Write(const std::string& name, const std::string& text) {
        AnimationTests::WriteFile(folder_ / name, text);
    }
    // `controller` is raw JSON for the field: a quoted string names a file, an object is an inline
    // controller and null means none. Each call overwrites the same scene file. Bad data surfaces
    // as an exception that the caller handles.
    void Load(const std::string& controller) {
        Write("Scenes/scenes.json", R"({"scenes": ["Case"]})");
        Write("Scenes/Case.json", R"({"objects": [
            {"name": "Mover", "components": [{"type": "Tests.Square"},
                {"type": "Host.Animator", "fields": {"controller": )" +
                                      controller + R"(}}]},
            {"name": "Arm", "parent": "Mover", "components": [{"type": "Tests.Blinker"}]}]})");
        // A local fixture, so the host is torn down on return and also when the load throws, and
        // no case sees the objects of another.
        Host::Testing::SceneFixture fixture(folder_ / "Scenes");
        fixture.host.LoadSceneNow("Case");
    }
    std::string Folder() const { return folder_.Path(); }

private:
    Host::Testing::TempFolder folder_{"blockfall-animator"};
};

// A controller of one layer with one state "Go" playing `clip`.
std::string WithClip(const std::string& clip) {
    // The clip is pasted in as JSON, so a caller can pass an object, a quoted clip name or null.
    return R"({"layers": [{"states": [{"name": "Go", "clip": )" + clip + "}]}]}";
}

TEST_F(AnimatorDataTest, ControllersLoadInlineAndFromAFile) {
    // Controller file names are relative to the folder that holds Scenes, so this file is found as
    // "Animations/Go.json".
    Write("Animations/Go.json", WithClip(R"({"curves": [{"path": "Arm", "property": "position.x",
                                                         "curve": {"constant": 2}}]})"));
    // There is nothing to assert: a load that fails throws, and that fails the test.
    Load(R"("Animations/Go.json")");
    Load(WithClip(R"({"curves": [{"path": "Arm", "component": "Tests.Blinker", "property": "glow",
                                  "curve": {"constant": 1}}]})"));
    Load("null");
}

TEST_F(AnimatorDataTest, UnknownStatesPropertiesAndTargetsFailTheLoad) {
    Write("Animations/Broken.json", "{\"layers\": [");
    // This file exists and holds a valid controller, so the case that names it by its full path
    // can only fail because of the path.
    Write("Outside.json", WithClip("null"));
    const std::string outside = Folder() + "/Outside.json";
    struct Case {
        // A std::string and not a literal, because many of the controllers are put together at run
        // time by WithClip.
        std::string controller;
        // The scene has just Mover, with a square and a player, and its child Arm, with a blinker.
        // So "Arm/Hand" finds no object, "level" without a path looks on Mover and finds no
        // blinker, and Arm has nothing with an alpha.
        const char* mentions;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {R"({"layers": [{"defaultState": "Nope", "states": [{"name": "Go"}]}]})", "unknown state 'Nope'"},
        {WithClip(R"({"curves": [{"property": "rotation", "curve": {"constant": 1}}]})"),
         "unknown property 'rotation'"},
        {WithClip(R"({"curves": [{"component": "Tests.Blinker", "property": "missing", "curve": {"constant": 1}}]})"),
         "unknown property 'missing' of 'Tests.Blinker'"},
        {WithClip(R"({"curves": [{"path": "Ghost", "property": "position.x", "curve": {"constant": 1}}]})"),
         "unknown target 'Ghost'"},
        {WithClip(R"({"curves": [{"path": "Arm/Hand", "property": "position.x", "curve": {"constant": 1}}]})"),
         "unknown target 'Arm/Hand'"},
        {WithClip(R"({"curves": [{"path": "/Arm", "property": "position.x", "curve": {"constant": 1}}]})"),
         "bad target path '/Arm'"},
        {WithClip(R"({"curves": [{"component": "Tests.Blinker", "property": "level", "curve": {"constant": 1}}]})"),
         "target 'Mover' has no component 'Tests.Blinker'"},
        {WithClip(R"({"curves": [{"path": "Arm", "property": "alpha", "curve": {"constant": 1}}]})"),
         "target 'Arm' has no component with an alpha"},
        {WithClip(R"({"curves": [{"property": "alpha", "curve": {"spline": 1}}]})"), "unknown curve form"},
        {WithClip(R"({"curves": [{"property": "alpha"}]})"), "needs a \"curve\""},
        {WithClip(R"("walk")"), "unknown clip 'walk'"},
        {WithClip(R"({"length": -1})"), "must not be negative"},
        {R"({"layers": [{"states": [{"name": "Go"}, {"name": "Go"}]}]})", "a second state named 'Go'"},
        {R"({"layers": [{"states": [{"name": "Go", "speeed": 2}]}]})", "unknown key 'speeed'"},
        {R"({"layers": [{"states": [{"name": ""}]}]})", "hashes to 0"},
        {R"({"layers": []})", "needs \"layers\""},
        {R"("../Outside.json")", "leaves the asset folder"},
        {"\"" + outside + "\"", "must be relative to the asset folder"},
        {R"("Animations/Missing.json")", "cannot be read"},
        {R"("Animations/Broken.json")", "is not JSON"},
        {"12", "expected a controller file name or a controller object"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        try {
            Load(c.controller);
            ADD_FAILURE() << "the scene loaded";
        } catch (const Host::InvalidDataError& e) {
            // The location names Mover's player even when the fault lies in a clip, a target or a
            // separate file, because the controller field is where the load started.
            EXPECT_THAT(e.what(), HasSubstr("Case.json: object 'Mover', component 'Host.Animator', "
                                            "field 'controller'"));
            EXPECT_THAT(e.what(), HasSubstr(c.mentions));
        }
    }
}

}  // namespace
