#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Scripts/Utils/PolyominoUtil.h"

namespace Utils::PolyominoUtil {
namespace {

using Entities::Commons::PolyominoData;
using Entities::Commons::Shape;
using Entities::Commons::Shapes;

// A state written row by row from the top, rows separated by "/", "." for 0.
std::string Text(const Shape& shape) {
    std::string text;
    for (int i = 0; i < shape.GetLength(0); ++i) {
        if (i > 0) text += '/';
        for (int j = 0; j < shape.GetLength(1); ++j)
            text += shape(i, j) == 0 ? '.' : static_cast<char>('0' + shape(i, j));
    }
    return text;
}

Shape FromText(const std::string& text) {
    std::vector<std::string> rows(1);
    for (char c : text) {
        if (c == '/')
            rows.emplace_back();
        else
            rows.back() += c;
    }
    Shape shape(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int i = 0; i < shape.GetLength(0); ++i) {
        for (int j = 0; j < shape.GetLength(1); ++j)
            shape(i, j) = rows[i][j] == '.' ? 0 : rows[i][j] - '0';
    }
    return shape;
}

// A quarter turn clockwise about the grid's centre, flavours travelling with their cells.
Shape Clockwise(const Shape& shape) {
    const int n = shape.GetLength(0);
    Shape turned(n, n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) turned(r, c) = shape(n - 1 - c, r);
    }
    return turned;
}

// The grid moved by (rows down, columns right), cells pushed out are lost.
Shape Shifted(const Shape& shape, int down, int right) {
    const int n = shape.GetLength(0);
    Shape moved(n, n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (r - down >= 0 && r - down < n && c - right >= 0 && c - right < n)
                moved(r, c) = shape(r - down, c - right);
        }
    }
    return moved;
}

// Fixed seed and a fresh cycle for every test.
class PolyominoUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        Seed(1234);
        ResetBag();
    }
    void TearDown() override { ResetBag(); }
};

TEST(PolyominoCatalogue, IsExactlyTheTable) {
    const std::vector<std::vector<std::string>> table = {
        {"..../1234/..../....", ".1../.2../.3../.4.."},
        {"12/21"},
        {".1./234/...", ".2./.31/.4.", ".../432/.1.", ".4./13./.2."},
        {".../.11/11.", "1../11./.1."},
        {".../11./.11", "..1/.11/.1."},
        {"..1/..2/.43", ".../4../321", "34./2../1..", ".../123/..4"},
        {"1../2../34.", "321/4../...", ".43/..2/..1", ".../..4/123"},
    };
    const auto& catalogue = PolyominoDatas();
    ASSERT_EQ(catalogue.size(), table.size());
    for (std::size_t k = 0; k < table.size(); ++k) {
        SCOPED_TRACE("scheme " + std::to_string(k + 1));
        EXPECT_EQ(catalogue[k].Scheme(), static_cast<int>(k + 1));
        ASSERT_EQ(catalogue[k].RotationPeriod(), static_cast<int>(table[k].size()));
        for (std::size_t s = 0; s < table[k].size(); ++s)
            EXPECT_EQ(Text((*catalogue[k].Shapes())[s]), table[k][s]);
    }
}

TEST(PolyominoCatalogue, TheTAndTheRightHookTurnClockwiseFromStateToState) {
    for (int scheme : {3, 7}) {
        const auto& shapes = *PolyominoDatas()[static_cast<std::size_t>(scheme - 1)].Shapes();
        for (std::size_t s = 0; s < shapes.size(); ++s) {
            SCOPED_TRACE("scheme " + std::to_string(scheme) + " state " + std::to_string(s));
            EXPECT_EQ(Text(Clockwise(shapes[s])), Text(shapes[(s + 1) % shapes.size()]));
        }
    }
}

TEST(PolyominoCatalogue, TheLeftHookHoldsTwoStatesShiftedByOneCellFromAQuarterTurn) {
    const auto& shapes = *PolyominoDatas()[5].Shapes();
    EXPECT_EQ(Text(Clockwise(shapes[0])), Text(shapes[1]));
    EXPECT_EQ(Text(Clockwise(shapes[1])), Text(shapes[2]));
    EXPECT_NE(Text(Clockwise(shapes[2])), Text(shapes[3]));
    EXPECT_EQ(Text(Shifted(Clockwise(shapes[2]), 1, 0)), Text(shapes[3]));
    EXPECT_NE(Text(Clockwise(shapes[3])), Text(shapes[0]));
    EXPECT_EQ(Text(Shifted(Clockwise(shapes[3]), 0, 1)), Text(shapes[0]));
}

