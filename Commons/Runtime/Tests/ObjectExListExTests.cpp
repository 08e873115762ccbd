/*
 * Pins down how ObjectEx runs blocks on values, treats absent objects and converts types, and how
 * ListEx's binary searches answer inside and beyond a list. Many ObjectEx cases pass lambdas that
 * bump a counter, which shows whether the block ran as well as what came back. Which types the
 * not-null forms accept is settled while compiling, through a concept and static_asserts. The
 * ListEx cases compare returned indices, where -1 and the list's size mean positions outside it.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Commons/Runtime/ListEx.h"
#include "Commons/Runtime/ObjectEx.h"
#include "Host/Scene/Ref.h"

namespace Brenn::Commons {
namespace {

struct Item {
    virtual ~Item() = default;
    int value = 0;
};
struct Special : Item {};
// Unrelated to Item yet polymorphic, so a run-time cast between the two is possible and has to
// fail.
struct Other {
    virtual ~Other() = default;
};

TEST(ObjectExTest, AlsoSharesObjectsAndCopiesValues) {
    auto item = std::make_shared<Item>();
    auto same = ObjectEx::Also(item, [](const std::shared_ptr<Item>& i) { i->value = 4; });
    EXPECT_EQ(same, item);
    EXPECT_EQ(item->value, 4);
    int calls = 0;
    // The block gets a mutable copy: writing 9 to it leaves the returned value at 3, while the
    // shared object above keeps its change.
    int v = ObjectEx::Also(3, [&](int& copy) {
        copy = 9;
        ++calls;
    });
    EXPECT_EQ(v, 3);
    EXPECT_EQ(calls, 1);
}

TEST(ObjectExTest, NotNullFormsSkipTheBlockForAbsentObjects) {
    std::shared_ptr<Item> none;
    int calls = 0;
    EXPECT_EQ(ObjectEx::AlsoNotNull(none, [&](auto&) { ++calls; }), nullptr);
    // A skipped block still owes a result, so the default of its return type comes back: 0 for
    // int.
    EXPECT_EQ(ObjectEx::LetNotNull(none, [&](const auto&) { return ++calls; }), 0);
    EXPECT_EQ(ObjectEx::LetNotNull(none, [&](const auto&) { return std::string("x"); }), "");
    EXPECT_EQ(calls, 0);
    auto item = std::make_shared<Item>();
    EXPECT_EQ(ObjectEx::LetNotNull(item, [](const auto& i) { return i->value + 1; }), 1);
    EXPECT_EQ(ObjectEx::Let(2, [](int x) { return x * 10; }), 20);
}

struct HostItem : Host::HostObject {
    int value = 0;
};

TEST(ObjectExTest, NotNullFormsTreatADestroyedHostObjectAsAbsent) {
    auto owned = std::make_unique<HostItem>();
    const Host::Ref<HostItem> ref = owned.get();
    int calls = 0;
    EXPECT_EQ(ObjectEx::LetNotNull(ref, [&](const auto& r) { return ++calls + r->value; }), 1);
    // ref does not own the object. Once the owner lets go, ref counts as absent although nobody
    // reset it.
    owned.reset();
    EXPECT_EQ(ObjectEx::LetNotNull(ref, [&](const auto&) { return ++calls; }), 0);
    const auto returned = ObjectEx::AlsoNotNull(ref, [&](auto&) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(returned.IsAlive());
    EXPECT_EQ(returned, ref);
}

// Values that are never absent have no "not null" form: 0, false or an empty optional must not
// read as a missing object.
template <class T>
concept TakenByNotNullForms = requires(T value) {
    // These calls are only checked for validity, not run. A form must refuse T in its declaration
    // for the concept to turn false; an error inside its body would not count as a refusal.
    ObjectEx::LetNotNull(value, [](const auto&) { return 1; });
    ObjectEx::AlsoNotNull(value, [](auto&) {});
};
static_assert(TakenByNotNullForms<std::shared_ptr<Item>>);
static_assert(TakenByNotNullForms<Item*>);
static_assert(TakenByNotNullForms<Host::Ref<HostItem>>);
static_assert(!TakenByNotNullForms<int>);
static_assert(!TakenByNotNullForms<bool>);
static_assert(!TakenByNotNullForms<std::optional<int>>);
static_assert(!TakenByNotNullForms<std::optional<std::shared_ptr<Item>>>);

TEST(ObjectExTest, ConversionsFallBack) {
    std::shared_ptr<Item> special = std::make_shared<Special>();
    auto fallback = std::make_shared<Item>();
    EXPECT_EQ(ObjectEx::ToType<Item>(special, fallback), special);
    EXPECT_EQ(ObjectEx::ToType<Item>(std::make_shared<Other>(), fallback), fallback);
    EXPECT_EQ(ObjectEx::ToType<Item>(std::shared_ptr<Other>(), fallback), fallback);
    EXPECT_NE(ObjectEx::ToTypeOrDefault<Special>(special), nullptr);
    EXPECT_EQ(ObjectEx::ToTypeOrDefault<Other>(special), nullptr);
    EXPECT_EQ(ObjectEx::ToTypeOrDefault<int>(std::any(42)), 42);
    // std::any matches the exact stored type: a long is not converted to int, so 42L gives the
    // default 0.
    EXPECT_EQ(ObjectEx::ToTypeOrDefault<int>(std::any(42L)), 0);
    EXPECT_EQ(ObjectEx::ToTypeOrDefault<int>(std::any()), 0);
    EXPECT_EQ(ObjectEx::ToType<std::string>(std::any(1), "none"), "none");
}

TEST(ObjectExTest, TakeIfAndNullOr) {
    // A refused 5 comes back as 0, which looks like an accepted 0; TakeIfOrNull below keeps the
    // two apart.
    EXPECT_EQ(ObjectEx::TakeIf(5, [](int) { return false; }), 0);
    EXPECT_EQ(ObjectEx::TakeIf(5, [](int) { return true; }), 5);
    EXPECT_EQ(ObjectEx::TakeIf(std::make_shared<Item>(), [](const auto&) { return false; }),
              nullptr);
    EXPECT_EQ(ObjectEx::TakeIfOrNull(5, [](int) { return false; }), std::nullopt);
    EXPECT_EQ(ObjectEx::TakeIfOrNull(5, [](int) { return true; }), std::optional<int>(5));
    int calls = 0;
    EXPECT_EQ(ObjectEx::NullOr(std::optional<int>(3), [&] { return ++calls; }),
              std::optional<int>(3));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ObjectEx::NullOr(std::optional<int>(), [&] { return 7; }), std::optional<int>(7));
}

TEST(ListExTest, CeilingAndFloorSearches) {
    const std::vector<int> list{2, 4, 6, 8};
    struct Case {
        int item, ceil, floor;
    };
    // 5 lies between index 1 (4) and index 2 (6), hence floor 1 and ceil 2. Below the first
    // element both searches give -1, and above the last both give 4, the size, so callers must
    // check the range before indexing.
    const Case cases[] = {{5, 2, 1}, {1, -1, -1}, {9, 4, 4}, {2, 0, 0}, {8, 3, 3}, {6, 2, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(ListEx::BinaryCeilSearch(list, c.item), c.ceil) << c.item;
        EXPECT_EQ(ListEx::BinaryFloorSearch(list, c.item), c.floor) << c.item;
    }
    EXPECT_EQ(ListEx::BinaryCeilSearch(std::vector<int>{}, 3), 0);
    EXPECT_EQ(ListEx::BinaryFloorSearch(std::vector<int>{}, 3), 0);
    // Among equal elements the result is not the first of the run but the middle one, rounded
    // down: index 1 of four, index 2 of five.
    EXPECT_EQ(ListEx::BinaryCeilSearch(std::vector<int>{2, 2, 2, 2}, 2), 1);
    EXPECT_EQ(ListEx::BinaryCeilSearch(std::vector<int>{1, 2, 2, 2, 3}, 2), 2);
}

TEST(ListExTest, ComparerAndTypesWithoutOrdering) {
    const std::vector<int> descending{8, 6, 4, 2};
    // b - a is negative when a is the larger, so the descending list counts as sorted. Ceil then
    // means the later position: 5 falls between 6 at index 1 and 4 at index 2.
    ListEx::Comparer<int> reverse = [](const int& a, const int& b) { return b - a; };
    EXPECT_EQ(ListEx::BinaryCeilSearch(descending, 5, reverse), 2);
    EXPECT_EQ(ListEx::BinaryFloorSearch(descending, 5, reverse), 1);

    struct Plain {};
    try {
        ListEx::BinaryCeilSearch(std::vector<Plain>(1), Plain{}, nullptr, "Plain");
        FAIL() << "expected an error";
    } catch (const Host::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Plain is not Comparable.");
    }
    // An empty list answers 0 before a comparison is needed, so the missing ordering raises no
    // error here.
    EXPECT_EQ(ListEx::BinaryCeilSearch(std::vector<Plain>{}, Plain{}, nullptr, "Plain"), 0);
}

}  // namespace
}  // namespace Brenn::Commons
