/*
 * Shows one piece as a scene object whose children are its cells. Duplicate clones the template
 * and loads the clone; LoadData builds the cells through AddedPolyomino and then subscribes
 * OnDataChanged, which repositions the whole object on moves. Both paths place the object through
 * CalculatePosition, so the piece needs a board by then.
 */
#include "Scripts/Legacies/Components/PolyominoView.h"

#include <fmt/format.h>

#include "Commons/Runtime/EnumerableEx.h"
#include "Commons/Runtime/Log.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"
#include "Scripts/Entities/Blockfalls/Board.h"

namespace Legacies::Components {

namespace {
using Brenn::Commons::Log;
using Entities::Blockfalls::Polyomino;
namespace EnumerableEx = Brenn::Commons::EnumerableEx;
}  // namespace

Host::Task<Host::Ref<PolyominoView>> PolyominoView::Duplicate(PolyominoPtr piece) {
    auto clone = Host::Instantiate(Host::Ref<PolyominoView>(this));
    clone->Object().SetName("Polyomino");
    // Only the clone is loaded; the view Duplicate is called on gets no data from it.
    co_await clone->LoadData(std::move(piece));
    co_return clone;
}

Host::Task<> PolyominoView::LoadData(PolyominoPtr data) {
    co_await DataView::LoadData(data);
    // OnDataChanged handles nothing but moves, so the cells have to be built here from the current
    // snapshot.
    AddedPolyomino(*data->Snapshot());
    _disposable.Add(
        data->Collect([this](const PieceSnapshot& previous, const PieceSnapshot& current,
                             const Brenn::Recordables::TransitionsPtr& transitions) {
            OnDataChanged(previous, current, transitions);
        }));
}

Host::Task<> PolyominoView::UnloadData() {
    _disposable.Dispose();
    co_await DataView::UnloadData();
}

// For a piece at (2, 10) on a 10 x 20 board this gives 2 - 5 - 0.5 = -3.5 and 10 - 10 - 0.5 =
// -0.5. A piece without a board throws.
Host::Vector2 PolyominoView::CalculatePosition(const Polyomino& p) {
    const auto board = p.Board();
    if (!board) throw Host::InvalidOperationError("the piece is on no board");
    const auto size = board->Size();
    return {static_cast<float>(p.Pos().x) + static_cast<float>(size.x) * -0.5f - 0.5f,
            static_cast<float>(p.Pos().y) + static_cast<float>(size.y) * -0.5f - 0.5f};
}

void PolyominoView::AddedPolyomino(const Polyomino& p) {
    const auto position = CalculatePosition(p);
    Object().SetLocalPosition({position.x, position.y, 0});
    const auto& shape = p.ReadonlyShape();
    EnumerableEx::ForEach(EnumerableEx::Size(shape), [&](Host::Vector2Int index) {
        const int a = index.x;
        const int b = index.y;
        if (shape(a, b) == 0) return;
        // With four filled cells, the first reuses the template and the other three are clones.
        if (_tileViews.empty()) {
            tileViewDefault->SetPos({a, b});
            _tileViews.push_back(tileViewDefault);
        } else {
            _tileViews.push_back(tileViewDefault->Duplicate({a, b}));
        }
    });
}

void PolyominoView::OnDataChanged(const PieceSnapshot&, const PieceSnapshot&,
                                  const Brenn::Recordables::TransitionsPtr& transitions) {
    if (!transitions) return;
    for (const auto& transition : *transitions) {
        Log::N(fmt::format("transitions.Cout:{0}", transitions->size()));
        if (auto moved = std::dynamic_pointer_cast<const Polyomino::MovedTransition>(transition)) {
            // Each move is placed from its own snapshot, so with several moves in a record the
            // last one decides where the view stays.
            const auto snapshot = moved->Snapshot();
            Log::N(fmt::format("movedTransition: {0}", snapshot->Pos().ToString()));
            const auto position = CalculatePosition(*snapshot);
            Object().SetLocalPosition({position.x, position.y, 0});
        }
    }
}

void PolyominoView::Register() {
    Host::ComponentRegistry::Instance()
        .Register<PolyominoView>("Legacies.Components.PolyominoView")
        .Field("tileViewDefault", &PolyominoView::tileViewDefault);
}

}  // namespace Legacies::Components
