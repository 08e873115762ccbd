/*
 * Checks the arithmetic and text form of an integer that carries a maximum, and a queue that runs
 * asynchronous blocks one after another. The queue test drives time by hand through a virtual
 * loop, so a delay ends when the test steps the loop and no real waiting is involved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Commons/Runtime/Entities/FillInt.h"
#include "Commons/Runtime/Entities/LimitInt.h"
#include "Commons/Runtime/PostureHandlerEx.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/VirtualLoop.h"

namespace Brenn::Commons {
namespace {

using Entities::LimitInt;

TEST(LimitIntTest, ArithmeticKeepsTheLeftLimitAndWraps) {
    struct Case {
        LimitInt result;
        std::int32_t current, max;
    };
    // The maximum is carried along but not enforced: 3/3 plus 5/10 gives 8 with a maximum of 3.
    // Overflow wraps, so INT32_MAX + 1 becomes INT32_MIN.
    const Case cases[] = {
        {LimitInt(5, 10) + LimitInt(3, 3), 8, 10},
        {LimitInt(3, 3) + LimitInt(5, 10), 8, 3},
        {LimitInt(5, 10) - LimitInt(2, 4), 3, 10},
        {LimitInt(INT32_MAX, 0) + LimitInt(1, 0), INT32_MIN, 0},
        {LimitInt(INT32_MIN, 5) - LimitInt(1, 0), INT32_MAX, 5},
        {LimitInt(7), 7, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.current, c.current);
        EXPECT_EQ(c.result.max, c.max);
    }
    EXPECT_EQ(LimitInt(3, 10).Remaining(), 7);
    EXPECT_EQ(LimitInt(12, 10).Remaining(), -2);
    EXPECT_EQ((LimitInt(5, 10) - LimitInt(2, 4)).ToString(), "3/10");
    EXPECT_EQ(LimitInt(-1, 0).ToString(), "-1/0");
    const std::int32_t plain = LimitInt(7, 9);
    EXPECT_EQ(plain, 7);
}

TEST(PostureHandlerExTest, PosturesRunOneAfterAnother) {
    Host::Testing::VirtualLoop loop;
    using Handler = QueueHandler<std::shared_ptr<Entities::IPosture>>;
    auto handler = std::make_shared<Handler>(
        [](std::shared_ptr<Entities::IPosture> posture) { return posture->Execute(); });
    std::vector<std::string> trace;
    PostureHandlerEx::Handle(*handler, [&]() -> Host::Task<> {
        trace.push_back("first starts");
        co_await Host::Delay(50);
        trace.push_back("first ends");
    });
    EXPECT_EQ(trace, (std::vector<std::string>{"first starts"}));
    PostureHandlerEx::Handle(*handler, [&]() -> Host::Task<> {
        trace.push_back("second");
        co_return;
    });
    // The second block is queued but has not started, because the first is still waiting for its
    // delay.
    EXPECT_EQ(trace.size(), 1u);
    loop.Steps(10, 0.01);
    EXPECT_EQ(trace, (std::vector<std::string>{"first starts", "first ends", "second"}));
    EXPECT_FALSE(handler->IsHandling());
}

TEST(PostureHandlerExTest, ABlockFailureFailsThePosture) {
    PostureHandlerEx::ActionPosture posture([]() -> Host::Task<> {
        throw Host::IOError("no file");
        // The co_return makes the lambda a coroutine, so the exception is stored in its task
        // instead of leaving the call directly.
        co_return;
    });
    auto task = posture.Execute();
    EXPECT_TRUE(task.IsFaulted());
    // A null block is refused at construction, before Execute can be reached.
    EXPECT_THROW(PostureHandlerEx::ActionPosture(nullptr), Host::ArgumentNullError);
}

}  // namespace
}  // namespace Brenn::Commons
