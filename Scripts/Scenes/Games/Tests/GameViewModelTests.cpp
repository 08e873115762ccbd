// The game view model: the new game's board, points for cleared lines, the stored best score.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Host/Files/Settings.h"
#include "Host/Testing/TempFolder.h"
#include "Scripts/Scenes/Games/GameViewModel.h"

namespace {

namespace fs = std::filesystem;
using Entities::Blockfalls::Board;
using Host::AtomicWriteStep;
using Scenes::Games::GameViewModel;

// Each test gets the game's settings opened on a temporary folder of its own, and counts saves.
class GameViewModelTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the folder and the counter are ready
    // when the hook is set.
    GameViewModelTest() { OpenSettings(); }
    // A destructor's body runs before its members are destroyed, so the settings are opened anew
    // while temp_ still exists.
    ~GameViewModelTest() override { Host::Settings::Open(std::string()); }

    // Opens the folder's settings.json as a new start of the game would.
    void OpenSettings() {
        Host::Settings::Open(folder_);
        // Only the WriteTemporary step counts, so a save adds one to saves_ however many other
        // steps it reports. The hook sits on the shared store and is set again after each opening.
        Host::Settings::Store().SetSaveStepHook([this](AtomicWriteStep step) {
            if (step == AtomicWriteStep::WriteTemporary) ++saves_;
        });
    }
    // The best score as a later run would read it from disk.
    int StoredHighScore() const {
        // A store of its own reads the folder, so a value merely set in the shared settings does
        // not show here. The fallback is -1 because 0 could be a stored score.
        return Host::SettingsStore(folder_).GetInt(GameViewModel::KeyHighScore, -1);
    }
    // Writes through a separate store, whose save the hook does not count, then opens the shared
    // settings again so that they load the new value. Call it before making the view model, which
    // reads the best score when constructed.
    void StoreHighScore(int value) {
        Host::SettingsStore store(folder_);
        store.SetInt(GameViewModel::KeyHighScore, value);
        store.Save();
        OpenSettings();
    }

    Host::Testing::TempFolder temp_{"blockfall-viewmodel"};
    // Initialised from temp_, so it must stay declared after it.
    const std::string folder_ = temp_.Path();
    int saves_ = 0;
};

// Every (previous, current) a value hands its collector after the first call.
struct Writes {
    // Collect calls back at once, while subscription is still being initialised; first and seen
    // must therefore be declared before it. The callback holds this object's address, so a Writes
    // must stay where it was made.
    explicit Writes(Brenn::Reactives::ReadonlyReactive<int>& value)
        : subscription(value.Collect([this](int previous, int current, const auto&) {
              // The call made on subscribing reports the present value and is no write. With a
              // score of 3, clearing four lines afterwards leaves just {3, 11} in seen.
              if (first) {
                  first = false;
                  return;
              }
              seen.emplace_back(previous, current);
          })) {}
    ~Writes() { subscription->Dispose(); }

    bool first = true;
    std::vector<std::pair<int, int>> seen;
    Host::Rx::DisposablePtr subscription;
};

// The views read and collect the two values; only the view model writes them.
template <class Model>
concept ValuesWritableByViews = requires(const Model& model) { model.Score()->SetValue(1); } ||
                                requires(const Model& model) { model.HighScore()->SetValue(1); };
// An ill-formed SetValue call makes the concept false instead of stopping the build; the assertion
// fails as soon as either value accepts a write through a const model.
static_assert(!ValuesWritableByViews<GameViewModel>);

