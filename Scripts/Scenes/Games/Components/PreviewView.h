#pragma once
// Scenes::Games::Components::PreviewView: one piece of the board's next-piece queue, drawn on its
// own tile layer and centred on the layer's parent. `previewIndex` counts from the end of the
// queue: with its two pieces, 1 shows the next piece and 0 the one after it. Redraws when a piece
// is enqueued or the queue shifts (a swap, which records both, redraws twice); tiles come from the
// board view's lookup. Main thread only.

#include <memory>

#include "Commons/Runtime/Components/IDataView.h"
#include "Host/Graphics/Tilemap.h"
#include "Host/Rx/Disposable.h"
#include "Recordables/Runtime/ITransition.h"
#include "Scripts/Entities/Blockfalls/Board.h"
#include "Scripts/Scenes/Games/Components/BoardView.h"

namespace Scenes::Games::Components {

class PreviewView final
    : public Brenn::Commons::Components::DataView<std::shared_ptr<Entities::Blockfalls::Board>> {
public:
    using BoardPtr = std::shared_ptr<Entities::Blockfalls::Board>;
    using BoardSnapshot = std::shared_ptr<const Entities::Blockfalls::Board>;

    // Scene fields.
    Host::Ref<Host::Tilemap> grid;
    Host::Ref<BoardView> boardView;
    int previewIndex = 0;

    Host::Task<> LoadData(BoardPtr data) override;
    Host::Task<> UnloadData() override;

    void OnDataChanged(const BoardSnapshot& previous, const BoardSnapshot& current,
                       const Brenn::Recordables::TransitionsPtr& transitions);
    // Clears the layer and draws the queued piece, centred.
    void RefreshPreview();
    Host::TilePtr GetTile(int scheme, int flavor) const;

    static void Register();

private:
    Host::Rx::CompositeDisposable _disposable;
};

}  // namespace Scenes::Games::Components
