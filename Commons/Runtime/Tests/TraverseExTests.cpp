/*
 * Checks the order in which a two-dimensional array is walked, in matrix order and in an outward
 * spiral, and what ends or prevents a walk. The matrices carry their own indices in their
 * elements, so the shared walking helper can verify every visit while it records the cells. The
 * order tests compare those cells with written-out lists or general rules, and the failure tests
 * count the visits made before the error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Commons/Runtime/Tests/ThrownMessage.h"
#include "Commons/Runtime/TraverseEx.h"
#include "Host/Core/Arrays.h"
#include "Host/Core/Errors.h"

namespace Brenn::Commons {
namespace {

using Cell = std::pair<int, int>;  // (dimension-0 index, dimension-1 index)
using Host::Array2D;
using TraverseEx::Mode;

// A matrix whose element at (i, j) is i * 100 + j, so every visit shows whether it got the right
// element for its indices.
Array2D<int> Numbered(int length0, int length1) {
    Array2D<int> matrix(length0, length1);
    for (int i = 0; i < length0; ++i) {
        // Element (2, 1) holds 201. The code is unambiguous while dimension 1 has at most 100
        // entries.
        for (int j = 0; j < length1; ++j) matrix(i, j) = i * 100 + j;
    }
    return matrix;
}

std::vector<Cell> Walk(const Array2D<int>& matrix, Mode mode) {
    std::vector<Cell> cells;
    TraverseEx::Traverse(
        matrix,
        [&](int element, int i, int j) {
            // Catches a walk that reports the right indices but reads the element with the two
            // swapped.
            EXPECT_EQ(element, i * 100 + j);
            cells.emplace_back(i, j);
        },
        mode);
    return cells;
}

using Testing::MessageOf;

TEST(TraverseExTest, MatrixOrderRunsDimensionOneOuterDimensionZeroInner) {
    // In a 2 by 3 matrix the dimension-0 index changes fastest: both of its values are visited
    // before the dimension-1 index moves on.
    const std::vector<Cell> expected{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
    const Array2D<int> matrix = Numbered(2, 3);
    EXPECT_EQ(Walk(matrix, Mode::Matrix), expected);

    std::vector<Cell> direct;
    TraverseEx::TraverseMatrix(matrix, [&](int, int i, int j) { direct.emplace_back(i, j); });
    EXPECT_EQ(direct, expected);

    // Leaving out the mode must mean matrix order.
    std::vector<Cell> byDefault;
    TraverseEx::Traverse(matrix, [&](int, int i, int j) { byDefault.emplace_back(i, j); });
    EXPECT_EQ(byDefault, expected);
}

// From the start the walk goes up in dimension 0, up in dimension 1, then down in each, with runs
// of 1, 1, 2, 2, 3, 3 and so on. For n = 3 it moves 1, 1, 2, 2 cells and ends with a run of 2, cut
// off at the edge.
TEST(TraverseExTest, SpiralStartsAtTheLowerCentreAndWindsOutwards) {
    const struct {
        int n;
        std::vector<Cell> expected;
    } cases[] = {
        {1, {{0, 0}}},
        {2, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {3, {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {4,
         {{1, 1},
          {2, 1},
          {2, 2},
          {1, 2},
          {0, 2},
          {0, 1},
          {0, 0},
          {1, 0},
          {2, 0},
          {3, 0},
          {3, 1},
          {3, 2},
          {3, 3},
          {2, 3},
          {1, 3},
          {0, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Walk(Numbered(c.n, c.n), Mode::SpiralExpand), c.expected);

        std::vector<Cell> direct;
        TraverseEx::TraverseSpiralExpand(Numbered(c.n, c.n),
                                         [&](int, int i, int j) { direct.emplace_back(i, j); });
        EXPECT_EQ(direct, c.expected);
    }
}

TEST(TraverseExTest, SpiralVisitsEveryCellOnceStepByStep) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const std::vector<Cell> cells = Walk(Numbered(n, n), Mode::SpiralExpand);
        // An assertion, because the checks below read the first cell and need the list not to be
        // empty.
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(n * n));
        // A set drops repeats, so equal sizes mean that no cell was visited twice; with n * n
        // visits that covers the matrix.
        EXPECT_EQ(std::set<Cell>(cells.begin(), cells.end()).size(), cells.size());
        // Integer division picks the lower centre when n is even: index 1 for n = 4, and 2 for n =
        // 5.
        EXPECT_EQ(cells.front(), (Cell{(n - 1) / 2, (n - 1) / 2}));
        for (std::size_t k = 1; k < cells.size(); ++k) {
            // The sum of both index changes is 1 for a step to a direct neighbour; a diagonal step
            // would give 2.
            const int moved = std::abs(cells[k].first - cells[k - 1].first) +
                              std::abs(cells[k].second - cells[k - 1].second);
            EXPECT_EQ(moved, 1) << "step " << k;
        }
    }

    const std::vector<Cell> five = Walk(Numbered(5, 5), Mode::SpiralExpand);
    EXPECT_EQ(std::vector<Cell>(five.begin(), five.begin() + 3),
              (std::vector<Cell>{{2, 2}, {3, 2}, {3, 3}}));
    // For an odd size the last run goes along dimension-1 index 0 and ends at (n - 1, 0); the even
    // sizes above end at (0, n - 1).
    EXPECT_EQ(std::vector<Cell>(five.end() - 4, five.end()),
              (std::vector<Cell>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST(TraverseExTest, SpiralRefusesNonSquareAndEmptyMatrices) {
    int calls = 0;
    auto count = [&](int, int, int) { ++calls; };
    // The 0 by 1 matrix is empty, yet it is refused for its unequal lengths, with the same message
    // as the others.
    for (const auto& matrix : {Numbered(2, 3), Numbered(3, 2), Numbered(0, 1)}) {
        EXPECT_EQ(MessageOf<Host::InvalidDataError>(
                      [&] { TraverseEx::Traverse(matrix, count, Mode::SpiralExpand); }),
                  "SpiralExpand only supported on Square Matrix.");
    }
    // 0 by 0 is square; reading its centre cell fails.
    EXPECT_THROW(TraverseEx::TraverseSpiralExpand(Array2D<int>(0, 0), count),
                 Host::IndexOutOfRangeError);
    EXPECT_EQ(calls, 0);
}

TEST(TraverseExTest, AnUnknownModeFailsBeforeAnyVisit) {
    int calls = 0;
    auto count = [&](int, int, int) { ++calls; };
    // The empty matrix shows that the mode is checked before the walk: a check made at the first
    // visit would never be reached there.
    for (const auto& matrix : {Array2D<int>(0, 0), Numbered(2, 2)}) {
        EXPECT_EQ(MessageOf<Host::NotSupportedError>(
                      [&] { TraverseEx::Traverse(matrix, count, static_cast<Mode>(2)); }),
                  "Not supported Traverse Mode.");
    }
    EXPECT_EQ(calls, 0);
}

TEST(TraverseExTest, ElementOnlyActionsSeeTheSameOrder) {
    const Array2D<int> matrix = Numbered(3, 3);
    for (const Mode mode : {Mode::Matrix, Mode::SpiralExpand}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::vector<int> expected;
        // The expected elements come from the cells of the three-argument walk, so both forms of
        // action are held to one order.
        for (const auto& [i, j] : Walk(matrix, mode)) expected.push_back(i * 100 + j);
        std::vector<int> elements;
        TraverseEx::Traverse(
            matrix, [&](int element) { elements.push_back(element); }, mode);
        EXPECT_EQ(elements, expected);
    }
}

// An empty std::function is not refused up front. The error comes when the first element would be
// handed over, and as the host's own type rather than std::bad_function_call.
TEST(TraverseExTest, NoneActionsFailAtTheFirstVisit) {
    const std::function<void(int, int, int)> none;
    const std::function<void(int)> noneElementOnly;
    EXPECT_THROW(TraverseEx::Traverse(Numbered(2, 2), none), Host::NullReferenceError);
    EXPECT_THROW(TraverseEx::Traverse(Numbered(1, 1), noneElementOnly, Mode::SpiralExpand),
                 Host::NullReferenceError);
    // Matrix order over an empty matrix never calls the action.
    EXPECT_NO_THROW(TraverseEx::Traverse(Array2D<int>(0, 4), none));
    EXPECT_NO_THROW(TraverseEx::Traverse(Array2D<int>(4, 0), noneElementOnly));
}

TEST(TraverseExTest, AFailingActionEndsTheWalk) {
    // A local type, so the test cannot mistake an error raised by the walk itself for the action's
    // own.
    struct Stop : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    for (const Mode mode : {Mode::Matrix, Mode::SpiralExpand}) {
        SCOPED_TRACE(static_cast<int>(mode));
        int visits = 0;
        EXPECT_THROW(TraverseEx::Traverse(
                         Numbered(3, 3),
                         [&](int, int, int) {
                             if (++visits == 4) throw Stop("fourth");
                         },
                         mode),
                     Stop);
        // The count stays at 4 of 9 cells: the exception passes through, and no later cell is
        // visited.
        EXPECT_EQ(visits, 4);
    }
}

}  // namespace
}  // namespace Brenn::Commons
