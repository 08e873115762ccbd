#pragma once
// Polyomino: one piece, a catalogue entry in one of its rotation states at a position on a board.
//
// Grid cell (row i, column j) lies at board column Pos.x + j and board row Pos.y - i (board rows
// count upward from 0 at the bottom), so Pos is where the grid's top-left cell sits. The board
// decides whether a change is allowed; the piece carries it out and collects a transition holding
// a snapshot of itself right after the change (Added, Removed, Moved, Rotated), published at the
// board's next record while the piece is the board's falling piece.
//
// The piece refers to its board without owning it (the board owns the piece); Board() is null
// before the piece is added, after its removal and once the board is gone. Only the board changes
// a piece (Added, Removed, Moved, Rotated, Landed); everyone else reads it, and its published
// snapshots are read-only. A change keeps the few values its snapshot shows; the snapshot and its
// transition object are made only when the record that takes the change is published, so a board
// without piece observers makes none.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Host/Math/Math.h"
#include "Recordables/Runtime/RecordableObject.h"
#include "Scripts/Entities/Blockfalls/IPolyomino.h"
#include "Scripts/Entities/Commons/PolyominoData.h"

namespace Entities::Blockfalls {

class Board;
struct BoardTestAccess;

class Polyomino final : public Brenn::Recordables::RecordableObject<Polyomino>, public IPolyomino {
    struct ChangeTag {};

public:
    // The transitions of the piece, each with a snapshot taken right after its change (below).
    class SnapshotTransition;
    class AddedTransition;
    class RemovedTransition;
    class MovedTransition;
    class RotatedTransition;

    // Shape bounds: the extreme columns and rows of the non-empty cells.
    struct ShapeBounds {
        int minCol, maxCol, minRow, maxRow;
        friend bool operator==(const ShapeBounds&, const ShapeBounds&) = default;
    };

    // A free piece of `data` in state `rotateTimes` (normalised): no board, at (0, 0), not landed.
    Polyomino(Commons::PolyominoData data, int rotateTimes);
    // The blank copy behind snapshots: same board and entry; state 0 at (0, 0), not landed, until
    // Copy fills them in.
    explicit Polyomino(const Polyomino& other);
    // The same blank copy, on `board`: the start of the snapshot of a change.
    Polyomino(const Polyomino& other, std::weak_ptr<Entities::Blockfalls::Board> board, ChangeTag);
    Polyomino& operator=(const Polyomino&) = delete;

    std::shared_ptr<Entities::Blockfalls::Board> Board() const { return board_.lock(); }
    Host::Vector2Int Pos() const { return pos_; }
    int RotateTimes() const { return _rotateTimes; }
    // Stores `value` modulo RotationPeriod, so any integer (negative included) is accepted.
    void SetRotateTimes(int value);
    bool IsLanded() const { return isLanded_; }

    const Commons::PolyominoData& Data() const { return _polyominoData; }
    const Commons::Shape& ReadonlyShape() const override {
        return (*_polyominoData.Shapes())[static_cast<std::size_t>(_rotateTimes)];
    }
    int Scheme() const { return _polyominoData.Scheme(); }
    int RotationPeriod() const { return _polyominoData.RotationPeriod(); }
    // (columns, rows) of the current state.
    Host::Vector2Int Size() const;

    // False for a piece with one rotation state.
    bool CanRotate() const { return RotationPeriod() > 1; }
    // The grid `times` states ahead of the current one (any int), leaving the piece as it is.
    const Commons::Shape& GetRotatedShape(int times) const;
    // (left, right): how far the shape `times` states ahead may be pushed sideways to fit.
    Host::Vector2Int GetWallKickRange(int times) const;
    // (left <= 0, right >= 0): when toShape, shifted by offset, reaches further right than
    // fromShape it may go left by that much, and further left, right by that much. Rows are not
    // considered.
    static Host::Vector2Int GetWallKickRange(const Commons::Shape& fromShape,
                                             const Commons::Shape& toShape,
                                             Host::Vector2Int offset);
    // An all-empty grid gives (columns - 1, 0, rows - 1, 0).
    static ShapeBounds GetShapeBounds(const Commons::Shape& shape);

protected:
    std::shared_ptr<Polyomino> NewGeneric() const override;
    void Copy(const Polyomino& source, Polyomino& target) const override;
    Brenn::Recordables::TransitionPtr MakeDeferredTransition(std::size_t k) const override;
    void ClearDeferredTransitions() override;

private:
    friend class Entities::Blockfalls::Board;
    friend struct Entities::Blockfalls::BoardTestAccess;

