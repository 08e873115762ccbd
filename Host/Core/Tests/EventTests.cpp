/*
 * Checks delivery order, delegate identity and changes made to an event while it is being raised.
 * Handlers append a label and the raised value to the fixture's trace, so one comparison shows
 * which handlers ran, in what order and in which delivery. Free functions and Listener reach that
 * trace through sTrace, which the fixture sets before each test and clears afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Core/Event.h"

namespace Host {
namespace {

std::vector<std::string>* sTrace = nullptr;
void FreeA(int v) {
    sTrace->push_back("A" + std::to_string(v));
}
void FreeB(int v) {
    sTrace->push_back("B" + std::to_string(v));
}

struct Listener {
    std::string name;
    void OnValue(int v) { sTrace->push_back(name + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { sTrace = &trace; }
    void TearDown() override { sTrace = nullptr; }
    std::vector<std::string> trace;
    Event<int> event;
};

TEST_F(EventTest, RaisesInSubscriptionOrderAndNothingWithoutHandlers) {
    // No handler has been added yet, so this must leave the trace empty.
    event.Raise(0);
    Listener x{"x"};
    event += FreeA;
    event += Delegate<void(int)>::Bind<&Listener::OnValue>(&x);
    event += FreeB;
    event.Raise(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"A1", "x1", "B1"}));
}

TEST_F(EventTest, RemoveTakesTheLastEqualHandler) {
    Listener x{"x"}, y{"y"};
    auto bx = Delegate<void(int)>::Bind<&Listener::OnValue>(&x);
    event += bx;
    event += FreeA;
    event += Delegate<void(int)>::Bind<&Listener::OnValue>(&y);
    event += Delegate<void(int)>::Bind<&Listener::OnValue>(&x);  // equal to bx
    // The list is x, A, y, x and the search runs from the end, so index 3 goes. Removing the first
    // match instead would give A2, y2, x2.
    event -= Delegate<void(int)>::Bind<&Listener::OnValue>(&x);
    event -= FreeB;  // not subscribed: nothing happens
    event.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"x2", "A2", "y2"}));
}

TEST_F(EventTest, LambdaDelegatesAreEqualOnlyToTheirCopies) {
    // A captureless lambda converts to a function pointer, so its identity is its function's
    // address; the two bodies match, but they are separate functions.
    Delegate<void(int)> a([](int) {});
    Delegate<void(int)> b([](int) {});
    Delegate<void(int)> copy = a;
    EXPECT_EQ(a, copy);
    EXPECT_FALSE(a == b);
}

TEST_F(EventTest, AHandlerAddedDuringRaiseRunsFromTheNextRaise) {
    Delegate<void(int)> late([this](int v) { trace.push_back("late" + std::to_string(v)); });
    event += Delegate<void(int)>([&](int v) {
        trace.push_back("first" + std::to_string(v));
        // Without the test on v, the second Raise would subscribe `late` again.
        if (v == 1) event += late;
    });
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"first1", "first2", "late2"}));
}

// Removals and additions inside a delivery, also from a nested delivery of the same event: each
// delivery runs over the list as it stood when it began.
TEST_F(EventTest, ChangesDuringADeliveryTakeEffectFromTheNextRaise) {
    Delegate<void(int)> second([this](int v) { trace.push_back("second" + std::to_string(v)); });
    Delegate<void(int)> late([this](int v) { trace.push_back("late" + std::to_string(v)); });
    event += Delegate<void(int)>([&](int v) {
        trace.push_back("first" + std::to_string(v));
        if (v == 1) {
            event -= second;
            // The value 10 skips the branch above, which ends the recursion after one level. The
            // outer delivery still holds its first list, so second1 follows first10.
            event.Raise(10);  // sees the list without `second`
            event += late;
            event -= FreeA;  // not subscribed: nothing happens
        }
    });
    event += second;
    event.Raise(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"first1", "first10", "second1"}));
    trace.clear();
    event.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"first2", "late2"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST_F(EventTest, RemovingEveryHandlerInsideADeliveryLeavesNone) {
    // Declared before it is assigned because the lambda captures it by reference; by the time the
    // handler runs, `self` has the identity that Remove looks for.
    Delegate<void(int)> self;
    self = Delegate<void(int)>([&](int v) {
        trace.push_back("once" + std::to_string(v));
        event -= self;
    });
    event += self;
    event += self;
    event.Raise(1);  // both entries of this delivery run; each takes one out
    event.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"once1", "once1"}));
    EXPECT_FALSE(event.HasHandlers());
}

}  // namespace
}  // namespace Host
