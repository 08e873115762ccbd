/*
 * Checks ReactiveArray, where a collector watches a single index: Collect calls the action at once
 * with a default previous value and the current element, and later SetValue calls on that index
 * notify it again. Describe turns a notification into a short text, and most tests compare the
 * whole recorded sequence, so wrong order, missing calls and extra calls all show up. The storage
 * may be shared with an outside vector, and a transition given to SetValue travels with one
 * successful write. Failing calls are followed by a good write to show what state they left
 * behind.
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
#include "Reactives/Runtime/ReactiveArray.h"

namespace Brenn::Reactives {
namespace {

struct Tagged : ReactiveTransition {};

using Strings = std::vector<std::string>;
using Array = ReactiveArray<int>;

// Gives "none" for a null transition, "t" for a Tagged one and "?" for another type, so an
// unexpected transition object can't pass for either of the others.
std::string Describe(int index, int previous, int current, const ReactiveTransitionPtr& t) {
    return fmt::format("[{0}] {1}>{2} {3}", index, previous, current,
                       t == nullptr ? "none" : (std::dynamic_pointer_cast<Tagged>(t) ? "t" : "?"));
}

// The action holds a reference to seen, so the vector must outlive the subscription. The prefix is
// copied, and tells collectors apart when they write to one vector.
Array::Action Into(Strings& seen, const std::string& prefix = "") {
    return [&seen, prefix](int index, int previous, int current, const ReactiveTransitionPtr& t) {
        seen.push_back(prefix + Describe(index, previous, current, t));
    };
}

std::shared_ptr<std::vector<int>> Elements(std::vector<int> values) {
    return std::make_shared<std::vector<int>>(std::move(values));
}

TEST(ReactiveArrayTest, ACollectorWatchesItsOwnIndexOnly) {
    Array array(Elements({5, 6, 7}));
    Strings two, zero;
    auto a = array.Collect(2, Into(two));
    auto b = array.Collect(0, Into(zero));
    EXPECT_EQ(two, Strings{"[2] 0>7 none"});

    array.SetValue(1, 9);
    array.SetValue(2, 7);  // an equal value notifies too
    array.SetValue(0, 1);
    a->Dispose();
    array.SetValue(2, 3);
    EXPECT_EQ(two, (Strings{"[2] 0>7 none", "[2] 7>7 none"}));
    EXPECT_EQ(zero, (Strings{"[0] 0>5 none", "[0] 5>1 none"}));
    EXPECT_EQ(array[1], 9);
    EXPECT_EQ(array[2], 3);
}

TEST(ReactiveArrayTest, ATransitionGoesWithOneWriteAndSurvivesABadIndex) {
    Array array(3);
    Strings seen;
    auto s = array.Collect(0, Into(seen));
    array.SetValue(0, 4, std::make_shared<Tagged>());
    array.SetValue(0, 5);
    EXPECT_THROW(array.SetValue(3, 1, std::make_shared<Tagged>()), Host::IndexOutOfRangeError);
    array.SetValue(0, 6);  // takes the transition of the failed write
    array.SetValue(0, 7);
    EXPECT_EQ(seen,
              (Strings{"[0] 0>0 none", "[0] 0>4 t", "[0] 4>5 none", "[0] 5>6 t", "[0] 6>7 none"}));
}

TEST(ReactiveArrayTest, BadIndexesFailBeforeAnythingHappens) {
    const struct {
        const char* name;
        int size;
        int index;
    } cases[] = {
        {"past the end", 3, 3},
        {"negative", 3, -1},
        {"empty array", 0, 0},
        {"far past", 3, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Array array(c.size);
        EXPECT_EQ(array.Length(), c.size);
        Strings watcher;
        std::shared_ptr<Host::Rx::IDisposable> w;
        // An empty array has no index 0 to watch, so that case runs without a watcher and expects
        // an empty record.
        if (c.size > 0) w = array.Collect(0, Into(watcher));

        int calls = 0;
        EXPECT_THROW(array[c.index], Host::IndexOutOfRangeError);
        EXPECT_THROW(array.SetValue(c.index, 9), Host::IndexOutOfRangeError);
        EXPECT_THROW(
            array.Collect(c.index, [&](int, int, int, const ReactiveTransitionPtr&) { ++calls; }),
            Host::IndexOutOfRangeError);
        // A good write after the failures shows that the watcher still works and that the rejected
        // action wasn't kept.
        if (c.size > 0) array.SetValue(0, 1);
        EXPECT_EQ(calls, 0);  // neither called at once nor subscribed
        EXPECT_EQ(watcher, c.size > 0 ? (Strings{"[0] 0>0 none", "[0] 0>1 none"}) : Strings{});
    }
    EXPECT_THROW(Array(-1), Host::OverflowError);
}

TEST(ReactiveArrayTest, AWrappedArrayIsSharedWithItsOwner) {
    auto mine = Elements({1, 2});
    Array array(mine);
    Strings seen;
    auto s = array.Collect(0, Into(seen));
    (*mine)[0] = 10;  // the owner's writes are read but notify nobody
    EXPECT_EQ(array[0], 10);
    array.SetValue(1, 20);
    EXPECT_EQ((*mine)[1], 20);
    // The previous value is read from the shared storage at write time: it is 10, the owner's
    // value, although the collector last received 1.
    array.SetValue(0, 11);
    EXPECT_EQ(seen, (Strings{"[0] 0>1 none", "[0] 10>11 none"}));
    EXPECT_EQ(array.Length(), 2);

    // A null vector is accepted by the constructor; the failure comes at the first use.
    Array none(std::shared_ptr<std::vector<int>>{});
    EXPECT_THROW(none.Length(), Host::NullReferenceError);
    EXPECT_THROW(none[0], Host::NullReferenceError);
}

TEST(ReactiveArrayTest, CollectWithoutAnActionFails) {
    Array array(1);
    EXPECT_THROW(array.Collect(0, nullptr), Host::NullReferenceError);
    EXPECT_NO_THROW(array.SetValue(0, 1));
}

TEST(ReactiveArrayTest, NestedWritesAndThrowingCollectors) {
    Array array(2);
    Strings trace;
    std::vector<std::string> errors;
    auto previous = Host::Rx::SetUnhandledErrorHandler(
        [&](std::exception_ptr e) { errors.push_back(Host::DescribeException(e)); });

    auto a = array.Collect(0, [&](int index, int p, int c, const ReactiveTransitionPtr& t) {
        trace.push_back("a" + Describe(index, p, c, t));
        // Writes while the outer delivery is still running. The nested call arrives with c == 2,
        // so it doesn't write again.
        if (c == 1) array.SetValue(0, 2);
    });
    auto thrower = array.Collect(0, [&](int, int, int c, const ReactiveTransitionPtr&) {
        if (c == 2) throw Host::InvalidOperationError("collector broke");
    });
    auto b = array.Collect(0, Into(trace, "b"));
    trace.clear();
    EXPECT_NO_THROW(array.SetValue(0, 1));
    // The handler refers to the local errors vector, so it must be replaced before that vector
    // goes away.
    Host::Rx::SetUnhandledErrorHandler(previous);

    // The nested 1>2 reaches every collector before b gets the outer 0>1. The thrower fails on 2,
    // yet b still receives that value.
    EXPECT_EQ(trace, (Strings{"a[0] 0>1 none", "a[0] 1>2 none", "b[0] 1>2 none", "b[0] 0>1 none"}));
    EXPECT_EQ(errors, Strings{"InvalidOperationError: collector broke"});
}

TEST(ReactiveArrayTest, HoldsFlags) {
    ReactiveArray<bool> flags(2);
    std::vector<bool> seen;
    auto s = flags.Collect(
        1, [&](int, bool, bool c, const ReactiveTransitionPtr&) { seen.push_back(c); });
    flags.SetValue(1, true);
    EXPECT_TRUE(flags[1]);
    EXPECT_FALSE(flags[0]);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace Brenn::Reactives
