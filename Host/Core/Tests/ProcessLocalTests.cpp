// Process-local objects: made once on first use, ended newest first by a start-over, made afresh
// by the next use.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Core/ProcessLocal.h"
#include "Host/Testing/GlobalState.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string>& Ended() {
    static std::vector<std::string> ended;
    return ended;
}

struct Named {
    std::string name;
    ~Named() {
        if (!name.empty()) Ended().push_back(name);
    }
};

Host::ProcessLocal<Named> first;
Host::ProcessLocal<Named> second;
Host::ProcessLocal<Named> madeWhileEnding;

// Its destructor reaches another slot, as a singleton whose destructor uses a second one does.
struct ReachesOut {
    ~ReachesOut() { madeWhileEnding.Get().name = "made while ending"; }
};
Host::ProcessLocal<ReachesOut> reachesOut;

class ProcessLocalTest : public ::testing::Test {
protected:
    ProcessLocalTest() {
        Host::Testing::GlobalState::StartOver();
        Ended().clear();
    }
};

TEST_F(ProcessLocalTest, GetMakesTheObjectOnceAndKeepsItsState) {
    first.Get().name = "kept";
    EXPECT_EQ(&first.Get(), &first.Get());
    EXPECT_EQ(first.Get().name, "kept");
    EXPECT_TRUE(Ended().empty());
}

TEST_F(ProcessLocalTest, StartingOverEndsObjectsNewestFirstAndTheNextUseMakesThemAfresh) {
    second.Get().name = "second, made first";
    first.Get().name = "first, made second";
    Host::Testing::GlobalState::StartOver();
    EXPECT_THAT(Ended(), ElementsAre("first, made second", "second, made first"));
    EXPECT_EQ(first.Get().name, "") << "a value-initialised object again";
    Host::Testing::GlobalState::StartOver();
    EXPECT_EQ(Ended().size(), 2u) << "an object is ended once per making";
}

TEST_F(ProcessLocalTest, AnObjectMadeWhileEndingIsEndedToo) {
    reachesOut.Get();
    Host::Testing::GlobalState::StartOver();
    EXPECT_THAT(Ended(), ElementsAre("made while ending"));
}

}  // namespace
