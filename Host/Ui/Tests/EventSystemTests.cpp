// Pointer and submit events: the topmost target under the point, clicks, drags, bubbling to the
// parents, and the world behind the interface.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Scene/Tests/TestComponents.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/EventSystem.h"
#include "Host/Ui/Graphic.h"

namespace {

using namespace Host::Ui;
using Host::Ref;
using Host::SceneObject;
using Host::Vector2;

std::vector<std::string>* gEvents = nullptr;

// Records every pointer event it receives, with its object's name.
class Recorder : public Host::Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public ISubmitHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& e) override {
        Note(e.button == PointerButton::Right ? "right-click" : "click");
    }
    void OnBeginDrag(PointerEventData&) override { Note("begin-drag"); }
    void OnDrag(PointerEventData& e) override {
        Note("drag " + std::to_string(static_cast<int>(e.position.x)));
    }
    void OnEndDrag(PointerEventData&) override { Note("end-drag"); }
    void OnSubmit(BaseEventData&) override { Note("submit"); }

private:
    void Note(const std::string& what) { gEvents->push_back(Name() + " " + what); }
};

class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() {
        gEvents = &events;
        // A 400 x 400 canvas: "Back" fills it, "Front" covers (100..300, 100..300) in interface
        // space, that is pixels x 100..300, y 100..300 (y flipped, the square is symmetric).
        canvas = fixture.host.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        back = AddImage("Back", canvas, {0, 0}, {1, 1}, {0, 0});
        front = AddImage("Front", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    }
    ~EventSystemTest() override { gEvents = nullptr; }

    Ref<SceneObject> AddImage(const char* name, const Ref<SceneObject>& parent, Vector2 aMin,
                              Vector2 aMax, Vector2 size) {
        auto object = fixture.host.CreateObject(name);
        object->SetParent(parent);
        auto rect = object->AddComponent<RectTransform>();
        rect->anchorMin = aMin;
        rect->anchorMax = aMax;
        rect->sizeDelta = size;
        object->AddComponent<Image>();
        object->AddComponent<Recorder>();
        return object;
    }

    void Pointer(PointerInput::Kind kind, Vector2 at, int id = 0,
                 PointerButton button = PointerButton::Left) {
        events_.QueuePointer({kind, id, button, at});
    }
    std::vector<std::string> Frame() {
        fixture.loop.Step();
        auto seen = events;
        events.clear();
        return seen;
    }

    std::vector<std::string> events;
    Host::Testing::SceneFixture fixture{HOST_TEST_SCENES_DIR, {400, 400}};
    EventSystem events_{fixture.loop, fixture.host};
    Ref<SceneObject> canvas, back, front;
};

using Strings = std::vector<std::string>;
using K = PointerInput::Kind;

TEST_F(EventSystemTest, AClickReachesTheTopmostTargetOnly) {
    Pointer(K::Down, {200, 200});
    Pointer(K::Up, {202, 201});
    EXPECT_EQ(Frame(), (Strings{"Front down", "Front up", "Front click"}));
    Pointer(K::Down, {50, 50});
    Pointer(K::Up, {50, 50});
    EXPECT_EQ(Frame(), (Strings{"Back down", "Back up", "Back click"}));
    // A graphic that does not take pointer events lets them through.
    front->GetComponent<Image>()->raycastTarget = false;
    Pointer(K::Down, {200, 200});
    Pointer(K::Up, {200, 200});
    EXPECT_EQ(Frame(), (Strings{"Back down", "Back up", "Back click"}));
}

TEST_F(EventSystemTest, APressThatLeavesItsTargetBeforeTheReleaseIsNoClick) {
    Pointer(K::Down, {200, 200});
    Pointer(K::Up, {50, 50});
    EXPECT_EQ(Frame(), (Strings{"Front down", "Front up"}));
    // The other buttons click too, and say which.
    Pointer(K::Down, {200, 200}, 0, PointerButton::Right);
    Pointer(K::Up, {200, 200}, 0, PointerButton::Right);
    EXPECT_EQ(Frame(), (Strings{"Front down", "Front up", "Front right-click"}));
}

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndEndsAtTheRelease) {
    Pointer(K::Down, {200, 200});
    Pointer(K::Move, {205, 200});  // under the threshold
    EXPECT_EQ(Frame(), (Strings{"Front down"}));
    Pointer(K::Move, {215, 200});
    Pointer(K::Move, {350, 200});  // the drag stays with its object off its rectangle
    EXPECT_EQ(Frame(), (Strings{"Front begin-drag", "Front drag 215", "Front drag 350"}));
    Pointer(K::Up, {350, 200});
    EXPECT_EQ(Frame(), (Strings{"Front up", "Front end-drag"}));
    // A move without a held button drags nothing.
    Pointer(K::Move, {100, 100});
    EXPECT_EQ(Frame(), Strings{});
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstParentThatHandlesThemAndFingersAreApart) {
    // A child image without a handler of its own: its parent, Front, handles its events.
    auto label = fixture.host.CreateObject("Label");
    label->SetParent(front);
    label->AddComponent<RectTransform>()->sizeDelta = {50, 50};
    label->AddComponent<Image>();
    Pointer(K::Down, {200, 200}, 1);
    Pointer(K::Down, {20, 20}, 2);
    Pointer(K::Up, {20, 20}, 2);
    Pointer(K::Up, {200, 200}, 1);
    EXPECT_EQ(Frame(), (Strings{"Front down", "Back down", "Back up", "Back click", "Front up",
                                "Front click"}));
    // A disabled handler is skipped for the next one up.
    front->GetComponent<Recorder>()->SetEnabled(false);
    Pointer(K::Down, {200, 200});
    Pointer(K::Up, {200, 200});
    EXPECT_EQ(Frame(), Strings{}) << "Front's disabled recorder takes nothing; the canvas none";
}

TEST_F(EventSystemTest, WithoutAnInterfaceHitTheWorldAnswersAndSubmitGoesToTheSelected) {
    canvas->SetActive(false);
    auto worldObject = fixture.host.CreateObject("World");
    worldObject->AddComponent<Recorder>();
    Vector2 asked{};
    events_.SetWorldHitTest([&](Vector2 screen) {
        asked = screen;
        return worldObject;
    });
    Pointer(K::Down, {10, 20});
    Pointer(K::Up, {10, 20});
    EXPECT_EQ(Frame(), (Strings{"World down", "World up", "World click"}));
    EXPECT_EQ(asked, (Vector2{10, 20}));

    events_.QueueSubmit();
    EXPECT_EQ(Frame(), Strings{}) << "nothing selected";
    events_.SetSelected(worldObject);
    events_.QueueSubmit();
    EXPECT_EQ(Frame(), (Strings{"World submit"}));
}

}  // namespace
