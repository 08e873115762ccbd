// Scenes as data: loading, unloading, kept objects, fields, references, event lists, clones and
// scene files that must not load.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "Host/Frame/Awaitables.h"
#include "Host/Scene/Tests/TestComponents.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Testing/TempFolder.h"

namespace {

using namespace HostTests;
using Host::Ref;
using Host::SceneObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The host is a member of the fixture, so each test gets a fresh one, built before the constructor
// body and destroyed after the test. Tests drive it in two ways: LoadSceneNow changes the scene
// within the call, while SceneManager requests wait for a loop step.
class SceneLoadTest : public ::testing::Test {
protected:
    // The journal is a function static that outlives a test, so leftovers of an earlier test would
    // break the exact sequences expected here. Registration comes after the host is built, but
    // before a test can load a scene that names these types.
    SceneLoadTest() {
        RegisterTestComponents();
        Journal().clear();
    }
    // Returns the first object with exactly this name, or a null Ref. Most callers dereference the
    // result at once, so the name must exist in the loaded scene; a null result is also used as
    // proof that an object is gone.
    Ref<SceneObject> Find(const std::string& name) {
        for (const auto& o : fixture.host.Objects()) {
            if (o->Name() == name) return o;
        }
        return nullptr;
    }

    Host::Testing::SceneFixture fixture{HOST_TEST_SCENES_DIR};
};

TEST_F(SceneLoadTest, LoadBuildsTheTreeThenCreatesAndActivatesComponentByComponent) {
    fixture.host.LoadSceneNow("First");
    EXPECT_EQ(fixture.host.ActiveSceneName(), "First");
    EXPECT_EQ(Host::SceneManager::ActiveSceneName(), "First");
    // ElementsAre checks order and count together: a component is activated before the next one is
    // created. OnSceneStart is absent because no frame has been stepped yet.
    EXPECT_THAT(Journal(),
                ElementsAre("keeper:OnCreate", "keeper:OnActivate", "a:OnCreate", "a:OnActivate",
                            "b:OnCreate", "b:OnActivate", "c:OnCreate", "c:OnActivate"));
    auto child = Find("Child");
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->Parent() == Find("Root"));
    EXPECT_EQ(child->Position(), (Host::Vector3{1, 2, 0}));
    EXPECT_FALSE(Find("Sleeping")->ActiveSelf());
    EXPECT_EQ(Find("Root")->GetComponents<Recorder>().size(), 2u);
}

TEST_F(SceneLoadTest, ADisabledComponentIsCreatedButActivatesAndStartsOnlyOnceEnabled) {
    fixture.host.LoadSceneNow("Disabled");
    EXPECT_THAT(Journal(), ElementsAre("d:OnCreate"));
    // A whole frame must add nothing for a disabled component, neither an activation nor a start.
    fixture.loop.Step();
    EXPECT_THAT(Journal(), ElementsAre("d:OnCreate"));
    Find("Off")->GetComponent<Recorder>()->SetEnabled(true);
    fixture.loop.Step();
    // The journal is read after the step, so this fixes the order of the events but not whether
    // OnActivate came from SetEnabled itself or from the frame.
    EXPECT_THAT(Journal(), ElementsAre("d:OnCreate", "d:OnActivate", "d:OnSceneStart",
                                       "d:OnLayoutResized", "d:OnFrame"));
}

TEST_F(SceneLoadTest, AKeptObjectSurvivesWhileEverythingElseIsDeactivatedThenDestroyed) {
    fixture.host.LoadSceneNow("First");
    auto keeper = Find("Keeper");
    Host::KeepAcrossLoads(keeper);
    auto root = Find("Root");
    // Drops the creation events of the first scene, so that the list below holds the scene change
    // alone.
    Journal().clear();

    fixture.host.LoadSceneNow("Second");

    // The old scene goes in two passes: all deactivations come before the first OnDestroyed, so a
    // component being deactivated can still reach its neighbours. The new scene is created after
    // both passes, and the kept Recorder gets no event at all.
    EXPECT_THAT(Journal(),
                ElementsAre("a:OnDeactivate", "b:OnDeactivate", "c:OnDeactivate", "a:OnDestroyed",
                            "b:OnDestroyed", "c:OnDestroyed", "n1:OnCreate", "n1:OnActivate",
                            "n2:OnCreate", "n2:OnActivate"));
    EXPECT_TRUE(keeper);
    EXPECT_EQ(keeper->SceneName(), "DontDestroyOnLoad");
    // A Ref does not keep its object alive: it tests false once the object is destroyed, even
    // though this variable still holds it.
    EXPECT_FALSE(root);
    EXPECT_FALSE(Find("Sleeping"));
    EXPECT_EQ(fixture.host.ActiveSceneName(), "Second");
    EXPECT_EQ(Find("Next")->SceneName(), "Second");
}

