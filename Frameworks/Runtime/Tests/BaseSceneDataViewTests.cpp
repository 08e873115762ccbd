// The scene base's enter flow, view models and data views.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Commons/Runtime/Components/IDataView.h"
#include "Frameworks/Runtime/BaseScene.h"
#include "Frameworks/Runtime/BaseViewModel.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Brenn::Commons::Components::DataView;
using ::testing::ElementsAre;

// Empty on purpose: the tests compare only which object the view points to.
struct Model {};

// Adds one entry per UnloadData call, telling whether data was still bound at that moment. The
// base call comes last; placed first, it would clear the data and every entry would be false.
class ScoreView : public DataView<std::shared_ptr<Model>> {
public:
    std::vector<bool> dataDuringUnload;
    Host::Task<> UnloadData() override {
        dataDuringUnload.push_back(Data() != nullptr);
        co_await DataView::UnloadData();
    }
};

// Has one failure point on each side of a one-frame wait, so an error can be raised either inside
// RunSceneFlow or on a later step.
class WaitingScene : public Brenn::Frameworks::BaseScene {
public:
    std::vector<std::string> steps;
    bool failBeforeWait = false;
    bool failAfterWait = false;
    Host::Task<> Enter() override {
        // The base task is already complete, so this await does not suspend and "entering" is
        // recorded before RunSceneFlow returns.
        co_await BaseScene::Enter();
        steps.push_back("entering");
        if (failBeforeWait) throw Host::InvalidOperationError("broken before the wait");
        co_await Host::NextFrame();
        if (failAfterWait) throw Host::InvalidOperationError("broken after the wait");
        steps.push_back("entered");
    }
};

// An Enter that is not a coroutine and throws before it returns a task.
class ThrowingScene : public Brenn::Frameworks::BaseScene {
public:
    Host::Task<> Enter() override { throw Host::InvalidOperationError("no task at all"); }
};

class BaseSceneDataViewTest : public ::testing::Test {
protected:
    template <class T>
    Host::Ref<T> Make() {
        // Each call makes its own object, so components from separate calls do not share one.
        return fixture.host.CreateObject("Object")->AddComponent<T>();
    }
    Host::Testing::SceneFixture fixture{FRAMEWORKS_TEST_SCENES_DIR};
};

TEST_F(BaseSceneDataViewTest, ADataViewIsUnboundBoundAtOnceAndUnboundAgain) {
    auto view = Make<ScoreView>();
    EXPECT_EQ(view->Data(), nullptr);
    // Unloading a view that was never loaded is allowed, and adds the first "false" to the record.
    auto unloadFresh = view->UnloadData();
    EXPECT_TRUE(unloadFresh.IsCompletedSuccessfully());
    EXPECT_EQ(view->Data(), nullptr);

    auto model = std::make_shared<Model>();
    auto load = view->LoadData(model);
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(view->Data(), model);

    auto other = std::make_shared<Model>();
    // Replacing data does not go through UnloadData, so the record still ends with exactly two
    // entries.
    view->LoadData(other).Forget();
    EXPECT_EQ(view->Data(), other) << "a second load replaces the data";

    auto unload = view->UnloadData();
    EXPECT_TRUE(unload.IsCompletedSuccessfully());
    EXPECT_EQ(view->Data(), nullptr);
    EXPECT_THAT(view->dataDuringUnload, ElementsAre(false, true))
        << "the override reads Data before the base clears it";
}

TEST_F(BaseSceneDataViewTest, RunSceneFlowReturnsBeforeAWaitingEnterFinishes) {
    auto scene = Make<WaitingScene>();
    scene->RunSceneFlow();
    EXPECT_THAT(scene->steps, ElementsAre("entering"));
    // The wait is one frame long, so one step brings Enter to its end.
    fixture.loop.Step();
    EXPECT_THAT(scene->steps, ElementsAre("entering", "entered"));
    EXPECT_TRUE(scene->Exit().IsCompletedSuccessfully());
}

TEST_F(BaseSceneDataViewTest, AFailingEnterFlowReachesTheLogNotTheCaller) {
    Host::Testing::LogCapture log;
    auto before = Make<WaitingScene>();
    // Set before the flow starts, since Enter reads this flag before its first wait.
    before->failBeforeWait = true;
    EXPECT_NO_THROW(before->RunSceneFlow());
    EXPECT_TRUE(log.Contains("broken before the wait"));

    auto after = Make<WaitingScene>();
    after->failAfterWait = true;
    EXPECT_NO_THROW(after->RunSceneFlow());
    // This error is raised only after the wait, so the log has nothing to show until a frame has
    // passed.
    fixture.loop.Step();
    EXPECT_TRUE(log.Contains("broken after the wait"));

    EXPECT_NO_THROW(Make<ThrowingScene>()->RunSceneFlow());
    EXPECT_TRUE(log.Contains("no task at all"));
    // Three failing flows give three entries, so no failure is logged twice on its way out.
    EXPECT_EQ(log.Count(Host::LogType::Exception), 3u);
}

TEST_F(BaseSceneDataViewTest, TheBaseViewModelCompletesAtOnce) {
    Brenn::Frameworks::BaseViewModel model;
    EXPECT_TRUE(model.LoadData().IsCompletedSuccessfully());
    EXPECT_TRUE(model.UnloadData().IsCompletedSuccessfully());
}

}  // namespace
