// The game screen played through the input system: keys, a gamepad's buttons and fingers injected
// into the headless backend reach the board in the frame they arrive before; a whole game by keys;
// what input does after game over and after a restart.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Host/Testing/LogCapture.h"
#include "Host/Testing/ScriptedPlay.h"
#include "Host/Testing/TempFolder.h"
#include "Scripts/Entities/Tests/BoardTesting.h"
#include "Scripts/Inputs/InputManager.h"
#include "Scripts/Scenes/Games/Tests/GameScreen.h"

namespace {

using Entities::Blockfalls::Board;
using Entities::Blockfalls::BoardTestAccess;
using Host::Testing::ScriptedPlay;
using Scenes::Games::Testing::GameScreen;

// The default screen of GameScreen: 540 x 960, 24 world units high (40 pixels a unit), the world
// origin at the screen's centre.
constexpr float kPixelsPerUnit = 40;
Host::Vector2 Pixel(float worldX, float worldY) {
    return {270 + worldX * kPixelsPerUnit, 480 - worldY * kPixelsPerUnit};
}

// Script lines for a finger: down at world (x, y), then moves by (dx, dy) in `steps` steps one
// frame apart (from `t` on), then up, one frame later.
std::string Drag(double t, float x, float y, float dx, float dy, int steps) {
    std::string text;
    const double frame = 1.0 / 60.0;
    auto line = [&](double at, const char* kind, float wx, float wy) {
        const auto p = Pixel(wx, wy);
        text += std::to_string(at) + " finger " + kind + " " + std::to_string(p.x) + " " +
                std::to_string(p.y) + "\n";
    };
    line(t, "down", x, y);
    for (int i = 1; i <= steps; ++i) {
        line(t + i * frame * 3, "move", x + dx * i / steps, y + dy * i / steps);
    }
    line(t + (steps + 1) * frame * 3, "up", x + dx, y + dy);
    return text;
}

class GameInputTest : public ::testing::Test {
protected:
    // Plays `script` on the game, for at least `seconds` of game time.
    void Play(GameScreen& game, const std::string& script, double seconds = 0) {
        ScriptedPlay::Parse(script).Play(
            game.headless.loop, seconds, 1.0 / 60.0,
            [&](const Host::Testing::ScriptEvent& e) { game.Dispatch(e); });
    }