TEST_F(SceneLoadTest, ALoadRequestedInsideAnEventHappensAtTheNextSceneChange) {
    fixture.host.LoadSceneNow("First");
    auto a = Find("Root")->GetComponent<Recorder>();
    // The hook runs for every event of this Recorder, hence the filter on the name. The request is
    // made in the middle of the first frame, which still ends with the old scene; the second step
    // carries it out, and `a` is destroyed with its scene.
    a->hook = [](Recorder&, const std::string& event) {
        if (event == "OnFrame") Host::SceneManager::LoadScene("Second");
    };
    fixture.loop.Step();
    EXPECT_EQ(fixture.host.ActiveSceneName(), "First");
    EXPECT_TRUE(a);
    fixture.loop.Step();
    EXPECT_EQ(fixture.host.ActiveSceneName(), "Second");
    EXPECT_FALSE(a);
}

TEST_F(SceneLoadTest, AnAwaitedLoadCompletesInTheUpdateOfTheFrameThatLoadedIt) {
    fixture.host.LoadSceneNow("First");
    auto task = Host::SceneManager::LoadSceneAsync("Second");
    // The request by itself changes nothing: the task stays open and the old scene active until
    // the loop steps. One step then both loads the scene and completes the task, so an awaiting
    // caller loses no extra frame.
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(fixture.host.ActiveSceneName(), "First");
    fixture.loop.Step();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(fixture.host.ActiveSceneName(), "Second");
}

TEST_F(SceneLoadTest, AnUnknownSceneNameNamesItselfAndTheKnownScenes) {
    try {
        // The name is checked when the load is requested, so the error reaches the caller directly
        // instead of surfacing in a later frame.
        Host::SceneManager::LoadScene("Nope");
        FAIL() << "expected KeyNotFoundError";
    } catch (const Host::KeyNotFoundError& e) {
        EXPECT_THAT(e.what(), HasSubstr("'Nope'"));
        // The text is compared up to the third scene, so scenes may be appended to the list, but
        // reordering the first three breaks this check.
        EXPECT_THAT(e.what(), HasSubstr("known scenes: First, Second, Fields"));
    }
    // For the same mistake the awaitable form does not throw; it returns a task that has already
    // failed, without a loop step.
    auto task = Host::SceneManager::LoadSceneAsync("Nope");
    EXPECT_TRUE(task.IsFaulted()) << "the task fails at once";
    EXPECT_THROW(fixture.host.LoadSceneNow("Nope"), Host::KeyNotFoundError);
}

// One scene that must not load, with the fragments its error message has to contain. Each fragment
// is searched for separately, so their order in the message is not checked.
struct BadScene {
    const char* scene;
    std::vector<const char*> mentions;
};

