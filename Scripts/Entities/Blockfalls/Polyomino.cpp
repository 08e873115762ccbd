/*
 * Keeps a piece's position, rotation state and board, and logs each change as a small record from
 * which a full snapshot transition can be built later. The mutators update the fields first and
 * then call AddChange, which stores the resulting state. MakeDeferredTransition turns the k-th
 * record into a transition, and ClearDeferredTransitions empties the log for the next batch. The
 * shape functions work out rotated grids and how far a turn or swap may be kicked sideways.
 */
#include "Scripts/Entities/Blockfalls/Polyomino.h"

#include <algorithm>

#include "Scripts/Entities/Blockfalls/Board.h"

namespace Entities::Blockfalls {

Polyomino::Polyomino(Commons::PolyominoData data, int rotateTimes)
    : _polyominoData(std::move(data)) {
    SetRotateTimes(rotateTimes);
}

// Takes over the board and the piece data but not position, rotation or landed flag; Copy fills
// those in after NewGeneric.
Polyomino::Polyomino(const Polyomino& other)
    : Brenn::Recordables::RecordableObject<Polyomino>(),
      board_(other.board_),
      _polyominoData(other._polyominoData) {}

Polyomino::Polyomino(const Polyomino& other, std::weak_ptr<Entities::Blockfalls::Board> board,
                     ChangeTag)
    : Brenn::Recordables::RecordableObject<Polyomino>(),
      board_(std::move(board)),
      _polyominoData(other._polyominoData) {}

void Polyomino::SetRotateTimes(int value) {
    _rotateTimes = Normalised(value);
}

// Measures the whole shape grid as (columns, rows), blank margins included.
Host::Vector2Int Polyomino::Size() const {
    const auto& shape = ReadonlyShape();
    return {shape.GetLength(1), shape.GetLength(0)};
}

void Polyomino::Added(const std::shared_ptr<Entities::Blockfalls::Board>& board,
                      Host::Vector2Int pos) {
    board_ = board;
    pos_ = pos;
    AddChange(ChangeKind::Added);
}

// The board is reset before the change is logged, so the record carries an empty board; pos_ keeps
// its last value.
void Polyomino::Removed() {
    board_.reset();
    AddChange(ChangeKind::Removed);
}

void Polyomino::Moved(Host::Vector2Int offset) {
    pos_ += offset;
    AddChange(ChangeKind::Moved);
}

void Polyomino::Rotated(int times, Host::Vector2Int offset) {
    pos_ += offset;
    // Both terms lie below the rotation period, so the sum stays small. With 4 states, state 3
    // turned by -2 gives 3 + 2 = 5, which becomes 1.
    SetRotateTimes(_rotateTimes + Normalised(times));
    AddChange(ChangeKind::Rotated);
}

namespace {
// Room for a hard drop's moves from above the board, so that a piece's list does not grow in play.
constexpr std::size_t kFirstChangesCapacity = 32;
}  // namespace

void Polyomino::AddChange(ChangeKind kind) {
    if (!pendingChanges_) {
        pendingChanges_ = std::make_unique<PendingChanges>();
        pendingChanges_->changes.reserve(kFirstChangesCapacity);
    }
    auto& pending = *pendingChanges_;
    // The first change of a batch fixes the history that the whole batch shares. Slot 0 of boards
    // serves moves and turns made before the piece is added or removed; an add or removal appends
    // its own slot. Added, Moved, Removed therefore use slots 1, 1 and 2.
    if (pending.changes.empty()) {
        pending.boards.clear();
        pending.boards.push_back(kind == ChangeKind::Added || kind == ChangeKind::Removed
                                     ? std::weak_ptr<Entities::Blockfalls::Board>()
                                     : board_);
        pending.history = SnapshotHistory();
    }
    if (kind == ChangeKind::Added || kind == ChangeKind::Removed) pending.boards.push_back(board_);
    pending.changes.push_back(Change{pos_, static_cast<std::uint16_t>(pending.boards.size() - 1),
                                     kind, static_cast<std::uint8_t>(_rotateTimes), isLanded_});
    // Called once per record, so that index k in MakeDeferredTransition matches changes[k].
    AddDeferredTransition();
}

Brenn::Recordables::TransitionPtr Polyomino::MakeDeferredTransition(std::size_t k) const {
    const auto& pending = *pendingChanges_;
    const Change& change = pending.changes[k];
    // As Snapshot() would have made it at the change: NewGeneric, then Copy.
    const auto& board = pending.boards[change.board];
    std::shared_ptr<SnapshotTransition> transition;
    switch (change.kind) {
        case ChangeKind::Added:
            // The board comes from the record and not from the piece, which may have left that
            // board since the change.
            transition = std::make_shared<AddedTransition>(*this, board, ChangeTag{});
            break;
        case ChangeKind::Removed:
            transition = std::make_shared<RemovedTransition>(*this, board, ChangeTag{});
            break;
        case ChangeKind::Moved:
            transition = std::make_shared<MovedTransition>(*this, board, ChangeTag{});
            break;
        case ChangeKind::Rotated:
            transition = std::make_shared<RotatedTransition>(*this, board, ChangeTag{});
            break;
    }
    Polyomino& snapshot = transition->snapshot_;
    snapshot.ShareHistory(pending.history);
    snapshot.pos_ = change.pos;
    snapshot._rotateTimes = change.rotateTimes;
    snapshot.isLanded_ = change.landed;
    return transition;
}

void Polyomino::ClearDeferredTransitions() {
    // Keeps the list's reserved memory for the next batch; boards and history are replaced when
    // its first change arrives.
    if (pendingChanges_) pendingChanges_->changes.clear();
}

const Commons::Shape& Polyomino::GetRotatedShape(int times) const {
    // Reduced before the sum, so that no turn count overflows.
    return (*_polyominoData
                 .Shapes())[static_cast<std::size_t>(Normalised(_rotateTimes + Normalised(times)))];
}

Host::Vector2Int Polyomino::GetWallKickRange(int times) const {
    return GetWallKickRange(ReadonlyShape(), GetRotatedShape(times), {0, 0});
}

// The range is how far the new shape sticks out past the old one, and a kick goes the opposite
// way. From filled column 1 to columns 0 to 3 without offset, it sticks out 2 to the right and 1
// to the left, giving (-2, 1).
Host::Vector2Int Polyomino::GetWallKickRange(const Commons::Shape& fromShape,
                                             const Commons::Shape& toShape,
                                             Host::Vector2Int offset) {
    const auto from = GetShapeBounds(fromShape);
    const auto to = GetShapeBounds(toShape);
    const int left = -std::max(0, offset.x + to.maxCol - from.maxCol);
    const int right = -std::min(0, offset.x + to.minCol - from.minCol);
    return {left, right};
}

Polyomino::ShapeBounds Polyomino::GetShapeBounds(const Commons::Shape& shape) {
    const int rows = shape.GetLength(0);
    const int columns = shape.GetLength(1);
    // Starts with minimum and maximum swapped, so the first filled cell sets them; a grid without
    // filled cells returns these start values.
    ShapeBounds bounds{columns - 1, 0, rows - 1, 0};
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            if (shape(i, j) == 0) continue;
            bounds.minCol = std::min(bounds.minCol, j);
            bounds.maxCol = std::max(bounds.maxCol, j);
            bounds.minRow = std::min(bounds.minRow, i);
            bounds.maxRow = std::max(bounds.maxRow, i);
        }
    }
    return bounds;
}

std::shared_ptr<Polyomino> Polyomino::NewGeneric() const {
    return std::make_shared<Polyomino>(*this);
}

void Polyomino::Copy(const Polyomino& source, Polyomino& target) const {
    target.pos_ = source.pos_;
    target.SetRotateTimes(source._rotateTimes);
    target.isLanded_ = source.isLanded_;
}

int Polyomino::Normalised(int times) const {
    const int n = RotationPeriod();
    // The remainder takes the sign of `times`, hence the added period: with 4 states, -1 gives -1
    // + 4 = 3. The period must be positive.
    return ((times % n) + n) % n;
}

}  // namespace Entities::Blockfalls
