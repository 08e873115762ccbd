/*
 * Draws a board on tile layers and drives its steps over time. LoadData centres the layers,
 * subscribes OnDataChanged to the board and starts a heartbeat that alternates between stepping
 * the board and waiting. Board transitions play sounds, switch the subscription to the newly added
 * piece and repaint cleared lines, while the piece's own moves and turns go to OnPolyominoChanged.
 * Landed cells and the falling piece share grid, and the ghost has a layer of its own that is
 * redrawn from nothing each time.
 */
#include "Scripts/Scenes/Games/Components/BoardView.h"

#include <fmt/format.h>

#include "Host/Frame/Awaitables.h"
#include "Host/Frame/Clock.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/ComponentRegistry.h"

namespace Scenes::Games::Components {

namespace {

using Entities::Blockfalls::Board;
using Entities::Blockfalls::Polyomino;

// A null transition also gives false, since dynamic_cast of a null pointer is null.
template <class T>
bool Is(const Brenn::Recordables::TransitionPtr& transition) {
    return dynamic_cast<const T*>(transition.get()) != nullptr;
}

}  // namespace

Host::Task<> BoardView::LoadData(BoardPtr data) {
    co_await DataView::LoadData(data);
    // A 10 x 20 board gives (-5, -10), which puts the board's middle at the parent's origin.
    const Host::Vector3 corner{static_cast<float>(data->Size().x) * -0.5f,
                               static_cast<float>(data->Size().y) * -0.5f, 0};
    grid->Object().SetLocalPosition(corner);
    ghostGrid->Object().SetLocalPosition(corner);
    _disposable.Add(
        data->Collect([this](const BoardSnapshot& previous, const BoardSnapshot& current,
                             const Brenn::Recordables::TransitionsPtr& transitions) {
            OnDataChanged(previous, current, transitions);
        }));
    // Started after the subscription, so that the steps it makes are seen by OnDataChanged.
    _stepHeartbeat = Brenn::Commons::Heartbeat::Run(
        [this] { return HeartbeatStep(); },
        [this](int elapsedMills) { return HeartbeatInterval(elapsedMills); });
}

Host::Task<> BoardView::UnloadData() {
    // Stopped before the data is unloaded, because HeartbeatStep uses Data() without a null check.
    if (_stepHeartbeat) _stepHeartbeat->Stop();
    _stepHeartbeat = nullptr;
    _disposable.Dispose();
    co_await DataView::UnloadData();
}

void BoardView::OnDataChanged(const BoardSnapshot&, const BoardSnapshot&,
                              const Brenn::Recordables::TransitionsPtr& transitions) {
    if (!transitions) return;
    for (const auto& transition : *transitions) {
        // Stays true for every kind of transition named below; the final else clears it for the
        // rest.
        bool refreshGhost = true;
        if (Is<Board::StepTransition>(transition) || Is<Board::MoveTransition>(transition) ||
            Is<Board::DropTransition>(transition)) {
            Play(moveAs);
        } else if (Is<Board::RotateTransition>(transition)) {
            Play(rotateAs);
        } else if (Is<Board::LandTransition>(transition)) {
            Play(landAs);
            // A due time of zero ends a wait already under way in HeartbeatInterval, so the next
            // step need not sit out the rest of the interval.
            _nextHeartbeatTime = 0;
        } else if (auto* removed =
                       dynamic_cast<const Board::RemovePolyominoTransition*>(transition.get())) {
            // The old piece's subscription ends first, so its later changes no longer draw on the
            // grid.
            if (_polyominoDisposable) {
                _polyominoDisposable->Dispose();
                _polyominoDisposable = nullptr;
            }
            const auto& piece = removed->Polyomino();
            // Only a piece removed while still falling is erased. A landed one keeps its tiles on
            // the layer.
            if (piece && !piece->IsLanded()) ClearPolyomino(piece.get());
        } else if (auto* added =
                       dynamic_cast<const Board::AddPolyominoTransition*>(transition.get())) {
            const auto& piece = added->Polyomino();
            _polyominoDisposable =
                piece->Collect([this](const PieceSnapshot& previous, const PieceSnapshot& current,
                                      const Brenn::Recordables::TransitionsPtr& pieceTransitions) {
                    OnPolyominoChanged(previous, current, pieceTransitions);
                });
            PutPolyomino(piece.get());
        } else if (Is<Board::ClearLinesTransition>(transition)) {
            // Cleared lines change cells that belong to no current piece, so the layer is rebuilt
            // from the board's grid.
            RefreshTileLayer();
        } else {
            refreshGhost = false;
        }
        if (refreshGhost) RefreshGhostPolyomino();
    }
}

void BoardView::OnPolyominoChanged(const PieceSnapshot& previous, const PieceSnapshot& current,
                                   const Brenn::Recordables::TransitionsPtr& transitions) {
    if (transitions) {
        for (const auto& transition : *transitions) {
            if (Is<Polyomino::AddedTransition>(transition)) {
                PutPolyomino(current.get());
            } else if (Is<Polyomino::MovedTransition>(transition) ||
                       Is<Polyomino::RotatedTransition>(transition)) {
                // Erasing has to come before drawing, as the two outlines can overlap. A piece
                // going from columns 3-5 to 4-6 would otherwise lose its tiles in 4 and 5.
                ClearPolyomino(previous.get());
                PutPolyomino(current.get());
            }
        }
    }
    RefreshGhostPolyomino();
}

// The first shape index runs down the board and the second to the right, so with the piece at (4,
// 15) the entry (1, 2) lands on cell (6, 14). Clearing puts back whatever the board's grid holds
// at the cell, not simply a blank.
void BoardView::DrawPiece(const Polyomino* polyomino, bool clear) {
    if (!polyomino) return;
    const auto& shape = polyomino->ReadonlyShape();
    const Host::Vector2Int pos = polyomino->Pos();
    for (int i = 0; i < shape.GetLength(0); ++i) {
        for (int j = 0; j < shape.GetLength(1); ++j) {
            const int flavor = shape(i, j);
            if (flavor == 0) continue;
            const Host::Vector3Int cell{pos.x + j, pos.y - i, 0};
            grid->SetTile(cell, clear ? LandedTile(cell) : GetTile(polyomino->Scheme(), flavor));
        }
    }
}

Host::TilePtr BoardView::LandedTile(Host::Vector3Int cell) const {
    const auto& board = Data();
    // A piece's cells may lie outside the board, so the range is checked before the grid is
    // indexed. A null tile means an empty cell.
    if (!board || cell.x < 0 || cell.y < 0 || cell.x >= board->Size().x ||
        cell.y >= board->Size().y) {
        return nullptr;
    }
    const int value = board->Grid()(cell.x, cell.y);
    if (value == 0) return nullptr;
    int scheme = 0;
    int flavor = 0;
    // A non-zero grid value packs the scheme and the flavor into one integer.
    Board::DecodeSchemeAndFlavor(value, scheme, flavor);
    return GetTile(scheme, flavor);
}

void BoardView::PutPolyomino(const Polyomino* polyomino) {
    DrawPiece(polyomino, false);
}

void BoardView::ClearPolyomino(const Polyomino* polyomino) {
    DrawPiece(polyomino, true);
}

void BoardView::RefreshGhostPolyomino() {
    // Cleared before the early returns, so that the ghost disappears when there is no falling
    // piece.
    ghostGrid->ClearAllTiles();
    const auto& board = Data();
    if (!board) return;
    const auto& piece = board->CurrentPolyomino();
    if (!piece || piece->IsLanded()) return;
    const Host::Vector2Int ghost = board->GetGhostPos();
    const auto& shape = piece->ReadonlyShape();
    for (int i = 0; i < shape.GetLength(0); ++i) {
        for (int j = 0; j < shape.GetLength(1); ++j) {
            if (shape(i, j) != 0) ghostGrid->SetTile({ghost.x + j, ghost.y - i, 0}, ghostTile);
        }
    }
}

void BoardView::RefreshTileLayer() {
    grid->ClearAllTiles();
    const auto& board = Data();
    if (!board) return;
    for (int x = 0; x < board->Size().x; ++x) {
        for (int y = 0; y < board->Size().y; ++y) {
            const Host::Vector3Int cell{x, y, 0};
            const Host::TilePtr tile = LandedTile(cell);
            // The layer has just been cleared, so the comparison merely spares a SetTile for empty
            // cells.
            if (grid->GetTile(cell) != tile) grid->SetTile(cell, tile);
        }
    }
}

// Schemes count from 1, and one outside 1 to 7 falls back to 1 with a warning. A flavor below 1
// gives no tile.
Host::TilePtr BoardView::GetTile(int scheme, int flavor) const {
    const Tiles* const byScheme[] = {&tiles1, &tiles2, &tiles3, &tiles4, &tiles5, &tiles6, &tiles7};
    if (scheme < 1 || scheme > 7) {
        Host::HostLog::Warning(fmt::format("Invalid scheme: {0}, using scheme 1", scheme));
        scheme = 1;
    }
    const Tiles& tiles = *byScheme[scheme - 1];
    if (flavor < 1) {
        Host::HostLog::Warning(fmt::format("Invalid flavor: {0}, no tile", flavor));
        return nullptr;
    }
    if (!tiles.empty()) {
        const int length = static_cast<int>(tiles.size());
        // Flavors count from 1 and wrap around: with three tiles, flavor 3 takes index 2 and
        // flavor 4 index 0 again.
        return tiles[static_cast<std::size_t>((flavor - 1) % length)];
    }
    Host::HostLog::Warning(fmt::format("No tiles found for scheme {0}, using tiles1[0]", scheme));
    return tiles1.empty() ? nullptr : tiles1.front();
}

// The base interval is scaled by the curve's value at the board's level; without data, level 1 is
// used.
float BoardView::GetStepInterval() const {
    const int level = Data() ? Data()->Level() : 1;
    return stepInterval * stepIntervalFactorCurve.Evaluate(static_cast<float>(level));
}

Host::Task<> BoardView::HeartbeatStep() {
    Data()->Step();
    return Host::CompletedTask();
}

Host::Task<> BoardView::HeartbeatInterval(int elapsedMills) {
    // Elapsed time is taken off the interval: with 1 s and 200 ms the step is due in 0.8 s. If
    // more has elapsed than the interval, the due time is already past.
    _nextHeartbeatTime = Host::Time::time() + GetStepInterval() - elapsedMills / 1000.0;
    // The condition reads the member afresh at each check, which is what lets a landing cut the
    // wait short.
    auto due = [this] { return Host::Time::time() >= _nextHeartbeatTime; };
    co_await Host::WaitUntil(due);
}

void BoardView::Play(const Host::Ref<Host::AudioSource>& source) {
    // A sound left unset in the scene is simply not played.
    if (source) source->Play();
}

void BoardView::Register() {
    Host::ComponentRegistry::Instance()
        .Register<BoardView>("Scenes.Games.Components.BoardView")
        .Field("grid", &BoardView::grid)
        .Field("ghostGrid", &BoardView::ghostGrid)
        .Field("tiles1", &BoardView::tiles1)
        .Field("tiles2", &BoardView::tiles2)
        .Field("tiles3", &BoardView::tiles3)
        .Field("tiles4", &BoardView::tiles4)
        .Field("tiles5", &BoardView::tiles5)
        .Field("tiles6", &BoardView::tiles6)
        .Field("tiles7", &BoardView::tiles7)
        .Field("ghostTile", &BoardView::ghostTile)
        .Field("stepInterval", &BoardView::stepInterval)
        .Field("stepIntervalFactorCurve", &BoardView::stepIntervalFactorCurve)
        .Field("moveAs", &BoardView::moveAs)
        .Field("rotateAs", &BoardView::rotateAs)
        .Field("landAs", &BoardView::landAs);
}

}  // namespace Scenes::Games::Components
