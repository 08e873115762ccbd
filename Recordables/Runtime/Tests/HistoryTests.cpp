/*
 * Checks History as a list of records ordered by turn, together with a current turn that may or
 * may not have a record. Make fills a history through Record from a list of pairs, and Contents
 * reads it back through Get into one string, so a table row can state the whole expected content.
 * The tests cover what Record cuts, how Goto moves the turn, and what Undoable, Redoable and
 * Resetable answer at different turns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Recordables/Runtime/History.h"

namespace Brenn::Recordables {
namespace {

using Record = std::shared_ptr<std::string>;

// Records each (turn, name) in order and returns the history.
History<Record> Make(const std::vector<std::pair<int, std::string>>& records) {
    History<Record> history;
    for (const auto& [turn, name] : records)
        history.Record(turn, std::make_shared<std::string>(name));
    return history;
}

// "turn:name" for every turn in [from, to] that has a record.
std::string Contents(const History<Record>& history, int from = -5, int to = 20) {
    std::string text;
    // Asks turn by turn, so gaps are covered too: Get gives null there and the turn is left out.
    // The default range reaches below 0 and above the turns used here, so a stray record would
    // show up in the text.
    for (int turn = from; turn <= to; ++turn) {
        if (auto record = history.Get(turn))
            text += (text.empty() ? "" : " ") + std::to_string(turn) + ":" + *record;
    }
    return text;
}

TEST(History, StartsWithNoTurnAndNoRecords) {
    History<Record> history;
    EXPECT_EQ(history.Turn(), -1);
    EXPECT_EQ(history.Get(0), nullptr);
    EXPECT_FALSE(history.Undoable());
    EXPECT_FALSE(history.Redoable());
    EXPECT_FALSE(history.Resetable());
}

TEST(History, RecordKeepsTurnsOrderedAndCutsLaterOnes) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> records;
        int turn;
        std::string contents;
    };
    // Recording cuts the given turn and everything above it, then appends: with 0, 2 and 4
    // present, recording 3 leaves 0, 2, 3. Recording the current turn again changes nothing, so
    // "x" does not replace "b" in the second row.
    const std::vector<Case> cases = {
        {"turns in a row", {{0, "a"}, {1, "b"}, {2, "c"}}, 2, "0:a 1:b 2:c"},
        {"the current turn again is ignored", {{0, "a"}, {1, "b"}, {1, "x"}}, 1, "0:a 1:b"},
        {"a turn above every one removes nothing",
         {{0, "a"}, {1, "b"}, {7, "c"}},
         7,
         "0:a 1:b 7:c"},
        {"a present turn cuts it and every later one",
         {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {1, "x"}},
         1,
         "0:a 1:x"},
        {"a missing turn in between cuts the later ones",
         {{0, "a"}, {2, "b"}, {4, "c"}, {3, "x"}},
         3,
         "0:a 2:b 3:x"},
        {"a turn below every one starts the list again", {{5, "a"}, {6, "b"}, {2, "x"}}, 2, "2:x"},
        {"and the list grows in order from there",
         {{5, "a"}, {6, "b"}, {2, "x"}, {3, "y"}},
         3,
         "2:x 3:y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto history = Make(c.records);
        EXPECT_EQ(history.Turn(), c.turn);
        EXPECT_EQ(Contents(history), c.contents);
    }
}

TEST(History, GotoMovesTheTurnEvenWithoutARecord) {
    auto history = Make({{0, "a"}, {1, "b"}, {2, "c"}});
    EXPECT_EQ(*history.Goto(1), "b");
    EXPECT_EQ(history.Turn(), 1);
    // Turn 9 has no record, so the result is null, yet 9 still becomes the current turn and the
    // records stay as they were.
    EXPECT_EQ(history.Goto(9), nullptr);
    EXPECT_EQ(history.Turn(), 9);
    EXPECT_EQ(history.Get(-1), nullptr);
    EXPECT_EQ(Contents(history), "0:a 1:b 2:c");
}

TEST(History, UndoableRedoableResetableFollowTheCurrentTurn) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> records;
        int gotoTurn;  // -100: stay at the last recorded turn
        bool undoable, redoable, resetable;
    };
    // At turn 5 with records 0 and 1, Undoable is false while Redoable and Resetable are true,
    // although no later record exists. With records at 3 and 4 only, turn 4 can be undone but not
    // reset.
    const std::vector<Case> cases = {
        {"single record", {{0, "a"}}, -100, false, false, false},
        {"at the last of three", {{0, "a"}, {1, "b"}, {2, "c"}}, -100, true, false, true},
        {"in the middle", {{0, "a"}, {1, "b"}, {2, "c"}}, 1, true, true, true},
        {"at the first", {{0, "a"}, {1, "b"}, {2, "c"}}, 0, false, true, false},
        {"at a turn without a record", {{0, "a"}, {1, "b"}}, 5, false, true, true},
        {"first recorded turn above 0", {{3, "a"}, {4, "b"}}, -100, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto history = Make(c.records);
        if (c.gotoTurn != -100) history.Goto(c.gotoTurn);
        EXPECT_EQ(history.Undoable(), c.undoable);
        EXPECT_EQ(history.Redoable(), c.redoable);
        EXPECT_EQ(history.Resetable(), c.resetable);
    }
}

TEST(History, ResetableIsFalseWhenTheCurrentRecordIsTheFirstOne) {
    auto history = Make({{0, "a"}, {1, "b"}});
    // Turn 2 now holds the very object of turn 0, so there is nothing to reset. The comparison is
    // by pointer, not by text.
    history.Record(2, history.Get(0));
    EXPECT_FALSE(history.Resetable());
    history.Record(3, std::make_shared<std::string>("a"));  // equal text, another object
    EXPECT_TRUE(history.Resetable());
}

}  // namespace
}  // namespace Brenn::Recordables
