/*
 * Queues one view-making job for each piece-added transition in a board's records. LoadData
 * subscribes OnDataChanged to the board; that wraps each addition in a job for _postureHandler,
 * and the job awaits AddPolyomino, which clones the template. UnloadData ends the subscription and
 * does not touch the queue.
 */
#include "Scripts/Legacies/Components/BoardView.h"

#include <limits>

#include "Commons/Runtime/PostureHandlerEx.h"
#include "Host/Scene/ComponentRegistry.h"

namespace Legacies::Components {

namespace {
using Entities::Blockfalls::Board;
using PosturePtr = std::shared_ptr<Brenn::Commons::Entities::IPosture>;

Host::Task<> ExecutePosture(PosturePtr posture) {
    co_await posture->Execute();
}
}  // namespace

BoardView::BoardView()
    : _postureHandler(std::make_shared<PostureHandler>(
          &ExecutePosture, std::numeric_limits<int>::max(), std::numeric_limits<float>::max())) {}

Host::Task<> BoardView::LoadData(BoardPtr data) {
    co_await DataView::LoadData(data);
    _disposable.Add(
        data->Collect([this](const BoardSnapshot& previous, const BoardSnapshot& current,
                             const Brenn::Recordables::TransitionsPtr& transitions) {
            OnDataChanged(previous, current, transitions);
        }));
}

Host::Task<> BoardView::UnloadData() {
    _disposable.Dispose();
    co_await DataView::UnloadData();
}

void BoardView::OnDataChanged(const BoardSnapshot&, const BoardSnapshot&,
                              const Brenn::Recordables::TransitionsPtr& transitions) {
    if (!transitions) return;
    for (const auto& transition : *transitions) {
        // The cast gives null for other kinds of transition, which are skipped.
        auto added = std::dynamic_pointer_cast<const Board::AddPolyominoTransition>(transition);
        if (!added) continue;
        // The job may run after this call has returned, so it shares ownership of the transition
        // through added. It holds the view only as a bare this pointer, so the view has to outlive
        // its queued jobs.
        Brenn::Commons::PostureHandlerEx::Handle(
            *_postureHandler, [this, added]() -> Host::Task<> { co_await AddPolyomino(added); });
    }
}

Host::Task<> BoardView::AddPolyomino(
    std::shared_ptr<const Board::AddPolyominoTransition> transition) {
    co_await polyominoViewTemplate->Duplicate(transition->Polyomino());
}

bool BoardView::IsHandling() const {
    return _postureHandler->IsHandling();
}

void BoardView::Register() {
    Host::ComponentRegistry::Instance()
        .Register<BoardView>("Legacies.Components.BoardView")
        .Field("polyominoViewTemplate", &BoardView::polyominoViewTemplate);
}

}  // namespace Legacies::Components
