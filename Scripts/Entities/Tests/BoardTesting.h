#pragma once
// Helpers for the board tests: direct set-up of a board's grid, queue and falling piece, pieces
// from the catalogue, and readable names of transitions.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Entities/Blockfalls/Board.h"
#include "Scripts/Utils/PolyominoUtil.h"

namespace Entities::Blockfalls {

// Set-up access to a board's state, for tests.
struct BoardTestAccess {
    static void SetCell(Board& board, int x, int y, int value) {
        board.WritableGrid()(x, y) = value;
    }
    static void SetTotalLinesCleared(Board& board, int lines) { board.totalLinesCleared_ = lines; }
    static void SetQueue(Board& board, const std::vector<Board::PolyominoPtr>& pieces) {
        board._nextPolyominos.Clear();
        for (const auto& piece : pieces) board._nextPolyominos.Enqueue(piece);
    }
    // The changes that only a board makes to a piece.
    static void Added(Polyomino& piece, const std::shared_ptr<Board>& board, Host::Vector2Int pos) {
        piece.Added(board, pos);
    }
    static void Removed(Polyomino& piece) { piece.Removed(); }
    static void Moved(Polyomino& piece, Host::Vector2Int offset) { piece.Moved(offset); }
    static void Rotated(Polyomino& piece, int times, Host::Vector2Int offset) {
        piece.Rotated(times, offset);
    }
    static void Landed(Polyomino& piece) { piece.Landed(); }
    // Makes `piece` the falling piece at `pos`, as a spawn would (with its transitions).
    static void PutFalling(Board& board, const Board::PolyominoPtr& piece, Host::Vector2Int pos) {
        board._current = piece;
        board.AddPolyomino(piece, pos);
    }
};

namespace Testing {

using PolyominoPtr = Board::PolyominoPtr;
using Brenn::Recordables::TransitionPtr;
using Brenn::Recordables::TransitionsPtr;

// A new free piece of catalogue scheme `scheme` (1 to 7) in state `rotation`.
inline PolyominoPtr Piece(int scheme, int rotation = 0) {
    return std::make_shared<Polyomino>(
        Utils::PolyominoUtil::PolyominoDatas()[static_cast<std::size_t>(scheme - 1)], rotation);
}

// Fills row y of the board, leaving the columns of `gaps` empty.
inline void FillRow(Board& board, int y, std::vector<int> gaps = {}) {
    for (int x = 0; x < board.Size().x; ++x) {
        const bool gap = std::find(gaps.begin(), gaps.end(), x) != gaps.end();
        BoardTestAccess::SetCell(board, x, y, gap ? 0 : Board::EncodeSchemeAndFlavor(1, 1));
    }
}

// A recorded 10 by 20 board whose falling piece is `current` at `pos` (none when null) and whose
// queue holds `queue`; `fill` prepares the grid first.
inline std::shared_ptr<Board> PreparedBoard(const PolyominoPtr& current, Host::Vector2Int pos,
                                            const std::vector<PolyominoPtr>& queue,
                                            const std::function<void(Board&)>& fill = nullptr) {
    auto board = std::make_shared<Board>();
    if (fill) fill(*board);
    BoardTestAccess::SetQueue(*board, queue);
    if (current) BoardTestAccess::PutFalling(*board, current, pos);
    board->Record();
    return board;
}

// "Moved", "Added", ... for piece transitions; "Step", "AddPolyomino(<role>)",
// "ClearLines[5,3]x2", ... for board transitions. `role` names a piece.
inline std::string NameOf(const TransitionPtr& t,
                          const std::function<std::string(const PolyominoPtr&)>& role) {
    using B = Board;
    using P = Polyomino;
    if (std::dynamic_pointer_cast<P::AddedTransition>(t)) return "Added";
    if (std::dynamic_pointer_cast<P::RemovedTransition>(t)) return "Removed";
    if (std::dynamic_pointer_cast<P::MovedTransition>(t)) return "Moved";
    if (std::dynamic_pointer_cast<P::RotatedTransition>(t)) return "Rotated";
    if (auto add = std::dynamic_pointer_cast<B::AddPolyominoTransition>(t))
        return "AddPolyomino(" + role(add->Polyomino()) + ")";
    if (auto remove = std::dynamic_pointer_cast<B::RemovePolyominoTransition>(t)) {
        return "RemovePolyomino(" + role(remove->Polyomino()) + ")";
    }
    if (auto clear = std::dynamic_pointer_cast<B::ClearLinesTransition>(t)) {
        std::string rows;
        for (int row : clear->ClearedRows())
            rows += (rows.empty() ? "" : ",") + std::to_string(row);
        return "ClearLines[" + rows + "]x" + std::to_string(clear->LinesCleared());
    }
    if (std::dynamic_pointer_cast<B::StepTransition>(t)) return "Step";
    if (std::dynamic_pointer_cast<B::MoveTransition>(t)) return "Move";
    if (std::dynamic_pointer_cast<B::RotateTransition>(t)) return "Rotate";
    if (std::dynamic_pointer_cast<B::DropTransition>(t)) return "Drop";
    if (std::dynamic_pointer_cast<B::LandTransition>(t)) return "Land";
    if (std::dynamic_pointer_cast<B::EnqueueTransition>(t)) return "Enqueue";
    if (std::dynamic_pointer_cast<B::GameOverTransition>(t)) return "GameOver";
    if (std::dynamic_pointer_cast<B::ShiftTransition>(t)) return "Shift";
    if (std::dynamic_pointer_cast<B::SpawnTransition>(t)) return "Spawn";
    return "?";
}

// The names of a published list joined by ", ", or "null".
inline std::string Names(const TransitionsPtr& transitions,
                         const std::function<std::string(const PolyominoPtr&)>& role = nullptr) {
    if (!transitions) return "null";
    const auto roleOrDefault =
        role ? role : [](const PolyominoPtr&) { return std::string("piece"); };
    std::string text;
    for (const auto& t : *transitions)
        text += (text.empty() ? "" : ", ") + NameOf(t, roleOrDefault);
    return text;
}

// Counts the transitions of type T in a published list.
template <class T>
int CountOf(const TransitionsPtr& transitions) {
    if (!transitions) return 0;
    int n = 0;
    for (const auto& t : *transitions) n += std::dynamic_pointer_cast<T>(t) ? 1 : 0;
    return n;
}

}  // namespace Testing
}  // namespace Entities::Blockfalls
