/*
 * Plays the falling-piece game on a grid of landed cells: a gravity step or player input checks
 * that it applies, changes the current piece, adds transitions and ends with Record. The piece
 * holds its own position and rotation, so the board first tests a candidate place with
 * CanPlacePolyomino and then tells the piece. LandPolyomino writes the cells into the grid, and
 * ClearFilledLines has to follow while that piece is still current, as it looks at the rows the
 * piece covers. Snapshots share grid copies, so play writes to the grid through WritableGrid.
 */
#include "Scripts/Entities/Blockfalls/Board.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "Commons/Runtime/Log.h"
#include "Scripts/Utils/PolyominoUtil.h"

namespace Entities::Blockfalls {

using Brenn::Commons::Log;
using Host::Vector2Int;

namespace {
// Equals the inline capacity of Board::Queue, which keeps the slots inside the board; a larger
// number would give each board's queue a heap block.
constexpr int kQueueCapacity = 2;
constexpr Vector2Int kDown{0, -1};

// The all-empty grid of `size`, shared by the blank boards that snapshots are copied into.
std::shared_ptr<const Host::Array2D<int>> EmptyGrid(Vector2Int size) {
    // Holds one grid per thread, for the size last asked for. Another size replaces it, while
    // boards that point at the old grid keep that one alive.
    thread_local std::shared_ptr<const Host::Array2D<int>> sGrid;
    if (!sGrid || sGrid->GetLength(0) != size.x || sGrid->GetLength(1) != size.y)
        sGrid = std::make_shared<const Host::Array2D<int>>(size.x, size.y);
    return sGrid;
}
}  // namespace

Board::Board() : Board(Vector2Int{10, 20}) {}

Board::Board(int width, int height) : Board(Vector2Int{width, height}) {}

Board::Board(Vector2Int size)
    : _nextPolyominos(kQueueCapacity), size_(size), _grid(size.x, size.y) {}

// _grid stays default-constructed; the non-null sharedGrid_ tells Copy that this board can take a
// grid by pointer.
Board::Board(Vector2Int size, BlankTag)
    : _nextPolyominos(kQueueCapacity), size_(size), sharedGrid_(EmptyGrid(size)) {}

Board::Board(const Board& other)
    : Brenn::Recordables::RecordableObject<Board>(),
      IBoardInputs(),
      std::enable_shared_from_this<Board>(),
      _nextPolyominos(kQueueCapacity),
      size_(other.size_),
      _grid(other.size_.x, other.size_.y) {}

// --- recording -------------------------------------------------------------------------------

Brenn::Recordables::Nests Board::GetNests() const {
    if (!_current) return {};
    return {_current};
}

std::shared_ptr<Board> Board::NewGeneric() const {
    return std::make_shared<Board>(size_, BlankTag{});
}

// A source whose grid changed since the last snapshot makes one copy and keeps it in
// recordedGrid_. If the next three turns leave the grid alone, their snapshots point at that same
// copy.
void Board::Copy(const Board& source, Board& target) const {
    target._current = source._current;
    SharedGrid grid = source.sharedGrid_;
    if (!grid) {
        if (!source.recordedGrid_)
            source.recordedGrid_ = std::make_shared<const Host::Array2D<int>>(source._grid);
        grid = source.recordedGrid_;
    }
    if (target.sharedGrid_) {
        target.sharedGrid_ = std::move(grid);
    } else {
        // A board with a grid of its own keeps it (restored in place) and matches `grid` now.
        target._grid = *grid;
        target.recordedGrid_ = std::move(grid);
    }
    target._nextPolyominos.Clear();
    // The target was just cleared and has the same capacity, so no piece is pushed out and the
    // order is kept.
    for (const auto& polyomino : source._nextPolyominos) target._nextPolyominos.Enqueue(polyomino);
    target.totalLinesCleared_ = source.totalLinesCleared_;
    target.isGameOver_ = source.isGameOver_;
}

// --- operations ------------------------------------------------------------------------------

void Board::Step() {
    if (isGameOver_) return;
    while (!_nextPolyominos.IsFull()) _nextPolyominos.Enqueue(Utils::PolyominoUtil::Spawn());

    // A piece that lands in this step stays current; the step after it takes the spawning path
    // below.
    if (_current && !_current->IsLanded()) {
        if (MoveOnce(kDown)) {
            AddTransition(StepTransition::Instance());
        } else if (LandPolyomino()) {
            ClearFilledLines();
        }
        // Also reached when the landing failed, so the game-over transition is recorded too.
        Record();
        return;
    }

    if (_current) RemovePolyomino(_current);
    // The loop above filled the queue, so Enqueue returns its oldest piece and not a null pointer.
    _current = _nextPolyominos.Enqueue(Utils::PolyominoUtil::Spawn());
    AddTransition(EnqueueTransition::Instance());
    // On a board of 10 by 20, a piece 3 wide starts at column 5 - 1 = 4 with its grid row 0 on row
    // 20 and grid row 1 on row 19. No fit is tested here; that is left to the next move or
    // landing.
    const Vector2Int start{size_.x / 2 - _current->Size().x / 2, size_.y};
    AddPolyomino(_current, start);
    AddTransition(SpawnTransition::Instance());
    Record();
}

bool Board::Transform(Vector2Int trans) {
    if (!Applies()) return false;
    // The sideways move is already made when the turn is tried, so the kick search starts from the
    // new column and the move stands even if the turn fails.
    const bool moved = trans.x != 0 && MoveInternal(trans.x);
    const bool rotated = trans.y != 0 && _current->CanRotate() && RotateInternal(trans.y);
    if (!moved && !rotated) return false;
    if (rotated) {
        AddTransition(RotateTransition::Instance());
    } else {
        AddTransition(MoveTransition::Instance());
    }
    Record();
    return true;
}

bool Board::Move(int steps) {
    if (!Applies() || !MoveInternal(steps)) return false;
    AddTransition(MoveTransition::Instance());
    Record();
    return true;
}

bool Board::Rotate(int times) {
    if (!Applies() || !_current->CanRotate() || !RotateInternal(times)) return false;
    AddTransition(RotateTransition::Instance());
    Record();
    return true;
}

bool Board::Drop(int times) {
    if (!Applies() || times <= 0) return false;
    // The first row is tried outside the loop so that a resting piece returns false and records
    // nothing.
    if (!MoveOnce(kDown)) return false;
    for (int i = 1; i < times; ++i) {
        if (!MoveOnce(kDown)) break;
    }
    AddTransition(DropTransition::Instance());
    Record();
    return true;
}

void Board::HardDrop() {
    if (!Applies()) return;
    for (int i = 0; i < size_.y; ++i) {
        if (MoveOnce(kDown)) continue;
        if (LandPolyomino()) ClearFilledLines();
        break;
    }
    Record();
}

bool Board::Shift(Vector2Int offset) {
    (void)offset;
    if (!Applies()) return false;
    // A falling piece implies that Step has filled the queue, and Enqueue keeps it full, so Peek
    // finds an item. `next` refers to a slot that the Enqueue below overwrites, so it must not be
    // read after that.
    const PolyominoPtr& next = _nextPolyominos.Peek();
    const Vector2Int currentSize = _current->Size();
    const Vector2Int nextSize = next->Size();
    const Vector2Int d{(nextSize.x - currentSize.x) / 2, (nextSize.y - currentSize.y) / 2};
    Vector2Int pos = _current->Pos() + d;
    const auto& shape = next->ReadonlyShape();
    if (!CanPlacePolyomino(shape, pos, true)) {
        const Vector2Int kick = GetWallKickOffset(
            shape, pos, Polyomino::GetWallKickRange(_current->ReadonlyShape(), shape, d));
        // The unshifted place has already failed, so a zero offset means that no place was found.
        // Piece and queue are still untouched here.
        if (kick == Vector2Int{0, 0}) return false;
        pos += kick;
    }
    // Has to run while _current is still the outgoing piece, which then goes to the back of the
    // queue with its rotation state kept.
    RemovePolyomino(_current);
    _current = _nextPolyominos.Enqueue(_current);
    AddTransition(EnqueueTransition::Instance());
    AddPolyomino(_current, pos);
    AddTransition(SpawnTransition::Instance());
    AddTransition(ShiftTransition::Instance());
    Record();
    return true;
}

// --- single steps ----------------------------------------------------------------------------

bool Board::MoveOnce(Vector2Int direction) {
    if (!CanPlacePolyomino(_current->ReadonlyShape(), _current->Pos() + direction, true))
        return false;
    _current->Moved(direction);
    return true;
}

// Goes column by column, so the piece stops at a wall or filled cell instead of jumping over it.
// Each column is a separate change in the piece; zero steps return false.
bool Board::MoveInternal(int steps) {
    if (!_current) return false;
    const Vector2Int direction = steps > 0 ? Vector2Int{1, 0} : Vector2Int{-1, 0};
    // In a wider type: the magnitude of the smallest int is not an int.
    const long long count = steps > 0 ? steps : -static_cast<long long>(steps);
    bool moved = false;
    for (long long i = 0; i < count; ++i) {
        if (!MoveOnce(direction)) break;
        moved = true;
    }
    return moved;
}

bool Board::RotateOnce(int times) {
    char line[32];
    const auto written = fmt::format_to_n(line, sizeof line, "Rotate: {0}", times);
    // written.size is the length of the uncut text, so the buffer must hold the longest case: 8
    // characters plus an int of up to 11 make 19.
    Log::N(std::string_view(line, written.size));
    const auto& shape = _current->GetRotatedShape(times);
    Vector2Int offset{0, 0};
    if (!CanPlacePolyomino(shape, _current->Pos(), true)) {
        offset = GetWallKickOffset(shape, _current->Pos(), _current->GetWallKickRange(times));
        if (offset == Vector2Int{0, 0}) return false;
    }
    _current->Rotated(times, offset);
    return true;
}

bool Board::RotateInternal(int times) {
    return _current && _current->CanRotate() && RotateOnce(times);
}

// --- placement, landing, clearing ------------------------------------------------------------

bool Board::CanPlacePolyomino(const Commons::Shape& shape, Vector2Int pos,
                              bool overflowable) const {
    const int rows = shape.GetLength(0);
    const int columns = shape.GetLength(1);
    const auto& grid = Grid();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // Blank shape cells are skipped, so a shape's empty margin may hang over a wall or the
            // floor. With pos (4, 20), shape cell (1, 2) is tested at column 6, row 19.
            if (shape(i, j) == 0) continue;
            const int x = pos.x + j;
            const int y = pos.y - i;
            if (x < 0 || y < 0 || x >= size_.x) return false;
            // Must precede the grid read, as the grid has no such row. The side walls were tested
            // before this and so bind above the board too.
            if (y >= size_.y) {
                if (!overflowable) return false;
                continue;
            }
            if (grid(x, y) != 0) return false;
        }
    }
    return true;
}

