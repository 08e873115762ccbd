#pragma once
// Board: the game. A grid of landed cells, the falling piece, a queue of the next two pieces, the
// count of cleared lines and the game-over flag.
//
// The grid is indexed (x, y): x the column from 0 at the left, y the row from 0 at the bottom; each
// cell is 0 or scheme * 10 + flavour. Only landed pieces are in the grid, never the falling one.
//
// Every operation that acts is one recorded turn: it changes the board and its falling piece, adds
// the matching transitions and records, which publishes the piece's transitions to the piece's
// observers and then the board's to the board's, before the operation returns. An operation that
// cannot act returns false (or does nothing) and records nothing; after the game is over nothing
// acts any more. The falling piece is the board's only nest.
//
// A board snapshot has its own grid, counters and flags as of its turn, but its falling piece and
// queued pieces are the live piece objects: a piece's state at a turn is in the piece's own
// snapshots. Snapshots are read-only, so the snapshots of turns that left the grid as it was share
// one copy of it. Boards are made with std::make_shared (pieces refer back to their board). Main
// thread only.

#include <memory>
#include <vector>

#include "Host/Core/Arrays.h"
#include "Host/Math/Math.h"
#include "Recordables/Runtime/RecordableObject.h"
#include "Recordables/Runtime/SingletonTransition.h"
#include "Scripts/Entities/Blockfalls/CircularQueue.h"
#include "Scripts/Entities/Blockfalls/IBoardInputs.h"
#include "Scripts/Entities/Blockfalls/Polyomino.h"

