// Tasks of components end with them: cancelled at their awaits while the component still exists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Host/Frame/Awaitables.h"
#include "Host/Scene/Tests/TestComponents.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Host::OperationCanceledError;
using Host::Ref;
using Host::SceneObject;
using Host::Task;
using ::testing::ElementsAre;

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Sleeps 100 ms from OnSceneStart, then writes to its own members. Its catch block reads its
// object, which only works while the component still exists.
class Sleeper : public Host::Component {
public:
    std::vector<int> written;
    Task<> sleep;

    void OnSceneStart() override { sleep = Sleep(); }

    Task<> Sleep() {
        try {
            co_await Host::Delay(100);
        } catch (const OperationCanceledError&) {
            Events().push_back(Name() + " canceled");
            throw;
        }
        written.assign(64, 1);
        Events().push_back(Name() + " woke");
    }
};

// A task of its own that, once resumed, starts another; the inner one must join the same scope.
class Nester : public Host::Component {
public:
    std::vector<int> written;

    void OnCreate() override { Outer().Forget(); }

    Task<> Outer() {
        co_await Host::NextFrame();
        Inner().Forget();
        try {
            co_await Host::Delay(500);
        } catch (const OperationCanceledError&) {
            Events().push_back("outer canceled");
        }
        // An await after the cancellation throws again at once, and a task started now is
        // cancelled at its first await.
        Later().Forget();
        co_await Host::NextFrame();
        Events().push_back("outer went on");
    }
    Task<> Inner() {
        co_await Host::Delay(100);
        written.assign(64, 2);
        Events().push_back("inner woke");
    }
    Task<> Later() {
        co_await Host::NextFrame();
        Events().push_back("later woke");
    }
};

class TaskScopeTest : public ::testing::Test {
protected:
    TaskScopeTest() {
        HostTests::RegisterTestComponents();
        Events().clear();
        fixture.host.LoadSceneNow("First");
        baseline = Host::Scheduler::Instance().UnfinishedTaskCount();
    }

    template <class T>
    Ref<T> Add(const std::string& name, const Ref<SceneObject>& parent = nullptr) {
        auto object = fixture.host.CreateObject(name);
        if (parent) object->SetParent(parent);
        return object->AddComponent<T>();
    }
    std::size_t Unfinished() const {
        return Host::Scheduler::Instance().UnfinishedTaskCount() - baseline;
    }

    Host::Testing::LogCapture log;
    Host::Testing::SceneFixture fixture{HOST_TEST_SCENES_DIR};
    std::size_t baseline = 0;
};

struct EndCase {
    const char* name;
    std::function<void(Host::SceneHost&, const Ref<Sleeper>&)> end;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class TaskScopeEndTest : public TaskScopeTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TaskScopeEndTest, TheSuspendedTaskIsCancelledBeforeTheComponentGoesAndNeverResumes) {
    auto parent = fixture.host.CreateObject("Parent");
    auto sleeper = Add<Sleeper>("S", parent);
    fixture.loop.StepMillis(10);  // OnSceneStart: the delay begins
    ASSERT_EQ(Unfinished(), 1u);
    const Task<> sleep = sleeper->sleep;

    GetParam().end(fixture.host, sleeper);
    fixture.loop.StepMillis(10);  // a pending scene load is carried out here

    EXPECT_FALSE(sleeper);
    EXPECT_THAT(Events(), ElementsAre("S canceled"));
    EXPECT_TRUE(sleep.IsCanceled());
    fixture.loop.Steps(20, 0.01);  // well past the delay: nothing resumes into the freed memory
    EXPECT_THAT(Events(), ElementsAre("S canceled"));
    EXPECT_EQ(Unfinished(), 0u);
    EXPECT_EQ(log.Count(Host::LogType::Exception), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TaskScopeEndTest,
    ::testing::Values(
        EndCase{"SceneReplaced",
                [](Host::SceneHost& host, const Ref<Sleeper>&) { host.LoadScene("Second"); }},
        EndCase{"SceneReloaded",
                [](Host::SceneHost& host, const Ref<Sleeper>&) { host.LoadScene("First"); }},
        EndCase{"ObjectDestroyed", [](Host::SceneHost& host,
                                      const Ref<Sleeper>& s) { host.Destroy(s->GameObject()); }},
        EndCase{"ParentDestroyed",
                [](Host::SceneHost& host, const Ref<Sleeper>& s) {
                    host.Destroy(s->Object().Parent());
                }},
        EndCase{"ComponentDestroyed",
                [](Host::SceneHost& host, const Ref<Sleeper>& s) {
                    host.Destroy(Ref<Host::Component>(s));
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskScopeTest, AnUnendedComponentsTaskResumesAsBefore) {
    auto sleeper = Add<Sleeper>("S");
    fixture.loop.StepMillis(10);
    fixture.loop.Steps(11, 0.01);
    EXPECT_THAT(Events(), ElementsAre("S woke"));
    EXPECT_TRUE(sleeper->sleep.IsCompletedSuccessfully());
}

TEST_F(TaskScopeTest, TasksStartedByAResumedTaskJoinItsScopeAndLaterAwaitsThrowAgain) {
    auto nester = Add<Nester>("N");
    fixture.loop.StepMillis(10);                 // Outer resumes and starts Inner
    EXPECT_EQ(nester->Tasks().TaskCount(), 2u);  // Outer and Inner (a delay needs no task)
    fixture.host.Destroy(nester->GameObject());
    EXPECT_THAT(Events(), ElementsAre("outer canceled"));
    fixture.loop.Steps(60, 0.01);
    EXPECT_THAT(Events(), ElementsAre("outer canceled"));
    EXPECT_EQ(Unfinished(), 0u);
}

TEST_F(TaskScopeTest, WhenAllOverTwoComponentsIsCancelledWhenOneGoesAndTheOtherRunsOn) {
    auto a = Add<Sleeper>("A");
    auto b = Add<Sleeper>("B");
    fixture.loop.StepMillis(10);
    const Task<> all = Host::WhenAll(a->sleep, b->sleep);  // a root task awaiting both
    fixture.host.Destroy(a->GameObject());
    fixture.loop.StepMillis(10);  // destroyed outside the loop: the join resumes at this update
    EXPECT_TRUE(all.IsCanceled());
    fixture.loop.Steps(10, 0.01);
    EXPECT_THAT(Events(), ElementsAre("A canceled", "B woke"));
    EXPECT_TRUE(b->sleep.IsCompletedSuccessfully());
    EXPECT_EQ(Unfinished(), 0u);
}

TEST_F(TaskScopeTest, ATaskOfTheRootAwaitingAComponentsTaskSeesTheCancellation) {
    auto a = Add<Sleeper>("A");
    fixture.loop.StepMillis(10);
    std::string seen;
    auto root = Host::StartTask([&]() -> Task<> {
        try {
            co_await a->sleep;
        } catch (const OperationCanceledError&) {
            seen = "canceled";
        }
        co_await Host::NextFrame();
        seen += " and went on";
    });
    fixture.host.Destroy(a->GameObject());
    EXPECT_EQ(seen, "canceled");
    fixture.loop.StepMillis(10);
    EXPECT_EQ(seen, "canceled and went on");
    EXPECT_TRUE(root.IsCompletedSuccessfully());
}

}  // namespace