Vector2Int Board::GetWallKickOffset(const Commons::Shape& shape, Vector2Int basePos,
                                    Vector2Int kickRange) const {
    const int left = kickRange.x;
    const int right = kickRange.y;
    char line[64];
    const auto written =
        fmt::format_to_n(line, sizeof line, "Column difference: left={0}, right={1}", left, right);
    Log::N(std::string_view(line, written.size));
    if (CanPlacePolyomino(shape, basePos, true)) return {0, 0};
    // Past the board's width on either side of basePos no cell can fit, so the search stops
    // there; distances are counted in a wider type, as |left| of the smallest int is not an int.
    const long long leftReach = -static_cast<long long>(left);
    const long long beyond = static_cast<long long>(size_.x) + shape.GetLength(1) +
                             std::abs(static_cast<long long>(basePos.x));
    const long long reach = std::min(std::max(leftReach, static_cast<long long>(right)), beyond);
    // For the range (-1, 2) the tries are +1, -1, +2, and the first fit wins.
    for (int i = 1; i <= reach; ++i) {
        if (right >= i && CanPlacePolyomino(shape, basePos + Vector2Int{i, 0}, true)) return {i, 0};
        if (leftReach >= i && CanPlacePolyomino(shape, basePos + Vector2Int{-i, 0}, true))
            return {-i, 0};
    }
    return {0, 0};
}