    Host::Testing::TempFolder data{"blockfall-input"};
};

// Each line: one device event injected before a frame, and what the board shows after exactly
// that frame (and not before it).
TEST_F(GameInputTest, ADeviceEventBeforeAFrameReachesTheBoardInThatFrame) {
    struct Case {
        const char* line;
        std::function<bool(const Board&, const Board::PolyominoPtr& before, Host::Vector2Int pos)>
            done;
    };
    const auto moved = [](int dx, int dy) {
        return [=](const Board& b, const Board::PolyominoPtr& before, Host::Vector2Int pos) {
            return b.CurrentPolyomino() == before && before->Pos().x == pos.x + dx &&
                   before->Pos().y == pos.y + dy;
        };
    };
    const auto landed = [](const Board&, const Board::PolyominoPtr& before, Host::Vector2Int) {
        return before->IsLanded();
    };
    const auto swapped = [](const Board& b, const Board::PolyominoPtr& before, Host::Vector2Int) {
        return b.CurrentPolyomino() != before && !before->IsLanded();
    };
    const Case cases[] = {
        {"key rightArrow", moved(1, 0)},
        {"key f", moved(1, 0)},
        {"key leftArrow", moved(-1, 0)},
        {"key s", moved(-1, 0)},
        {"key j", moved(0, -1)},
        {"key space", landed},
        {"key tab", swapped},
        {"button south", landed},
        {"button west", moved(0, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        GameScreen game(data.Path());
        auto board = game.Board();
        const auto piece = board->CurrentPolyomino();
        const auto pos = piece->Pos();
        game.Dispatch(ScriptedPlay::Parse(std::string("0 ") + c.line).Events().at(0));
        EXPECT_FALSE(c.done(*board, piece, pos)) << "nothing happens before the frame";
        game.headless.Step();
        EXPECT_TRUE(c.done(*board, piece, pos));
    }
}

TEST_F(GameInputTest, TheRotateKeysTurnThePieceClockwiseAndBack) {
    GameScreen game(data.Path());
    auto board = game.Board();
    // A piece whose turn shows in its shape: not the square.
    for (int i = 0; i < 20 && board->CurrentPolyomino()->Scheme() == 2; ++i) {
        game.View()->OnHardDrop();
        game.headless.Step();
    }
    const auto piece = board->CurrentPolyomino();
    const auto shape = piece->ReadonlyShape();
    Play(game, "0 key upArrow\n");
    EXPECT_NE(piece->ReadonlyShape(), shape) << "turned";
    Play(game, "0 key downArrow\n");
    EXPECT_EQ(piece->ReadonlyShape(), shape) << "turned back";
}

// Hard drops by the space key until the game ends, then a sideways key starts a new game.
TEST_F(GameInputTest, AGameByKeysRunsToGameOverAndASidewaysKeyRestartsIt) {
    Host::Testing::LogCapture log;
    GameScreen game(data.Path());
    auto board = game.Board();
    std::string script;
    for (int i = 0; i < 120; ++i) script += std::to_string(0.05 * i) + " key space\n";
    Play(game, script);
    ASSERT_TRUE(board->IsGameOver());
    EXPECT_TRUE(log.Contains("Game Over! Your score: 0"));
    EXPECT_TRUE(log.Contains("HardDrop")) << "the input manager's log line for the key";

    // A rotation and a hard drop after game over keep the game; a sideways key reloads the scene.
    const auto oldScene = game.Scene();
    Play(game, "0 key upArrow\n0.05 key space\n0.1 button south\n", 0.2);
    EXPECT_TRUE(oldScene);
    Play(game, "0 key leftArrow\n", 0.05);
    EXPECT_FALSE(oldScene) << "reloaded";
    ASSERT_NE(game.Board(), board);
    EXPECT_FALSE(game.Board()->IsGameOver());

    // The new game takes the keys; the old one, held here, no longer does.
    const auto piece = game.Board()->CurrentPolyomino();
    const int x = piece->Pos().x;
    const auto oldPiece = board->CurrentPolyomino();
    Play(game, "0 key rightArrow\n", 0.05);
    EXPECT_EQ(piece->Pos().x, x + 1);
    EXPECT_EQ(board->CurrentPolyomino(), oldPiece);
    EXPECT_EQ(Inputs::InputManager::Instance()->OnTransformEvent.Count(), 1u)
        << "only the new game view listens";
}

TEST_F(GameInputTest, AFingerDragMovesATapRotatesAndAFlickDownHardDrops) {
    GameScreen game(data.Path());
    auto board = game.Board();
    for (int i = 0; i < 20 && board->CurrentPolyomino()->Scheme() == 2; ++i) {
        game.View()->OnHardDrop();
        game.headless.Step();
    }
    const auto piece = board->CurrentPolyomino();
    const int x = piece->Pos().x;
    Play(game, Drag(0, 0, 0, -2.1f, 0, 6), 0.5);
    EXPECT_EQ(piece->Pos().x, x - 2) << "two columns left";

    const auto shape = piece->ReadonlyShape();
    const auto tap = Pixel(0, 0);
    Play(game,
         "0 finger down " + std::to_string(tap.x) + " " + std::to_string(tap.y) +
             "\n0.05 finger up " + std::to_string(tap.x) + " " + std::to_string(tap.y) + "\n",
         0.2);
    EXPECT_NE(piece->ReadonlyShape(), shape) << "turned";
    EXPECT_EQ(piece->Pos().x, x - 2);
    EXPECT_FALSE(piece->IsLanded());

    // Down fast: 0.75 units a frame (45 units a second), lifted in the frame of the last move.
    std::string flick;
    for (int i = 0; i <= 4; ++i) {
        const auto p = Pixel(0, 4 - 0.75f * i);
        const std::string at = std::to_string(i / 60.0) + " finger ";
        const std::string where = " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        flick += at + (i == 0 ? "down" : "move") + where;
        if (i == 4) flick += at + "up" + where;
    }
    Play(game, flick, 0.3);
    EXPECT_TRUE(piece->IsLanded()) << "the flick hard-dropped";
}

TEST_F(GameInputTest, AfterGameOverFingersRestartBySidewaysDownwardOrUpwardDragsOnly) {
    struct Case {
        const char* what;
        std::string script;
        bool restarts;
    };
    const auto tap = Pixel(0, 0);
    const std::string tapScript = "0 finger down " + std::to_string(tap.x) + " " +
                                  std::to_string(tap.y) + "\n0.05 finger up " +
                                  std::to_string(tap.x) + " " + std::to_string(tap.y) + "\n";
    const Case cases[] = {
        {"a tap", tapScript, false},
        {"a drag right", Drag(0, 0, 0, 1.5f, 0, 4), true},
        {"a slow drag down", Drag(0, 0, 0, 0, -1.5f, 12), true},
        {"a drag up", Drag(0, 0, 0, 0, 1.5f, 4), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameScreen game(data.Path());
        game.PlayToGameOver();
        ASSERT_TRUE(game.Board()->IsGameOver());
        const auto oldScene = game.Scene();
        Play(game, c.script, 1);
        EXPECT_EQ(!oldScene, c.restarts);
    }
}

}  // namespace
