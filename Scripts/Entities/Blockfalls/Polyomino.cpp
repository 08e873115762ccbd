#include "Scripts/Entities/Blockfalls/Polyomino.h"

#include <algorithm>

#include "Scripts/Entities/Blockfalls/Board.h"

namespace Entities::Blockfalls {

Polyomino::Polyomino(Commons::PolyominoData data, int rotateTimes)
    : mPolyominoData(std::move(data)) {
    SetRotateTimes(rotateTimes);
}

Polyomino::Polyomino(const Polyomino& other)
    : Brenn::Recordables::RecordableObject<Polyomino>(),
      mBoard(other.mBoard),
      mPolyominoData(other.mPolyominoData) {}

Polyomino::Polyomino(const Polyomino& other, std::weak_ptr<Entities::Blockfalls::Board> board,
                     ChangeTag)
    : Brenn::Recordables::RecordableObject<Polyomino>(),
      mBoard(std::move(board)),
      mPolyominoData(other.mPolyominoData) {}

void Polyomino::SetRotateTimes(int value) {
    mRotateTimes = Normalised(value);
}

Host::Vector2Int Polyomino::Size() const {
    const auto& shape = ReadonlyShape();
    return {shape.GetLength(1), shape.GetLength(0)};
}

void Polyomino::Added(const std::shared_ptr<Entities::Blockfalls::Board>& board,
                      Host::Vector2Int pos) {
    mBoard = board;
    mPos = pos;
    AddChange(ChangeKind::Added);
}

void Polyomino::Removed() {
    mBoard.reset();
    AddChange(ChangeKind::Removed);
}

void Polyomino::Moved(Host::Vector2Int offset) {
    mPos += offset;
    AddChange(ChangeKind::Moved);
}

void Polyomino::Rotated(int times, Host::Vector2Int offset) {
    mPos += offset;
    SetRotateTimes(mRotateTimes + Normalised(times));
    AddChange(ChangeKind::Rotated);
}

namespace {
// Room for a hard drop's moves from above the board, so that a piece's list does not grow in play.
constexpr std::size_t kFirstChangesCapacity = 32;
}  // namespace

void Polyomino::AddChange(ChangeKind kind) {
    if (!mPendingChanges) {
        mPendingChanges = std::make_unique<PendingChanges>();
        mPendingChanges->changes.reserve(kFirstChangesCapacity);
    }
    auto& pending = *mPendingChanges;
    if (pending.changes.empty()) {
        pending.boards.clear();
        pending.boards.push_back(kind == ChangeKind::Added || kind == ChangeKind::Removed
                                     ? std::weak_ptr<Entities::Blockfalls::Board>()
                                     : mBoard);
        pending.history = SnapshotHistory();
    }
    if (kind == ChangeKind::Added || kind == ChangeKind::Removed) pending.boards.push_back(mBoard);
    pending.changes.push_back(Change{mPos, static_cast<std::uint16_t>(pending.boards.size() - 1),
                                     kind, static_cast<std::uint8_t>(mRotateTimes), mIsLanded});
    AddDeferredTransition();
}

Brenn::Recordables::TransitionPtr Polyomino::MakeDeferredTransition(std::size_t k) const {
    const auto& pending = *mPendingChanges;
    const Change& change = pending.changes[k];
    // As Snapshot() would have made it at the change: NewGeneric, then Copy.
    const auto& board = pending.boards[change.board];
    std::shared_ptr<SnapshotTransition> transition;
    switch (change.kind) {
        case ChangeKind::Added:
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
    Polyomino& snapshot = transition->mSnapshot;
    snapshot.ShareHistory(pending.history);
    snapshot.mPos = change.pos;
    snapshot.mRotateTimes = change.rotateTimes;
    snapshot.mIsLanded = change.landed;
    return transition;
}

void Polyomino::ClearDeferredTransitions() {
    if (mPendingChanges) mPendingChanges->changes.clear();
}

const Commons::Shape& Polyomino::GetRotatedShape(int times) const {
    // Reduced before the sum, so that no turn count overflows.
    return (*mPolyominoData
                 .Shapes())[static_cast<std::size_t>(Normalised(mRotateTimes + Normalised(times)))];
}

Host::Vector2Int Polyomino::GetWallKickRange(int times) const {
    return GetWallKickRange(ReadonlyShape(), GetRotatedShape(times), {0, 0});
}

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
    target.mPos = source.mPos;
    target.SetRotateTimes(source.mRotateTimes);
    target.mIsLanded = source.mIsLanded;
}

int Polyomino::Normalised(int times) const {
    const int n = RotationPeriod();
    return ((times % n) + n) % n;
}

}  // namespace Entities::Blockfalls
