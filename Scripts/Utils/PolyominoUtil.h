#pragma once
// PolyominoUtil: the piece catalogue and the dealer. The bag hands out each of the seven
// catalogue entries once per cycle of seven deals, in an order shuffled by one process-wide
// generator; Spawn turns the next entry into a new free piece in a random rotation state.
//
// The catalogue, the bag and the generator are made on first use and live until the process ends
// (a new game continues the same bag). Main thread only: nothing here is guarded.

#include <array>
#include <cstdint>
#include <memory>

#include "Scripts/Entities/Blockfalls/Polyomino.h"
#include "Scripts/Entities/Commons/PolyominoData.h"

namespace Utils::PolyominoUtil {

// The seven entries, scheme 1 at index 0 up to scheme 7 at index 6.
const std::array<Entities::Commons::PolyominoData, 7>& PolyominoDatas();

// Empties the bag, puts in the seven entries in catalogue order and shuffles it.
void FillBag();
// Fisher-Yates from the end: for i = count - 1 down to 1, swaps i with a uniform j in [0, i].
void ShuffleBag();
// Takes the entry at the front of the bag, filling the bag first when it is empty.
Entities::Commons::PolyominoData GetNextFromBag();
// A new piece of the next entry in a uniformly drawn rotation state; not on a board, not recorded.
std::shared_ptr<Entities::Blockfalls::Polyomino> Spawn();
// Entries left in the current cycle.
int GetRemainingBagCount();
// Empties the bag, so the next deal starts a new cycle.
void ResetBag();
// Reseeds the process-wide generator, which is seeded once from std::random_device at first use.
// Seeding and then emptying the bag makes the deal sequence from there on reproducible (a replay,
// a test, a benchmark); the bag keeps its entries, so the current cycle ends as dealt.
void Seed(std::uint32_t seed);

}  // namespace Utils::PolyominoUtil