TEST_F(GameViewModelTest, ANewGameHasARecordedEmptyTenByTwentyBoardAndAZeroScore) {
    GameViewModel model;
    const auto& board = model.Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Size(), (Host::Vector2Int{10, 20}));
    ASSERT_NE(board->History(), nullptr) << "views collect the board at once";
    EXPECT_EQ(board->History()->Turn(), 0);
    EXPECT_FALSE(board->Undoable());
    EXPECT_EQ(board->CurrentPolyomino(), nullptr);
    EXPECT_EQ(board->NextPolyominos().Count(), 0);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 20; ++y) ASSERT_EQ(board->Grid()(x, y), 0) << x << ", " << y;
    EXPECT_EQ(model.Score()->Value(), 0);
    EXPECT_EQ(model.HighScore()->Value(), 0) << "a fresh install has no best score";

    // Counted because the expectations inside the callback would pass unnoticed if it were never
    // called. The first call has no previous board and no transitions.
    int calls = 0;
    auto subscription = board->Collect([&](const std::shared_ptr<const Board>& previous,
                                           const std::shared_ptr<const Board>& current,
                                           const Brenn::Recordables::TransitionsPtr& transitions) {
        ++calls;
        EXPECT_EQ(previous, nullptr);
        EXPECT_EQ(current, board->Current());
        EXPECT_EQ(transitions, nullptr);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_NE(board->Current(), nullptr);
    subscription->Dispose();

    GameViewModel another;
    EXPECT_NE(another.Board(), board) << "every game has a board of its own";
}

TEST_F(GameViewModelTest, AGivenBoardIsKeptAndTheStoredBestScoreIsRead) {
    StoreHighScore(42);
    auto board = std::make_shared<Board>(6, 8);
    // Recorded before the view model gets it, so turn 0 below is this record.
    board->Record();
    GameViewModel model(board);
    EXPECT_EQ(model.Board(), board);
    EXPECT_EQ(model.HighScore()->Value(), 42);
    EXPECT_EQ(model.Score()->Value(), 0);
    EXPECT_EQ(board->History()->Turn(), 0) << "the view model records nothing itself";

    auto other = std::make_shared<Board>();
    model.SetBoard(other);
    EXPECT_EQ(model.Board(), other);
}

TEST_F(GameViewModelTest, EachLandingAddsThePointsOfItsClearedLinesInOneWrite) {
    const struct {
        int lines;
        // Points stop growing at four lines: 5, 20 and INT_MAX lines all give 8, so a huge count
        // must neither overflow nor run past the end of a table.
        int points;
    } cases[] = {{1, 1}, {2, 3}, {3, 5}, {4, 8}, {5, 8}, {20, 8}, {INT_MAX, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        GameViewModel model;
        model.AddScore(2);  // starts from 3, so that an assignment of the points would show
        // Subscribed after the first AddScore, so the step from 0 to 3 is not among the writes.
        Writes writes(*model.Score());
        model.AddScore(c.lines);
        EXPECT_EQ(model.Score()->Value(), 3 + c.points);
        // A single pair proves that the points arrive together: three lines give {3, 8}, not a
        // write for each line.
        EXPECT_EQ(writes.seen, (std::vector<std::pair<int, int>>{{3, 3 + c.points}}));
    }
}

TEST_F(GameViewModelTest, NoClearedLinesChangeNothingAndNotifyNobody) {
    for (int lines : {0, -1, -4, INT_MIN}) {
        SCOPED_TRACE(lines);
        GameViewModel model;
        // Starting from 1 rather than 0 shows up a reset as well as a subtraction.
        model.AddScore(1);
        Writes writes(*model.Score());
        model.AddScore(lines);
        EXPECT_EQ(model.Score()->Value(), 1);
        EXPECT_TRUE(writes.seen.empty());
    }
}

TEST_F(GameViewModelTest, ScoresAddUpOverAGame) {
    GameViewModel model;
    model.AddScore(2);
    model.AddScore(2);
    // Two lines give 3 points each time, 6 in all; four lines and then one add 8 and 1, which
    // makes 15.
    EXPECT_EQ(model.Score()->Value(), 6);
    model.AddScore(4);
    model.AddScore(1);
    EXPECT_EQ(model.Score()->Value(), 15);
}

TEST_F(GameViewModelTest, AScoreThatDoesNotBeatTheBestScoreWritesNothing) {
    const struct {
        const char* name;
        int stored;  // -1: nothing stored
        // Lines cleared by each landing, not points: {2, 2} scores 6 and only ties with the stored
        // 6, while {4} scores 8 against 9.
        std::vector<int> landings;
    } cases[] = {
        {"no best score, no points", -1, {}},
        {"equal to the best score", 6, {2, 2}},
        {"below the best score", 9, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored >= 0) {
            StoreHighScore(c.stored);
        } else {
            // The cases share one folder, so the file is removed and the settings opened again to
            // forget what was loaded from it.
            fs::remove(folder_ + "/settings.json");
            OpenSettings();
        }
        // Reset after the setup, so that only saves made by the view model count.
        saves_ = 0;
        GameViewModel model;
        for (int lines : c.landings) model.AddScore(lines);
        model.UpdateRecord();
        EXPECT_EQ(saves_, 0);
        // With nothing stored the key must stay absent; a game without points may not write a 0.
        EXPECT_EQ(Host::Settings::HasKey(GameViewModel::KeyHighScore), c.stored >= 0);
        EXPECT_EQ(Host::Settings::GetInt(GameViewModel::KeyHighScore, -1), c.stored);
        EXPECT_EQ(StoredHighScore(), c.stored);
    }
}

TEST_F(GameViewModelTest, ABeatenBestScoreIsStoredAndSavedButHighScoreKeepsTheOldOne) {
    StoreHighScore(5);
    GameViewModel model;
    // Collected before the record is beaten, so a change of HighScore during UpdateRecord would be
    // seen.
    Writes highScoreWrites(*model.HighScore());
    model.AddScore(4);  // 8
    model.UpdateRecord();
    EXPECT_EQ(saves_, 1);
    EXPECT_EQ(StoredHighScore(), 8) << "saved to disk, not only set in memory";
    EXPECT_EQ(model.HighScore()->Value(), 5);
    EXPECT_TRUE(highScoreWrites.seen.empty());
}

TEST_F(GameViewModelTest, AFirstGameWithPointsStoresItsScore) {
    GameViewModel model;
    // One point is enough, as a missing best score reads as 0.
    model.AddScore(1);
    model.UpdateRecord();
    EXPECT_EQ(saves_, 1);
    EXPECT_EQ(StoredHighScore(), 1);
}

TEST_F(GameViewModelTest, TheNextGameShowsTheBestScoreSetByTheLastOne) {
    {
        GameViewModel first;
        first.AddScore(3);
        first.AddScore(3);  // 10
        first.UpdateRecord();
    }
    // Made without opening the settings again, so the value comes from the shared store;
    // afterRestart below reads it back from the file.
    GameViewModel second;
    EXPECT_EQ(second.HighScore()->Value(), 10);
    EXPECT_EQ(second.Score()->Value(), 0);

    OpenSettings();  // the next run of the game
    GameViewModel afterRestart;
    EXPECT_EQ(afterRestart.HighScore()->Value(), 10);
}

}  // namespace
