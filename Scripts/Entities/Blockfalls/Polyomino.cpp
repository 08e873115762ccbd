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
    AddTransition(std::make_shared<AddedTransition>(Snapshot()));
}

void Polyomino::Removed() {
    mBoard.reset();
    AddTransition(std::make_shared<RemovedTransition>(Snapshot()));
}

void Polyomino::Moved(Host::Vector2Int offset) {
    mPos += offset;
    AddTransition(std::make_shared<MovedTransition>(Snapshot()));
}

void Polyomino::Rotated(int times, Host::Vector2Int offset) {
    mPos += offset;
    SetRotateTimes(mRotateTimes + times);
    AddTransition(std::make_shared<RotatedTransition>(Snapshot()));
}

const Commons::Shape& Polyomino::GetRotatedShape(int times) const {
    return (*mPolyominoData.Shapes())[static_cast<std::size_t>(Normalised(mRotateTimes + times))];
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
