#pragma once
// Legacies::Components::BoardView: the older board drawing. For every piece put on the board it
// makes a PolyominoView, a loaded clone of polyominoViewTemplate; the clones are made one at a
// time, in the order the pieces were added, through a queue of postures that drops and expires
// nothing. The board view keeps no piece views. Main thread only.

#include <memory>

#include "Commons/Runtime/Components/IDataView.h"
#include "Commons/Runtime/Entities/IPosture.h"
#include "Commons/Runtime/QueueHandler.h"
#include "Host/Rx/Disposable.h"
#include "Recordables/Runtime/ITransition.h"
#include "Scripts/Entities/Blockfalls/Board.h"
#include "Scripts/Legacies/Components/PolyominoView.h"

namespace Legacies::Components {

class BoardView final
    : public Brenn::Commons::Components::DataView<std::shared_ptr<Entities::Blockfalls::Board>>,
      public Brenn::Commons::IQueueHandlerView {
public:
    using BoardPtr = std::shared_ptr<Entities::Blockfalls::Board>;
    using BoardSnapshot = std::shared_ptr<const Entities::Blockfalls::Board>;
    using PostureHandler =
        Brenn::Commons::QueueHandler<std::shared_ptr<Brenn::Commons::Entities::IPosture>>;

    // Scene field: the template cloned for every added piece.
    Host::Ref<PolyominoView> polyominoViewTemplate;

    BoardView();

    Host::Task<> LoadData(BoardPtr data) override;
    Host::Task<> UnloadData() override;

    void OnDataChanged(const BoardSnapshot& previous, const BoardSnapshot& current,
                       const Brenn::Recordables::TransitionsPtr& transitions);
    // Makes the piece view of `transition`'s piece.
    Host::Task<> AddPolyomino(
        std::shared_ptr<const Entities::Blockfalls::Board::AddPolyominoTransition> transition);

    // Whether the posture queue is running a job.
    bool IsHandling() const override;

    static void Register();

private:
    std::shared_ptr<PostureHandler> _postureHandler;
    Host::Rx::CompositeDisposable _disposable;
};

}  // namespace Legacies::Components
