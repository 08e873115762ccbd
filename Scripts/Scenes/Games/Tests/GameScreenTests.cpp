// The game screen played headless on the shipped scene: a scripted game from start to game over
// and restart, gravity, sounds, the score display, previews, tile lookup and repeated restarts.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Host/Files/Settings.h"
#include "Host/Frame/Task.h"
#include "Host/Graphics/Tilemap.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/ScriptedPlay.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Ui/Text.h"
#include "Scripts/Entities/Tests/BoardTesting.h"
#include "Scripts/Inputs/InputManager.h"
#include "Scripts/Scenes/Games/Tests/GameScreen.h"

namespace {

using Entities::Blockfalls::Board;
using Entities::Blockfalls::BoardTestAccess;
using Scenes::Games::Testing::GameScreen;

// Leaves the grid empty but for rows 0..rows-1, full except `gap`.
void FillRowsExcept(Board& board, int rows, int gap) {
    for (int x = 0; x < board.Size().x; ++x) {
        for (int y = 0; y < board.Size().y; ++y) {
            const bool filled = y < rows && x != gap;
            BoardTestAccess::SetCell(board, x, y, filled ? Board::EncodeSchemeAndFlavor(5, 1) : 0);
        }
    }
}

// The column of a standing four-in-a-line piece.
int StandingLineColumn(const Entities::Blockfalls::Polyomino& piece) {
    const auto& shape = piece.ReadonlyShape();
    for (int j = 0; j < shape.GetLength(1); ++j) {
        int filled = 0;
        for (int i = 0; i < shape.GetLength(0); ++i) filled += shape(i, j) != 0;
        if (filled == 4) return piece.Pos().x + j;
    }
    return -1;
}

std::string TextOf(const GameScreen& game, const std::string& name) {
    return game.Find(name)->GetComponent<Host::Ui::Text>()->GetText();
}

class GameScreenTest : public ::testing::Test {
protected:
    Host::Testing::TempFolder data{"blockfall-game"};
};

// One landing per script line: the dispatcher sets up rows for the line piece before the drop.
TEST_F(GameScreenTest, AScriptedGameScoresLineClearsEndsStoresTheBestScoreAndRestarts) {
    Host::Testing::LogCapture log;
    auto game = std::make_unique<GameScreen>(data.Path());
    auto board = game->Board();

    // Brings a line piece in, stands it up and fills `rows` rows around its column.
    auto prepare = [&](int rows) {
        for (int i = 0; i < 30 && board->CurrentPolyomino()->Scheme() != 1; ++i) {
            FillRowsExcept(*board, 0, -1);
            game->View()->OnHardDrop();
            game->headless.Step();
        }
        ASSERT_EQ(board->CurrentPolyomino()->Scheme(), 1);
        if (StandingLineColumn(*board->CurrentPolyomino()) < 0) game->View()->OnTransform({0, 1});
        const int column = StandingLineColumn(*board->CurrentPolyomino());
        ASSERT_GE(column, 0);
        FillRowsExcept(*board, rows, column);
    };
    const auto script = Host::Testing::ScriptedPlay::Parse(
        "0.1 test lines 1\n0.2 game hardDrop\n"
        "0.5 test lines 2\n0.6 game hardDrop\n"
        "0.9 test lines 3\n1.0 game hardDrop\n"
        "1.3 test lines 4\n1.4 game hardDrop\n");
    std::vector<int> scores;
    script.Play(game->headless.loop, 1.6, 1.0 / 60.0, [&](const Host::Testing::ScriptEvent& e) {
        if (e.device == "test") {
            prepare(static_cast<int>(e.values.at(0)));
        } else {
            game->Dispatch(e);
            scores.push_back(game->ViewModel()->Score()->Value());
        }
    });
    EXPECT_EQ(scores, (std::vector<int>{1, 4, 9, 17})) << "1, 3, 5 and 8 points for 1 to 4 rows";
    EXPECT_EQ(TextOf(*game, "Score"), "17");

    FillRowsExcept(*board, 0, -1);
    game->PlayToGameOver();
    ASSERT_TRUE(board->IsGameOver());
    EXPECT_TRUE(log.Contains("Game Over! Your score: 17"));
    EXPECT_EQ(Host::Settings::GetInt("HighScore"), 17);

    // A rotation and a hard drop after game over keep the scene; a sideways move reloads it.
    const auto oldScene = game->Scene();
    game->View()->OnTransform({0, 1});
    game->View()->OnHardDrop();
    game->headless.Step();
    EXPECT_TRUE(oldScene) << "still the same game";
    game->View()->OnTransform({-1, 0});
    game->headless.Step();
    EXPECT_FALSE(oldScene) << "the scene was reloaded";
    EXPECT_EQ(game->ViewModel()->HighScore()->Value(), 17);
    EXPECT_EQ(game->ViewModel()->Score()->Value(), 0);
    EXPECT_EQ(TextOf(*game, "RecordText"), "17");
    EXPECT_TRUE(game->Find("Record")->ActiveSelf());

    // A new process on the same data folder reads the best score from the saved file.
    game.reset();
    Host::Settings::Open(std::string());
    EXPECT_EQ(Host::Settings::GetInt("HighScore"), 0) << "nothing left in memory";
    game = std::make_unique<GameScreen>(data.Path());
    EXPECT_EQ(game->ViewModel()->HighScore()->Value(), 17);
    EXPECT_EQ(TextOf(*game, "RecordText"), "17");
}

TEST_F(GameScreenTest, EachWayOfRestartingAfterGameOverReloadsTheScene) {
    const std::vector<std::string> restarts{"0 game move 1", "0 game drop 1", "0 game shift 1"};
    for (const auto& line : restarts) {
        SCOPED_TRACE(line);
        GameScreen game(data.Path());
        game.PlayToGameOver();
        const auto oldScene = game.Scene();
        Host::Testing::ScriptedPlay::Parse(line).Play(
            game.headless.loop, 0, 1.0 / 60.0,
            [&](const Host::Testing::ScriptEvent& e) { game.Dispatch(e); });
        EXPECT_FALSE(oldScene);
        EXPECT_FALSE(game.Board()->IsGameOver());
    }
}

TEST_F(GameScreenTest, TheFirstFrameShowsThePieceAndGravityStepsAtTheLevelsPace) {
    GameScreen game(data.Path());
    auto board = game.Board();
    auto piece = board->CurrentPolyomino();
    ASSERT_TRUE(piece);
    auto grid = game.Find("Grid")->GetComponent<Host::Tilemap>();
    EXPECT_EQ(grid->TileCount(), 4u) << "the first piece is drawn at load";
    EXPECT_EQ(game.Find("Ghost")->GetComponent<Host::Tilemap>()->TileCount(), 4u);
    EXPECT_FLOAT_EQ(
        game.Find("Board")->GetComponent<Scenes::Games::Components::BoardView>()->GetStepInterval(),
        0.96f);

    // Frames of 10 ms: the piece falls a row every 0.96 s.
    const std::vector<int> stepFrames = game.RowStepFrames(200);
    ASSERT_EQ(stepFrames.size(), 2u);
    EXPECT_NEAR(stepFrames[0], 96, 2);
    EXPECT_NEAR(stepFrames[1] - stepFrames[0], 96, 1);

    // A hard drop lands the piece at once; the next piece comes on the next frame.
    game.View()->OnHardDrop();
    EXPECT_TRUE(piece->IsLanded());
    EXPECT_EQ(game.Find("Ghost")->GetComponent<Host::Tilemap>()->TileCount(), 0u);
    game.headless.loop.StepMillis(10);
    EXPECT_NE(board->CurrentPolyomino(), piece);
    EXPECT_EQ(grid->TileCount(), 8u);
}

TEST_F(GameScreenTest, MovesRotationsSoftDropsGravityStepsAndLandingsPlayTheirSoundsInOrder) {
    GameScreen game(data.Path());
    const auto piece = game.Board()->CurrentPolyomino();
    const auto before = game.headless.backend.Plays().size();
    game.View()->OnTransform({1, 0});
    game.View()->OnTransform({0, 1});
    game.View()->OnDrop(2);
    const int y = piece->Pos().y;
    for (int frame = 0; frame < 200 && piece->Pos().y == y; ++frame) {
        game.headless.loop.StepMillis(10);
    }
    ASSERT_EQ(piece->Pos().y, y - 1) << "one gravity step";
    game.View()->OnHardDrop();
    const auto& plays = game.headless.backend.Plays();
    std::vector<std::string> clips;
    for (auto i = before; i < plays.size(); ++i) clips.push_back(plays[i].clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"move", "rotate", "move", "move", "land"}));
}

