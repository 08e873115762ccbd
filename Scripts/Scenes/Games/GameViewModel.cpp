/*
 * Builds a recorded board, reads the stored best score once, and turns cleared lines into points
 * during play. The score changes only through AddScore, and UpdateRecord compares it with the best
 * score read at construction.
 */
#include "Scripts/Scenes/Games/GameViewModel.h"

#include <algorithm>
#include <array>

#include "Commons/Runtime/ObjectEx.h"
#include "Host/Files/Settings.h"

namespace Scenes::Games {

namespace {

using Entities::Blockfalls::Board;

constexpr Host::Vector2Int kBoardSize{10, 20};
// Points for one landing, indexed by lines cleared - 1; every count past the end scores the last.
constexpr std::array<int, 4> kPointsByLines{1, 3, 5, 8};

GameViewModel::BoardPtr NewRecordedBoard() {
    // Recorded before any view can see the board, because observers collect its current record.
    return Brenn::Commons::ObjectEx::Also(
        std::make_shared<Board>(kBoardSize),
        [](const GameViewModel::BoardPtr& board) { board->Record(); });
}

}  // namespace

GameViewModel::GameViewModel() : GameViewModel(NewRecordedBoard()) {}

GameViewModel::GameViewModel(BoardPtr board)
    : highScore_(Brenn::Reactives::ReactiveBase::Of(0)),
      score_(Brenn::Reactives::ReactiveBase::Of(0)),
      board_(std::move(board)) {
    highScore_->SetValue(Host::Settings::GetInt(KeyHighScore, 0));
}

void GameViewModel::AddScore(int linesCleared) {
    // Also protects the unsigned subtraction below: 0 - 1 would wrap to a huge index, be capped at
    // 3 and score 8 points.
    if (linesCleared < 1) return;
    // Three lines give index 2 and 5 points; six give index 5, capped at 3, and 8 points.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(linesCleared) - 1,
                                             kPointsByLines.size() - 1);
    score_->SetValue(score_->Value() + kPointsByLines[index]);
}

void GameViewModel::UpdateRecord() {
    const int score = score_->Value();
    // An equal score writes nothing.
    if (highScore_->Value() >= score) return;
    Host::Settings::SetInt(KeyHighScore, score);
    Host::Settings::Save();
}

}  // namespace Scenes::Games
