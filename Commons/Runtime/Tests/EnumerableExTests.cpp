/*
 * Checks loops, lazy index sequences, aggregates, random choice, text joining and copying over
 * many kinds of sequence. Besides results, the tests pin how a source is consumed: a single-pass
 * range reports its enumerations, reads and open iterators to a log, which shows early stops and
 * released iterators. Argument tests pass several bad arguments together to fix which one is
 * reported first. The random tests share one process-wide generator, which their fixture seeds
 * before a test and reseeds afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <ranges>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Commons/Runtime/EnumerableEx.h"
#include "Commons/Runtime/Tests/ThrownMessage.h"
#include "Host/Core/Arrays.h"
#include "Host/Core/Errors.h"
#include "Host/Math/Math.h"
#include "Host/Math/Random.h"

namespace Brenn::Commons {
namespace {

using Host::Vector2;
using Host::Vector2Int;
using Host::Vector3Int;

// What a function did with a TrackedSequence.
struct ReadLog {
    int begins = 0;         // enumerations started
    int reads = 0;          // elements read
    int openIterators = 0;  // iterators not yet destroyed
};

// A single-pass input range over a list that records in a ReadLog how it is read.
template <class T>
class TrackedSequence {
public:
    // Declaring the move operations removes the copy operations, so a place in the sequence has
    // one holder at a time, as in a true single-pass source. An iterator with an owner counts as
    // open until it is destroyed.
    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        iterator(const TrackedSequence* owner, std::size_t index) : owner_(owner), index_(index) {
            ++owner_->log_->openIterators;
        }
        iterator(iterator&& other) noexcept : owner_(other.owner_), index_(other.index_) {
            // Without this reset the moved-from iterator's destructor would also count down, and
            // one opened iterator would be subtracted twice.
            other.owner_ = nullptr;
        }
        iterator& operator=(iterator&& other) noexcept {
            // Swapping leaves the old state in `other`, whose destructor then counts it down;
            // overwriting it here would leave the open count too high.
            std::swap(owner_, other.owner_);
            std::swap(index_, other.index_);
            return *this;
        }
        ~iterator() {
            if (owner_ != nullptr) --owner_->log_->openIterators;
        }

        const T& operator*() const {
            // The count is per dereference, not per step, so reading the same element twice shows
            // as two reads. An exact count in a test therefore also proves that no element was
            // read twice.
            ++owner_->log_->reads;
            return owner_->items_[index_];
        }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        // Returns nothing because a copy of the old position cannot be made; input iterators are
        // allowed to do this.
        void operator++(int) { ++index_; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.AtEnd(); }

    private:
        // Needs an owner, so a default-constructed or moved-from iterator must not be compared
        // with the end.
        bool AtEnd() const { return index_ == owner_->items_.size(); }

        const TrackedSequence* owner_ = nullptr;
        std::size_t index_ = 0;
    };

    // The items are owned but the log is only pointed to, so the log must outlive the sequence and
    // its iterators. Iterators point back at the sequence, which must stay in place while one is
    // open.
    TrackedSequence(std::vector<T> items, ReadLog& log) : items_(std::move(items)), log_(&log) {}

    iterator begin() const {
        ++log_->begins;
        return iterator(this, 0);
    }
    // The end is a sentinel, not an iterator, so it does not enter the open count.
    std::default_sentinel_t end() const { return {}; }

private:
    std::vector<T> items_;
    ReadLog* log_;
};

using Testing::MessageOf;

template <class F>
std::string NullParamOf(F&& f) {
    // Only ArgumentNullError is caught, so another exception type leaves this helper and fails the
    // test. If nothing is thrown, the failure is recorded below.
    try {
        f();
    } catch (const Host::ArgumentNullError& error) {
        return error.ParamName();
    }
    ADD_FAILURE() << "no ArgumentNullError was thrown";
    return {};
}

// Takes the range by const reference, so it works for ranges that can be enumerated while const,
// as the index and For sequences must be.
template <class R>
auto ToVector(const R& range) {
    std::vector<std::ranges::range_value_t<R>> out;
    for (auto&& element : range) out.push_back(element);
    return out;
}

// A typed null pointer stands for a missing sequence; the type lets the templates deduce int
// elements.
const std::vector<int>* const kNoInts = nullptr;
const std::function<void(int)> kNoAction;

// ---- loops over a sequence ----

TEST(EnumerableExTest, ForEachVisitsEachElementInOrderWithARunningIndex) {
    const std::vector<std::string> words{"a", "bb", "ccc"};
    std::vector<std::string> seen;
    EnumerableEx::ForEach(words, [&](const std::string& word) { seen.push_back(word); });
    EXPECT_EQ(seen, words);

    std::vector<std::pair<std::string, int>> indexed;
    // The callable's parameter count selects the form: a second int parameter receives the running
    // index.
    EnumerableEx::ForEach(words,
                          [&](const std::string& word, int i) { indexed.emplace_back(word, i); });
    EXPECT_EQ(indexed, (std::vector<std::pair<std::string, int>>{{"a", 0}, {"bb", 1}, {"ccc", 2}}));

    ReadLog log;
    const TrackedSequence<int> tracked({4, 5, 6}, log);
    int sum = 0;
    EnumerableEx::ForEach(tracked, [&](int v) { sum += v; });
    EXPECT_EQ(sum, 15);
    // One enumeration and three reads for three elements: the loop does not count or copy the
    // source beforehand.
    EXPECT_EQ(log.begins, 1);
    EXPECT_EQ(log.reads, 3);
    EXPECT_EQ(log.openIterators, 0);

    // A sequence behind a shared_ptr reads the same.
    auto shared = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    std::vector<int> fromShared;
    EnumerableEx::ForEach(shared, [&](int v) { fromShared.push_back(v); });
    EXPECT_EQ(fromShared, (std::vector<int>{1, 2}));
}

TEST(EnumerableExTest, ForEachTestsSourceThenActionBeforeReading) {
    ReadLog log;
    const TrackedSequence<int> tracked({1, 2}, log);
    const std::function<void(int, int)> noIndexedAction;

    // Both arguments are bad here, so the answer fixes the order: the source is tested before the
    // action.
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::ForEach(kNoInts, kNoAction); }), "source");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::ForEach(kNoInts, [](int) {}); }), "source");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::ForEach(tracked, kNoAction); }), "action");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::ForEach(tracked, noIndexedAction); }), "action");
    // A null function pointer must be recognised as a missing action just like an empty
    // std::function.
    void (*noPointer)(int) = nullptr;
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::ForEach(tracked, noPointer); }), "action");
    // Nothing was enumerated, so the action is tested before begin() is called on the source.
    EXPECT_EQ(log.begins, 0);
}

TEST(EnumerableExTest, AFailingActionEndsTheLoopAndPassesOnUnchanged) {
    ReadLog log;
    const TrackedSequence<int> tracked({1, 2, 3, 4}, log);
    // A type local to this test: catching it below proves that the exception was neither wrapped
    // nor translated.
    struct Boom : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    std::vector<int> seen;
    try {
        EnumerableEx::ForEach(tracked, [&](int v, int index) {
            seen.push_back(v);
            if (index == 1) throw Boom("stop at 2");
        });
        FAIL() << "the action's failure was swallowed";
    } catch (const Boom& error) {
        EXPECT_STREQ(error.what(), "stop at 2");
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // Elements 3 and 4 were not touched after the throw at index 1.
    EXPECT_EQ(log.reads, 2);
    // Unwinding the loop destroyed its iterator even though the action threw.
    EXPECT_EQ(log.openIterators, 0);
}

// ---- counted and per-index loops ----

TEST(EnumerableExTest, CountedLoopRunsWhileTheConditionHolds) {
    std::vector<int> seen;
    EnumerableEx::ForEach(
        1, [](int v) { return v < 100; }, [](int v) { return v * 2; },
        [&](int v) { seen.push_back(v); });
    // The loop ends after 64 because the next value, 128, fails the condition before the action
    // sees it.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 8, 16, 32, 64}));

    // No argument tests: a none callable fails only when it is first called.
    const std::function<bool(int)> noCondition;
    const std::function<int(int)> noIterator;
    auto never = [](int) { return false; };
    auto once = [](int v) { return v == 0; };
    auto next = [](int v) { return v + 1; };
    // The condition is false at once, so neither the missing step nor the missing action is
    // called.
    EXPECT_NO_THROW(EnumerableEx::ForEach(0, never, noIterator, kNoAction));
    EXPECT_THROW(EnumerableEx::ForEach(0, noCondition, next, [](int) {}), Host::NullReferenceError);
    // Together with the next line this walks the order of calls: the condition admits 0, then the
    // action runs, and after it the step to the next value.
    EXPECT_THROW(EnumerableEx::ForEach(0, once, next, kNoAction), Host::NullReferenceError);
    EXPECT_THROW(EnumerableEx::ForEach(0, once, noIterator, [](int) {}), Host::NullReferenceError);
}

TEST(EnumerableExTest, LengthLoopCountsFromZero) {
    const struct {
        int length;
        std::vector<int> expected;
    } cases[] = {{4, {0, 1, 2, 3}}, {1, {0}}, {0, {}}, {-3, {}}};
    // A negative length behaves like zero and gives an empty loop, not an error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<int> seen;
        EnumerableEx::ForEach(c.length, [&](int i) { seen.push_back(i); });
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(ToVector(EnumerableEx::GetEnumerator(c.length)), c.expected);
        // The action is tested even for lengths 0 and -3, where it would not be called.
        EXPECT_EQ(NullParamOf([&] { EnumerableEx::ForEach(c.length, kNoAction); }), "action");
    }
}

TEST(EnumerableExTest, SizeLoopRunsYOuterXInnerWithTheFlatIndex) {
    std::vector<Vector2Int> seen;
    std::vector<int> indices;
    EnumerableEx::ForEach(Vector2Int{3, 2}, [&](Vector2Int pos) { seen.push_back(pos); });
    EnumerableEx::ForEach(Vector2Int{3, 2}, [&](Vector2Int pos, int index) {
        // The flat index counts row by row with the width as the stride: in a 3 by 2 size,
        // position (1, 1) has index 1 * 3 + 1 = 4.
        EXPECT_EQ(index, pos.y * 3 + pos.x);
        indices.push_back(index);
    });
    EXPECT_EQ(seen, (std::vector<Vector2Int>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ToVector(EnumerableEx::GetEnumerator(Vector2Int{3, 2})), seen);

    for (const Vector2Int empty :
         {Vector2Int{0, 5}, Vector2Int{5, 0}, Vector2Int{-1, 3}, Vector2Int{3, -1}}) {
        SCOPED_TRACE(empty.ToString());
        // One axis of zero or less empties the whole grid, even when the other axis is positive.
        int calls = 0;
        EnumerableEx::ForEach(empty, [&](Vector2Int) { ++calls; });
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(ToVector(EnumerableEx::GetEnumerator(empty)).empty());
    }
    const std::function<void(Vector2Int)> noAction;
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::ForEach(Vector2Int{0, 0}, noAction); }), "action");
}

TEST(EnumerableExTest, ThreeDimensionalSizeLoopRunsZOutermostXInnermost) {
    std::vector<Vector3Int> seen;
    std::vector<int> indices;
    EnumerableEx::ForEach(Vector3Int{2, 2, 2}, [&](Vector3Int pos) { seen.push_back(pos); });
    EnumerableEx::ForEach(Vector3Int{2, 2, 2},
                          [&](Vector3Int, int index) { indices.push_back(index); });
    const std::vector<Vector3Int> expected{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    EXPECT_EQ(seen, expected);
    // The index grows by one per x, by 2 per row and by 4 per layer here, so {1, 0, 1} has index
    // 5.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Uneven sizes: every position once, in z, y, x order.
    const std::vector<Vector3Int> uneven =
        ToVector(EnumerableEx::GetEnumerator(Vector3Int{3, 1, 2}));
    // With a single row per layer, z advances as soon as x has passed 2, giving 3 * 1 * 2 = 6
    // positions.
    EXPECT_EQ(uneven, (std::vector<Vector3Int>{
                          {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}}));

    for (const Vector3Int empty :
         {Vector3Int{0, 2, 2}, Vector3Int{2, 0, 2}, Vector3Int{2, 2, 0}, Vector3Int{2, 2, -1}}) {
        SCOPED_TRACE(empty.ToString());
        EXPECT_TRUE(ToVector(EnumerableEx::GetEnumerator(empty)).empty());
    }
    const std::function<void(Vector3Int, int)> noAction;
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::ForEach(Vector3Int{1, 1, 1}, noAction); }), "action");
}

TEST(EnumerableExTest, IndexSequencesRestartAndRunSideBySide) {
    const auto grid = EnumerableEx::GetEnumerator(Vector2Int{2, 2});
    EXPECT_EQ(ToVector(grid), ToVector(grid));

    // The position lives in the iterator, not in the sequence: two steps take one iterator across
    // the row end to (0, 1) while the other stays at the start.
    auto a = grid.begin();
    auto b = grid.begin();
    ++a;
    ++a;
    EXPECT_EQ(*a, (Vector2Int{0, 1}));
    EXPECT_EQ(*b, (Vector2Int{0, 0}));
    ++b;
    EXPECT_EQ(*b, (Vector2Int{1, 0}));
    EXPECT_EQ(*a, (Vector2Int{0, 1}));

    // The sequences compose with the standard views.
    auto firstRow = EnumerableEx::GetEnumerator(Vector3Int{3, 3, 3}) | std::views::take(3);
    // Three elements are exactly one row of width 3, so y and z are still 0.
    EXPECT_EQ(ToVector(firstRow), (std::vector<Vector3Int>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
}

// ---- the lazy for-loop ----

TEST(EnumerableExTest, ForCallsItsCallablesOnlyAsElementsAreRequested) {
    int conditions = 0;
    int iterations = 0;
    const auto loop = EnumerableEx::For(
        0, [&](int v) { return ++conditions, v < 3; }, [&](int v) { return ++iterations, v + 1; });
    EXPECT_EQ(conditions, 0);
    EXPECT_EQ(iterations, 0);

    auto it = loop.begin();
    EXPECT_EQ(*it, 0);
    // begin() has to test the start value to know whether there is a first element. The step is
    // not needed for that, so its count is still 0.
    EXPECT_EQ(conditions, 1);
    EXPECT_EQ(iterations, 0);
    ++it;
    EXPECT_EQ(*it, 1);
    EXPECT_EQ(iterations, 1);

    conditions = iterations = 0;
    EXPECT_EQ(ToVector(loop), (std::vector<int>{0, 1, 2}));
    // Four tests cover 0, 1, 2 and the failing 3; the three steps are 0 to 1, 1 to 2 and 2 to 3.
    EXPECT_EQ(conditions, 4);
    EXPECT_EQ(iterations, 3);

    // Once ended, it stays ended and calls nothing more.
    auto ended = loop.begin();
    while (ended != std::default_sentinel) ++ended;
    const int before = conditions + iterations;
    // Stepping an ended iterator is harmless here: it stays at the end and the counters below do
    // not move.
    ++ended;
    EXPECT_TRUE(ended == std::default_sentinel);
    EXPECT_EQ(conditions + iterations, before);

    EXPECT_EQ(ToVector(EnumerableEx::For(
                  1, [](int v) { return v < 100; }, [](int v) { return v * 2; })),
              (std::vector<int>{1, 2, 4, 8, 16, 32, 64}));
}

TEST(EnumerableExTest, ForEnumerationsKeepTheirOwnLoopValue) {
    const auto loop = EnumerableEx::For(
        std::string("a"), [](const std::string& s) { return s.size() <= 3; },
        [](const std::string& s) { return s + "a"; });
    // A string loop value shows that iterators do not share it: this one is advanced to "aaa"
    // before the second starts at "a".
    auto first = loop.begin();
    ++first;
    ++first;
    auto second = loop.begin();
    EXPECT_EQ(*first, "aaa");
    EXPECT_EQ(*second, "a");
    EXPECT_EQ(ToVector(loop), (std::vector<std::string>{"a", "aa", "aaa"}));
    EXPECT_EQ(ToVector(loop), ToVector(loop));
}

TEST(EnumerableExTest, ForWithANoneConditionFailsOnlyWhenEnumerated) {
    const std::function<bool(int)> noCondition;
    const std::function<int(int)> noIterator;
    const auto loop = EnumerableEx::For(0, noCondition, [](int v) { return v + 1; });
    // Building the sequence above succeeded; begin() is the first point where the missing
    // condition is called.
    EXPECT_THROW(loop.begin(), Host::NullReferenceError);

    const auto stuck = EnumerableEx::For(
        0, [](int) { return true; }, noIterator);
    auto it = stuck.begin();
    EXPECT_EQ(*it, 0);
    // The first element needs just the condition, so the missing step is first called by the
    // increment.
    EXPECT_THROW(++it, Host::NullReferenceError);
}

// ---- queries and aggregates ----

TEST(EnumerableExTest, AverageOfVectors) {
    EXPECT_EQ(EnumerableEx::Average(std::vector<Vector2>{{0, 0}, {1, 3}}), (Vector2{0.5f, 1.5f}));
    EXPECT_EQ(EnumerableEx::Average(std::vector<Vector2>{{2, -4}}), (Vector2{2, -4}));

    struct Item {
        Vector2 where;
    };
    const std::vector<Item> items{{{1, 1}}, {{3, 5}}, {{2, 0}}};
    std::vector<Vector2> selected;
    const Vector2 mean = EnumerableEx::Average(items, [&](const Item& item) {
        selected.push_back(item.where);
        return item.where;
    });
    // The sums are (6, 6) over three items. The recorded list below also proves that the selector
    // ran once per item, in order.
    EXPECT_EQ(mean, (Vector2{2, 2}));
    EXPECT_EQ(selected, (std::vector<Vector2>{{1, 1}, {3, 5}, {2, 0}}));

    // The sums are single precision: 2^24 + 1 is not a float, so the 1 is lost.
    const std::vector<Vector2> large{{16777216.0f, 0}, {1, 0}, {1, 0}};
    // Both ones are lost in turn, so the numerator is 16777216. Summing in double would keep them,
    // and the result would be 5592406 instead of 5592405.5.
    EXPECT_EQ(EnumerableEx::Average(large).x, 16777216.0f / 3.0f);
}

TEST(EnumerableExTest, AverageFailures) {
    // An empty sequence has no mean, so it throws instead of dividing by zero.
    EXPECT_EQ(MessageOf<Host::InvalidOperationError>(
                  [] { EnumerableEx::Average(std::vector<Vector2>{}); }),
              "NoElements");
    const std::vector<Vector2>* none = nullptr;
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::Average(none); }), "source");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::Average(kNoInts, [](int) { return Vector2{}; }); }),
              "source");
    const std::function<Vector2(int)> noSelector;
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::Average(std::vector<int>{1}, noSelector); }),
              "selector");
}

TEST(EnumerableExTest, MaxByKeepsTheEarliestOfEqualKeysAndSelectsEachKeyOnce) {
    const std::vector<std::string> texts{"ab", "c", "de"};
    int keys = 0;
    // The comma operator counts the call before returning the length, which makes repeated key
    // selection visible.
    auto length = [&](const std::string& s) { return ++keys, s.size(); };
    // "ab" and "de" both have length 2; a later equal key must not replace the earlier element.
    EXPECT_EQ(EnumerableEx::MaxBy(texts, length), "ab");
    EXPECT_EQ(keys, 3);

    // The comparer gets (new key, best key); a reversed order finds the shortest, again the
    // earliest.
    std::vector<std::pair<std::size_t, std::size_t>> compared;
    // Returns a positive number when the new key is smaller, so the search for a maximum finds the
    // shortest text.
    auto reversed = [&](std::size_t a, std::size_t b) {
        compared.emplace_back(a, b);
        return a < b ? 1 : (a > b ? -1 : 0);
    };
    EXPECT_EQ(EnumerableEx::MaxBy(std::vector<std::string>{"xx", "y", "z"}, length, reversed), "y");
    // Three elements need two comparisons, since the first becomes the best without one. "y" wins
    // with (1, 2); "z" then ties with (1, 1) and is passed over.
    EXPECT_EQ(compared, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}, {1, 1}}));

    // Elements of a single-pass sequence, read once each.
    ReadLog log;
    const TrackedSequence<int> tracked({3, 9, 1, 9}, log);
    // The keys are 3, 4, 1 and 4, so the first 9 wins with key 4 and the second 9 only ties.
    EXPECT_EQ(EnumerableEx::MaxBy(tracked, [](int v) { return v % 5; }), 9);
    EXPECT_EQ(log.reads, 4);
    EXPECT_EQ(log.openIterators, 0);
}

TEST(EnumerableExTest, MaxByPutsNotANumberBelowEveryKey) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto self = [](double v) { return v; };
    // A leading NaN must give way to 3. With a plain greater-than test it would stay, because
    // comparisons with NaN are false.
    EXPECT_EQ(EnumerableEx::MaxBy(std::vector<double>{nan, 3, 5, 4}, self), 5);
    EXPECT_EQ(EnumerableEx::MaxBy(std::vector<double>{3, nan, 2}, self), 3);
    // NaN does not equal itself, so EXPECT_EQ could not check this result.
    EXPECT_TRUE(std::isnan(EnumerableEx::MaxBy(std::vector<double>{nan, nan}, self)));
}

TEST(EnumerableExTest, MaxByFailures) {
    const std::vector<std::string> empty;
    auto length = [](const std::string& s) { return s.size(); };
    auto order = [](std::size_t a, std::size_t b) { return a < b ? -1 : (a > b ? 1 : 0); };
    EXPECT_EQ(MessageOf<Host::InvalidOperationError>([&] { EnumerableEx::MaxBy(empty, length); }),
              "Sequence contains no elements.");
    EXPECT_EQ(
        MessageOf<Host::InvalidOperationError>([&] { EnumerableEx::MaxBy(empty, length, order); }),
        "Sequence contains no elements.");

    const std::vector<std::string>* none = nullptr;
    const std::function<std::size_t(const std::string&)> noKey;
    const std::function<int(std::size_t, std::size_t)> noComparer;
    // The calls below mend one argument at a time, which fixes the order: source, then
    // keySelector, then comparer. A missing callable is also reported ahead of the empty sequence,
    // which is a valid source up to that point.
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::MaxBy(none, noKey, noComparer); }), "source");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::MaxBy(none, noKey); }), "source");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::MaxBy(empty, noKey, noComparer); }), "keySelector");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::MaxBy(empty, noKey); }), "keySelector");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::MaxBy(empty, length, noComparer); }), "comparer");
}

TEST(EnumerableExTest, UnanimousComparesWithTheFirstElement) {
    const struct {
        std::vector<std::optional<int>> items;
        bool unanimous;
    } cases[] = {
        {{1, 1, 1}, true},
        {{1, 2, 1}, false},
        {{}, true},
        {{7}, true},
        {{std::nullopt, std::nullopt}, true},
        {{std::nullopt, 1}, false},
        {{1, std::nullopt}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumerableEx::FormatString(c.items));
        // Two empty optionals are equal, so a run of them is unanimous, while an empty one beside
        // a 1 is not. An empty list has nothing that differs and counts as unanimous.
        EXPECT_EQ(EnumerableEx::Unanimous(c.items), c.unanimous);
    }

    ReadLog log;
    const TrackedSequence<int> tracked({1, 2, 1, 1}, log);
    EXPECT_FALSE(EnumerableEx::Unanimous(tracked));
    // The second element already differs from the first, so the last two are not read.
    EXPECT_EQ(log.reads, 2);
    EXPECT_EQ(log.openIterators, 0);

    // A missing source raises NullReferenceError here, not ArgumentNullError as in the other
    // queries, so NullParamOf does not fit.
    EXPECT_THROW(EnumerableEx::Unanimous(kNoInts), Host::NullReferenceError);
}

TEST(EnumerableExTest, NoneStopsAtTheFirstMatch) {
    auto even = [](int v) { return v % 2 == 0; };
    EXPECT_TRUE(EnumerableEx::None(std::vector<int>{}, even));
    EXPECT_TRUE(EnumerableEx::None(std::vector<int>{1, 3, 5}, even));

    ReadLog log;
    const TrackedSequence<int> tracked({1, 4, 5, 6}, log);
    EXPECT_FALSE(EnumerableEx::None(tracked, even));
    // 4 is the second element and the first match, which settles the answer.
    EXPECT_EQ(log.reads, 2);
    EXPECT_EQ(log.openIterators, 0);

    const std::function<bool(int)> noPredicate;
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::None(kNoInts, noPredicate); }), "source");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::None(std::vector<int>{}, noPredicate); }),
              "predicate");
}

// ---- random element ----

class EnumerableExRandomTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kSeed = 20261231;
    void SetUp() override { Host::Random::InitState(kSeed); }
    // Reseeds from the system so that the fixed seed does not make random draws in later tests of
    // the same process predictable.
    void TearDown() override { Host::Random::InitState(std::random_device{}()); }

    // The draw that the shared source makes next after a fresh seeding and `skip` draws.
    static int DrawAfter(int skip, int maxExclusive) {
        // Reseeding rewinds the shared generator, so call this after the code under test has made
        // its draws.
        Host::Random::InitState(kSeed);
        for (int i = 0; i < skip; ++i) Host::Random::Range(0, maxExclusive);
        return Host::Random::Range(0, maxExclusive);
    }
};

TEST_F(EnumerableExRandomTest, AnEmptySequenceGivesTheDefaultWithoutDrawing) {
    EXPECT_EQ(EnumerableEx::Random(std::vector<int>{}), 0);
    EXPECT_EQ(EnumerableEx::Random(std::vector<std::shared_ptr<int>>{}), nullptr);
    EXPECT_EQ(EnumerableEx::Random(std::vector<int>{1, 3}, [](int v) { return v % 2 == 0; }), 0);
    // If one of the calls above had drawn a number, this would be the second draw after seeding
    // and would differ from the first.
    const int next = Host::Random::Range(0, 1000);
    EXPECT_EQ(next, DrawAfter(0, 1000));
}

TEST_F(EnumerableExRandomTest, ChoosesTheDrawnIndexWithEqualChances) {
    const std::vector<std::string> letters{"a", "b", "c", "d"};
    const std::string picked = EnumerableEx::Random(letters);
    // SetUp has just seeded the generator, so the pick must match the first draw from 0 to 3.
    EXPECT_EQ(picked, letters[static_cast<std::size_t>(DrawAfter(0, 4))]);

    std::map<std::string, int> counts;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) ++counts[EnumerableEx::Random(letters)];
    for (const auto& letter : letters) {
        SCOPED_TRACE(letter);
        // Each letter is expected 1000 times with a standard deviation of about 27, so 150 leaves
        // wide room. The generator was reseeded above, so the counts repeat from run to run.
        EXPECT_NEAR(counts[letter], kDraws / 4, 150);
    }
}

TEST_F(EnumerableExRandomTest, ThePredicateFormChoosesAmongMatchesOnly) {
    ReadLog log;
    const TrackedSequence<int> tracked({1, 2, 3, 4, 5, 6}, log);
    std::set<int> picked;
    for (int i = 0; i < 200; ++i) {
        picked.insert(EnumerableEx::Random(tracked, [](int v) { return v % 3 == 0; }));
    }
    // Comparing the whole set proves both halves: no element outside the matches was picked, and
    // over 200 rounds both matches came up.
    EXPECT_EQ(picked, (std::set<int>{3, 6}));
    EXPECT_EQ(log.reads, 200 * 6);  // the whole sequence, every time
    EXPECT_EQ(log.openIterators, 0);

    // A single-pass sequence without a predicate is copied whole, then chosen from.
    ReadLog plainLog;
    const TrackedSequence<int> plain({7, 8, 9}, plainLog);
    // The 200 picks above have advanced the generator, so it is seeded again for the comparison
    // with the first draw.
    Host::Random::InitState(kSeed);
    const int chosen = EnumerableEx::Random(plain);
    // The values are consecutive from 7, so 7 plus the drawn index is the chosen element.
    EXPECT_EQ(chosen, 7 + DrawAfter(0, 3));
    EXPECT_EQ(plainLog.reads, 3);

    const std::function<bool(int)> noPredicate;
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::Random(kNoInts); }), "source");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::Random(kNoInts, noPredicate); }), "source");
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::Random(std::vector<int>{1}, noPredicate); }),
              "predicate");
}

// ---- sizes, text and copies ----

TEST(EnumerableExTest, SizeOfARectangularArray) {
    EXPECT_EQ(EnumerableEx::Size(Host::Array2D<int>(10, 20)), (Vector2Int{10, 20}));
    // The size is reported per dimension, so the 3 survives although the array holds no elements.
    EXPECT_EQ(EnumerableEx::Size(Host::Array2D<int>(0, 3)), (Vector2Int{0, 3}));
}

TEST(EnumerableExTest, FormatStringJoinsTextFormsWithACommaAndABlank) {
    EXPECT_EQ(EnumerableEx::FormatString(std::vector<int>{1, 2, 3}), "1, 2, 3");
    EXPECT_EQ(EnumerableEx::FormatString(std::vector<int>{}), "");
    EXPECT_EQ(EnumerableEx::FormatString(std::vector<int>{5}), "5");
    EXPECT_EQ(EnumerableEx::FormatString(std::vector<Vector2Int>{{1, 2}, {3, 4}}),
              "(1, 2), (3, 4)");

    // None elements give empty text.
    const std::vector<std::shared_ptr<int>> shared{std::make_shared<int>(1), nullptr,
                                                   std::make_shared<int>(3)};
    // An empty element keeps its separators, so the number of positions can still be read from the
    // text.
    EXPECT_EQ(EnumerableEx::FormatString(shared), "1, , 3");
    EXPECT_EQ(EnumerableEx::FormatString(std::vector<std::optional<int>>{std::nullopt, 2}), ", 2");
    EXPECT_EQ(EnumerableEx::FormatString(std::vector<const char*>{"x", nullptr}), "x, ");

    // A sequence that can be none gives an optional text.
    EXPECT_EQ(EnumerableEx::FormatString(kNoInts), std::nullopt);
    const std::vector<int> three{1, 2, 3};
    EXPECT_EQ(EnumerableEx::FormatString(&three), std::optional<std::string>("1, 2, 3"));
    EXPECT_EQ(EnumerableEx::FormatString(EnumerableEx::GetEnumerator(3)), "0, 1, 2");
}

TEST(EnumerableExTest, JoinWithPutsTheSeparatorBetweenNeighbours) {
    const char* noText = nullptr;
    EXPECT_EQ(EnumerableEx::JoinWith(std::vector<std::string>{"a", "b", "c"}, "-"), "a-b-c");
    EXPECT_EQ(EnumerableEx::JoinWith(std::vector<std::string>{"solo"}, "-"), "solo");
    EXPECT_EQ(EnumerableEx::JoinWith(std::vector<std::string>{}, "-"), "");
    EXPECT_EQ(
        EnumerableEx::JoinWith(std::vector<const char*>{"a", nullptr, "c"}, std::string(", ")),
        "a, , c");
    EXPECT_EQ(
        EnumerableEx::JoinWith(std::vector<std::optional<std::string>>{"a", std::nullopt}, "+"),
        "a+");
    // A null separator joins like empty text and is not an error, unlike a missing source, which
    // throws below.
    EXPECT_EQ(EnumerableEx::JoinWith(std::vector<std::string>{"a", "b"}, noText), "ab");
    EXPECT_EQ(
        EnumerableEx::JoinWith(std::vector<std::string>{"a", "b"}, std::optional<std::string>()),
        "ab");
    const std::vector<std::string>* none = nullptr;
    EXPECT_EQ(NullParamOf([&] { EnumerableEx::JoinWith(none, "-"); }), "source");
}

// Float keys told apart by their bits: 0.0 and -0.0 are two keys here, one under ==.
struct BitHash {
    std::size_t operator()(float v) const {
        std::uint32_t bits;
        // Copying the bytes reads the bit pattern without breaking the aliasing rules. The two
        // zeros differ in the sign bit and so get different numbers.
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }
};
struct BitEqual {
    // Comparing hashes is exact here because the hash is the full 32-bit pattern, so two different
    // patterns cannot collide.
    bool operator()(float a, float b) const { return BitHash{}(a) == BitHash{}(b); }
};

TEST(EnumerableExTest, ShadowCloneCopiesTheCollectionAndSharesItsElements) {
    const auto one = std::make_shared<int>(1);
    const auto two = std::make_shared<int>(2);
    const std::unordered_set<std::shared_ptr<int>> set{one, two};
    auto setCopy = EnumerableEx::ShadowClone(set);
    EXPECT_EQ(setCopy, set);
    EXPECT_TRUE(setCopy.contains(one));
    setCopy.erase(one);
    // Erasing from the copy leaves both entries in the source, so the containers are separate.
    EXPECT_EQ(set.size(), 2u);

    const std::unordered_map<std::string, std::shared_ptr<int>> dict{{"one", one}, {"two", two}};
    auto dictCopy = EnumerableEx::ShadowClone(dict);
    EXPECT_EQ(dictCopy, dict);
    // Comparing raw addresses shows that the pointed-to objects are shared and not copied.
    EXPECT_EQ(dictCopy.at("one").get(), one.get());
    dictCopy["three"] = nullptr;
    EXPECT_FALSE(dict.contains("three"));

    // The copy uses the default equality, whatever the source uses.
    const std::unordered_set<float, BitHash, BitEqual> zeros{0.0f, -0.0f};
    const std::unordered_set<float> zerosCopy = EnumerableEx::ShadowClone(zeros);
    // The two zeros are equal under ==, so the copied set silently merges them into one element.
    EXPECT_EQ(zerosCopy.size(), 1u);
    const std::unordered_map<float, int, BitHash, BitEqual> byBits{{0.0f, 1}, {-0.0f, 2}};
    // For a map the same merge would have to drop one of the values 1 and 2, so it throws instead.
    EXPECT_EQ(MessageOf<Host::ArgumentError>([&] { EnumerableEx::ShadowClone(byBits); }),
              "An item with the same key has already been added.");
    // The source's own hash and equality are no obstacle by themselves: keys that also differ
    // under == are copied.
    const std::unordered_map<float, int, BitHash, BitEqual> distinct{{1.0f, 1}, {2.0f, 2}};
    EXPECT_EQ(EnumerableEx::ShadowClone(distinct),
              (std::unordered_map<float, int>{{1.0f, 1}, {2.0f, 2}}));
}

}  // namespace
}  // namespace Brenn::Commons