namespace Entities::Blockfalls {

class Board final : public Brenn::Recordables::RecordableObject<Board>,
                    public IBoardInputs,
                    public std::enable_shared_from_this<Board> {
    struct BlankTag {};

public:
    using PolyominoPtr = std::shared_ptr<Polyomino>;
    // The two pieces waiting to fall, held inside the board (and each snapshot) itself.
    using Queue = CircularQueue<PolyominoPtr, 2>;
    template <class T>
    using Marker = Brenn::Recordables::SingletonTransition<T>;

    // A piece was put on the board (the live piece).
    class AddPolyominoTransition final : public Brenn::Recordables::Transition {
    public:
        explicit AddPolyominoTransition(PolyominoPtr polyomino)
            : polyomino_(std::move(polyomino)) {}
        const PolyominoPtr& Polyomino() const { return polyomino_; }

    private:
        PolyominoPtr polyomino_;
    };
    // A piece was taken off the board (the live piece).
    class RemovePolyominoTransition final : public Brenn::Recordables::Transition {
    public:
        explicit RemovePolyominoTransition(PolyominoPtr polyomino)
            : polyomino_(std::move(polyomino)) {}
        const PolyominoPtr& Polyomino() const { return polyomino_; }

    private:
        PolyominoPtr polyomino_;
    };
    // Full rows were cleared: their rows at landing, highest first, and their number.
    class ClearLinesTransition final : public Brenn::Recordables::Transition {
    public:
        ClearLinesTransition(std::vector<int> clearedRows, int linesCleared)
            : clearedRows_(std::move(clearedRows)), linesCleared_(linesCleared) {}
        const std::vector<int>& ClearedRows() const { return clearedRows_; }
        int LinesCleared() const { return linesCleared_; }

    private:
        std::vector<int> clearedRows_;
        int linesCleared_;
    };
    // The board's own transition markers, one per kind of turn:
    // Step: the piece fell a row.
    class StepTransition final : public Marker<StepTransition> {};
    // Move, or a Transform that only moved.
    class MoveTransition final : public Marker<MoveTransition> {};
    // Rotate, or a Transform that rotated.
    class RotateTransition final : public Marker<RotateTransition> {};
    // Drop.
    class DropTransition final : public Marker<DropTransition> {};
    // The piece was written into the grid.
    class LandTransition final : public Marker<LandTransition> {};
    // A piece went into the queue, another came out.
    class EnqueueTransition final : public Marker<EnqueueTransition> {};
    // A landing ended the game.
    class GameOverTransition final : public Marker<GameOverTransition> {};
    // Shift.
    class ShiftTransition final : public Marker<ShiftTransition> {};
    // A piece was placed at its start position.
    class SpawnTransition final : public Marker<SpawnTransition> {};

    // 10 by 20.
    Board();
    Board(int width, int height);
    explicit Board(Host::Vector2Int size);
    // A new empty board of other's size; nothing else is taken over.
    explicit Board(const Board& other);
    // The blank board that a snapshot is copied into: its grid is the shared all-empty one.
    Board(Host::Vector2Int size, BlankTag);
    Board& operator=(const Board&) = delete;

    // (width, height).
    Host::Vector2Int Size() const { return size_; }
    const Host::Array2D<int>& Grid() const { return sharedGrid_ ? *sharedGrid_ : _grid; }
    // The pieces waiting to fall; index 0 is the next one.
    const Queue& NextPolyominos() const { return _nextPolyominos; }
    // The falling piece; after landing the landed piece until the next step; after the game ended
    // the piece whose landing failed; null before the first step.
    const PolyominoPtr& CurrentPolyomino() const { return _current; }
    int TotalLinesCleared() const { return totalLinesCleared_; }
    bool IsGameOver() const { return isGameOver_; }
    // TotalLinesCleared / 10 + 1.
    int Level() const { return totalLinesCleared_ / 10 + 1; }

    static int EncodeSchemeAndFlavor(int scheme, int flavor) { return scheme * 10 + flavor; }
    static void DecodeSchemeAndFlavor(int encodedValue, int& scheme, int& flavor) {
        scheme = encodedValue / 10;
        flavor = encodedValue % 10;
    }

    // The gravity step: refills the queue, then moves the falling piece down a row, or lands it and
    // clears full rows, or (no piece yet, or a landed one) spawns the next piece centred with its
    // top grid row just above the board. Records a turn unless the game is over.
    void Step() override;
    // Moves trans.x columns, then turns trans.y states from there (one kick search). Any int is
    // accepted: a count beyond the board's width moves to the wall.
    bool Transform(Host::Vector2Int trans) override;
    bool Move(int steps) override;
    bool Rotate(int times) override;
    // The first row down must be free; never lands the piece.
    bool Drop(int times) override;
    // Up to Size().y rows down, landing at the first blocked one; records in every case.
    void HardDrop() override;
    // Swaps the falling piece with the next one of the queue; the incoming piece takes the old
    // one's place shifted by half the difference of their sizes, kicked sideways if needed.
    // `offset` has no influence.
    bool Shift(Host::Vector2Int offset);

    // Every non-empty cell of `shape` at `pos` is inside the board and on an empty cell; with
    // `overflowable`, cells above the top row are allowed and never collide.
    bool CanPlacePolyomino(const Commons::Shape& shape, Host::Vector2Int pos,
                           bool overflowable) const;
    // The nearest horizontal offset within kickRange = (left, right) at which `shape` fits, right
    // before left at each distance; (0, 0) when it fits at basePos or nowhere.
    Host::Vector2Int GetWallKickOffset(const Commons::Shape& shape, Host::Vector2Int basePos,
                                       Host::Vector2Int kickRange) const;
    // Writes the current piece into the grid, or ends the game when it rests with a cell above the
    // board or on a filled cell. False when there is no piece or the game ended.
    bool LandPolyomino();
    // Clears the full rows that the current piece covers, from the top down.
    void ClearFilledLines();
    // Where the falling piece would come to rest; its own Pos once landed; (0, 0) without a piece.
    Host::Vector2Int GetGhostPos() const;
    void AddPolyomino(const PolyominoPtr& polyomino, Host::Vector2Int pos);
    void RemovePolyomino(const PolyominoPtr& polyomino);

protected:
    Brenn::Recordables::Nests GetNests() const override;
    std::shared_ptr<Board> NewGeneric() const override;
    void Copy(const Board& source, Board& target) const override;

private:
    friend struct BoardTestAccess;

    // An operation acts only on a falling piece of a game that is not over.
    bool Applies() const { return !isGameOver_ && _current && !_current->IsLanded(); }
    bool MoveOnce(Host::Vector2Int direction);
    bool MoveInternal(int steps);
    bool RotateOnce(int times);
    bool RotateInternal(int times);
    // The grid, to be written: a shared grid is copied first, and the copy that the last snapshot
    // took no longer matches.
    Host::Array2D<int>& WritableGrid();

    using SharedGrid = std::shared_ptr<const Host::Array2D<int>>;

    Queue _nextPolyominos;
    Host::Vector2Int size_;
    // The grid is _grid, unless sharedGrid_ holds it (a snapshot's grid, never written: the board
    // copies it into _grid first). While _grid is unchanged since the last snapshot, recordedGrid_
    // is that snapshot's copy, for the next snapshot to share.
    Host::Array2D<int> _grid;
    SharedGrid sharedGrid_;
    mutable SharedGrid recordedGrid_;
    PolyominoPtr _current;
    int totalLinesCleared_ = 0;
    bool isGameOver_ = false;
};

}  // namespace Entities::Blockfalls
