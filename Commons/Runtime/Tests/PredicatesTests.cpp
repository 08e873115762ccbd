/*
 * Checks the library's small helpers for absence, required values, sequences, dictionaries and
 * records. A central rule runs through the first parts: only an empty reference, function or
 * optional counts as none, while 0, false and an empty string are real values. RequireEx fills a
 * variable that is none, whereas AssertEx throws an error naming the type. The LinqEx cases also
 * count calls, to show that a search reads no further than its match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "Commons/Runtime/AssertEx.h"
#include "Commons/Runtime/DictionaryEx.h"
#include "Commons/Runtime/LinqEx.h"
#include "Commons/Runtime/Predicates.h"
#include "Commons/Runtime/RecordEx.h"
#include "Commons/Runtime/RequireEx.h"
#include "Host/Core/Errors.h"
#include "Host/Core/TypeName.h"
#include "Host/Scene/Ref.h"

namespace Brenn::Commons {
namespace {

// Has no Clone, so it also serves as the non-record in the RecordEx test. The default width 10
// lets a default-built board be told from those given 7 or 4.
struct Board {
    int width = 10;
};

// ---- Predicates ----

TEST(PredicatesTest, DefaultIsTrueOnlyForNone) {
    const std::shared_ptr<Board> none;
    const auto board = std::make_shared<Board>();
    const Board* rawNone = nullptr;
    EXPECT_TRUE(Predicates::Default(none));
    EXPECT_TRUE(Predicates::Default(rawNone));
    EXPECT_TRUE(Predicates::Default(std::optional<int>{}));
    EXPECT_TRUE(Predicates::Default(std::function<void()>{}));
    EXPECT_TRUE(Predicates::Default(Host::Ref<Board>()));
    EXPECT_FALSE(Predicates::Default(board));
    // The optional holds something, so it is not none even though the value inside is 0.
    EXPECT_FALSE(Predicates::Default(std::optional<int>{0}));
    EXPECT_FALSE(Predicates::Default(0));
    EXPECT_FALSE(Predicates::Default(false));
    EXPECT_FALSE(Predicates::Default(std::string()));
    EXPECT_FALSE(Predicates::Default(Board{}));

    EXPECT_FALSE(Predicates::NotDefault(none));
    EXPECT_FALSE(Predicates::NotDefault(std::optional<int>{}));
    EXPECT_TRUE(Predicates::NotDefault(board));
    EXPECT_TRUE(Predicates::NotDefault(std::optional<int>{0}));
    EXPECT_TRUE(Predicates::NotDefault(0));
}

TEST(PredicatesTest, AnOptionalIsNoneExactlyWhenEmpty) {
    // An optional of a reference compares its value with nullptr; emptiness must win.
    const struct {
        // A plain comparison with nullptr would get these cases wrong both ways: an empty optional
        // compares unequal to it, while one holding a null pointer compares equal.
        const char* name;
        bool none;
        bool isDefault;
    } cases[] = {
        {"empty optional of a shared pointer", true,
         Predicates::Default(std::optional<std::shared_ptr<Board>>{})},
        {"empty optional of a pointer", true, Predicates::Default(std::optional<const Board*>{})},
        {"optional holding a null pointer", false,
         Predicates::Default(std::optional<const Board*>{nullptr})},
        {"optional holding a board", false,
         Predicates::Default(std::optional<std::shared_ptr<Board>>{std::make_shared<Board>()})},
        {"optional holding false", false, Predicates::Default(std::optional<bool>{false})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.isDefault, c.none) << c.name;
    EXPECT_TRUE(Predicates::NotDefault(std::optional<const Board*>{nullptr}));
    EXPECT_FALSE(Predicates::NotDefault(std::optional<std::shared_ptr<Board>>{}));
}

TEST(PredicatesTest, NullAndNotNullFilterReferences) {
    const std::vector<std::shared_ptr<Board>> items{std::make_shared<Board>(), nullptr,
                                                    std::make_shared<Board>(), nullptr};
    // The template argument is spelled out because an algorithm taking any callable cannot deduce
    // which instance of a function template is meant.
    EXPECT_EQ(std::ranges::count_if(items, Predicates::Null<std::shared_ptr<Board>>), 2);
    EXPECT_EQ(std::ranges::count_if(items, Predicates::NotNull<std::shared_ptr<Board>>), 2);
    auto present = items | std::views::filter(Predicates::NotNull<std::shared_ptr<Board>>);
    for (const auto& item : present) EXPECT_NE(item, nullptr);
    EXPECT_TRUE(Predicates::Null(std::unique_ptr<int>()));
    // The pointer is judged, not what it points to: an int of 0 behind it is still present.
    EXPECT_TRUE(Predicates::NotNull(std::make_unique<int>(0)));
}

TEST(PredicatesTest, NotEmptyAlwaysFails) {
    // The error does not depend on the argument: a filled list, an empty one and nullptr all give
    // it.
    EXPECT_THROW(Predicates::NotEmpty(std::vector<int>{1, 2}), Host::NotImplementedError);
    EXPECT_THROW(Predicates::NotEmpty(std::vector<int>{}), Host::NotImplementedError);
    EXPECT_THROW(Predicates::NotEmpty(nullptr), Host::NotImplementedError);
}

// ---- RequireEx ----

TEST(RequireExTest, RequireOrEmptyFillsANoneVariableOnce) {
    std::shared_ptr<std::unordered_set<int>> set;
    // The variable is passed by reference: the new set is stored in it as well as returned. The 3
    // inserted through first therefore shows up through second, and a later call creates nothing.
    const auto first = RequireEx::RequireOrEmpty(set);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->empty());
    EXPECT_EQ(set, first);
    first->insert(3);
    const auto second = RequireEx::RequireOrEmpty(set);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->count(3), 1u);

    std::shared_ptr<std::unordered_map<std::string, int>> map;
    RequireEx::RequireOrEmpty(map)->emplace("a", 1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(RequireEx::RequireOrEmpty(map)->at("a"), 1);
}

TEST(RequireExTest, RequireOrNewCreatesOnlyWhenNone) {
    std::shared_ptr<Board> none;
    const auto created = RequireEx::RequireOrNew(none);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->width, 10);
    EXPECT_EQ(none, created);

    const auto held = std::make_shared<Board>(Board{7});
    std::shared_ptr<Board> variable = held;
    EXPECT_EQ(RequireEx::RequireOrNew(variable), held);
    EXPECT_EQ(variable, held);
    // Only held and variable own the board, so the helper kept no extra reference and made no
    // replacement.
    EXPECT_EQ(held.use_count(), 2);

    // An int is never none, so it comes back unchanged instead of being replaced by a new value.
    int value = 5;
    EXPECT_EQ(RequireEx::RequireOrNew(value), 5);
    EXPECT_EQ(value, 5);
}

// ---- AssertEx ----

TEST(AssertExTest, RequireNotNullPassesPresentAndPlainValues) {
    const auto board = std::make_shared<Board>();
    EXPECT_EQ(AssertEx::RequireNotNull(board), board);
    EXPECT_EQ(AssertEx::RequireNotNull(0), 0);
    EXPECT_EQ(AssertEx::RequireNotNull(std::optional<int>{0}), std::optional<int>{0});
}

TEST(AssertExTest, RequireNotNullNamesTheTypeOrUsesTheMessage) {
    // Board really lives in another namespace, so the expected text can only come from this
    // registration. It has to precede the failing call, which looks the name up for its message.
    Host::TypeName::Register<Board>("Entities.Blockfalls.Board");
    const struct {
        std::optional<std::string> message;
        const char* expected;
    } cases[] = {
        {std::nullopt, "Entities.Blockfalls.Board cannot be null."},
        {"the board is missing", "the board is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        try {
            AssertEx::RequireNotNull(std::shared_ptr<Board>(), c.message);
            FAIL() << "expected ArgumentNullError";
        } catch (const Host::ArgumentNullError& error) {
            EXPECT_STREQ(error.what(), c.expected);
            // The parameter name stays the same whether the message is the default or the caller's
            // own.
            EXPECT_EQ(error.ParamName(), "value");
        }
    }
    EXPECT_THROW(AssertEx::RequireNotNull(static_cast<Board*>(nullptr)), Host::ArgumentNullError);
    EXPECT_THROW(AssertEx::RequireNotNull(std::optional<int>{}, "no number"),
                 Host::ArgumentNullError);
    EXPECT_THROW(AssertEx::RequireNotNull(std::optional<std::shared_ptr<Board>>{}),
                 Host::ArgumentNullError);
}

}  // namespace
}  // namespace Brenn::Commons

namespace Entities::Blockfalls {
// Declared in a named namespace, because the name derived from the type becomes part of the
// expected message; an unnamed namespace would show up in it.
struct Unregistered {};
template <class T>
struct Slot {};
}  // namespace Entities::Blockfalls

namespace Brenn::Commons {
namespace {

TEST(AssertExTest, AnUnregisteredTypeIsNamedByTheCompilersName) {
    using Entities::Blockfalls::Slot;
    using Entities::Blockfalls::Unregistered;
    // Returns the error's text, or a fixed string when nothing was thrown, so a missing error
    // fails the comparison instead of passing silently. The auto parameter lets one lambda serve
    // pointers and optionals alike.
    const auto message = [](auto none) -> std::string {
        try {
            AssertEx::RequireNotNull(none);
        } catch (const Host::ArgumentNullError& error) {
            EXPECT_EQ(error.ParamName(), "value");
            return error.what();
        }
        return "no error";
    };
    // The message names the type pointed to or held, not the shared pointer, raw pointer or
    // optional around it. The scope marks turn into dots and template arguments are kept, as in
    // Slot<int>.
    EXPECT_EQ(message(std::shared_ptr<Unregistered>()),
              "Entities.Blockfalls.Unregistered cannot be null.");
    EXPECT_EQ(message(static_cast<Unregistered*>(nullptr)),
              "Entities.Blockfalls.Unregistered cannot be null.");
    EXPECT_EQ(message(std::optional<Slot<int>>()), "Entities.Blockfalls.Slot<int> cannot be null.");
}

// ---- LinqEx ----

TEST(LinqExTest, FirstOrNullFindsTheFirstQualifyingElement) {
    const std::vector<int> numbers{3, 4, 5, 6};
    const auto even = [](int n) { return n % 2 == 0; };
    EXPECT_EQ(LinqEx::FirstOrNull(numbers, even), 4);
    EXPECT_EQ(LinqEx::FirstOrNull(numbers), 3);
    // An empty std::function counts as no predicate. Calling it would throw
    // std::bad_function_call.
    EXPECT_EQ(LinqEx::FirstOrNull(numbers, std::function<bool(const int&)>{}), 3);
    EXPECT_EQ(LinqEx::FirstOrNull(numbers, [](int n) { return n > 10; }), std::nullopt);
    EXPECT_EQ(LinqEx::FirstOrNull(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(LinqEx::FirstOrNull(std::list<int>{}, even), std::nullopt);
    // A found 0 is an optional holding 0, which stays distinct from the empty result for no match.
    EXPECT_EQ(LinqEx::FirstOrNull(std::vector<int>{0}), std::optional<int>{0});
}

TEST(LinqExTest, FirstOrNullStopsAtTheMatchAndPassesPredicateFailuresOn) {
    int calls = 0;
    const std::vector<int> numbers{1, 2, 3, 4};
    EXPECT_EQ(LinqEx::FirstOrNull(numbers,
                                  [&](int n) {
                                      ++calls;
                                      return n == 2;
                                  }),
              2);
    // 1 is refused and 2 accepted, so 3 and 4 are never tested.
    EXPECT_EQ(calls, 2);
    EXPECT_THROW(LinqEx::FirstOrNull(numbers,
                                     [](int n) -> bool {
                                         if (n == 3) throw std::runtime_error("bad");
                                         return false;
                                     }),
                 std::runtime_error);
    // A lazy view is read only as far as the match.
    int produced = 0;
    // The source has no end, so a search that collected it first would not finish.
    auto lazy = std::views::iota(0) | std::views::transform([&](int n) {
                    ++produced;
                    return n * n;
                });
    EXPECT_EQ(LinqEx::FirstOrNull(lazy, [](int n) { return n > 10; }), 16);
    // The squares 0, 1, 4, 9 and 16 take five evaluations. A transform view computes again on each
    // dereference, so reading the match a second time to return it would make the count 6.
    EXPECT_EQ(produced, 5);
}

// ---- DictionaryEx ----

TEST(DictionaryExTest, PopTakesTheEntryOut) {
    std::unordered_map<std::string, int> scores{{"a", 1}, {"b", 2}};
    EXPECT_EQ(DictionaryEx::Pop(scores, "a"), 1);
    EXPECT_FALSE(scores.contains("a"));
    EXPECT_EQ(scores.size(), 1u);
    // The failed Pop must leave the other entry alone, which the next line checks.
    EXPECT_THROW(DictionaryEx::Pop(scores, "a"), Host::KeyNotFoundError);
    EXPECT_EQ(scores, (std::unordered_map<std::string, int>{{"b", 2}}));

    std::map<int, std::unique_ptr<Board>> boards;
    boards.emplace(1, std::make_unique<Board>(Board{4}));
    // A unique_ptr cannot be copied, so Pop has to move the value out before it erases the entry.
    const std::unique_ptr<Board> popped = DictionaryEx::Pop(boards, 1);
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->width, 4);
    EXPECT_TRUE(boards.empty());
}

// ---- RecordEx ----

struct Point {
    int x = 0;
    Point Clone() const { return *this; }
};
struct Node {
    // Gives a shared pointer rather than a Node, so the return type does not match and it is no
    // record.
    std::shared_ptr<Node> Clone() const { return std::make_shared<Node>(*this); }
};
struct Handle {
    // The type matches but comes back as a reference to the same object, not as a new value, so
    // this does not count either.
    const Handle& Clone() const { return *this; }
};

TEST(RecordExTest, ARecordCarriesACloneOfItsOwnType) {
    // Point qualifies because its Clone returns a Point by value. Board and int have no Clone at
    // all, and asking about them must give false rather than fail to compile.
    EXPECT_TRUE(RecordEx::IsRecordType<Point>());
    EXPECT_FALSE(RecordEx::IsRecordType<Board>());
    EXPECT_FALSE(RecordEx::IsRecordType<Node>());
    EXPECT_FALSE(RecordEx::IsRecordType<Handle>());
    EXPECT_FALSE(RecordEx::IsRecordType<int>());
}

}  // namespace
}  // namespace Brenn::Commons
