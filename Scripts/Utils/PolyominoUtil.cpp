#include "Scripts/Utils/PolyominoUtil.h"

#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace Utils::PolyominoUtil {
namespace {

using Entities::Commons::PolyominoData;
using Entities::Commons::Shape;
using Entities::Commons::Shapes;

using Rows = std::initializer_list<std::initializer_list<int>>;

Shape MakeShape(Rows rows) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.begin()->size());
    Shape shape(height, width);
    int row = 0;
    for (const auto& cells : rows) {
        int column = 0;
        for (int cell : cells) shape(row, column++) = cell;
        ++row;
    }
    return shape;
}

PolyominoData Entry(int scheme, std::initializer_list<Rows> states) {
    Shapes shapes;
    for (const auto& state : states) shapes.push_back(MakeShape(state));
    return PolyominoData(scheme, std::make_shared<const Shapes>(std::move(shapes)));
}

// Each state is written row by row from the top; the four-state pieces turn clockwise from one
// state to the next, the two-state pieces alternate between lying and standing.
std::array<PolyominoData, 7> MakeCatalogue() {
    return {
        // 1: four in a line
        Entry(1, {{{0, 0, 0, 0}, {1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                  {{0, 1, 0, 0}, {0, 2, 0, 0}, {0, 3, 0, 0}, {0, 4, 0, 0}}}),
        // 2: square
        Entry(2, {{{1, 2}, {2, 1}}}),
        // 3: T
        Entry(3, {{{0, 1, 0}, {2, 3, 4}, {0, 0, 0}},
                  {{0, 2, 0}, {0, 3, 1}, {0, 4, 0}},
                  {{0, 0, 0}, {4, 3, 2}, {0, 1, 0}},
                  {{0, 4, 0}, {1, 3, 0}, {0, 2, 0}}}),
        // 4: step rising to the right
        Entry(4, {{{0, 0, 0}, {0, 1, 1}, {1, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}),
        // 5: step falling to the right
        Entry(5, {{{0, 0, 0}, {1, 1, 0}, {0, 1, 1}}, {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}}}),
        // 6: hook, foot to the left
        Entry(6, {{{0, 0, 1}, {0, 0, 2}, {0, 4, 3}},
                  {{0, 0, 0}, {4, 0, 0}, {3, 2, 1}},
                  {{3, 4, 0}, {2, 0, 0}, {1, 0, 0}},
                  {{0, 0, 0}, {1, 2, 3}, {0, 0, 4}}}),
        // 7: hook, foot to the right
        Entry(7, {{{1, 0, 0}, {2, 0, 0}, {3, 4, 0}},
                  {{3, 2, 1}, {4, 0, 0}, {0, 0, 0}},
                  {{0, 4, 3}, {0, 0, 2}, {0, 0, 1}},
                  {{0, 0, 0}, {0, 0, 4}, {1, 2, 3}}}),
    };
}

struct State {
    std::array<PolyominoData, 7> polyominoDatas = MakeCatalogue();
    std::vector<PolyominoData> bag;
    std::mt19937 random{std::random_device{}()};

    // A uniform integer in [0, n).
    int Next(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

const std::array<PolyominoData, 7>& PolyominoDatas() {
    return Shared().polyominoDatas;
}

void FillBag() {
    auto& state = Shared();
    state.bag.assign(state.polyominoDatas.begin(), state.polyominoDatas.end());
    ShuffleBag();
}

void ShuffleBag() {
    auto& state = Shared();
    for (int i = static_cast<int>(state.bag.size()) - 1; i >= 1; --i) {
        const int j = state.Next(i + 1);
        std::swap(state.bag[static_cast<std::size_t>(i)], state.bag[static_cast<std::size_t>(j)]);
    }
}

PolyominoData GetNextFromBag() {
    auto& state = Shared();
    if (state.bag.empty()) FillBag();
    PolyominoData next = state.bag.front();
    state.bag.erase(state.bag.begin());
    return next;
}

std::shared_ptr<Entities::Blockfalls::Polyomino> Spawn() {
    auto entry = GetNextFromBag();
    const int rotateTimes = Shared().Next(entry.RotationPeriod());
    return std::make_shared<Entities::Blockfalls::Polyomino>(std::move(entry), rotateTimes);
}

int GetRemainingBagCount() {
    return static_cast<int>(Shared().bag.size());
}

void ResetBag() {
    Shared().bag.clear();
}

void Seed(std::uint32_t seed) {
    Shared().random.seed(seed);
}

}  // namespace Utils::PolyominoUtil
