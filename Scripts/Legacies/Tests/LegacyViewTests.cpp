// The older per-tile views on a small scene: a piece view per added piece, in order; a cell view
// per filled cell, the first being the template cell; moves followed and logged, rotations only
// logged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Graphics/Camera.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/LogCapture.h"
#include "Scripts/Entities/Tests/BoardTesting.h"
#include "Scripts/Legacies/Components/BoardView.h"
#include "Scripts/Legacies/Components/ComponentTypes.h"

namespace {

using Entities::Blockfalls::Board;
using Entities::Blockfalls::BoardTestAccess;
using Entities::Blockfalls::Polyomino;
using Entities::Blockfalls::Testing::Piece;
using Legacies::Components::BoardView;
using Legacies::Components::PolyominoView;
using Legacies::Components::TileView;
using Strings = std::vector<std::string>;

// Loads the "Legacy" scene without a display, finds its BoardView and gives it a new board. Each
// test then puts pieces on the board, calls Record or Transform, and looks at the piece views that
// result.
class LegacyViewTest : public ::testing::Test {
protected:
    LegacyViewTest() {
        // The types are registered before the scene is loaded, because the loader has to find them
        // by their registered names.
        Host::RegisterCameraType();
        Legacies::Components::RegisterComponentTypes();
        scene.host.LoadSceneNow("Legacy");
        view = scene.host.FindFirstActive<BoardView>();
        board = std::make_shared<Board>();
        // Recorded once before the view subscribes, so that the changes it follows are the ones
        // the tests make.
        board->Record();
        Host::Task<> load = view->LoadData(board);
        // No test runs any frames, so a load that suspended here would leave the view without its
        // subscription.
        EXPECT_TRUE(load.IsCompleted());
    }

    // The piece views made so far, in creation order.
    std::vector<Host::Ref<PolyominoView>> PieceViews() const {
        std::vector<Host::Ref<PolyominoView>> views;
        for (const auto& object : scene.host.Objects()) {
            // Views are found by the name Duplicate gives each clone. The counts the tests expect
            // hold only if the template is not among them.
            if (object->Name() == "Polyomino")
                views.push_back(object->GetComponent<PolyominoView>());
        }
        return views;
    }

    // Declared before view and board, so it is destroyed after them, members being destroyed in
    // reverse order.
    Host::Testing::HeadlessScene scene{LEGACIES_TEST_SCENES_DIR};
    Host::Ref<BoardView> view;
    std::shared_ptr<Board> board;
};

TEST_F(LegacyViewTest, PiecesAddedInOneRecordGetTheirViewsInListOrder) {
    const auto first = Piece(1);
    const auto second = Piece(3);
    // Both pieces are put on the board before the single Record, so one list of transitions
    // carries both additions.
    BoardTestAccess::PutFalling(*board, first, {2, 10});
    BoardTestAccess::PutFalling(*board, second, {6, 4});
    board->Record();
    EXPECT_FALSE(view->IsHandling()) << "each view is made at once, so the queue has drained";

    const auto views = PieceViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->Data(), first);
    EXPECT_EQ(views[1]->Data(), second);
    // (Pos.x - 10 / 2 - 0.5, Pos.y - 20 / 2 - 0.5)
    EXPECT_EQ(views[0]->Object().LocalPosition(), (Host::Vector3{-3.5f, -0.5f, 0}));
    // Here 6 - 5 - 0.5 gives 0.5 and 4 - 10 - 0.5 gives -6.5.
    EXPECT_EQ(views[1]->Object().LocalPosition(), (Host::Vector3{0.5f, -6.5f, 0}));
    EXPECT_FALSE(views[0]->Object().Parent()) << "at the top of the scene";
    EXPECT_FALSE(PieceViews()[0]->Object().GetComponent<BoardView>());

    // A record without additions makes no views; the template itself is never loaded.
    board->Record();
    EXPECT_EQ(PieceViews().size(), 2u);
    EXPECT_FALSE(view->polyominoViewTemplate->Data());
}