TEST_F(SceneLoadTest, BadSceneDataFailsTheLoadAndLeavesTheRunningSceneAsItWas) {
    const std::vector<BadScene> cases = {
        {"Broken",
         {"Broken.json", "object 'Board'", "component 'Tests.Fields'", "field 'count'",
          "expected a whole number"}},
        {"NotJson", {"NotJson.json", "not valid JSON"}},
        {"BadType",
         {"BadType.json", "object 'Board'", "component 'Tests.NoSuchView'",
          "unknown component type"}},
        {"BadField",
         {"object 'Board'", "component 'Tests.Fields'", "field 'cuont'",
          "unknown field (fields: count,"}},
        {"WrongKind", {"field 'place'", "expected an array of 2 or 3 numbers"}},
        {"BadReference", {"field 'target'", "no object 'Nowhere'"}},
        {"BadComponentReference", {"field 'counter'", "object 'Plain' has no component"}},
        {"BadMethod",
         {"field 'onValue[0]'", "unknown method 'Explode' of Tests.Counter (methods: Add, Bump)"}},
        {"BadEventArgument", {"field 'onValue[0]'", "'Bump' does not take one fixed argument"}},
        {"BadKey", {"object 'Board'", "unknown key 'positon'"}},
        {"BadParent", {"object 'Child'", "unknown parent 'Later'"}},
        {"Missing", {"Missing.json", "cannot be read"}},
    };
    // Loaded once, outside the loop: each case runs against the same live scene, so a failure that
    // damaged it would also show in the cases that follow.
    fixture.host.LoadSceneNow("First");
    // Plain auto takes a value instead of binding a reference, so the later comparison is with the
    // objects as they were before the bad loads.
    const auto before = fixture.host.Objects();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Cleared for each case, so an entry found below belongs to this load and not to "First"
        // or to an earlier case.
        Journal().clear();
        try {
            fixture.host.LoadSceneNow(c.scene);
            // ADD_FAILURE records the error and goes on, where FAIL would return and skip the
            // remaining cases.
            ADD_FAILURE() << "the load succeeded";
        } catch (const Host::InvalidDataError& e) {
            for (const char* m : c.mentions) EXPECT_THAT(e.what(), HasSubstr(m));
        }
        // An empty journal shows that the file is checked in full before the change begins: a late
        // error would leave OnCreate entries of the new scene or OnDeactivate entries of the old
        // one.
        EXPECT_TRUE(Journal().empty()) << "no component of either scene got an event";
        EXPECT_EQ(fixture.host.ActiveSceneName(), "First");
        EXPECT_EQ(fixture.host.Objects(), before);
    }
}

TEST_F(SceneLoadTest, AFailedRequestedLoadIsLoggedAndAnAwaitedOneFailsItsTask) {
    Host::Testing::LogCapture log;
    fixture.host.LoadSceneNow("First");
    // Two bad loads are pending for the same step. The plain request has no task to carry its
    // error, so that goes to the log; the awaited one reports through its task. The first failure
    // must not stop the second from being tried.
    Host::SceneManager::LoadScene("Broken");
    auto task = Host::SceneManager::LoadSceneAsync("BadType");
    fixture.loop.Step();
    EXPECT_EQ(fixture.host.ActiveSceneName(), "First");
    EXPECT_TRUE(log.Contains("field 'count'"));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), Host::InvalidDataError);
}

TEST_F(SceneLoadTest, FieldsReferencesAndEventListsAreSetFromTheFile) {
    fixture.host.LoadSceneNow("Fields");
    auto holder = Find("Holder");
    auto f = holder->GetComponent<Fields>();
    ASSERT_TRUE(f);
    // The fields are set although the component is disabled; enabling matters for events, not for
    // loading.
    EXPECT_FALSE(f->Enabled());
    EXPECT_EQ(f->count, 7);
    EXPECT_FLOAT_EQ(f->speed, 0.5f);
    EXPECT_TRUE(f->flag);
    // Text outside ASCII must arrive byte for byte.
    EXPECT_EQ(f->label, "下一个");
    EXPECT_EQ(f->offset, (Host::Vector2{1.5f, -2}));
    EXPECT_EQ(f->place, (Host::Vector3{1, 2, 3}));
    EXPECT_EQ(f->cell, (Host::Vector2Int{3, 4}));
    EXPECT_EQ(f->tint, (Host::Color{1, 0, 0.5f, 1}));
    EXPECT_EQ(f->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(holder->LocalScale(), (Host::Vector3{2, 2, 1}));

    auto target = Find("Target");
    auto counter = target->GetComponent<Counter>();
    EXPECT_TRUE(f->target == target);
    EXPECT_TRUE(f->counter == counter);
    // The same component is reached through a Ref of its base type, so a reference field need not
    // name the exact type.
    EXPECT_TRUE(f->anyCounter == counter);
    EXPECT_TRUE(f->nothing == nullptr);

    // Three entries act on one Counter: Add with the invoked value, Add with a fixed 100, and Bump
    // without an argument. Invoke(5) therefore gives 0 + 5 + 100 = 105 and one bump.
    ASSERT_EQ(f->onValue.Count(), 3u);
    f->onValue.Invoke(5);
    EXPECT_EQ(counter->total, 105) << "Add(5) from the event, Add(100) from the fixed argument";
    EXPECT_EQ(counter->bumps, 1);
    // Nothing is compared after this, since the Counter goes with its object; the check is that
    // the second Invoke returns normally.
    Host::Destroy(target);
    f->onValue.Invoke(5);  // entries whose target is gone are skipped
}

TEST_F(SceneLoadTest, InstantiateCopiesTheTreeAndPointsInnerReferencesAtTheCopies) {
    fixture.host.LoadSceneNow("Clone");
    // Looked up before cloning, because the copy has the same name and a later search for
    // "Template" could find either.
    auto original = Find("Template")->GetComponent<Fields>();
    auto list = Find("List");
    Journal().clear();

    // Given a component, Instantiate clones its whole object tree and returns the matching
    // component of the copy, here placed under `list`.
    auto copy = Host::Instantiate(original, list);

    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy == original);
    EXPECT_TRUE(copy->Object().Parent() == list);
    EXPECT_EQ(copy->Name(), "Template");
    EXPECT_EQ(copy->count, 3);
    // The local position is carried over unchanged, so the copy is placed relative to its new
    // parent.
    EXPECT_EQ(copy->Object().LocalPosition(), (Host::Vector3{5, 0, 0}));
    ASSERT_EQ(copy->Object().ChildCount(), 1u);
    auto copiedPart = copy->Object().GetChild(0);
    EXPECT_TRUE(copy->target == copiedPart)
        << "a reference inside the copied tree follows the copy";
    EXPECT_FALSE(copy->target == original->target);
    EXPECT_TRUE(copy->counter == Find("Outside")->GetComponent<Counter>())
        << "a reference outside stays";
    // The copy is created and activated inside the Instantiate call, without a loop step. The "t"
    // prefix shows that the tag was copied before OnCreate ran.
    EXPECT_THAT(Journal(), ElementsAre("t:OnCreate", "t:OnActivate"));
    EXPECT_EQ(copy->Object().SceneName(), "Clone");
    EXPECT_THROW(Host::Instantiate(Ref<Fields>(), list), Host::ArgumentNullError);
}