bool Board::LandPolyomino() {
    if (!_current) return false;
    const auto& shape = _current->ReadonlyShape();
    const Vector2Int pos = _current->Pos();
    // The whole piece is tested before a cell is written, so a landing that ends the game leaves
    // the grid as it was.
    if (!CanPlacePolyomino(shape, pos, false)) {
        isGameOver_ = true;
        AddTransition(GameOverTransition::Instance());
        return false;
    }
    const int scheme = _current->Scheme();
    auto& grid = WritableGrid();
    for (int i = 0; i < shape.GetLength(0); ++i) {
        for (int j = 0; j < shape.GetLength(1); ++j) {
            const int flavor = shape(i, j);
            // Scheme 3 with flavour 2 is stored as 32.
            if (flavor != 0) grid(pos.x + j, pos.y - i) = EncodeSchemeAndFlavor(scheme, flavor);
        }
    }
    _current->Landed();
    AddTransition(LandTransition::Instance());
    return true;
}

void Board::ClearFilledLines() {
    if (!_current) return;
    const auto& shape = _current->ReadonlyShape();
    const Vector2Int pos = _current->Pos();
    // Grid row i lies on board row pos.y - i, so going down the grid visits the covered rows from
    // the highest to the lowest, each once; clearing a row moves only the rows above it.
    std::vector<int> cleared;
    for (int i = 0; i < shape.GetLength(0); ++i) {
        const int y = pos.y - i;
        if (y < 0 || y >= size_.y) continue;
        bool covered = false;
        for (int j = 0; j < shape.GetLength(1) && !covered; ++j) covered = shape(i, j) != 0;
        if (!covered) continue;
        bool full = true;
        for (int x = 0; x < size_.x && full; ++x) full = Grid()(x, y) != 0;
        if (!full) continue;
        auto& grid = WritableGrid();
        // With pos.y 5 and rows 5 and 4 full, row 5 first takes over row 6. Row 4 has not moved,
        // so pos.y - 1 still names it on the next pass.
        for (int r = y; r < size_.y - 1; ++r) {
            for (int x = 0; x < size_.x; ++x) grid(x, r) = grid(x, r + 1);
        }
        for (int x = 0; x < size_.x; ++x) grid(x, size_.y - 1) = 0;
        cleared.push_back(y);
    }
    if (cleared.empty()) return;
    // Taken before the vector is moved into the transition.
    const int count = static_cast<int>(cleared.size());
    totalLinesCleared_ += count;
    Log::N(fmt::format("Cleared {0} lines. Total: {1}", count, totalLinesCleared_));
    AddTransition(std::make_shared<ClearLinesTransition>(std::move(cleared), count));
}