    enum class ChangeKind : std::uint8_t { Added, Removed, Moved, Rotated };
    // What the snapshot of one change shows. `board` indexes changeBoards_.
    struct Change {
        Host::Vector2Int pos;
        std::uint16_t board;
        ChangeKind kind;
        std::uint8_t rotateTimes;
        bool landed;
    };

    // Changes made by the board; each changes the piece, then collects its transition.
    void Added(const std::shared_ptr<Entities::Blockfalls::Board>& board, Host::Vector2Int pos);
    void Removed();
    void Moved(Host::Vector2Int offset);
    void Rotated(int times, Host::Vector2Int offset);
    // Marks the piece as written into the grid; no transition.
    void Landed() { isLanded_ = true; }

    void AddChange(ChangeKind kind);
    int Normalised(int times) const;

    std::weak_ptr<Entities::Blockfalls::Board> board_;
    Host::Vector2Int pos_;
    Commons::PolyominoData _polyominoData;
    int _rotateTimes = 0;
    bool isLanded_ = false;

    // The deferred changes of the pending list, the boards they show (the first one is the board
    // of the list's start; each Added and Removed adds one) and the history of the list's start.
    // Made at the first change of a live piece; snapshots never have one.
    struct PendingChanges {
        std::vector<Change> changes;
        std::vector<std::weak_ptr<Entities::Blockfalls::Board>> boards;
        std::weak_ptr<Brenn::Recordables::IHistory<RecordPtr>> history;
    };
    std::unique_ptr<PendingChanges> pendingChanges_;
};

// A transition of the piece with a read-only snapshot of it taken right after the change. The
// snapshot lives inside the transition (one heap block for both), so a holder of the snapshot keeps
// its transition too.
class Polyomino::SnapshotTransition : public Brenn::Recordables::Transition,
                                      public std::enable_shared_from_this<SnapshotTransition> {
public:
    std::shared_ptr<const Polyomino> Snapshot() const { return {shared_from_this(), &snapshot_}; }

protected:
    SnapshotTransition(const Polyomino& piece, std::weak_ptr<Entities::Blockfalls::Board> board,
                       ChangeTag tag)
        : snapshot_(piece, std::move(board), tag) {}

private:
    friend class Polyomino;
    Polyomino snapshot_;
};

// The piece was put on its board at its start position.
class Polyomino::AddedTransition final : public SnapshotTransition {
public:
    AddedTransition(const Polyomino& piece, std::weak_ptr<Entities::Blockfalls::Board> board,
                    ChangeTag tag)
        : SnapshotTransition(piece, std::move(board), tag) {}
};
// The piece was taken off its board.
class Polyomino::RemovedTransition final : public SnapshotTransition {
public:
    RemovedTransition(const Polyomino& piece, std::weak_ptr<Entities::Blockfalls::Board> board,
                      ChangeTag tag)
        : SnapshotTransition(piece, std::move(board), tag) {}
};
// The piece moved to a new position.
class Polyomino::MovedTransition final : public SnapshotTransition {
public:
    MovedTransition(const Polyomino& piece, std::weak_ptr<Entities::Blockfalls::Board> board,
                    ChangeTag tag)
        : SnapshotTransition(piece, std::move(board), tag) {}
};
// The piece turned to a new rotation state at its (possibly kicked) position.
class Polyomino::RotatedTransition final : public SnapshotTransition {
public:
    RotatedTransition(const Polyomino& piece, std::weak_ptr<Entities::Blockfalls::Board> board,
                      ChangeTag tag)
        : SnapshotTransition(piece, std::move(board), tag) {}
};

}  // namespace Entities::Blockfalls
