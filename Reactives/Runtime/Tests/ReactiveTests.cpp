/*
 * Checks Reactive, a single observable value that either holds its own data or works through a
 * getter and a setter. Collect sends the current value at once with a default previous value, and
 * SetValue then reads the old value, stores, reads back and notifies with an optional transition.
 * The tests record notifications as text through Recorder or Describe, and UnhandledErrors catches
 * what collectors throw during a write. Failing delegates, writes made inside collectors, and
 * subscriptions that outlast the value show which state survives each step.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Log/HostLog.h"
#include "Host/Rx/Errors.h"
#include "Reactives/Runtime/Reactive.h"

namespace Brenn::Reactives {
namespace {

// The name lets a test tell which transition arrived, not merely that there was one.
struct Tagged : ReactiveTransition {
    explicit Tagged(std::string n) : name(std::move(n)) {}
    std::string name;
};

ReactiveTransitionPtr Tag(const std::string& name) {
    return std::make_shared<Tagged>(name);
}

// A null transition reads "none", and so does one that isn't Tagged, because the cast gives null
// for both.
std::string Describe(int previous, int current, const ReactiveTransitionPtr& transition) {
    std::string name = "none";
    if (auto tagged = std::dynamic_pointer_cast<Tagged>(transition)) name = tagged->name;
    return fmt::format("{0}>{1} {2}", previous, current, name);
}

// Records what one collector receives, as "previous>current transition".
struct Recorder {
    std::vector<std::string> seen;
    // The action captures this, so the Recorder must outlive the subscription and must not be
    // moved meanwhile. The prefix is copied.
    ReactiveAction<int> Action(const std::string& prefix = "") {
        return [this, prefix](int previous, int current, const ReactiveTransitionPtr& t) {
            seen.push_back(prefix + Describe(previous, current, t));
        };
    }
};

// Routes failures of collectors to a list while it lives.
struct UnhandledErrors {
    // Installs a handler that refers to this object and keeps the one it replaced.
    UnhandledErrors() {
        previous = Host::Rx::SetUnhandledErrorHandler(
            [this](std::exception_ptr e) { texts.push_back(Host::DescribeException(e)); });
    }
    // Restoring in the destructor also covers a test that leaves early, so the handler can't be
    // left pointing at a dead object.
    ~UnhandledErrors() { Host::Rx::SetUnhandledErrorHandler(previous); }
    Host::Rx::ErrorHandler previous;
    std::vector<std::string> texts;
};

using Strings = std::vector<std::string>;

TEST(ReactiveTest, CollectSendsTheValueAtOnceThenEveryWrite) {
    auto value = ReactiveBase::Of(7);
    Recorder r;
    auto subscription = value->Collect(r.Action());
    EXPECT_EQ(r.seen, Strings{"0>7 none"});  // before Collect returned

    value->SetValue(9);
    value->SetValue(9);  // equal values notify too
    value->SetValue(5);
    subscription->Dispose();
    // The write still takes effect after Dispose, as the last check shows; it just isn't sent to
    // the disposed collector.
    value->SetValue(1);
    EXPECT_EQ(r.seen, (Strings{"0>7 none", "7>9 none", "9>9 none", "9>5 none"}));
    EXPECT_EQ(value->Value(), 1);
}

TEST(ReactiveTest, EveryWayOfMakingAValueHoldsItsValue) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<Reactive<int>>()> make;
        int expected;
    } cases[] = {
        {"default constructor", [] { return std::make_shared<Reactive<int>>(); }, 0},
        {"value constructor", [] { return std::make_shared<Reactive<int>>(4); }, 4},
        {"ReactiveBase::Of", [] { return ReactiveBase::Of(5); }, 5},
        {"ReactiveUtils::ToReactive", [] { return ReactiveUtils::ToReactive(6); }, 6},
        {"ReactiveUtils::ReactiveOf", [] { return ReactiveUtils::ReactiveOf(7); }, 7},
        {"ReactiveBase::Delegate",
         [] { return ReactiveBase::Delegate<int>([] { return 8; }, nullptr); }, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto value = c.make();
        Recorder r;
        auto s = value->Collect(r.Action());
        EXPECT_EQ(value->Value(), c.expected);
        // Previous is 0 in the first call however the value was made, so a collector can't tell
        // from it what was held before.
        EXPECT_EQ(r.seen, Strings{fmt::format("0>{0} none", c.expected)});
    }
}

TEST(ReactiveTest, ConversionsToAndFromT) {
    Reactive<int> stack = 3;  // implicit conversion from T
    const int read = stack;   // implicit conversion to T
    EXPECT_EQ(read, 3);
    EXPECT_EQ(stack + 1, 4);

    // Reading has to work through a const, read-only handle as well.
    const std::shared_ptr<const ReadonlyReactive<int>> readonly = ReactiveBase::Of(12);
    EXPECT_EQ(static_cast<int>(*readonly), 12);

    // Replacing the object behind a handle leaves the old object's collectors behind.
    auto score = ReactiveBase::Of(1);
    Recorder r;
    auto s = score->Collect(r.Action());
    // Assigns a new object to the pointer; r stays subscribed to the old one, so the write of 7
    // isn't recorded.
    score = ReactiveBase::Of(6);
    score->SetValue(7);
    EXPECT_EQ(r.seen, Strings{"0>1 none"});
}

TEST(ReactiveTest, ATransitionGoesWithOneWriteOnly) {
    auto value = ReactiveBase::Of(1);
    Recorder r;
    auto s = value->Collect(r.Action());
    value->SetValue(3, Tag("t"));
    value->SetValue(4);
    value->SetValue(4, Tag("first"));
    value->SetValue(5, nullptr);  // a new transition replaces the pending one, also with none
    // The first write uses up "t", so 3>4 carries none although its caller gave no transition to
    // clear it. In 4>4 the value is unchanged but the transition is still delivered.
    EXPECT_EQ(r.seen, (Strings{"0>1 none", "1>3 t", "3>4 none", "4>4 first", "4>5 none"}));
}

// A delegate value whose getter and setter fail on chosen calls.
struct FlakyDelegate {
    int stored = 10;
    int getterCalls = 0;
    // The counter starts at 0 and is raised before it is compared, so call 1 is the first and -1
    // matches no call.
    int failGetterAtCall = -1;
    bool failSetter = false;
    std::shared_ptr<Reactive<int>> Make() {
        // Both functions capture this, so the FlakyDelegate must outlive the value it makes. Tests
        // change the fail settings between calls.
        return ReactiveBase::Delegate<int>(
            [this] {
                if (++getterCalls == failGetterAtCall) throw Host::InvalidOperationError("getter");
                return stored;
            },
            [this](int v) {
                if (failSetter) throw Host::InvalidOperationError("setter");
                stored = v;
            });
    }
};

// A write reads previous, stores, then reads current, and the failing step decides what remains.
// Up to the store, the old value and the pending transition both stay, so the next write sends
// "10>20 t". Once stored, the transition is used up: the value is 11 although nobody was told, and
// the next write sends "11>20 none".
TEST(ReactiveTest, AFailedWriteSendsNothingAndKeepsOrClearsThePendingTransition) {
    const struct {
        const char* name;
        int failGetterAtCall;  // counted from the write's own first read
        bool failSetter;
        int storedAfter;
        const char* nextWrite;  // what the following SetValue(20) sends
    } cases[] = {
        {"getter fails reading previous", 1, false, 10, "10>20 t"},
        {"setter fails", -1, true, 10, "10>20 t"},
        {"getter fails reading current", 2, false, 11, "11>20 none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlakyDelegate d;
        auto value = d.Make();
        Recorder r;
        auto s = value->Collect(r.Action());
        // Collect has already read through the getter; starting again from 0 makes call 1 the
        // write's read of previous and call 2 its read of current.
        d.getterCalls = 0;
        d.failGetterAtCall = c.failGetterAtCall;
        d.failSetter = c.failSetter;
        EXPECT_THROW(value->SetValue(11, Tag("t")), Host::InvalidOperationError);
        EXPECT_EQ(d.stored, c.storedAfter);
        EXPECT_EQ(r.seen, Strings{"0>10 none"});

        // With the failures switched off, a plain write shows whether the earlier transition is
        // still pending.
        d.failGetterAtCall = -1;
        d.failSetter = false;
        value->SetValue(20);
        EXPECT_EQ(r.seen, (Strings{"0>10 none", c.nextWrite}));
    }
}

// What is sent comes from the getter on both sides of the write, not from the argument of
// SetValue. A missing getter reads as 0, and a missing setter drops the value, but collectors are
// notified in either case.
TEST(ReactiveTest, DelegateFormsReadAndNotifyThroughWhatTheyHave) {
    int stored = 0;
    std::vector<int> setterGot;
    const struct {
        const char* name;
        std::function<std::shared_ptr<Reactive<int>>()> make;
        Strings expected;  // Collect, then writes of 1 and 2
        std::vector<int> setterGot;
    } cases[] = {
        {"setter that stores nothing",
         [&] {
             return ReactiveBase::Delegate<int>([] { return 42; },
                                                [&](int v) { setterGot.push_back(v); });
         },
         {"0>42 none", "42>42 none", "42>42 none"},
         {1, 2}},
        {"getter without setter",
         [&] { return ReactiveBase::Delegate<int>([] { return 42; }, nullptr); },
         {"0>42 none", "42>42 none", "42>42 none"},
         {}},
        {"setter without getter",
         [&] {
             return ReactiveBase::Delegate<int>(nullptr, [&](int v) { setterGot.push_back(v); });
         },
         {"0>0 none", "0>0 none", "0>0 none"},
         {1, 2}},
        {"setter that changes what it stores",
         [&] {
             return ReactiveBase::Delegate<int>([&] { return stored; },
                                                [&](int v) {
                                                    setterGot.push_back(v);
                                                    // Stores ten times what it gets, so writing 1 sends
                                                    // 0>10 and writing 2 sends 10>20.
                                                    stored = v * 10;
                                                });
         },
         {"0>0 none", "0>10 none", "10>20 none"},
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The functions in the table share these variables by reference, so each case must start
        // from fresh ones.
        stored = 0;
        setterGot.clear();
        auto value = c.make();
        Recorder r;
        auto s = value->Collect(r.Action());
        value->SetValue(1);
        value->SetValue(2);
        EXPECT_EQ(r.seen, c.expected);
        EXPECT_EQ(setterGot, c.setterGot);
    }
}

TEST(ReactiveTest, DelegateConstructorCallsNeitherFunction) {
    int calls = 0;
    // The getter returns its own call number, so Value() giving 1 shows that it was the first call
    // to either function.
    auto value = ReactiveBase::Delegate<int>([&] { return ++calls; }, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(value->Value(), 1);
}

TEST(ReactiveTest, CollectFailures) {
    auto value = ReactiveBase::Of(2);
    EXPECT_THROW(value->Collect(nullptr), Host::NullReferenceError);

    int calls = 0;
    EXPECT_THROW(value->Collect([&](int, int, const ReactiveTransitionPtr&) {
        ++calls;
        throw Host::InvalidOperationError("first call");
    }),
                 Host::InvalidOperationError);
    // A collector kept after its failed first call would be called again here and raise the count
    // to 2.
    value->SetValue(3);
    EXPECT_EQ(calls, 1);  // nothing was subscribed
}

TEST(ReactiveTest, AThrowingCollectorDoesNotStopTheOthers) {
    UnhandledErrors errors;
    auto value = ReactiveBase::Of(0);
    Recorder before, after;
    auto a = value->Collect(before.Action());
    auto b = value->Collect([](int, int current, const ReactiveTransitionPtr&) {
        // The first call has current 0 and passes, so the collector is subscribed and fails only
        // during the write of 5.
        if (current == 5) throw Host::InvalidOperationError("collector broke");
    });
    auto c = value->Collect(after.Action());
    // The exception goes to the unhandled error handler, so neither the writer nor the collector
    // subscribed after the broken one is affected.
    EXPECT_NO_THROW(value->SetValue(5));
    EXPECT_EQ(before.seen, (Strings{"0>0 none", "0>5 none"}));
    EXPECT_EQ(after.seen, (Strings{"0>0 none", "0>5 none"}));
    EXPECT_EQ(errors.texts, Strings{"InvalidOperationError: collector broke"});
}

TEST(ReactiveTest, AWriteFromACollectorIsDeliveredWholeBeforeTheOuterDeliveryGoesOn) {
    auto value = ReactiveBase::Of(0);
    std::vector<std::string> trace;
    auto a = value->Collect([&](int previous, int current, const ReactiveTransitionPtr& t) {
        trace.push_back("a " + Describe(previous, current, t));
        // Collectors run inside SetValue, so this write completes its own delivery before
        // returning. The nested call has current 2, which stops it from writing again.
        if (current == 1) value->SetValue(2);
    });
    auto b = value->Collect([&](int previous, int current, const ReactiveTransitionPtr& t) {
        trace.push_back("b " + Describe(previous, current, t));
    });
    trace.clear();
    value->SetValue(1);
    // b receives the newer 1>2 before the older 0>1, so the last notification a collector gets
    // need not hold the latest value.
    EXPECT_EQ(trace, (Strings{"a 0>1 none", "a 1>2 none", "b 1>2 none", "b 0>1 none"}));
}

TEST(ReactiveTest, AWriteInsideTheFirstCallReachesOnlyEarlierCollectors) {
    auto value = ReactiveBase::Of(0);
    Recorder earlier, late;
    auto a = value->Collect(earlier.Action());
    auto b = value->Collect([&](int previous, int current, const ReactiveTransitionPtr& t) {
        late.seen.push_back(Describe(previous, current, t));
        // This collector isn't subscribed until its first call returns, so 8 goes to the earlier
        // one alone. The size check limits the write to that first call.
        if (late.seen.size() == 1) value->SetValue(8);
    });
    EXPECT_EQ(earlier.seen, (Strings{"0>0 none", "0>8 none"}));
    EXPECT_EQ(late.seen, Strings{"0>0 none"});
}

TEST(ReactiveTest, AsFlowGivesEachSubscriberItsOwnFirstNotification) {
    int reads = 0;
    int stored = 1;
    auto value = ReactiveBase::Delegate<int>(
        [&] {
            ++reads;
            return stored;
        },
        [&](int v) { stored = v; });
    auto flow = value->AsFlow();
    EXPECT_EQ(reads, 0);  // nothing runs before a subscription

    Strings first, second;
    // Builds an observer for a given vector; it keeps a reference, so the vectors are declared
    // before the subscriptions that fill them.
    auto record = [](Strings& into) {
        return [&into](const Reactive<int>::Notification& n) {
            into.push_back(Describe(n.previous, n.current, n.transition));
        };
    };
    auto s1 = flow.Subscribe(record(first));
    value->SetValue(2, Tag("t"));
    auto s2 = flow.Subscribe(record(second));
    value->SetValue(3);
    s1->Dispose();
    value->SetValue(4);
    EXPECT_EQ(first, (Strings{"0>1 none", "1>2 t", "2>3 none"}));
    // The second subscriber begins with the current value 2 and no transition: "t" went with the
    // write and isn't repeated for latecomers.
    EXPECT_EQ(second, (Strings{"0>2 none", "2>3 none", "3>4 none"}));
}

TEST(ReactiveTest, SubscriptionsOutliveTheirValueHarmlessly) {
    auto value = ReactiveBase::Of(1);
    Recorder r;
    auto collected = value->Collect(r.Action());
    auto flow = value->AsFlow();
    auto flowed = flow.Subscribe([](const Reactive<int>::Notification&) {});
    // Drops the test's only handle to the value while a subscription of each kind and the flow are
    // still held; disposing them afterwards must not fail.
    value.reset();
    collected->Dispose();
    flowed->Dispose();
    int calls = 0;
    // Subscribing to the flow at this point gives no first notification, yet still returns a
    // subscription that can be disposed.
    auto late = flow.Subscribe([&](const Reactive<int>::Notification&) { ++calls; });
    EXPECT_EQ(calls, 0);
    late->Dispose();
}

}  // namespace
}  // namespace Brenn::Reactives