// Scene lists and scene files written for one test into a folder of their own.
class SceneFilesTest : public ::testing::Test {
protected:
    // No host is built here: the files have to exist first, so each test writes them and then
    // creates its own SceneFixture. As a local of the test, that host is gone before the folder
    // is.
    SceneFilesTest() { RegisterTestComponents(); }

    // Replaces a file of the same name. The temporary stream closes at the end of the statement,
    // so the text is on disk before a host reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    // A scene "Case" with one object "Board" whose Tests.Fields component sets `fields`.
    void WriteCase(const std::string& fields) {
        // Writes the scene list as well, so a test that wants another list must write it after
        // this call.
        Write("scenes.json", R"({"scenes": ["Case"]})");
        // `fields` is pasted between the braces as it stands: comma-separated members without
        // outer braces, or nothing at all for an empty object. "Target" carries a Counter for
        // event entries to call.
        Write("Case.json",
              R"({"objects": [{"name": "Target", "components": [{"type": "Tests.Counter"}]},
            {"name": "Board", "components": [{"type": "Tests.Fields", "fields": {)" +
                  fields + "}}]}]}");
    }
    std::string Folder() const { return folder_.Path(); }

private:
    Host::Testing::TempFolder folder_{"blockfall-scene-files"};
};

// Wraps `inner` in `depth` pairs of brackets: Nested(2) gives [[1]]. The depth must not be
// negative, as the cast would turn it into a huge length.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

struct BadFile {
    const char* what;
    std::optional<std::string> sceneList;  // none: lists "Case"; else the whole scenes.json
    std::string fields;                    // the Board's fields in Case.json
    std::vector<const char*> mentions;
};

// The numbers sit just past a limit or would pass unnoticed if narrowed: 4294967296 is 2^32 and
// would become 0 in 32 bits, 18446744073709551615 would become -1. 1e39 fits a double but not a
// float, so its error names the field; 1e309 exceeds double as well and fails in the JSON parser,
// where no field is known yet.
TEST_F(SceneFilesTest, BadNumbersDeepNestingAndEmptyListsFailWithTheFileObjectComponentAndField) {
    const std::string deep = Nested(40000);
    // clang-format off
    const std::vector<BadFile> cases = {
        {"an int beyond int", {}, R"("count": 2147483648)",
         {"Case.json: object 'Board', component 'Tests.Fields', field 'count'",
          "number out of range (-2147483648 to 2147483647)"}},
        {"an int below int", {}, R"("count": -2147483649)", {"field 'count'", "out of range"}},
        {"an int beyond 64 bits", {}, R"("count": 18446744073709551615)",
         {"field 'count'", "out of range"}},
        {"a whole number written as a float", {}, R"("count": 1e20)",
         {"field 'count'", "out of range"}},
        {"a float in range for a whole number", {}, R"("count": 2.0)",
         {"field 'count'", "expected a whole number, got a number"}},
        {"a float beyond float", {}, R"("speed": 1e39)", {"field 'speed'", "out of range"}},
        {"a number beyond double", {}, R"("speed": 1e309)",
         {"Case.json", "not valid JSON", "1e309"}},
        {"a Vector2Int element beyond int", {}, R"("cell": [3, 1e10])",
         {"component 'Tests.Fields', field 'cell[1]'", "out of range"}},
        {"a Vector2Int element beyond 32 bits", {}, R"("cell": [4294967296, 3])",
         {"field 'cell[0]'", "out of range"}},
        {"a Vector3Int element below int", {}, R"("box": [0, 0, -2147483649])",
         {"field 'box[2]'", "out of range"}},
        {"a Vector2 element beyond float", {}, R"("offset": [-1e39, 0])",
         {"field 'offset[0]'", "out of range"}},
        {"an array element beyond int", {}, R"("numbers": [1, 2147483648])",
         {"field 'numbers[1]'", "out of range"}},
        {"a fixed event argument beyond int", {},
         R"("onValue": [{"object": "Target", "component": "Tests.Counter", "method": "Add",
                        "argument": 4294967296}])",
         {"field 'onValue[0]'", "out of range"}},
        {"an event entry nested 40,000 deep", {},
         R"("onValue": [{"object": "Target", "component": "Tests.Counter", "method": "Add",
                        "argument": )" + deep + "}]",
         {"Case.json", "nested deeper than 64 levels"}},
        {"a scene list entry nested 40,000 deep", R"({"scenes": [)" + deep + "]}", "",
         {"scenes.json", "nested deeper than 64 levels"}},
        {"a scene list number beyond double", R"({"scenes": ["Case", -1e400]})", "",
         {"scenes.json", "not valid JSON"}},
        {"an empty scene list", R"({"scenes": []})", "", {"scenes.json: lists no scene"}},
    };
    // clang-format on

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // WriteCase puts back the default scene list, so a list left by the previous case cannot
        // leak in; the case's own list has to be written afterwards.
        WriteCase(c.fields);
        if (c.sceneList) Write("scenes.json", *c.sceneList);
        try {
            // Built inside the try, so an error in the scene list counts whether it is thrown by
            // the constructor or by the load. A new host for each case reads the rewritten files.
            Host::Testing::SceneFixture fixture(Folder());
            fixture.host.LoadSceneNow("Case");
            ADD_FAILURE() << "the scene loaded";
        } catch (const Host::InvalidDataError& e) {
            for (const char* m : c.mentions) EXPECT_THAT(e.what(), HasSubstr(m));
        }
    }
}

