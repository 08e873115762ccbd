/*
 * Keeps the score display in step with the view model through subscriptions made at load and
 * dropped at unload. Best-score changes set the panel, its text and the hint, while score changes
 * write the number and decide when the record is beaten. Both handlers touch the hint, but a score
 * change can only hide it.
 */
#include "Scripts/Scenes/Games/Components/GameUiView.h"

#include <string>

#include "Host/Scene/ComponentRegistry.h"

namespace Scenes::Games::Components {

namespace {
// The record's threshold below which new players see the hint, in points.
constexpr int kHintScore = 8;
}  // namespace

void GameUiView::OnCreate() {
    // Hidden from the start, so that the hint appears only once a best score below the threshold
    // has been reported.
    hintI->Object().SetActive(false);
}

Host::Task<> GameUiView::LoadData(std::shared_ptr<GameViewModel> data) {
    // The base load comes before the subscriptions because OnScoreChanged reads Data().
    co_await DataView::LoadData(data);
    _disposable.Add(
        data->Board()->Collect([this](const BoardSnapshot& previous, const BoardSnapshot& current,
                                      const Brenn::Recordables::TransitionsPtr& transitions) {
            OnBoardChanged(previous, current, transitions);
        }));
    _disposable.Add(data->HighScore()->Collect(
        [this](int previous, int current, const Brenn::Reactives::ReactiveTransitionPtr& t) {
            OnHighScoreChanged(previous, current, t);
        }));
    _disposable.Add(data->Score()->Collect(
        [this](int previous, int current, const Brenn::Reactives::ReactiveTransitionPtr& t) {
            OnScoreChanged(previous, current, t);
        }));
}

Host::Task<> GameUiView::UnloadData() {
    _disposable.Dispose();
    co_await DataView::UnloadData();
}

void GameUiView::OnBoardChanged(const BoardSnapshot&, const BoardSnapshot&,
                                const Brenn::Recordables::TransitionsPtr&) {}

void GameUiView::OnHighScoreChanged(int, int current,
                                    const Brenn::Reactives::ReactiveTransitionPtr&) {
    recordP->SetActive(current > 0);
    recordT->SetText(std::to_string(current));
    hintI->Object().SetActive(current < kHintScore);
}

void GameUiView::OnScoreChanged(int previous, int current,
                                const Brenn::Reactives::ReactiveTransitionPtr&) {
    scoreT->SetText(std::to_string(current));
    const int best = Data()->HighScore()->Value();
    // True only for the change that crosses the record, so the switch happens once per game: with
    // a best of 12, a score going from 10 to 13 passes, and the next change from 13 to 14 fails
    // because 13 is already above 12. Equalling the record is not enough.
    if (best >= 1 && previous <= best && best < current) {
        crownI->Object().SetActive(false);
        recordT->color = normalColor;
        scoreT->color = recordColor;
    }
    if (current >= kHintScore) hintI->Object().SetActive(false);
}

void GameUiView::Register() {
    Host::ComponentRegistry::Instance()
        .Register<GameUiView>("Scenes.Games.Components.GameUiView")
        .Field("recordP", &GameUiView::recordP)
        .Field("crownI", &GameUiView::crownI)
        .Field("recordT", &GameUiView::recordT)
        .Field("scoreT", &GameUiView::scoreT)
        .Field("hintI", &GameUiView::hintI)
        .Field("normalColor", &GameUiView::normalColor)
        .Field("recordColor", &GameUiView::recordColor);
}

}  // namespace Scenes::Games::Components
