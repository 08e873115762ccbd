// Staggered starts: the delays of the strum patterns, when WhenStrummed calls each block and when
// it completes or fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <typeinfo>
#include <vector>

#include "Commons/Runtime/TaskEx.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Math/Random.h"
#include "Host/Testing/VirtualLoop.h"

namespace Brenn::Commons::TaskEx {
namespace {

using Block = std::function<Host::Task<>()>;

// The number of indexes is separate from count, so a case can ask for places beyond the blocks the
// pattern was told about.
std::vector<int> Delays(const IStrumPattern& pattern, int count, int indexes) {
    std::vector<int> delays;
    for (int index = 0; index < indexes; ++index) delays.push_back(pattern.GetDelay(count, index));
    return delays;
}

// The diagonal pattern lays the blocks out in rows as long as the whole part of the square root of
// count, and multiplies row plus column by the interval. With 9 blocks the side is 3, so index 5
// is row 1, column 2, and waits 3 * 100 = 300 ms.
TEST(StrumPatternTest, DelaysByPlaceInTheWave) {
    const DiagonalQuadStrumPattern diagonal(100);
    const SequentialStrumPattern sequential(50);
    struct Case {
        // Points at the two patterns above, which must live as long as the table.
        const IStrumPattern* pattern;
        int count;
        std::vector<int> expected;  // for indexes 0, 1, ...
    };
    const Case cases[] = {
        // A 3 by 3 grid: row plus column.
        {&diagonal, 9, {0, 100, 200, 100, 200, 300, 200, 300, 400}},
        // Not a square: side 3, the tenth block starts a fourth row.
        {&diagonal, 10, {0, 100, 200, 100, 200, 300, 200, 300, 400, 300}},
        {&diagonal, 16, {0, 100, 200, 300, 100, 200, 300, 400, 200}},
        // Fewer than four blocks: side 1 (or 0), one after another.
        {&diagonal, 3, {0, 100, 200}},
        {&diagonal, 2, {0, 100}},
        {&diagonal, 1, {0, 100}},
        {&diagonal, 0, {0, 100, 200}},
        // The count does not matter.
        {&sequential, 1, {0, 50, 100, 150, 200}},
        {&sequential, 100, {0, 50, 100, 150, 200}},
    };
    // The length of the expected list decides how many indexes are read: 16 blocks are checked for
    // the first nine places, and count 0 for three.
    for (const auto& c : cases) {
        EXPECT_EQ(Delays(*c.pattern, c.count, static_cast<int>(c.expected.size())), c.expected)
            << typeid(*c.pattern).name() << " with count " << c.count;
    }
}

// These two factories give fixed delays, with 100 ms as the default interval. For four blocks the
// linear one climbs by one interval per index; the quad one has side 2, so indexes 1 and 2 share a
// delay.
TEST(StrumPatternTest, FactoriesMakeTheirPatternWithTheInterval) {
    EXPECT_EQ(Delays(*StrumPatterns::RandomLinear(), 4, 4), (std::vector<int>{0, 100, 200, 300}));
    EXPECT_EQ(Delays(*StrumPatterns::RandomLinear(30), 4, 4), (std::vector<int>{0, 30, 60, 90}));
    EXPECT_EQ(Delays(*StrumPatterns::RandomQuad(), 4, 4), (std::vector<int>{0, 100, 100, 200}));
    EXPECT_EQ(Delays(*StrumPatterns::RandomQuad(30), 4, 4), (std::vector<int>{0, 30, 30, 60}));
}

// Drawing a number first foretells which pattern the factory will choose from the same seed.
TEST(StrumPatternTest, RandomPicksByTheHostRandomIntegerZeroSequentialOneDiagonal) {
    std::set<int> picks;
    for (std::uint32_t seed = 0; seed < 32; ++seed) {
        Host::Random::InitState(seed);
        const int pick = Host::Random::Range(0, 2);
        picks.insert(pick);
        // The draw above moved the generator on; seeding again makes Random see the same number.
        Host::Random::InitState(seed);
        auto pattern = StrumPatterns::Random(40);
        ASSERT_NE(pattern, nullptr);
        if (pick == 0) {
            EXPECT_NE(dynamic_cast<SequentialStrumPattern*>(pattern.get()), nullptr) << seed;
            EXPECT_EQ(Delays(*pattern, 4, 4), (std::vector<int>{0, 40, 80, 120}));
        } else {
            EXPECT_NE(dynamic_cast<DiagonalQuadStrumPattern*>(pattern.get()), nullptr) << seed;
            EXPECT_EQ(Delays(*pattern, 4, 4), (std::vector<int>{0, 40, 40, 80}));
        }
    }
    // Guards the test itself: if the seeds gave one pick alone, the other branch would have gone
    // unchecked.
    EXPECT_EQ(picks, (std::set<int>{0, 1}));
}

constexpr int kFrameMills = 10;

// Game time moves when a test steps its VirtualLoop, which makes start times exact enough to
// compare for equality.
Host::Nanoseconds Now() {
    return Host::Time::Clock().time;
}

// Blocks that note in `startTimes` the game time at which they are called, and complete at once.
std::vector<Block> TimedBlocks(int count, std::vector<Host::Nanoseconds>& startTimes) {
    // -1 marks a block that was not called. The blocks write through a reference to this vector,
    // so it must outlive them and keep its size.
    startTimes.assign(static_cast<std::size_t>(count), -1);
    std::vector<Block> blocks;
    for (int i = 0; i < count; ++i) {
        blocks.push_back([&startTimes, i]() -> Host::Task<> {
            startTimes[static_cast<std::size_t>(i)] = Now();
            co_return;
        });
    }
    return blocks;
}

// Steps frame by frame up to the largest delay. The task must stay open before every step and be
// complete after the last, because these blocks finish as soon as they are called.
TEST(WhenStrummedTest, EachBlockStartsAfterItsDelayOfGameTime) {
    struct Case {
        std::shared_ptr<IStrumPattern> pattern;
        int count;
        std::vector<int> delays;
    };
    const Case cases[] = {
        {std::make_shared<SequentialStrumPattern>(30), 4, {0, 30, 60, 90}},
        {std::make_shared<DiagonalQuadStrumPattern>(20), 9, {0, 20, 40, 20, 40, 60, 40, 60, 80}},
        // No pattern: the diagonal one with 100 ms.
        {nullptr, 4, {0, 100, 100, 200}},
    };
    for (const auto& c : cases) {
        Host::Testing::VirtualLoop caseLoop;
        caseLoop.StepMillis(kFrameMills);  // a start that is not at time 0
        const Host::Nanoseconds begin = Now();
        std::vector<Host::Nanoseconds> startTimes;
        auto strum = WhenStrummed(TimedBlocks(c.count, startTimes), c.pattern);
        EXPECT_FALSE(strum.IsCompleted());
        // For nine blocks at 20 ms this is 80, so the loop below runs eight steps of 10 ms.
        const int last = *std::max_element(c.delays.begin(), c.delays.end());
        for (int t = 0; t < last; t += kFrameMills) {
            EXPECT_FALSE(strum.IsCompleted()) << "at " << t << " ms";
            caseLoop.StepMillis(kFrameMills);
        }
        EXPECT_TRUE(strum.IsCompletedSuccessfully());
        for (int i = 0; i < c.count; ++i) {
            // A zero delay still waits for the next frame update.
            const int delay = std::max(c.delays[static_cast<std::size_t>(i)], kFrameMills);
            EXPECT_EQ(startTimes[static_cast<std::size_t>(i)] - begin,
                      static_cast<Host::Nanoseconds>(delay) * Host::kNanosPerMilli)
                << "block " << i << " of " << c.count;
        }
    }
}

TEST(WhenStrummedTest, CompletesWhenTheLastBlockHasCompleted) {
    Host::Testing::VirtualLoop loop;
    // The blocks hold references to the elements, so the vector must not grow after they are made.
    std::vector<Host::TaskCompletionSource<>> sources(3);
    std::vector<Block> blocks;
    for (auto& source : sources) {
        blocks.push_back([&source] { return source.GetTask(); });
    }
    // A zero interval starts all three blocks in the first frame, leaving their completion as the
    // only thing waited for.
    auto strum = WhenStrummed(blocks, std::make_shared<SequentialStrumPattern>(0));
    loop.StepMillis(kFrameMills);
    // The sources finish out of order, the middle one last, so neither the last block in the list
    // nor the first can stand in for all of them.
    sources[2].SetResult();
    sources[0].SetResult();
    loop.StepMillis(kFrameMills);
    EXPECT_FALSE(strum.IsCompleted());
    sources[1].SetResult();
    loop.StepMillis(kFrameMills);
    EXPECT_TRUE(strum.IsCompletedSuccessfully());
}

// No frame is stepped: with no blocks there is no delay to wait for.
TEST(WhenStrummedTest, EmptyListCompletesAtOnce) {
    Host::Testing::VirtualLoop loop;
    auto strum = WhenStrummed({});
    EXPECT_TRUE(strum.IsCompletedSuccessfully());
}

// The task fails as soon as one block does and does not wait for the rest, but the blocks still
// waiting for their delay are not cancelled.
TEST(WhenStrummedTest, AThrowingBlockFailsTheWholeTaskAndTheOthersStillRun) {
    Host::Testing::VirtualLoop loop;
    std::vector<Host::Nanoseconds> startTimes;
    auto blocks = TimedBlocks(3, startTimes);
    // This lambda has no co_return, so it is a plain function that throws from the call itself,
    // before there is a task to hold the error.
    blocks[1] = []() -> Host::Task<> { throw Host::InvalidOperationError("block failed"); };
    auto strum = WhenStrummed(blocks, std::make_shared<SequentialStrumPattern>(20));
    loop.StepMillis(kFrameMills);
    loop.StepMillis(kFrameMills);  // 20 ms: the second block throws
    ASSERT_TRUE(strum.IsFaulted());
    EXPECT_THROW(strum.Result(), Host::InvalidOperationError);
    // At 20 ms the third block is not due yet, although the whole task has already failed.
    EXPECT_EQ(startTimes[2], -1);
    loop.StepMillis(kFrameMills);
    loop.StepMillis(kFrameMills);
    // The loop is new and the strum began before its first step, so the start time equals the 40
    // ms delay.
    EXPECT_EQ(startTimes[2], 40 * Host::kNanosPerMilli);
}

}  // namespace
}  // namespace Brenn::Commons::TaskEx