TEST_F(SceneFilesTest, NumbersAtTheLimitsOfTheirTypesLoad) {
    // Counterpart of the failing cases: each int is the last value that fits, 3.4e38 lies just
    // under the largest float, and 1e-45 is below the smallest normal float yet must not count as
    // out of range. The label holds 100 brackets, more than the 64 levels allowed for real
    // nesting.
    WriteCase(R"("count": -2147483648, "cell": [-2147483648, 2147483647],
                 "box": [2147483647, 0, -2147483648], "speed": 3.4e38, "offset": [-3.4e38, 1e-45],
                 "numbers": [2147483647], "label": ")" +
              std::string(100, '[') + R"(")");
    Host::Testing::SceneFixture fixture(Folder());
    fixture.host.LoadSceneNow("Case");
    Ref<Fields> f;
    for (const auto& o : fixture.host.Objects()) {
        if (o->Name() == "Board") f = o->GetComponent<Fields>();
    }
    ASSERT_TRUE(f);
    // Written as a subtraction because 2147483648 does not fit an int, so -2147483648 would not be
    // an int expression.
    EXPECT_EQ(f->count, -2147483647 - 1);
    EXPECT_EQ(f->cell, (Host::Vector2Int{-2147483647 - 1, 2147483647}));
    EXPECT_EQ(f->box, (Host::Vector3Int{2147483647, 0, -2147483647 - 1}));
    EXPECT_FLOAT_EQ(f->speed, 3.4e38f);
    EXPECT_EQ(f->numbers, (std::vector<int>{2147483647}));
    EXPECT_EQ(f->label, std::string(100, '[')) << "brackets inside a text do not count as nesting";
}

}  // namespace
