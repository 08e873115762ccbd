// Scene objects, components, handles and the host events driven by the frame loop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Host/Scene/Tests/TestComponents.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using namespace HostTests;
using Host::Ref;
using Host::SceneObject;
using Host::Vector3;
using ::testing::ElementsAre;

// Gives each test its own host and loop and an empty journal. The journal is reached through a
// free function and outlives a single test, so the constructor clears it.
class SceneHostTest : public ::testing::Test {
protected:
    SceneHostTest() {
        RegisterTestComponents();
        Journal().clear();
    }
    // AddComponent runs OnCreate inside the call, before the tag is set: those two entries read
    // "?".
    Ref<Recorder> Named(const std::string& objectName, const std::string& tag) {
        auto object = fixture.host.CreateObject(objectName);
        auto r = object->AddComponent<Recorder>();
        r->tag = tag;
        return r;
    }

    Host::Testing::SceneFixture fixture{HOST_TEST_SCENES_DIR};
};

TEST_F(SceneHostTest, RefTestsFalseAndEqualsNullOnceDestroyed) {
    auto object = fixture.host.CreateObject("A");
    auto component = object->AddComponent<Counter>();
    Ref<Host::Component> asBase = component;
    Ref<Counter> copy = component;
    EXPECT_TRUE(component);
    EXPECT_TRUE(copy == component);
    EXPECT_TRUE(asBase == component);
    EXPECT_FALSE(component == nullptr);
    EXPECT_NE(object->GetInstanceID(), component->GetInstanceID());

    // Outside an event, destruction is complete when Destroy returns, and the object's components
    // go with it.
    Host::Destroy(object);

    EXPECT_FALSE(component);
    EXPECT_TRUE(component == nullptr);
    EXPECT_TRUE(object == nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    // A dead handle throws on use instead of reaching freed memory.
    EXPECT_THROW(copy->Add(1), Host::NullReferenceError);
    // A new object may reuse the slot; the stale handle stays dead.
    auto other = fixture.host.CreateObject("B")->AddComponent<Counter>();
    EXPECT_FALSE(component);
    EXPECT_FALSE(other == component);
    EXPECT_TRUE(component.As<Counter>() == nullptr);
}

TEST_F(SceneHostTest, AddComponentRunsOnCreateAndOnActivateInsideTheCall) {
    auto object = fixture.host.CreateObject("A");
    object->AddComponent<Recorder>();
    EXPECT_THAT(Journal(), ElementsAre("?:OnCreate", "?:OnActivate"));
    EXPECT_TRUE(object->GetComponent<Recorder>());
    // A lookup by base class matches through dynamic_cast and returns the first component, here
    // the Recorder.
    EXPECT_TRUE(object->GetComponent<Host::Component>() == object->GetComponent<Recorder>());
    EXPECT_FALSE(object->GetComponent<Counter>());
}

TEST_F(SceneHostTest, SceneStartComesBeforeTheFirstFrameAndAddsDuringAFrameStartNextFrame) {
    auto first = Named("A", "a");
    Journal().clear();
    // Doubles as the hook's "already added" flag: once it is set, later frames add nothing.
    Ref<Recorder> late;
    first->hook = [&](Recorder& self, const std::string& event) {
        if (event == "OnFrame" && !late) {
            late = self.Object().AddComponent<Recorder>();
            late->tag = "late";
        }
    };
    fixture.loop.Step();
    // Each start is followed by the component's first layout.
    EXPECT_THAT(Journal(), ElementsAre("a:OnSceneStart", "a:OnLayoutResized", "a:OnFrame",
                                       "?:OnCreate", "?:OnActivate"));
    Journal().clear();
    // The late component's start and first layout come before any OnFrame of this step, even that
    // of the older component.
    fixture.loop.Step();
    EXPECT_THAT(Journal(), ElementsAre("late:OnSceneStart", "late:OnLayoutResized", "a:OnFrame",
                                       "late:OnFrame"));
}

TEST_F(SceneHostTest, DestroyInsideAnEventIsCarriedOutWhenItReturns) {
    auto a = Named("A", "a");
    auto b = Named("B", "b");
    fixture.loop.Step();
    Journal().clear();
    // Records whether both handles still test true after Destroy was called on them but before the
    // event has returned.
    bool aliveInside = false;
    a->hook = [&](Recorder& self, const std::string& event) {
        if (event != "OnFrame") return;
        Host::Destroy(b->GameObject());
        Host::Destroy(self.GameObject());
        aliveInside = static_cast<bool>(b) && static_cast<bool>(Ref<Recorder>(&self));
        Journal().push_back("a:after-destroy");
    };
    fixture.loop.Step();
    EXPECT_TRUE(aliveInside);
    // Teardown follows the order of the Destroy calls, b before a, and starts after the hook has
    // finished. There is no "b:OnFrame", because b was marked before its turn in this step came.
    EXPECT_THAT(Journal(), ElementsAre("a:OnFrame", "a:after-destroy", "b:OnDeactivate",
                                       "b:OnDestroyed", "a:OnDeactivate", "a:OnDestroyed"));
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(SceneHostTest, DestroyingAnObjectTakesItsChildrenAndDeactivatesBeforeDestroying) {
    auto parent = Named("P", "p");
    auto child = Named("C", "c");
    child->Object().SetParent(parent->GameObject());
    Journal().clear();
    Host::Destroy(parent->GameObject());
    // Deactivation covers the whole subtree before the first OnDestroyed, with the parent ahead of
    // the child in both rounds.
    EXPECT_THAT(Journal(),
                ElementsAre("p:OnDeactivate", "c:OnDeactivate", "p:OnDestroyed", "c:OnDestroyed"));
    EXPECT_FALSE(child);
    EXPECT_TRUE(fixture.host.Objects().empty());
}

TEST_F(SceneHostTest, ActiveFlagsDriveActivationAndDeferCreation) {
    auto parent = fixture.host.CreateObject("P");
    parent->SetActive(false);
    auto child = fixture.host.CreateObject("C");
    child->SetParent(parent);
    auto r = child->AddComponent<Recorder>();
    EXPECT_TRUE(Journal().empty())
        << "an inactive object's components are created when it activates";
    // The child's own flag is still true; its inactive parent alone makes it inactive.
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("?:OnCreate", "?:OnActivate"));
    Journal().clear();
    r->SetEnabled(false);
    r->SetEnabled(true);
    parent->SetActive(false);
    // OnCreate is missing because it ran at the first activation and is not repeated. Switching
    // the component off and on, and then the parent off, gives one entry each.
    EXPECT_THAT(Journal(), ElementsAre("?:OnDeactivate", "?:OnActivate", "?:OnDeactivate"));
    Journal().clear();
    fixture.loop.Step();
    EXPECT_TRUE(Journal().empty()) << "inactive components get no frame";
}

TEST_F(SceneHostTest, WorldPositionScaleAndWorldToLocal) {
    auto root = fixture.host.CreateObject("Root");
    root->SetLocalPosition({10, 0, 0});
    root->SetLocalScale({2, 2, 1});
    auto child = fixture.host.CreateObject("Child");
    child->SetParent(root);
    child->SetLocalPosition({1, 3, 0});
    child->SetLocalScale({0.5f, 4, 1});

    // Parent offset plus parent scale times local position: 10 + 2 * 1 = 12 and 0 + 2 * 3 = 6. The
    // child's own scale plays no part.
    EXPECT_EQ(child->Position(), (Vector3{12, 6, 0}));
    EXPECT_EQ(child->LossyScale(), (Vector3{1, 8, 1}));
    EXPECT_EQ(child->InverseTransformPoint({12, 6, 0}), (Vector3{0, 0, 0}));
    // Undoes the parent, then the child. For x: (13 - 10) / 2 = 1.5, less 1 is 0.5, divided by 0.5
    // is 1. For y: 14 / 2 = 7, less 3 is 4, divided by 4 is 1.
    EXPECT_EQ(child->WorldToLocalMatrix().MultiplyPoint({13, 14, 0}), (Vector3{1, 1, 0}));
    child->SetPosition({0, 0, 0});
    // World 0 seen from the parent is (0 - 10) / 2 = -5 in x.
    EXPECT_EQ(child->LocalPosition(), (Vector3{-5, 0, 0}));
    EXPECT_EQ(root->ChildCount(), 1u);
    EXPECT_TRUE(root->GetChild(0) == child);
    // The child is already below the root, so this move would close a loop.
    EXPECT_THROW(root->SetParent(child), Host::ArgumentError);
    EXPECT_THROW(root->GetChild(1), Host::IndexOutOfRangeError);
}

TEST_F(SceneHostTest, FindFirstActiveSkipsInactiveObjects) {
    auto hidden = fixture.host.CreateObject("Hidden");
    auto hiddenCounter = hidden->AddComponent<Counter>();
    hidden->SetActive(false);
    EXPECT_FALSE(Host::FindFirstActive<Counter>());
    auto shown = fixture.host.CreateObject("Shown")->AddComponent<Counter>();
    EXPECT_TRUE(Host::FindFirstActive<Counter>() == shown);
    hidden->SetActive(true);
    // The object created first wins again once it is active; the order does not depend on when
    // objects were activated.
    EXPECT_TRUE(Host::FindFirstActive<Counter>() == hiddenCounter);
}

TEST_F(SceneHostTest, QuitFocusAndResizeReachActiveComponents) {
    Named("A", "a");
    Journal().clear();
    fixture.host.SetFocus(false);
    // Repeating the same focus or size is not a change, so each pair adds a single journal entry.
    fixture.host.SetFocus(false);
    fixture.host.SetScreenSize({960, 540});
    fixture.host.SetScreenSize({960, 540});
    EXPECT_EQ(Host::Screen::width(), 960);
    EXPECT_EQ(Host::Screen::height(), 540);
    Host::Application::Quit();
    EXPECT_TRUE(Host::Application::IsQuitting());
    // Quit only records the wish. The next step still runs its start, layout and frame events,
    // then sends OnAppQuit, and from then on the loop reports the request.
    EXPECT_FALSE(fixture.loop.QuitRequested());
    fixture.loop.Step();
    EXPECT_TRUE(fixture.loop.QuitRequested());
    // The first OnLayoutResized comes from the size change, the second from the component's start
    // inside the step.
    EXPECT_THAT(Journal(), ElementsAre("a:OnAppFocus(false)", "a:OnLayoutResized", "a:OnSceneStart",
                                       "a:OnLayoutResized", "a:OnFrame", "a:OnAppQuit"));
}

TEST_F(SceneHostTest, AFailingEventIsLoggedAndTheOthersGoOn) {
    Host::Testing::LogCapture log;
    auto a = Named("A", "a");
    Named("B", "b");
    // Throws in OnFrame alone, so a's start and layout events pass normally and b's OnFrame shows
    // that the step carries on after the failure.
    a->hook = [](Recorder&, const std::string& event) {
        if (event == "OnFrame") throw Host::InvalidOperationError("frame failed");
    };
    Journal().clear();
    fixture.loop.Step();
    EXPECT_THAT(Journal(), ElementsAre("a:OnSceneStart", "a:OnLayoutResized", "b:OnSceneStart",
                                       "b:OnLayoutResized", "a:OnFrame", "b:OnFrame"));
    // The log line carries the error's type name as well as its message.
    EXPECT_TRUE(log.Contains("InvalidOperationError: frame failed"));
}

TEST_F(SceneHostTest, EditorValidateRunsForEveryComponentAlsoInactiveOnes) {
    fixture.host.LoadSceneNow("First");
    // Drops the entries made by loading the scene. What remains shows one validate call per
    // recorder and no create or activate event caused by validating.
    Journal().clear();
    fixture.host.RunEditorValidate();
    EXPECT_THAT(Journal(),
                ElementsAre("keeper:OnEditorValidate", "a:OnEditorValidate", "b:OnEditorValidate",
                            "c:OnEditorValidate", "z:OnEditorValidate"));
}

}  // namespace
