#pragma once
// Legacies::Components::PolyominoView: one piece as a scene object with one TileView child per
// filled cell of its shape. Loading it places it where the piece is and makes the cell views (the
// first is the template cell tileViewDefault itself, the others its clones); it then follows the
// piece's moves, logging each record's transitions. Rotations, additions and removals leave it
// as it is, and nothing removes it or its cells. Main thread only.

#include <memory>
#include <vector>

#include "Commons/Runtime/Components/IDataView.h"
#include "Host/Rx/Disposable.h"
#include "Recordables/Runtime/ITransition.h"
#include "Scripts/Entities/Blockfalls/Polyomino.h"
#include "Scripts/Legacies/Components/TileView.h"

namespace Legacies::Components {

class PolyominoView final : public Brenn::Commons::Components::DataView<
                                std::shared_ptr<Entities::Blockfalls::Polyomino>> {
public:
    using PolyominoPtr = std::shared_ptr<Entities::Blockfalls::Polyomino>;
    using PieceSnapshot = std::shared_ptr<const Entities::Blockfalls::Polyomino>;

    // Scene field: the template cell.
    Host::Ref<TileView> tileViewDefault;

    // A clone of this view's object at the top of the scene, named "Polyomino", loaded with
    // `piece`.
    Host::Task<Host::Ref<PolyominoView>> Duplicate(PolyominoPtr piece);

    Host::Task<> LoadData(PolyominoPtr data) override;
    Host::Task<> UnloadData() override;

    void OnDataChanged(const PieceSnapshot& previous, const PieceSnapshot& current,
                       const Brenn::Recordables::TransitionsPtr& transitions);
    // Places the view at the piece and makes a cell view per filled cell of its shape.
    void AddedPolyomino(const Entities::Blockfalls::Polyomino& p);

    // (Pos.x - W / 2 - 0.5, Pos.y - H / 2 - 0.5), W x H being the size of the piece's board.
    static Host::Vector2 CalculatePosition(const Entities::Blockfalls::Polyomino& p);

    // The cell views made so far, in creation order.
    const std::vector<Host::Ref<TileView>>& TileViews() const noexcept { return _tileViews; }

    static void Register();

private:
    Host::Rx::CompositeDisposable _disposable;
    std::vector<Host::Ref<TileView>> _tileViews;
};

}  // namespace Legacies::Components