Vector2Int Board::GetGhostPos() const {
    if (!_current) return {0, 0};
    if (_current->IsLanded()) return _current->Pos();
    const auto& shape = _current->ReadonlyShape();
    // Searches on a copy of the position, so the piece does not move. The floor ends the search,
    // which needs a shape with at least one filled cell.
    Vector2Int pos = _current->Pos();
    while (CanPlacePolyomino(shape, pos + kDown, true)) pos += kDown;
    return pos;
}

Host::Array2D<int>& Board::WritableGrid() {
    if (sharedGrid_) {
        _grid = *sharedGrid_;
        sharedGrid_.reset();
    }
    // Drops this board's pointer; snapshots holding the copy keep it. Fetch the reference again
    // after a snapshot, since writing through an older one would leave recordedGrid_ out of step
    // with _grid.
    recordedGrid_.reset();
    return _grid;
}

void Board::AddPolyomino(const PolyominoPtr& polyomino, Vector2Int pos) {
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr owns the board.
    polyomino->Added(shared_from_this(), pos);
    AddTransition(std::make_shared<AddPolyominoTransition>(polyomino));
}

// Leaves _current pointing at the removed piece; the caller has to replace it.
void Board::RemovePolyomino(const PolyominoPtr& polyomino) {
    polyomino->Removed();
    AddTransition(std::make_shared<RemovePolyominoTransition>(polyomino));
}

}  // namespace Entities::Blockfalls