TEST(PolyominoData, EqualityComparesTheSchemeAndTheShapesArrayByIdentity) {
    const auto shapes = std::make_shared<const Shapes>(Shapes{FromText("12/21")});
    const auto lookalike = std::make_shared<const Shapes>(Shapes{FromText("12/21")});
    const PolyominoData a(2, shapes);
    const PolyominoData b(2, shapes);
    const PolyominoData c(2, lookalike);
    const PolyominoData d(3, shapes);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == d);
    EXPECT_EQ(std::hash<PolyominoData>{}(a), std::hash<PolyominoData>{}(b));
    const std::unordered_set<PolyominoData> set = {a, b, c};
    EXPECT_EQ(set.size(), 2u);

    const auto [scheme, deconstructed] = a;
    EXPECT_EQ(scheme, 2);
    EXPECT_EQ(deconstructed, shapes);
    EXPECT_EQ(a.ToString(),
              "PolyominoData { Scheme = 2, Shapes = Int32[,][], RotationPeriod = 1 }");
}

TEST_F(PolyominoUtilTest, EachCycleOfSevenDealsHoldsEverySchemeOnce) {
    std::vector<int> dealt;
    for (int i = 0; i < 7 * 30; ++i) {
        if (i % 7 == 0) {
            EXPECT_EQ(GetRemainingBagCount(), 0);
        }
        dealt.push_back(GetNextFromBag().Scheme());
        if (i % 7 == 0) {
            EXPECT_EQ(GetRemainingBagCount(), 6);
        }
    }
    std::set<std::vector<int>> orders;
    for (std::size_t start = 0; start < dealt.size(); start += 7) {
        std::vector<int> cycle(dealt.begin() + static_cast<long>(start),
                               dealt.begin() + static_cast<long>(start) + 7);
        orders.insert(cycle);
        std::sort(cycle.begin(), cycle.end());
        EXPECT_EQ(cycle, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    }
    EXPECT_GT(orders.size(), 1u) << "every cycle came out in the same order";
}

TEST_F(PolyominoUtilTest, TheRemainingCountFollowsTheDealsAndResetEmptiesTheBag) {
    for (int i = 0; i < 3; ++i) GetNextFromBag();
    EXPECT_EQ(GetRemainingBagCount(), 4);
    ResetBag();
    EXPECT_EQ(GetRemainingBagCount(), 0);
    GetNextFromBag();
    EXPECT_EQ(GetRemainingBagCount(), 6);
    FillBag();
    EXPECT_EQ(GetRemainingBagCount(), 7);
}

TEST_F(PolyominoUtilTest, SpawnDealsAFreePieceInEveryRotationStateOfItsKind) {
    std::vector<std::set<int>> states(8);
    for (int i = 0; i < 7 * 60; ++i) {
        auto piece = Spawn();
        EXPECT_EQ(piece->Board(), nullptr);
        EXPECT_EQ(piece->Pos(), (Host::Vector2Int{0, 0}));
        EXPECT_FALSE(piece->IsLanded());
        EXPECT_EQ(piece->History(), nullptr);
        states[static_cast<std::size_t>(piece->Scheme())].insert(piece->RotateTimes());
    }
    const std::vector<std::set<int>> expected = {{},     {0, 1}, {0},          {0, 1, 2, 3},
                                                 {0, 1}, {0, 1}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    EXPECT_EQ(states, expected);
}

TEST_F(PolyominoUtilTest, TheSameSeedDealsTheSameSequence) {
    const auto deal = [] {
        Seed(99);
        ResetBag();
        std::vector<std::pair<int, int>> pieces;
        for (int i = 0; i < 20; ++i) {
            auto piece = Spawn();
            pieces.emplace_back(piece->Scheme(), piece->RotateTimes());
        }
        return pieces;
    };
    EXPECT_EQ(deal(), deal());
}

}  // namespace
}  // namespace Utils::PolyominoUtil
