/*
 * Checks a single piece apart from the rules of play: its rotation state, the shapes it reads from
 * the shared catalogue, its wall kick ranges and the transitions it publishes. Changes go through
 * BoardTestAccess, because the piece doesn't offer them to other callers. They collect on the
 * piece until Record, which hands the whole list to the observers in one call. Each transition
 * carries a snapshot of the piece as it was right after that change, and the later tests check
 * that it doesn't follow the live piece.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "Scripts/Entities/Blockfalls/Polyomino.h"
#include "Scripts/Entities/Tests/BoardTesting.h"

namespace Entities::Blockfalls::Testing {
namespace {

using Host::Vector2Int;

// Schemes 1, 2 and 3 have two, one and four states. Values wrap into that range from both sides:
// for scheme 3, 5 becomes 1 and -6 becomes 2. The setter and the construction with a state must
// agree.
TEST(Polyomino, RotateTimesIsKeptWithinTheRotationPeriod) {
    struct Case {
        int scheme, value, expected;
    };
    const std::vector<Case> cases = {{3, -1, 3}, {3, 5, 1}, {3, 4, 0}, {3, -6, 2},
                                     {1, 3, 1},  {2, 7, 0}, {2, -3, 0}};
    for (const auto& c : cases) {
        auto piece = Piece(c.scheme);
        piece->SetRotateTimes(c.value);
        EXPECT_EQ(piece->RotateTimes(), c.expected)
            << "scheme " << c.scheme << " value " << c.value;
        EXPECT_EQ(Piece(c.scheme, c.value)->RotateTimes(), c.expected);
    }
}

// Adding the turns to the state directly would overflow, so the remainder has to come first. The
// largest int leaves 3 when divided by 4, and from state 3 that gives 6, which wraps to 2. The
// smallest int divides evenly and leaves the state at 3.
TEST(Polyomino, TurnCountsAtTheIntLimitsTurnByTheirRemainder) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int scheme, state, times, expected;
    };
    const std::vector<Case> cases = {
        {3, 3, kMax, 2}, {3, 3, kMax - 1, 1}, {3, 3, kMin, 3}, {3, 3, kMin + 1, 0},
        {1, 1, kMax, 0}, {1, 1, kMin, 1},     {2, 0, kMax, 0}, {3, 0, kMin, 0},
    };
    for (const auto& c : cases) {
        auto piece = Piece(c.scheme, c.state);
        const auto& shapes = *piece->Data().Shapes();
        // Compares addresses, since the shape must be the catalogue's own entry and not a copy.
        // This has to run before the turn below changes the state it starts from.
        EXPECT_EQ(&piece->GetRotatedShape(c.times), &shapes[static_cast<std::size_t>(c.expected)])
            << "scheme " << c.scheme << " times " << c.times;
        BoardTestAccess::Rotated(*piece, c.times, {0, 0});
        EXPECT_EQ(piece->RotateTimes(), c.expected)
            << "scheme " << c.scheme << " times " << c.times;
        // Sets the state outright, without adding to the current one, so it must match a new piece
        // built with the same count.
        piece->SetRotateTimes(c.times);
        EXPECT_EQ(piece->RotateTimes(), Piece(c.scheme, c.times)->RotateTimes());
    }
}

TEST(Polyomino, ReadsItsShapeFromTheCatalogue) {
    auto piece = Piece(3, 2);
    // Schemes count from 1 and the catalogue from 0, so scheme 3 is entry 2.
    const auto& shapes = *Utils::PolyominoUtil::PolyominoDatas()[2].Shapes();
    EXPECT_EQ(&piece->ReadonlyShape(), &shapes[2]);
    EXPECT_EQ(&piece->GetRotatedShape(0), &shapes[2]);
    EXPECT_EQ(&piece->GetRotatedShape(1), &shapes[3]);
    // Three turns back from state 2 give -1, which wraps to 3, the same shape as one turn forward.
    EXPECT_EQ(&piece->GetRotatedShape(-3), &shapes[3]);
    EXPECT_EQ(piece->RotateTimes(), 2);
    EXPECT_EQ(piece->Scheme(), 3);
    EXPECT_EQ(piece->Size(), (Vector2Int{3, 3}));
    EXPECT_EQ(Piece(1)->Size(), (Vector2Int{4, 4}));
    EXPECT_EQ(Piece(2)->Size(), (Vector2Int{2, 2}));
    EXPECT_TRUE(piece->CanRotate());
    EXPECT_FALSE(Piece(2)->CanRotate());
}

// The bounds are the first and last column, then the first and last row: the flat line spans
// columns 0 to 3 in row 1. An empty 3 by 3 shape gives 2, 0, 2, 0, with each first above its last,
// which tells it apart from a shape with cells.
TEST(Polyomino, ShapeBoundsSpanTheNonEmptyCells) {
    const auto& line = *Utils::PolyominoUtil::PolyominoDatas()[0].Shapes();
    EXPECT_EQ(Polyomino::GetShapeBounds(line[0]), (Polyomino::ShapeBounds{0, 3, 1, 1}));
    EXPECT_EQ(Polyomino::GetShapeBounds(line[1]), (Polyomino::ShapeBounds{1, 1, 0, 3}));
    EXPECT_EQ(Polyomino::GetShapeBounds(Commons::Shape(3, 3)),
              (Polyomino::ShapeBounds{2, 0, 2, 0}));
}

// A range holds the furthest kick to the left and to the right. The upright line stands in column
// 1 and the flat one spans columns 0 to 3, so a shift of -2 brings its right end to column 1 and a
// shift of 1 its left end.
TEST(Polyomino, WallKickRanges) {
    EXPECT_EQ(Piece(1, 1)->GetWallKickRange(1), (Vector2Int{-2, 1}));  // vertical to horizontal
    EXPECT_EQ(Piece(1, 0)->GetWallKickRange(1), (Vector2Int{0, 0}));   // horizontal to vertical
    EXPECT_EQ(Piece(3, 0)->GetWallKickRange(1), (Vector2Int{0, 0}));   // T, first to second state
    EXPECT_EQ(Piece(3, 1)->GetWallKickRange(1), (Vector2Int{0, 1}));
    const auto& square = Utils::PolyominoUtil::PolyominoDatas()[1].Shapes()->at(0);
    const auto& line = Utils::PolyominoUtil::PolyominoDatas()[0].Shapes()->at(0);
    // The last argument offsets the new shape. The line then covers columns 1 to 4 against the
    // square's 0 to 1, and three to the left brings its end back to column 1.
    EXPECT_EQ(Polyomino::GetWallKickRange(square, line, {1, 1}), (Vector2Int{-3, 0}));
    EXPECT_EQ(Polyomino::GetWallKickRange(line, square, {-1, -1}), (Vector2Int{0, 1}));
}

TEST(Polyomino, EachChangeCollectsOneTransitionWithASnapshotAfterIt) {
    auto board = std::make_shared<Board>();
    auto piece = Piece(3, 3);
    BoardTestAccess::Added(*piece, board, {4, 20});
    // Publishes the Added transition before the observer subscribes, so the list checked below
    // holds just the three later changes.
    piece->Record();
    auto before = piece->Snapshot();

    TransitionsPtr published;
    auto subscription =
        piece->Collect([&](const auto&, const auto&, const TransitionsPtr& t) { published = t; });
    // One turn from state 3 wraps to 0, and the offset moves the piece from column 4 to 5 in the
    // same transition.
    BoardTestAccess::Rotated(*piece, 1, {1, 0});
    EXPECT_EQ(piece->Pos(), (Vector2Int{5, 20}));
    EXPECT_EQ(piece->RotateTimes(), 0);
    EXPECT_EQ(before->Pos(), (Vector2Int{4, 20}));
    EXPECT_EQ(before->RotateTimes(), 3);
    BoardTestAccess::Moved(*piece, {0, -1});
    BoardTestAccess::Removed(*piece);
    EXPECT_EQ(piece->Board(), nullptr);
    piece->Record();

    ASSERT_EQ(Names(published), "Rotated, Moved, Removed");
    // Each transition here must be of the snapshot kind, as a failed cast would give a null
    // pointer that is then dereferenced.
    const auto snapshotOf = [&](std::size_t k) {
        return std::dynamic_pointer_cast<Polyomino::SnapshotTransition>((*published)[k])
            ->Snapshot();
    };
    EXPECT_EQ(snapshotOf(0)->Pos(), (Vector2Int{5, 20}));
    EXPECT_EQ(snapshotOf(0)->RotateTimes(), 0);
    EXPECT_EQ(snapshotOf(0)->Board(), board);
    EXPECT_EQ(snapshotOf(1)->Pos(), (Vector2Int{5, 19}));
    EXPECT_EQ(snapshotOf(2)->Board(), nullptr);
    // The snapshot is an object of its own, yet it shares the history of the piece it was taken
    // from.
    EXPECT_NE(snapshotOf(0), piece);
    EXPECT_EQ(snapshotOf(0)->History(), piece->History());
}

TEST(Polyomino, ATransitionSnapshotOutlivesItsPublishedList) {
    auto board = std::make_shared<Board>();
    auto piece = Piece(3);
    piece->Record();
    std::shared_ptr<const Polyomino> kept;
    {
        TransitionsPtr published;
        auto subscription = piece->Collect(
            [&](const auto&, const auto&, const TransitionsPtr& t) { published = t; });
        BoardTestAccess::Added(*piece, board, {4, 20});
        BoardTestAccess::Moved(*piece, {0, -1});
        piece->Record();
        ASSERT_EQ(Names(published), "Added, Moved");
        const auto moved =
            std::dynamic_pointer_cast<Polyomino::SnapshotTransition>((*published)[1]);
        // Kept past the end of the block, where the list, the transition and the subscription are
        // released. The snapshot must own what it needs to answer the checks after it.
        kept = moved->Snapshot();
        EXPECT_EQ(moved->Snapshot(), kept) << "one snapshot per transition";
    }
    EXPECT_EQ(kept->Pos(), (Vector2Int{4, 19}));
    EXPECT_EQ(kept->Board(), board);
}

TEST(Polyomino, SnapshotsCarryPositionStateAndLandingButShareTheEntry) {
    auto board = std::make_shared<Board>();
    auto piece = Piece(7, 2);
    BoardTestAccess::Added(*piece, board, {3, 9});
    BoardTestAccess::Landed(*piece);
    auto snapshot = piece->Snapshot();
    EXPECT_EQ(snapshot->Pos(), (Vector2Int{3, 9}));
    EXPECT_EQ(snapshot->RotateTimes(), 2);
    EXPECT_TRUE(snapshot->IsLanded());
    EXPECT_EQ(snapshot->Board(), board);
    EXPECT_TRUE(snapshot->Data() == piece->Data());
    // The same address shows that a snapshot refers to the catalogue's shape and doesn't copy its
    // cells.
    EXPECT_EQ(&snapshot->ReadonlyShape(), &piece->ReadonlyShape());
}

// Only the board changes a piece; its published snapshots are read-only.
template <class Piece>
concept ChangeableByAnyone = requires(Piece& piece) {
    piece.Moved(Vector2Int{0, -1});
} || requires(Piece& piece) { piece.Landed(); };
// The concept holds if either call compiles for outside code, so this demands that neither does.
// It has to be a template: there an inaccessible member makes the requirement false, while
// elsewhere it would stop the build.
static_assert(!ChangeableByAnyone<Polyomino>);
static_assert(std::is_same_v<decltype(std::declval<const Polyomino::MovedTransition&>().Snapshot()),
                             std::shared_ptr<const Polyomino>>);

}  // namespace
}  // namespace Entities::Blockfalls::Testing
