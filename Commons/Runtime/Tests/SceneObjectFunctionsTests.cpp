// Durations as text, the grid directions, and component lookups on scene objects.

#include <gtest/gtest.h>

#include <climits>

#include "Commons/Runtime/ComponentUtil.h"
#include "Commons/Runtime/DateEx.h"
#include "Commons/Runtime/Directions.h"
#include "Commons/Runtime/SceneObjectEx.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Brenn::Commons::Directions;
using Host::Vector2Int;

// The short form MM:SS is used below one hour and for negative input, otherwise HH:MM:SS. INT_MIN
// has a magnitude of 24855 whole days plus 11648 s, which is 3 h 14 min 8 s; the short form leaves
// 14:08.
TEST(DateExTest, FormatsMinutesAndSecondsOrHoursWithinTheDay) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},          {59, "00:59"},       {61, "01:01"},       {3599, "59:59"},
        {3600, "01:00:00"},    {86399, "23:59:59"}, {86400, "00:00:00"},  // a whole day is dropped
        {90061, "01:01:01"},  // one day, one hour, one minute, one second
        {-59, "00:59"},       // negative: the magnitude, in the short form
        {-3661, "01:01"},     // ... which drops the hours
        {INT_MIN, "14:08"},   // 2147483648 s: no overflow
        {INT_MAX, "03:14:07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Brenn::Commons::DateEx::S2hMS(c.seconds), c.text) << c.seconds;
    }
}

// Up is positive y. The four straight directions are the entries 0, 2, 4 and 6 of the eight, and
// dr, one right and one down, equals entry 3.
TEST(DirectionsTest, ListsTheStraightAndAllDirectionsClockwiseFromUp) {
    EXPECT_EQ(Directions::Directions4,
              (std::array<Vector2Int, 4>{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}}));
    EXPECT_EQ(Directions::Directions8,
              (std::array<Vector2Int, 8>{
                  {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}}));
    EXPECT_EQ(Directions::dr, (Vector2Int{1, -1}));
}

class Marker : public Host::Component {};
class Other : public Host::Component {};

class ComponentLookupTest : public ::testing::Test {
protected:
    // The body runs after the fixture member is constructed, and once for each test, so the same
    // types are registered again under the same names when the tests share a process.
    ComponentLookupTest() {
        Host::ComponentRegistry::Instance().Register<Marker>("Tests.Lookups.Marker");
        Host::ComponentRegistry::Instance().Register<Other>("Tests.Lookups.Other");
    }
    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR};
};

TEST_F(ComponentLookupTest, AddsAComponentOnlyWhenTheObjectHasNone) {
    namespace ComponentUtil = Brenn::Commons::ComponentUtil;
    Host::Testing::LogCapture log;
    auto object = fixture.host.CreateObject("Holder");
    EXPECT_FALSE(ComponentUtil::HasComponent<Marker>(object));

    const auto added = ComponentUtil::AddComponentIfNotExists<Marker>(object);
    ASSERT_TRUE(added);
    EXPECT_TRUE(ComponentUtil::HasComponent<Marker>(object));
    EXPECT_TRUE(log.Entries().empty()) << "adding logs nothing";

    // A repeated call hands back the component that is already there; the flag decides only
    // whether this is logged, and it is on by default.
    EXPECT_EQ(ComponentUtil::AddComponentIfNotExists<Marker>(object, false), added);
    EXPECT_TRUE(log.Entries().empty()) << "no line without logIfExists";
    EXPECT_EQ(ComponentUtil::AddComponentIfNotExists<Marker>(object), added);
    // The line uses the bare type name, not the registered "Tests.Lookups.Marker", followed by the
    // object's name.
    ASSERT_EQ(log.Texts(), (std::vector<std::string>{"Marker already exists on Holder."}));
    EXPECT_EQ(log.Entries()[0].type, Host::LogType::Log);
    EXPECT_EQ(object->ComponentCount(), 1u);

    // A destroyed component counts as none.
    fixture.host.Destroy(Host::Ref<Host::Component>(added));
    EXPECT_FALSE(ComponentUtil::HasComponent<Marker>(object));
    EXPECT_NE(ComponentUtil::AddComponentIfNotExists<Marker>(object), nullptr);
    // Still the one line from before: adding after the destruction is a fresh add, not a repeat.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(ComponentLookupTest, FindsTheFirstActiveComponentOrFailsWithTNotFound) {
    namespace SceneObjectEx = Brenn::Commons::SceneObjectEx;
    try {
        SceneObjectEx::Find<Marker>();
        // FAIL returns from the test instead of throwing, so the catch block below cannot swallow
        // it.
        FAIL() << "nothing to find";
    } catch (const Host::Exception& e) {
        EXPECT_STREQ(e.what(), "T not found");
    }
    // The hidden object is created first, so a search that ignored the active state would come
    // across its Marker before the expected one.
    auto hidden = fixture.host.CreateObject("Hidden");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    auto shown = fixture.host.CreateObject("Shown");
    const auto marker = shown->AddComponent<Marker>();
    shown->AddComponent<Other>();
    EXPECT_EQ(SceneObjectEx::Find<Marker>(), marker);
}

}  // namespace