TEST_F(GameScreenTest, TheScoreDisplayMarksTheMomentTheScorePassesTheBestScore) {
    Host::Settings::Open(data.Path());
    Host::Settings::SetInt("HighScore", 5);
    Host::Settings::Save();
    GameScreen game(data.Path());
    auto crown = game.Find("Crown");
    auto hint = game.Find("Hint");
    auto recordText = game.Find("RecordText")->GetComponent<Host::Ui::Text>();
    auto scoreText = game.Find("Score")->GetComponent<Host::Ui::Text>();
    EXPECT_TRUE(game.Find("Record")->ActiveSelf());
    EXPECT_EQ(recordText->GetText(), "5");
    EXPECT_TRUE(hint->ActiveSelf());
    const Host::Color recordGold = recordText->color;

    game.ViewModel()->AddScore(2);  // 3 points: not past 5
    EXPECT_TRUE(crown->ActiveSelf());
    game.ViewModel()->AddScore(3);  // 8 points
    EXPECT_EQ(scoreText->GetText(), "8");
    EXPECT_FALSE(crown->ActiveSelf());
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_EQ(recordText->color, (Host::Color{1, 1, 1, 1}));
    EXPECT_EQ(scoreText->color, recordGold);
}

// The game screen speaks the gate's language: every text but the numbers is Chinese, the hint
// included (hidden or not).
TEST_F(GameScreenTest, EveryWordOnTheGameScreenIsChinese) {
    GameScreen game(data.Path());
    std::vector<std::string> worded;
    for (const auto& object : game.headless.host.Objects()) {
        const auto text = object->GetComponent<Host::Ui::Text>();
        if (!text) continue;
        const std::string& words = text->GetText();
        if (std::all_of(words.begin(), words.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        worded.push_back(object->Name());
        EXPECT_TRUE(std::none_of(words.begin(), words.end(),
                                 [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }))
            << object->Name() << ": " << words;
    }
    EXPECT_EQ(worded,
              (std::vector<std::string>{"ScoreLabel", "RecordLabel", "NextLabel", "HintText"}));
}

// Reaching a best score of 12 is no record yet; the change from 12 to 15 is one.
TEST_F(GameScreenTest, TheScoreDisplayMarksTheChangeThatPassesABestScoreItEqualled) {
    Host::Settings::Open(data.Path());
    Host::Settings::SetInt("HighScore", 12);
    Host::Settings::Save();
    GameScreen game(data.Path());
    auto crown = game.Find("Crown");
    auto recordText = game.Find("RecordText")->GetComponent<Host::Ui::Text>();
    auto scoreText = game.Find("Score")->GetComponent<Host::Ui::Text>();
    const Host::Color recordGold = recordText->color;
    const Host::Color scoreWhite = scoreText->color;
    ASSERT_NE(recordGold, scoreWhite);

    for (int lines : {4, 2, 1}) game.ViewModel()->AddScore(lines);  // 8, 11, 12
    ASSERT_EQ(scoreText->GetText(), "12");
    EXPECT_TRUE(crown->ActiveSelf()) << "equal is not past";
    EXPECT_EQ(recordText->color, recordGold);
    EXPECT_EQ(scoreText->color, scoreWhite);

    game.ViewModel()->AddScore(2);
    EXPECT_EQ(scoreText->GetText(), "15");
    EXPECT_FALSE(crown->ActiveSelf());
    EXPECT_EQ(recordText->color, (Host::Color{1, 1, 1, 1}));
    EXPECT_EQ(scoreText->color, recordGold);
}

// The hint is for new players: it shows at the start only while the best score is below 8.
TEST_F(GameScreenTest, TheHintShowsOnlyWhileTheBestScoreIsBelowEight) {
    for (const auto& [best, shown] : {std::pair{0, true}, {7, true}, {8, false}, {20, false}}) {
        SCOPED_TRACE(best);
        Host::Settings::Open(data.Path());
        Host::Settings::SetInt("HighScore", best);
        Host::Settings::Save();
        GameScreen game(data.Path());
        EXPECT_EQ(game.Find("Hint")->ActiveSelf(), shown);
        game.ViewModel()->AddScore(1);
        EXPECT_EQ(game.Find("Hint")->ActiveSelf(), shown) << "below 8 points";
    }
}

TEST_F(GameScreenTest, WithoutABestScoreThePanelIsHiddenAndTheHintShows) {
    GameScreen game(data.Path());
    EXPECT_FALSE(game.Find("Record")->ActiveSelf());
    EXPECT_TRUE(game.Find("Hint")->ActiveSelf());
    EXPECT_EQ(TextOf(game, "RecordText"), "0");
    EXPECT_EQ(TextOf(game, "Score"), "0");
}

// Preview 1 shows the next piece and preview 2 the one after: every filled cell of the piece's
// shape with its own tile, nothing else, and the box of the filled cells centred on the preview's
// object. Both follow the queue through a swap and through the spawn of a gravity step.
TEST_F(GameScreenTest, EachPreviewShowsItsOwnQueuedPieceCentredAndFollowsTheQueue) {
    GameScreen game(data.Path());
    auto board = game.Board();
    auto boardView = game.Find("Board")->GetComponent<Scenes::Games::Components::BoardView>();
    auto shows = [&](const std::string& name, const Board::PolyominoPtr& piece) {
        auto grid = game.Find(name + "Grid")->GetComponent<Host::Tilemap>();
        const auto& shape = piece->ReadonlyShape();
        std::size_t cells = 0;
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (int i = 0; i < shape.GetLength(0); ++i) {
            for (int j = 0; j < shape.GetLength(1); ++j) {
                if (shape(i, j) == 0) continue;
                ++cells;
                const Host::Vector3Int cell{j, -1 - i, 0};
                if (grid->GetTile(cell) != boardView->GetTile(piece->Scheme(), shape(i, j))) {
                    return ::testing::AssertionFailure()
                           << name << ": cell (" << i << ", " << j << ") not drawn with its tile";
                }
                const auto corner = grid->CellToWorld(cell);
                left = std::min(left, corner.x);
                right = std::max(right, corner.x + grid->cellSize);
                bottom = std::min(bottom, corner.y);
                top = std::max(top, corner.y + grid->cellSize);
            }
        }
        if (grid->TileCount() != cells) {
            return ::testing::AssertionFailure() << name << ": " << grid->TileCount() << " tiles";
        }
        const auto origin = game.Find(name)->Position();
        if (std::abs((left + right) / 2 - origin.x) > 1e-4f ||
            std::abs((bottom + top) / 2 - origin.y) > 1e-4f) {
            return ::testing::AssertionFailure()
                   << name << ": centred on (" << (left + right) / 2 << ", " << (bottom + top) / 2
                   << "), not on (" << origin.x << ", " << origin.y << ")";
        }
        return ::testing::AssertionSuccess();
    };
    auto bothShowTheQueue = [&] {
        EXPECT_TRUE(shows("Preview1", board->NextPolyominos()[0])) << "the next piece";
        EXPECT_TRUE(shows("Preview2", board->NextPolyominos()[1])) << "the one after";
    };
    bothShowTheQueue();

    // Through swaps and spawns, on an emptied board, until every kind of piece has been shown.
    std::set<int> schemes;
    for (int turn = 0; turn < 40 && schemes.size() < 7; ++turn) {
        SCOPED_TRACE(turn);
        FillRowsExcept(*board, 0, -1);  // room for every swap
        const auto queued = board->NextPolyominos()[0];
        if (turn % 3 == 0) {
            game.View()->OnShift(1);
            ASSERT_EQ(board->CurrentPolyomino(), queued) << "swapped";
        } else {
            game.View()->OnHardDrop();
            game.headless.Step();
            ASSERT_EQ(board->CurrentPolyomino(), queued) << "spawned";
        }
        bothShowTheQueue();
        schemes.insert(board->NextPolyominos()[0]->Scheme());
    }
    EXPECT_EQ(schemes.size(), 7u);
}

// Each lookup: the tile it gives and the warning it writes ("" for none).
TEST_F(GameScreenTest, TileLookupFallsBackToTheFirstSchemeOrToNoTileWithAWarning) {
    GameScreen game(data.Path());
    auto view = game.Find("Board")->GetComponent<Scenes::Games::Components::BoardView>();
    view->tiles3.clear();
    struct Case {
        int scheme;
        int flavor;
        Host::TilePtr tile;
        std::string warning;
    };
    const Case cases[] = {
        {2, 3, view->tiles2[2], ""},
        {2, 5, view->tiles2[0], ""},  // flavour 5 of four tiles wraps round
        {9, 1, view->tiles1[0], "Invalid scheme: 9, using scheme 1"},
        {3, 2, view->tiles1[0], "No tiles found for scheme 3, using tiles1[0]"},
        {2, 0, nullptr, "Invalid flavor: 0, no tile"},
        {2, -3, nullptr, "Invalid flavor: -3, no tile"},
        {2, INT_MIN, nullptr, "Invalid flavor: " + std::to_string(INT_MIN) + ", no tile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scheme) + " " + std::to_string(c.flavor));
        Host::Testing::LogCapture log;
        EXPECT_EQ(view->GetTile(c.scheme, c.flavor).get(), c.tile.get());
        EXPECT_EQ(log.Count(Host::LogType::Warning), c.warning.empty() ? 0u : 1u);
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
    }
}

// A second scene start of a started game scene builds and loads nothing.
TEST_F(GameScreenTest, ASecondSceneStartOfTheGameSceneDoesNothing) {
    GameScreen game(data.Path());
    const auto model = game.ViewModel();
    const auto piece = game.Board()->CurrentPolyomino();
    game.Scene()->OnSceneStart();
    EXPECT_EQ(game.ViewModel(), model);
    EXPECT_EQ(game.View()->Data(), model);
    EXPECT_EQ(game.Board()->CurrentPolyomino(), piece) << "no second gravity loop stepped";
    EXPECT_EQ(Inputs::InputManager::Instance()->OnTransformEvent.Count(), 1u);
}

// The unload first takes the game view off both input managers, the player map and the board,
// then unloads the child views: first preview, second preview, board view, score display. A child
// view missing from the scene data ends the unload at its turn, which shows the order: the views
// before it are unloaded, the ones after it are still loaded.
TEST_F(GameScreenTest, TheGameViewLeavesItsInputsAndBoardThenUnloadsPreviewsBoardViewAndScore) {
    using Scenes::Games::GameView;
    const std::pair<const char*, void (*)(GameView&)> missing[] = {
        {"first preview", [](GameView& v) { v.previewView1 = nullptr; }},
        {"second preview", [](GameView& v) { v.previewView2 = nullptr; }},
        {"board view", [](GameView& v) { v.boardView = nullptr; }},
        {"score display", [](GameView& v) { v.uiView = nullptr; }},
        {"none", [](GameView&) {}},
    };
    for (std::size_t turn = 0; turn < std::size(missing); ++turn) {
        SCOPED_TRACE(missing[turn].first);
        GameScreen game(data.Path());
        auto view = game.View();
        const auto preview1 = view->previewView1;
        const auto preview2 = view->previewView2;
        const auto boardView = view->boardView;
        const auto uiView = view->uiView;
        const bool loadedBefore[] = {preview1->Data() != nullptr, preview2->Data() != nullptr,
                                     boardView->Data() != nullptr, uiView->Data() != nullptr};
        ASSERT_EQ(std::count(std::begin(loadedBefore), std::end(loadedBefore), true), 4);
        missing[turn].second(*view);
        Host::Task<> unload = view->UnloadData();
        EXPECT_EQ(unload.IsFaulted(), turn < 4);

        const auto input = Inputs::InputManager::Instance();
        EXPECT_EQ(input->OnTransformEvent.Count() + input->OnDropEvent.Count() +
                      input->OnHardDropEvent.Count() + input->OnShiftEvent.Count(),
                  0u);
        const auto touch = view->touchInputManager;
        EXPECT_EQ(touch->OnTransformEvent.Count() + touch->OnDropEvent.Count() +
                      touch->OnHardDropEvent.Count() + touch->OnShiftEvent.Count(),
                  0u);
        EXPECT_FALSE(input->InputActions()->Player().enabled());
        const bool loaded[] = {preview1->Data() != nullptr, preview2->Data() != nullptr,
                               boardView->Data() != nullptr, uiView->Data() != nullptr};
        for (std::size_t child = 0; child < 4; ++child) {
            EXPECT_EQ(loaded[child], child >= turn) << "child view " << child;
        }

        // A landing that clears a row no longer scores: the row is full but for the cells the
        // falling piece comes to rest on.
        const auto board = game.Board();
        const auto ghost = board->GetGhostPos();
        FillRowsExcept(*board, 1, -1);
        const auto& shape = board->CurrentPolyomino()->ReadonlyShape();
        for (int i = 0; i < shape.GetLength(0); ++i) {
            for (int j = 0; j < shape.GetLength(1); ++j) {
                if (shape(i, j) != 0 && ghost.y - i == 0) {
                    BoardTestAccess::SetCell(*board, ghost.x + j, 0, 0);
                }
            }
        }
        board->HardDrop();
        ASSERT_EQ(board->TotalLinesCleared(), 1);
        EXPECT_EQ(game.ViewModel()->Score()->Value(), 0);

        view->previewView1 = preview1;
        view->previewView2 = preview2;
        view->boardView = boardView;
        view->uiView = uiView;
    }
}

// Restarting ten times leaves the same number of scene objects and unfinished tasks, and frees
// every old game (its board, and with it every subscription on it).
TEST_F(GameScreenTest, TenRestartsLeaveNothingBehind) {
    GameScreen game(data.Path());
    std::vector<std::size_t> objects;
    std::vector<std::size_t> tasks;
    std::vector<std::weak_ptr<Board>> oldBoards;
    for (int i = 0; i < 10; ++i) {
        game.PlayToGameOver();
        oldBoards.push_back(game.Board());
        game.View()->OnTransform({1, 0});
        game.headless.Step(3);
        objects.push_back(game.headless.host.Objects().size());
        tasks.push_back(Host::detail::UnfinishedCount());
    }
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(objects[i], objects[0]) << "after restart " << i + 1;
        EXPECT_EQ(tasks[i], tasks[0]) << "after restart " << i + 1;
    }
    for (const auto& old : oldBoards) EXPECT_TRUE(old.expired());
    // The old game's gravity has ended: the new game alone steps.
    const auto board = game.Board();
    game.headless.Step(120);
    EXPECT_FALSE(board->IsGameOver());
}

}  // namespace
