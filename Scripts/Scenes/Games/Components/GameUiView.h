#pragma once
// Scenes::Games::Components::GameUiView: the score and the best score. The best-score panel shows
// for the whole game when there is a best score; the hint shows until the player reaches 8 points
// (or from the start when the best score is 8 or more, never). The first score change that passes
// a best score of 1 or more hides the crown, gives the best-score text `normalColor` and the score
// text `recordColor`. Numbers show as plain decimal text. Main thread only.

#include <memory>

#include "Commons/Runtime/Components/IDataView.h"
#include "Host/Rx/Disposable.h"
#include "Host/Ui/Graphic.h"
#include "Host/Ui/Text.h"
#include "Recordables/Runtime/ITransition.h"
#include "Scripts/Scenes/Games/GameViewModel.h"

namespace Scenes::Games::Components {

class GameUiView final
    : public Brenn::Commons::Components::DataView<std::shared_ptr<GameViewModel>> {
public:
    using BoardSnapshot = std::shared_ptr<const Entities::Blockfalls::Board>;

    // Scene fields.
    Host::Ref<Host::SceneObject> recordP;
    Host::Ref<Host::Ui::Image> crownI;
    Host::Ref<Host::Ui::Text> recordT;
    Host::Ref<Host::Ui::Text> scoreT;
    Host::Ref<Host::Ui::Image> hintI;
    Host::Color normalColor{1, 1, 1, 1};
    Host::Color recordColor{0, 0, 0, 0};

    void OnCreate() override;
    Host::Task<> LoadData(std::shared_ptr<GameViewModel> data) override;
    Host::Task<> UnloadData() override;

    void OnBoardChanged(const BoardSnapshot& previous, const BoardSnapshot& current,
                        const Brenn::Recordables::TransitionsPtr& transitions);
    void OnHighScoreChanged(int previous, int current,
                            const Brenn::Reactives::ReactiveTransitionPtr& transition);
    void OnScoreChanged(int previous, int current,
                        const Brenn::Reactives::ReactiveTransitionPtr& transition);

    static void Register();

private:
    Host::Rx::CompositeDisposable _disposable;
};

}  // namespace Scenes::Games::Components