TEST_F(LegacyViewTest, EveryFilledCellGetsACellViewTheFirstBeingTheTemplateCell) {
    // All schemes share one board and the views pile up, so back() is the view of the piece just
    // added.
    for (int scheme = 1; scheme <= 7; ++scheme) {
        SCOPED_TRACE(scheme);
        const auto piece = Piece(scheme);
        BoardTestAccess::PutFalling(*board, piece, {3, 15});
        board->Record();
        const auto pieceView = PieceViews().back();
        ASSERT_EQ(pieceView->Data(), piece);
        const auto& cells = pieceView->TileViews();
        ASSERT_EQ(cells.size(), 4u);
        EXPECT_EQ(cells[0], pieceView->tileViewDefault) << "the clone's own template cell";
        // The clone's field must point at its own copy of the cell. If it still pointed at the
        // template's, every new piece would move and claim that same cell.
        EXPECT_NE(cells[0], view->polyominoViewTemplate->tileViewDefault);

        // Cell views sit at (row, column) of the filled cells, under the piece view, in the grid
        // enumeration's order: the row index innermost.
        const auto& shape = piece->ReadonlyShape();
        std::vector<Host::Vector3> expected;
        for (int b = 0; b < shape.GetLength(1); ++b) {
            for (int a = 0; a < shape.GetLength(0); ++a) {
                if (shape(a, b) != 0)
                    expected.push_back({static_cast<float>(a), static_cast<float>(b), 0});
            }
        }
        std::vector<Host::Vector3> actual;
        for (const auto& cell : cells) {
            EXPECT_EQ(cell->Object().Parent(), pieceView->GameObject());
            actual.push_back(cell->Object().LocalPosition());
        }
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(LegacyViewTest, AMoveIsLoggedAndFollowedARotationOnlyLogged) {
    const auto piece = Piece(6);
    BoardTestAccess::PutFalling(*board, piece, {4, 15});
    board->Record();
    const auto pieceView = PieceViews().at(0);
    const auto start = pieceView->Object().LocalPosition();
    const std::string tag = "[Brenn.Legacies.Components.PolyominoView.OnDataChanged] ";
    // The view's own lines (the board logs its operations too).
    const auto viewLines = [&](const Host::Testing::LogCapture& log) {
        Strings lines;
        for (const auto& text : log.Texts()) {
            // rfind with start 0 can match only at the very beginning, which makes this a prefix
            // test.
            if (text.rfind(tag, 0) == 0) lines.push_back(text);
        }
        return lines;
    };

    Host::Testing::LogCapture log;
    // The x part moves by columns, here from 4 to 5; the y part used below turns the piece.
    board->Transform({1, 0});
    EXPECT_EQ(viewLines(log),
              (Strings{tag + "transitions.Cout:1", tag + "movedTransition: (5, 15)"}));
    EXPECT_EQ(pieceView->Object().LocalPosition(), (Host::Vector3{start.x + 1, start.y, 0}));

    log.Clear();
    // Despite its name this is the shape before the turn. It has to be a copy, since a reference
    // would compare the shape with itself below.
    const auto turned = piece->ReadonlyShape();
    board->Transform({0, 1});
    ASSERT_NE(piece->ReadonlyShape(), turned) << "the piece did turn";
    EXPECT_EQ(viewLines(log), Strings{tag + "transitions.Cout:1"});
    EXPECT_EQ(pieceView->Object().LocalPosition(), (Host::Vector3{start.x + 1, start.y, 0}));
    EXPECT_EQ(pieceView->TileViews().size(), 4u) << "the cells stay as they were";

    // Two columns in one record: the count line once per transition, every move followed.
    log.Clear();
    // Moving from column 5 to 7 yields one moved transition per column, through (6, 15) and (7,
    // 15).
    board->Transform({2, 0});
    EXPECT_EQ(viewLines(log),
              (Strings{tag + "transitions.Cout:2", tag + "movedTransition: (6, 15)",
                       tag + "transitions.Cout:2", tag + "movedTransition: (7, 15)"}));
    // One column from the first move and two from this one make start.x + 3.
    EXPECT_EQ(pieceView->Object().LocalPosition(), (Host::Vector3{start.x + 3, start.y, 0}));

    // Unloaded, the view no longer follows.
    Host::Task<> unload = pieceView->UnloadData();
    // Cleared after unloading, so that only lines caused by the next move would be caught.
    log.Clear();
    board->Transform({-1, 0});
    EXPECT_TRUE(viewLines(log).empty());
    // The piece has gone back to column 6, while the view keeps the place it had for column 7.
    EXPECT_EQ(pieceView->Object().LocalPosition().x, start.x + 3);
}

TEST_F(LegacyViewTest, ACellDuplicateSitsAtTheParentsLocalPointWithZZero) {
    auto cell = view->polyominoViewTemplate->tileViewDefault;
    auto parent = cell->Object().Parent();
    // The parent's depth of 7 would show up in the copy's world position if Duplicate did not
    // clear z.
    parent->SetLocalPosition({10, 20, 7});
    auto copy = cell->Duplicate({2, 3});
    EXPECT_EQ(copy->Object().Parent(), parent);
    // The parent's offset is added to the cell: 10 + 2 and 20 + 3.
    EXPECT_EQ(copy->Object().Position(), (Host::Vector3{12, 23, 0}));
    cell->SetPos({1, 2});
    // SetPos works in local space, so the parent's offset plays no part.
    EXPECT_EQ(cell->Object().LocalPosition(), (Host::Vector3{1, 2, 0}));
}

}  // namespace
