/*
 * Checks ReactiveList in its two modes: list mode changes a wrapped vector in place, while
 * delegate mode reads through a getter and hands a new array to a setter. A subscriber first
 * receives the contents as a ListTransition, then one transition per change, which Describe turns
 * into text for comparison. Store plays the outside storage and counts getter and setter calls, so
 * the tables fix the cost of an operation as well as its result. The remaining tests cover absent
 * storage, absent delegates, walks interrupted by changes, and the order of nested deliveries.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Log/HostLog.h"
#include "Host/Rx/Errors.h"
#include "Reactives/Runtime/ReactiveList.h"

namespace Brenn::Reactives {
namespace {

using List = ReactiveList<int>;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

// "previous>current Kind details", e.g. "0>4 Add 3:4" or "0>0 List [1, 2]".
std::string Describe(int previous, int current, const ReactiveTransitionPtr& t) {
    // Stays "?" for a null transition or one of an unknown type, which then fails the comparison
    // with the expected text.
    std::string what = "?";
    if (auto list = std::dynamic_pointer_cast<List::ListTransition>(t)) {
        // Absent storage gives "List none" and an empty array gives "List []"; the tests rely on
        // telling the two apart.
        what =
            list->Array() ? fmt::format("List [{}]", fmt::join(*list->Array(), ", ")) : "List none";
    } else if (auto add = std::dynamic_pointer_cast<List::AddTransition>(t)) {
        what = fmt::format("Add {0}:{1}", add->Index(), add->Item());
    } else if (auto insert = std::dynamic_pointer_cast<List::InsertTransition>(t)) {
        what = fmt::format("Insert {0}:{1}", insert->Index(), insert->Item());
    } else if (auto remove = std::dynamic_pointer_cast<List::RemoveTransition>(t)) {
        what = fmt::format("Remove {0}:{1}", remove->Index(), remove->Item());
    } else if (auto set = std::dynamic_pointer_cast<List::SetTransition>(t)) {
        what = fmt::format("Set {0}:{1}>{2}", set->Index(), set->Previous(), set->Current());
    } else if (std::dynamic_pointer_cast<List::ClearTransition>(t)) {
        what = "Clear";
    }
    return fmt::format("{0}>{1} {2}", previous, current, what);
}

// The returned action refers to seen, which must live as long as the subscription does.
List::Action Into(Strings& seen, const std::string& prefix = "") {
    return [&seen, prefix](int previous, int current, const ReactiveTransitionPtr& t) {
        seen.push_back(prefix + Describe(previous, current, t));
    };
}

Ints Contents(const List& list) {
    Ints out;
    for (int x : list) out.push_back(x);
    return out;
}

// The outside storage of a delegate-mode list, counting the calls it gets.
struct Store {
    // Points to const elements, so a change can't be made through the getter's result; a new array
    // has to come in through the setter.
    std::shared_ptr<const Ints> array;
    int getterCalls = 0;
    int setterCalls = 0;
    // When set, the setter still counts and records the call but leaves array as it was, so later
    // reads return the old contents.
    bool storesNothing = false;
    std::vector<Ints> handed;  // every array given to the setter

    // With nullopt the pointer stays null, which makes the getter return no array, as opposed to
    // an empty one.
    explicit Store(std::optional<Ints> initial) {
        if (initial) array = std::make_shared<const Ints>(*initial);
    }
    List::Getter Getter() {
        // Captures this, as the setter does, so the Store must stay in place and outlive the list
        // that uses it.
        return [this] {
            ++getterCalls;
            return array;
        };
    }
    List::Setter Setter() {
        return [this](std::shared_ptr<Ints> next) {
            ++setterCalls;
            // The contents are copied before the next line moves the pointer away; in the other
            // order this would dereference null.
            handed.push_back(*next);
            if (!storesNothing) array = std::move(next);
        };
    }
    // Collect reads through the getter too, so tests call this after subscribing to count only the
    // operation under test.
    void ResetCounts() { getterCalls = setterCalls = 0; }
};

// One row runs in both modes, and must give the same result, notifications and contents in each.
// The call counts apply to delegate mode alone.
struct ChangeCase {
    const char* name;
    Ints initial;
    std::function<bool(List&)> change;  // returns the operation's result (true when it has none)
    bool result;
    // Notifications after the first call, in Describe's form. An added item has previous 0 and a
    // removed one has current 0, so removing 2 from index 1 reads "2>0 Remove 1:2".
    Strings sent;
    Ints after;
    // Add costs two reads, one for the contents and one for Count after the setter, while Insert
    // already knows its index and needs one. Remove reads once to search and again only when it
    // found something. Clear reads nothing, since the new array is empty whatever was there.
    int getterCalls;  // in delegate mode
    int setterCalls;
};

// clang-format off
const ChangeCase kChangeCases[] = {
    {"Add appends", {1, 2, 3}, [](List& l) { l.Add(4); return true; }, true, {"0>4 Add 3:4"}, {1, 2, 3, 4}, 2, 1},
    {"Add to empty", {}, [](List& l) { l.Add(0); return true; }, true, {"0>0 Add 0:0"}, {0}, 2, 1},
    {"Insert at Count appends", {1, 2, 3}, [](List& l) { l.Insert(3, 9); return true; }, true,
     {"0>9 Insert 3:9"}, {1, 2, 3, 9}, 1, 1},
    {"Insert at front", {1, 2}, [](List& l) { l.Insert(0, 9); return true; }, true, {"0>9 Insert 0:9"},
     {9, 1, 2}, 1, 1},
    {"Remove the first of two", {1, 2, 3, 2}, [](List& l) { return l.Remove(2); }, true,
     {"2>0 Remove 1:2"}, {1, 3, 2}, 2, 1},
    {"Remove absent", {1, 2}, [](List& l) { return l.Remove(5); }, false, {}, {1, 2}, 1, 0},
    {"RemoveAt", {1, 2, 3}, [](List& l) { l.RemoveAt(0); return true; }, true, {"1>0 Remove 0:1"},
     {2, 3}, 2, 1},
    {"SetValue", {1, 2, 3}, [](List& l) { l.SetValue(2, 8); return true; }, true, {"3>8 Set 2:3>8"},
     {1, 2, 8}, 2, 1},
    {"SetValue of an equal value", {1, 2, 3}, [](List& l) { l.SetValue(1, 2); return true; }, true,
     {"2>2 Set 1:2>2"}, {1, 2, 3}, 2, 1},
    {"Clear", {1, 2}, [](List& l) { l.Clear(); return true; }, true, {"0>0 Clear"}, {}, 0, 1},
    {"Clear when empty", {}, [](List& l) { l.Clear(); return true; }, true, {"0>0 Clear"}, {}, 0, 1},
};
// clang-format on

TEST(ReactiveListTest, ChangesInListMode) {
    for (const auto& c : kChangeCases) {
        SCOPED_TRACE(c.name);
        auto storage = std::make_shared<Ints>(c.initial);
        auto list = ReactiveListBase::Of(storage);
        Strings seen;
        auto s = list->Collect(Into(seen));
        // Drops the first call's "List" entry, so that seen holds just what the change sends.
        seen.clear();
        EXPECT_EQ(c.change(*list), c.result);
        EXPECT_EQ(seen, c.sent);
        EXPECT_EQ(*storage, c.after);  // changed in place
        EXPECT_EQ(list->Count(), static_cast<int>(c.after.size()));
    }
}

TEST(ReactiveListTest, ChangesInDelegateModeWithTheirGetterAndSetterCalls) {
    for (const auto& c : kChangeCases) {
        SCOPED_TRACE(c.name);
        Store store(c.initial);
        // Keeps the first array alive after the setter replaces store.array, so its contents can
        // be compared with the initial ones at the end.
        const auto original = store.array;
        auto list = ReactiveListBase::Delegate<int>(store.Getter(), store.Setter());
        Strings seen;
        auto s = list->Collect(Into(seen));
        seen.clear();
        store.ResetCounts();
        EXPECT_EQ(c.change(*list), c.result);
        EXPECT_EQ(seen, c.sent);
        EXPECT_EQ(store.getterCalls, c.getterCalls);
        EXPECT_EQ(store.setterCalls, c.setterCalls);
        EXPECT_EQ(*store.array, c.after);
        EXPECT_EQ(*original, c.initial);  // the getter's array is never changed
    }
}

TEST(ReactiveListTest, BadIndexesFailAndSendNothing) {
    const struct {
        const char* name;
        std::function<void(List&)> change;
        // One read is enough to learn the size and reject the index. The setter must not be
        // reached.
        int getterCalls;  // in delegate mode, before the failure
    } cases[] = {
        {"Insert past Count", [](List& l) { l.Insert(4, 1); }, 1},
        {"Insert negative", [](List& l) { l.Insert(-1, 1); }, 1},
        {"RemoveAt Count", [](List& l) { l.RemoveAt(3); }, 1},
        {"RemoveAt negative", [](List& l) { l.RemoveAt(-1); }, 1},
        {"SetValue at Count", [](List& l) { l.SetValue(3, 1); }, 1},
        {"read at Count", [](List& l) { (void)l[3]; }, 1},
        {"read negative", [](List& l) { (void)l[-1]; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto storage = std::make_shared<Ints>(Ints{1, 2, 3});
        Store store(Ints{1, 2, 3});
        auto inList = ReactiveListBase::Of(storage);
        auto inDelegate = ReactiveListBase::Delegate<int>(store.Getter(), store.Setter());
        // Both lists record into the same vector, so one check covers them: a notification from
        // either would make it non-empty.
        Strings seen;
        auto s1 = inList->Collect(Into(seen));
        auto s2 = inDelegate->Collect(Into(seen));
        seen.clear();
        store.ResetCounts();
        EXPECT_THROW(c.change(*inList), Host::ArgumentOutOfRangeError);
        EXPECT_THROW(c.change(*inDelegate), Host::ArgumentOutOfRangeError);
        EXPECT_EQ(seen, Strings{});
        EXPECT_EQ(*storage, (Ints{1, 2, 3}));
        EXPECT_EQ(store.getterCalls, c.getterCalls);
        EXPECT_EQ(store.setterCalls, 0);
    }
}

TEST(ReactiveListTest, ReadsAgreeInBothModesAndCallTheGetterOnce) {
    const Ints elements{4, 7, 4};
    const struct {
        const char* name;
        std::function<std::string(List&)> read;
        std::string expected;
        int getterCalls;  // in delegate mode
    } cases[] = {
        {"Count", [](List& l) { return std::to_string(l.Count()); }, "3", 1},
        {"indexer", [](List& l) { return std::to_string(l[1]); }, "7", 1},
        {"IndexOf", [](List& l) { return std::to_string(l.IndexOf(4)); }, "0", 1},
        {"IndexOf absent", [](List& l) { return std::to_string(l.IndexOf(5)); }, "-1", 1},
        {"Contains", [](List& l) { return std::to_string(l.Contains(7)); }, "1", 1},
        {"Contains absent", [](List& l) { return std::to_string(l.Contains(9)); }, "0", 1},
        {"CopyTo",
         [](List& l) {
             // The -1 filler shows which slots were written: three elements copied from index 1
             // fill slots 1 to 3 and leave slots 0 and 4 alone.
             Ints into(5, -1);
             l.CopyTo(into, 1);
             return fmt::format("{}", fmt::join(into, ","));
         },
         "-1,4,7,4,-1", 1},
        {"enumeration", [](List& l) { return fmt::format("{}", fmt::join(Contents(l), ",")); },
         "4,7,4", 1},
        {"Collect",
         [](List& l) {
             Strings first;
             // The subscription is disposed at once; the entry is already there because the first
             // call happens inside Collect.
             l.Collect(Into(first))->Dispose();
             return first.at(0);
         },
         "0>0 List [4, 7, 4]", 1},
        {"IsReadOnly", [](List& l) { return std::to_string(l.IsReadOnly()); }, "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List inList(std::make_shared<Ints>(elements));
        Store store(elements);
        List inDelegate(store.Getter(), store.Setter());
        EXPECT_EQ(c.read(inList), c.expected);
        EXPECT_EQ(c.read(inDelegate), c.expected);
        // Only the delegate list uses the store, so the count belongs to the second read above. A
        // single getter call means the whole read works on one array, even for enumeration.
        EXPECT_EQ(store.getterCalls, c.getterCalls);
        EXPECT_EQ(store.setterCalls, 0);
    }
}

TEST(ReactiveListTest, CopyToNeedsRoomFromItsIndexOn) {
    List list(std::make_shared<Ints>(Ints{1, 2}));
    Ints into(3, 0);
    // Two elements from index 2 would need four slots, but there are three. The call must fail
    // before it writes, as the untouched zeros below show.
    EXPECT_THROW(list.CopyTo(into, 2), Host::ArgumentError);
    EXPECT_THROW(list.CopyTo(into, -1), Host::ArgumentOutOfRangeError);
    EXPECT_EQ(into, (Ints{0, 0, 0}));
    // The index counts from the start of the span, so index 0 here is slot 1 of the vector.
    list.CopyTo(std::span<int>(into).subspan(1), 0);
    EXPECT_EQ(into, (Ints{0, 1, 2}));
}

TEST(ReactiveListTest, CollectHandsANewSubscriberACopyOfTheContents) {
    // A default-made list has empty storage of its own, hence "List []" below and not "List none".
    List list;
    Strings first, second;
    auto a = list.Collect(Into(first));
    EXPECT_EQ(first, Strings{"0>0 List []"});
    list.Add(5);
    list.Add(6);
    auto b = list.Collect(Into(second));
    list.Insert(0, 1);
    a->Dispose();
    list.Remove(6);
    EXPECT_EQ(first, (Strings{"0>0 List []", "0>5 Add 0:5", "0>6 Add 1:6", "0>1 Insert 0:1"}));
    // The second subscriber doesn't get the two earlier Adds; it starts from their result, [5, 6].
    // After the insert the list is [1, 5, 6], so 6 leaves from index 2.
    EXPECT_EQ(second, (Strings{"0>0 List [5, 6]", "0>1 Insert 0:1", "6>0 Remove 2:6"}));
}

TEST(ReactiveListTest, TheFirstCallsArrayIsASnapshot) {
    auto storage = std::make_shared<Ints>(Ints{1});
    List list(storage);
    std::shared_ptr<const Ints> snapshot;
    auto s = list.Collect([&](int, int, const ReactiveTransitionPtr& t) {
        if (auto first = std::dynamic_pointer_cast<List::ListTransition>(t))
            snapshot = first->Array();
    });
    list.Add(2);
    // Neither the Add through the list nor this direct change to the storage may reach the array
    // handed out by the first call.
    storage->push_back(3);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(*snapshot, Ints{1});
}

TEST(ReactiveListTest, EveryNotificationCarriesANewTransition) {
    List list;
    // Holding the pointers keeps the transitions alive, so two that differ can't end up at the
    // same address and compare equal.
    std::vector<ReactiveTransitionPtr> got;
    auto s = list.Collect([&](int, int, const ReactiveTransitionPtr& t) { got.push_back(t); });
    list.Clear();
    list.Clear();
    // The entries are the first call and two Clears. ASSERT stops the test here if some are
    // missing, before the indexing below.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[1], got[2]);
}

TEST(ReactiveListTest, DirectChangesToAWrappedListAreReadButNotSent) {
    auto storage = std::make_shared<Ints>(Ints{1, 2});
    auto list = ReactiveListBase::Of(storage);
    Strings seen;
    auto s = list->Collect(Into(seen));
    storage->push_back(3);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ((*list)[2], 3);
    // The index is 3 because the element pushed directly into the storage already counts, even
    // though no subscriber was told of it.
    list->Add(4);
    EXPECT_EQ(seen, (Strings{"0>0 List [1, 2]", "0>4 Add 3:4"}));
}

TEST(ReactiveListTest, DelegateModeOddCases) {
    {
        SCOPED_TRACE("getter that returns none");
        Store store(std::nullopt);
        List list(store.Getter(), store.Setter());
        Strings seen;
        auto s = list.Collect(Into(seen));
        EXPECT_EQ(list.Count(), 0);
        // A missing array is treated as empty, so the setter gets [7] and the index is 0.
        list.Add(7);
        EXPECT_EQ(store.handed, std::vector<Ints>{Ints{7}});
        EXPECT_EQ(seen, (Strings{"0>0 List none", "0>7 Add 0:7"}));
    }
    {
        SCOPED_TRACE("setter that stores nothing");
        Store store(Ints{1, 2, 3});
        store.storesNothing = true;
        List list(store.Getter(), store.Setter());
        Strings seen;
        auto s = list.Collect(Into(seen));
        list.Add(4);  // the index comes from Count read after the setter
        EXPECT_EQ(store.handed, std::vector<Ints>{(Ints{1, 2, 3, 4})});
        // The setter was handed four elements but the getter still returns three, so the index
        // sent is 3 - 1 = 2 and not 3.
        EXPECT_EQ(seen, (Strings{"0>0 List [1, 2, 3]", "0>4 Add 2:4"}));
    }
    {
        SCOPED_TRACE("every change hands the setter a new array");
        Store store(Ints{1});
        List list(store.Getter(), store.Setter());
        // Holding the old array keeps its address in use, so the pointer comparison below can't be
        // fooled by reuse. Writing an equal value still replaces the array.
        const auto before = store.array;
        list.SetValue(0, 1);
        EXPECT_NE(store.array, before);
        EXPECT_EQ(*store.array, Ints{1});
    }
}

// Without a getter, Collect, Count and Clear still work: they report no array, zero elements and a
// cleared list. Operations that need the current contents fail, even when a setter is there.
TEST(ReactiveListTest, ADelegateListWithoutAGetter) {
    int setterCalls = 0;
    std::vector<Ints> handed;
    List list(nullptr, [&](std::shared_ptr<Ints> next) {
        ++setterCalls;
        handed.push_back(*next);
    });
    Strings seen;
    auto s = list.Collect(Into(seen));
    EXPECT_EQ(list.Count(), 0);
    list.Clear();
    // One call with one empty array, not an empty list of calls.
    EXPECT_EQ(handed, std::vector<Ints>{Ints{}});

    const std::function<void()> fails[] = {
        [&] { list.Add(1); },
        [&] { list.Insert(0, 1); },
        [&] { list.Remove(1); },
        [&] { list.RemoveAt(0); },
        [&] { list.SetValue(0, 1); },
        [&] { (void)list[0]; },
        [&] { (void)list.IndexOf(1); },
        [&] { (void)list.Contains(1); },
        [&] {
            Ints into(1);
            list.CopyTo(into, 0);
        },
        [&] { (void)list.GetEnumerator(); },
    };
    for (std::size_t i = 0; i < std::size(fails); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(fails[i](), Host::NullReferenceError);
    }
    // The single call is Clear's; the failing operations stopped before they reached the setter.
    EXPECT_EQ(setterCalls, 1);
    EXPECT_EQ(seen, (Strings{"0>0 List none", "0>0 Clear"}));
}

TEST(ReactiveListTest, ADelegateListWithoutASetterFailsWhereItWouldStore) {
    const struct {
        const char* name;
        std::function<void(List&)> change;
        // Reads made before the missing setter is reached. Add shows 1 here against 2 in the full
        // change, because its second read comes after the setter; RemoveAt and SetValue make both
        // reads beforehand.
        int getterCalls;
    } cases[] = {
        {"Add", [](List& l) { l.Add(1); }, 1},
        {"Insert", [](List& l) { l.Insert(0, 1); }, 1},
        {"Remove found", [](List& l) { l.Remove(2); }, 2},
        {"RemoveAt", [](List& l) { l.RemoveAt(0); }, 2},
        {"SetValue", [](List& l) { l.SetValue(0, 5); }, 2},
        {"Clear", [](List& l) { l.Clear(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store store(Ints{1, 2});
        List list(store.Getter(), nullptr);
        Strings seen;
        auto s = list.Collect(Into(seen));
        seen.clear();
        store.ResetCounts();
        EXPECT_THROW(c.change(list), Host::NullReferenceError);
        EXPECT_EQ(store.getterCalls, c.getterCalls);
        EXPECT_EQ(seen, Strings{});
        // The failure happens at the point of storing, so the contents are unchanged and no
        // notification goes out.
        EXPECT_EQ(*store.array, (Ints{1, 2}));
    }
    Store store(Ints{1, 2});
    List list(store.Getter(), nullptr);
    EXPECT_FALSE(list.Remove(9));  // nothing to store, so nothing fails
}

// Unlike a delegate list without a getter, this one also fails on Clear, since it has nowhere to
// put the empty contents. The type argument is spelled out because nullptr gives nothing to deduce
// it from.
TEST(ReactiveListTest, AListMadeFromNoListHasNoStorage) {
    auto list = ReactiveListBase::Of<int>(nullptr);
    Strings seen;
    auto s = list->Collect(Into(seen));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(seen, Strings{"0>0 List none"});
    EXPECT_THROW(list->Add(1), Host::NullReferenceError);
    EXPECT_THROW(list->Clear(), Host::NullReferenceError);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(ReactiveListTest, ChangingTheListDuringAWalkFailsTheWalk) {
    List list(std::make_shared<Ints>(Ints{1, 2, 3}));
    Ints walked;
    EXPECT_THROW(
        {
            for (int x : list) {
                walked.push_back(x);
                // Replacing an element is enough to end the walk, although the size stays the
                // same. The failure comes when the loop moves on, so 1 is recorded and 2 isn't.
                if (x == 1) list.SetValue(2, 30);
            }
        },
        Host::InvalidOperationError);
    EXPECT_EQ(walked, Ints{1});

    Store store(Ints{1, 2});
    List delegate(store.Getter(), store.Setter());
    walked.clear();
    for (int x : delegate) {
        walked.push_back(x);
        if (x == 1) delegate.Add(3);  // the walk keeps the array it began with
    }
    EXPECT_EQ(walked, (Ints{1, 2}));
    // The added 3 is in the list, and a new walk sees it; the walk above just didn't, as it kept
    // the array from before the setter call.
    EXPECT_EQ(Contents(delegate), (Ints{1, 2, 3}));
}

TEST(ReactiveListTest, CollectFailures) {
    List list;
    EXPECT_THROW(list.Collect(nullptr), Host::NullReferenceError);
    int calls = 0;
    // An exception from the first call goes to the caller of Collect, not to the unhandled error
    // handler, and no subscription is left. The Add below would raise calls to 2 otherwise.
    EXPECT_THROW(list.Collect([&](int, int, const ReactiveTransitionPtr&) {
        ++calls;
        throw Host::InvalidOperationError("first call");
    }),
                 Host::InvalidOperationError);
    list.Add(1);
    EXPECT_EQ(calls, 1);
}

TEST(ReactiveListTest, SubscribersInOrderNestedChangesAndFailures) {
    List list;
    Strings trace;
    std::vector<std::string> errors;
    auto previous = Host::Rx::SetUnhandledErrorHandler(
        [&](std::exception_ptr e) { errors.push_back(Host::DescribeException(e)); });

    auto a = list.Collect([&](int p, int c, const ReactiveTransitionPtr& t) {
        trace.push_back("a " + Describe(p, c, t));
        // Reacts to the outer Add of 1 alone. The nested Add arrives with c == 2, which ends the
        // recursion.
        if (std::dynamic_pointer_cast<List::AddTransition>(t) && c == 1) list.Add(2);
    });
    auto thrower = list.Collect([](int, int c, const ReactiveTransitionPtr&) {
        // Doesn't throw during its own Collect, where c is 0, so it does get subscribed.
        if (c == 2) throw Host::InvalidOperationError("subscriber broke");
    });
    auto b = list.Collect(Into(trace, "b "));
    trace.clear();
    EXPECT_NO_THROW(list.Add(1));
    // Puts the old handler back while errors, which the temporary one refers to, still exists.
    Host::Rx::SetUnhandledErrorHandler(previous);

    // Adding 2 is delivered to all subscribers inside a's call, so b hears of index 1 before index
    // 0. A subscriber that replays the transitions must not assume they arrive in index order.
    EXPECT_EQ(trace, (Strings{"a 0>1 Add 0:1", "a 0>2 Add 1:2", "b 0>2 Add 1:2", "b 0>1 Add 0:1"}));
    EXPECT_EQ(errors, Strings{"InvalidOperationError: subscriber broke"});
}

TEST(ReactiveListTest, AChangeInsideTheFirstCallReachesOnlyEarlierSubscribers) {
    List list;
    Strings earlier, late;
    auto a = list.Collect(Into(earlier));
    auto b = list.Collect([&](int p, int c, const ReactiveTransitionPtr& t) {
        late.push_back(Describe(p, c, t));
        // Runs while Collect is still making the first call, so this subscriber isn't registered
        // yet and gets no "Add 0:9". The size check keeps later notifications from adding again.
        if (late.size() == 1) list.Add(9);
    });
    list.Add(10);
    EXPECT_EQ(earlier, (Strings{"0>0 List []", "0>9 Add 0:9", "0>10 Add 1:10"}));
    EXPECT_EQ(late, (Strings{"0>0 List []", "0>10 Add 1:10"}));
}

}  // namespace
}  // namespace Brenn::Reactives
