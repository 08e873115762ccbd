/*
 * Draws one queued piece on its own layer, starting over from the board's current queue at each
 * redraw. Board records only trigger the redraw; the piece itself is read through Data(), not from
 * the snapshots passed to the observer. Tiles are looked up in the board view, so that reference
 * must be set.
 */
#include "Scripts/Scenes/Games/Components/PreviewView.h"

#include "Host/Scene/ComponentRegistry.h"

namespace Scenes::Games::Components {

namespace {
using Entities::Blockfalls::Board;
using Entities::Blockfalls::Polyomino;
}  // namespace

Host::Task<> PreviewView::LoadData(BoardPtr data) {
    co_await DataView::LoadData(data);
    _disposable.Add(
        data->Collect([this](const BoardSnapshot& previous, const BoardSnapshot& current,
                             const Brenn::Recordables::TransitionsPtr& transitions) {
            OnDataChanged(previous, current, transitions);
        }));
    // Draws what is queued already, since the queue may have been filled before this view
    // subscribed.
    RefreshPreview();
}

Host::Task<> PreviewView::UnloadData() {
    _disposable.Dispose();
    co_await DataView::UnloadData();
}

void PreviewView::OnDataChanged(const BoardSnapshot&, const BoardSnapshot&,
                                const Brenn::Recordables::TransitionsPtr& transitions) {
    if (!transitions) return;
    for (const auto& transition : *transitions) {
        if (dynamic_cast<const Board::EnqueueTransition*>(transition.get()) ||
            dynamic_cast<const Board::ShiftTransition*>(transition.get())) {
            RefreshPreview();
        }
    }
}

void PreviewView::RefreshPreview() {
    // Cleared before the checks below, so a missing board, an empty queue or a null piece leaves a
    // blank layer instead of the old piece.
    grid->ClearAllTiles();
    const auto& board = Data();
    if (!board) return;
    const auto& queue = board->NextPolyominos();
    // With two queued pieces, previewIndex 1 gives index 0 and previewIndex 0 gives index 1; an
    // empty queue gives a negative index and stops below.
    const int index = queue.Count() - 1 - previewIndex;
    if (index < 0 || index >= queue.Count()) return;
    const auto& piece = queue[index];
    if (!piece) return;
    const auto& shape = piece->ReadonlyShape();
    const auto bounds = Polyomino::GetShapeBounds(shape);
    // Moves the layer by minus the centre of the occupied cells, not of the whole shape array. The
    // extra half is there because a cell spans one unit from its index: columns 0 to 2 cover x
    // from 0 to 3, so x is -1.5, and rows 0 to 1 cover y from 0 down to -2, so y is 1.
    grid->Object().SetLocalPosition(
        {static_cast<float>(bounds.minCol + bounds.maxCol) * -0.5f - 0.5f,
         static_cast<float>(bounds.minRow + bounds.maxRow) * 0.5f + 0.5f, 0});
    for (int i = 0; i < shape.GetLength(0); ++i) {
        for (int j = 0; j < shape.GetLength(1); ++j) {
            const int flavor = shape(i, j);
            if (flavor != 0) grid->SetTile({j, -1 - i, 0}, GetTile(piece->Scheme(), flavor));
        }
    }
}

Host::TilePtr PreviewView::GetTile(int scheme, int flavor) const {
    return boardView->GetTile(scheme, flavor);
}

void PreviewView::Register() {
    Host::ComponentRegistry::Instance()
        .Register<PreviewView>("Scenes.Games.Components.PreviewView")
        .Field("grid", &PreviewView::grid)
        .Field("boardView", &PreviewView::boardView)
        .Field("previewIndex", &PreviewView::previewIndex);
}

}  // namespace Scenes::Games::Components
