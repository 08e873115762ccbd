#pragma once
// GameViewModel: the data of one game — its board, the score and the best score as observable
// integers, the points for cleared lines and the write of a new best score to the stored settings.
//
// The game scene owns one per game and hands it to the game view; the views only observe the board
// and the two values. A restart builds a new view model around a new board, which reads the stored
// best score again. HighScore holds the best score as stored when the view model was made and keeps
// it for the model's life: a new best score goes only to the stored setting. Score only grows.
// Main thread only.

#include <memory>

#include "Reactives/Runtime/Reactive.h"
#include "Scripts/Entities/Blockfalls/Board.h"

namespace Scenes::Games {

class GameViewModel final {
public:
    using BoardPtr = std::shared_ptr<Entities::Blockfalls::Board>;
    // The values as the views see them: read and collected, written only by the view model.
    using ReadonlyIntPtr = std::shared_ptr<Brenn::Reactives::ReadonlyReactive<int>>;

    // Key of the stored best score (an integer, 0 when absent).
    static constexpr const char KeyHighScore[] = "HighScore";

    // A new game: a 10 by 20 board, recorded once (turn 0: empty grid, empty queue, no piece).
    GameViewModel();
    // A game on `board`, which must already have a record: views collect it at once. Reads the
    // stored best score into HighScore.
    explicit GameViewModel(BoardPtr board);
    GameViewModel(const GameViewModel&) = delete;
    GameViewModel& operator=(const GameViewModel&) = delete;

    const BoardPtr& Board() const { return board_; }
    void SetBoard(BoardPtr board) { board_ = std::move(board); }
    // The best score read at construction; never written afterwards.
    ReadonlyIntPtr HighScore() const { return highScore_; }
    // This game's score; starts at 0.
    ReadonlyIntPtr Score() const { return score_; }

    // Adds the points of one landing that cleared `linesCleared` rows: 1, 3, 5 or 8 for one to four
    // lines, 8 for more; one write of Score. Below one line: no write, no notification.
    void AddScore(int linesCleared);
    // When Score beats HighScore, stores Score as the best score and saves the stored settings
    // (an IOError of the save reaches the caller; the value stays set for a later save). HighScore
    // itself is left as it was.
    void UpdateRecord();

private:
    using ReactiveIntPtr = std::shared_ptr<Brenn::Reactives::Reactive<int>>;

    ReactiveIntPtr highScore_;
    ReactiveIntPtr score_;
    BoardPtr board_;
};

}  // namespace Scenes::Games
