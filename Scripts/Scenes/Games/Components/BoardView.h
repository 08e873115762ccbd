#pragma once
// Scenes::Games::Components::BoardView: draws one Board on two tile layers, plays the move, rotate
// and land sounds, and drives gravity with a Heartbeat that steps the board at the level's pace.
//
// Board cell (x, y) is layer cell (x, y, 0); a piece at Pos draws its shape cell (row i, column j)
// at (Pos.x + j, Pos.y - i). Both layers are moved to (-width / 2, -height / 2) at load, so that
// the board is centred on this view's object. `grid` shows the landed cells and the falling piece,
// `ghostGrid` the falling piece's landing shadow.
//
// Drawing follows the records: the piece observer redraws the piece's cells when it moves or
// turns, the board observer plays the sounds, rebuilds the grid after cleared rows and redraws the
// shadow after every change that can move it. A new piece can appear over landed cells of the top
// rows, so a cell that the falling piece leaves shows what the board's grid holds there (its
// landed tile, or nothing), never a hole. The board observer must subscribe before the first
// step (LoadData does both, in that order).
//
// Gravity: the heartbeat's action is Board::Step (complete at once, so the first piece spawns
// inside LoadData); its interval waits, tested once per frame update, until the game time reaches
// the frame's time + GetStepInterval() - the step's own duration. A landing makes the pending step
// due at once. UnloadData stops the heartbeat: the wait in progress completes and no further step
// is made. The heartbeat belongs to the component whose host event loaded this view, and ends
// cancelled with it. Main thread only.

#include <memory>
#include <vector>

#include "Commons/Runtime/Components/IDataView.h"
#include "Commons/Runtime/Heartbeat.h"
#include "Host/Animation/AnimationCurve.h"
#include "Host/Audio/AudioSource.h"
#include "Host/Graphics/Tilemap.h"
#include "Host/Rx/Disposable.h"
#include "Recordables/Runtime/ITransition.h"
#include "Scripts/Entities/Blockfalls/Board.h"

namespace Scenes::Games::Components {

class BoardView final
    : public Brenn::Commons::Components::DataView<std::shared_ptr<Entities::Blockfalls::Board>> {
public:
    using BoardPtr = std::shared_ptr<Entities::Blockfalls::Board>;
    using BoardSnapshot = std::shared_ptr<const Entities::Blockfalls::Board>;
    using PieceSnapshot = std::shared_ptr<const Entities::Blockfalls::Polyomino>;
    using Tiles = std::vector<Host::TilePtr>;

    // Scene fields.
    Host::Ref<Host::Tilemap> grid;
    Host::Ref<Host::Tilemap> ghostGrid;
    Tiles tiles1, tiles2, tiles3, tiles4, tiles5, tiles6, tiles7;
    Host::TilePtr ghostTile;
    // Seconds between gravity steps at curve factor 1.
    float stepInterval = 1;
    // Factor of the interval by level.
    Host::AnimationCurve stepIntervalFactorCurve = Host::AnimationCurve::Linear(0, 1, 20, 0.2f);
    Host::Ref<Host::AudioSource> moveAs;
    Host::Ref<Host::AudioSource> rotateAs;
    Host::Ref<Host::AudioSource> landAs;

    BoardView() = default;

    Host::Task<> LoadData(BoardPtr data) override;
    Host::Task<> UnloadData() override;

    void OnDataChanged(const BoardSnapshot& previous, const BoardSnapshot& current,
                       const Brenn::Recordables::TransitionsPtr& transitions);
    void OnPolyominoChanged(const PieceSnapshot& previous, const PieceSnapshot& current,
                            const Brenn::Recordables::TransitionsPtr& transitions);

    void RefreshGhostPolyomino();
    void RefreshTileLayer();
    // Takes the piece's cells off `grid`: each shows the board's landed cell there, or nothing.
    void ClearPolyomino(const Entities::Blockfalls::Polyomino* polyomino);
    void PutPolyomino(const Entities::Blockfalls::Polyomino* polyomino);

    // The tile of a cell of `scheme` (1 to 7) and `flavor` (1 or more); falls back to scheme 1's
    // tiles with a host warning; null when there are none. A flavour below 1 has no tile: a host
    // warning, and null.
    Host::TilePtr GetTile(int scheme, int flavor) const;
    // Seconds of game time between gravity steps at the board's level.
    float GetStepInterval() const;

    Host::Task<> HeartbeatStep();
    Host::Task<> HeartbeatInterval(int elapsedMills);

    // The running gravity loop, or null while unloaded.
    const std::shared_ptr<Brenn::Commons::Heartbeat>& StepHeartbeat() const {
        return _stepHeartbeat;
    }
    // Game time (seconds) at which the next gravity step is due.
    double NextHeartbeatTime() const { return _nextHeartbeatTime; }

    static void Register();

private:
    void Play(const Host::Ref<Host::AudioSource>& source);
    // Draws the piece's cells, or (clear) what the board's grid holds under them.
    void DrawPiece(const Entities::Blockfalls::Polyomino* polyomino, bool clear);
    // The tile of the landed cell at `cell`; none for an empty cell or one outside the board.
    Host::TilePtr LandedTile(Host::Vector3Int cell) const;

    Host::Rx::CompositeDisposable _disposable;
    Host::Rx::DisposablePtr _polyominoDisposable;
    std::shared_ptr<Brenn::Commons::Heartbeat> _stepHeartbeat;
    double _nextHeartbeatTime = 0;
};

}  // namespace Scenes::Games::Components
