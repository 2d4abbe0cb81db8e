// What the shop sells and what computer players buy.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/random.h"
#include "frontend/shop.h"
#include "screen/players.h"

namespace {

// Table-driven checks of three shop functions: buying an item, moving or finding the highlighted
// item, and the choices of computer players. For the two buying tests a row gives the values
// before and after; Record turns the first into a fresh PlayerRecord, the shop function changes
// that record in place, and Of reads it back for one comparison. The defaults here are the
// baseline of those rows, so a row names just the values that matter to it, and changing a default
// changes the meaning of many rows. The computer player test also controls the shared random
// generator and checks how far each purchase advances it.
struct Stats {
  int money = 0, energy = 50, strength = 50, speed = 50, endurance = 50, weapons = 20, pills = 10;
  friend bool operator==(const Stats&, const Stats&) = default;
};

// Value-initialises the record first, so fields that Stats does not carry start the same in every
// case instead of holding leftovers from the one before.
PlayerRecord Record(const Stats& s) {
  PlayerRecord r{};
  r.money = s.money;
  r.energy = s.energy;
  r.strength = s.strength;
  r.speed = s.speed;
  r.endurance = s.endurance;
  r.weapons = s.weapons;
  r.pills = s.pills;
  return r;
}

// The braces fill Stats by position, so the order must follow its declaration. Two swapped int
// members would still compile and would compare the wrong values.
Stats Of(const PlayerRecord& r) { return {r.money, r.energy, r.strength, r.speed, r.endurance, r.weapons, r.pills}; }

// Builds the text for a failed comparison. Strength is T because S is speed, and endurance is D
// because E is energy.
std::string Show(const Stats& s) {
  return "$" + std::to_string(s.money) + " E" + std::to_string(s.energy) + " T" + std::to_string(s.strength) + " S" +
         std::to_string(s.speed) + " D" + std::to_string(s.endurance) + " W" + std::to_string(s.weapons) + " P" +
         std::to_string(s.pills);
}

// Money equal to the price is enough, and one less buys nothing: 2000 pays for training, 1999 does
// not. Each purchase is a single BuyItem call on a new record, so the cases do not depend on their
// order.
TEST(ShopRules, PurchasesCostTheirPriceAndKeepValuesAtMost100) {
  struct Case {
    const char* what;
    int item;
    Stats before, after;
  };
  // Training adds 10 for 2000, but a step that would pass 100 stops there and costs nothing: 95
  // becomes 100 with the money untouched. Juice adds 10 for 500 and near the top charges for the
  // points gained: from 95 it adds 5 at 50 each, so 1000 becomes 750. Values already above 100 are
  // neither cut back nor charged for, which the rows with 105 and 120 hold in place.
  const Case cases[] = {
      {"strength", kItemStrength, {.money = 2500}, {.money = 500, .strength = 60}},
      {"all the money", kItemSpeed, {.money = 2000}, {.money = 0, .speed = 60}},
      {"too little for training", kItemEndurance, {.money = 1999}, {.money = 1999}},
      {"training to the top is free", kItemStrength, {.money = 2000, .strength = 95}, {.money = 2000, .strength = 100}},
      {"training at the top", kItemSpeed, {.money = 3000, .speed = 100}, {.money = 3000, .speed = 100}},
      {"a value above the top stays",
       kItemEndurance,
       {.money = 3000, .endurance = 120},
       {.money = 3000, .endurance = 120}},
      {"weapons", kItemWeapons, {.money = 500}, {.money = 0, .weapons = 40}},
      {"a pill", kItemPill, {.money = 700}, {.money = 200, .pills = 11}},
      {"too little for a pill", kItemPill, {.money = 499}, {.money = 499}},
      {"juice", kItemJuice, {.money = 600, .energy = 50}, {.money = 100, .energy = 60}},
      {"juice to the top costs 50 a point", kItemJuice, {.money = 1000, .energy = 95}, {.money = 750, .energy = 100}},
      {"juice at the top", kItemJuice, {.money = 1000, .energy = 100}, {.money = 1000, .energy = 100}},
      {"juice above the top earns nothing", kItemJuice, {.money = 1000, .energy = 105}, {.money = 1000, .energy = 105}},
      {"too little for juice", kItemJuice, {.money = 300, .energy = 10}, {.money = 300, .energy = 10}},
      {"exit", kItemExit, {.money = 5000}, {.money = 5000}},
  };
  for (const Case& c : cases) {
    PlayerRecord r = Record(c.before);
    BuyItem(r, c.item);
    EXPECT_EQ(Of(r), c.after) << c.what << ": " << Show(Of(r));
  }
}

// Covers the keyboard and the mouse together, since both must agree on the same numbering: items 0
// to 2 in the upper row, 3 to 5 in the lower row, 6 for the exit.
TEST(ShopRules, HighlightMovesWithinRowsAndToExit) {
  struct Case {
    int item;
    ShopKey key;
    int next;
  };
  // Left and Right wrap inside a row, so Right from 2 gives 0 and from 5 gives 3, and on the exit
  // they change nothing. Down from the lower row reaches the exit, and so does Up from the upper
  // row. Leaving the exit lands in the last column: Down gives 2, Up gives 5.
  const Case cases[] = {
      {0, ShopKey::Right, 1}, {2, ShopKey::Right, 0}, {5, ShopKey::Right, 3}, {6, ShopKey::Right, 6},
      {0, ShopKey::Left, 2},  {3, ShopKey::Left, 5},  {4, ShopKey::Left, 3},  {6, ShopKey::Left, 6},
      {1, ShopKey::Down, 4},  {4, ShopKey::Down, 6},  {6, ShopKey::Down, 2},  {2, ShopKey::Up, 6},
      {5, ShopKey::Up, 2},    {6, ShopKey::Up, 5},
  };
  // The key is cast to int for the message because a scoped enum does not print by itself.
  for (const Case& c : cases)
    EXPECT_EQ(MoveShopItem(c.item, c.key), c.next) << c.item << " " << static_cast<int>(c.key);

  struct Spot {
    int x, y, item;
  };
  // The points sit on both sides of the edges, which are inclusive. The items fill x 9 to 631 and
  // y 6 to 360, with the first column ending at 215 and the upper row at 182. The exit is a
  // separate box from 548,425 to 632,474, so x 632 hits the exit but misses the items. Anywhere
  // else gives -1.
  const Spot spots[] = {{9, 6, 0},     {215, 182, 0}, {216, 6, 1},    {631, 100, 2},  {9, 183, 3},
                        {300, 360, 4}, {631, 360, 5}, {8, 100, -1},   {632, 100, -1}, {100, 361, -1},
                        {548, 425, 6}, {632, 474, 6}, {547, 450, -1}, {600, 475, -1}, {300, 400, -1}};
  for (const Spot& s : spots) EXPECT_EQ(ShopItemAt(s.x, s.y), s.item) << s.x << "," << s.y;
}

// A seed whose first RandomFloat draw satisfies the test.
std::uint32_t SeedWhere(const std::function<bool(double)>& test) {
  // Tries seeds upwards from 1 and has no other way out, so the test passed in must be one that
  // some seed can meet. The generator is left one draw past the returned seed, so callers have to
  // seed it again before use.
  for (std::uint32_t seed = 1;; ++seed) {
    SeedRandom(seed);
    if (test(RandomFloat())) return seed;
  }
}

// A case fixes the two sources of choice separately: the seed handed to ComputerPurchases, which
// some events reduce to a remainder, and the generator behind RandomFloat, which others draw from.
TEST(ShopRules, ComputerPlayersBuyByTheNextEventWithTheSeedAndDraws) {
  // The four bands fall between the limits at which the choices change, so a case depends on the
  // side of a limit and not on an exact draw. The middle band serves two limits in kickboxing: it
  // is too high for the pill, yet low enough to pick strength over endurance.
  const std::uint32_t low = SeedWhere([](double r) { return r < 0.15; });
  const std::uint32_t mid = SeedWhere([](double r) { return r > 0.45 && r <= 0.5; });
  const std::uint32_t upper = SeedWhere([](double r) { return r > 0.66 && r < 0.75; });
  const std::uint32_t high = SeedWhere([](double r) { return r > 0.95; });
  // With draws at 0 the choice must not touch the generator, and its seed then serves only for
  // comparing the state afterwards.
  struct Case {
    const char* what;
    int nextEvent;
    std::int32_t seed;
    std::uint32_t generator;  // what the random generator is seeded with
    int draws;
    Stats before, after;
  };
  // In the names, k is the seed modulo 6 and c the seed modulo 10, both keeping the sign: 10 gives
  // k 4, 19 gives c 9, -5 gives k -5. Full means above 90, so speed 90 is still trained, and
  // landing exactly on 100 costs the whole 2000. Energy below 15 comes before the event's own
  // rule: 14 buys juice even at event 11, where 15 buys nothing.
  const Case cases[] = {
      {"low energy first buys juice", 4, 0, low, 0, {.money = 600, .energy = 10}, {.money = 100, .energy = 20}},
      {"juice when energy is low before any event",
       11,
       0,
       low,
       0,
       {.money = 500, .energy = 14},
       {.money = 0, .energy = 24}},
      {"no juice at 15", 11, 0, low, 0, {.money = 500, .energy = 15}, {.money = 500, .energy = 15}},
      {"climbing k 0: speed", 2, 6, low, 0, {.money = 2000}, {.money = 0, .speed = 60}},
      {"climbing k 1, speed full: weapons",
       2,
       7,
       low,
       0,
       {.money = 2000, .speed = 91},
       {.money = 1500, .speed = 91, .weapons = 40}},
      {"climbing k 2, speed full: a pill",
       2,
       2,
       low,
       0,
       {.money = 2000, .speed = 95},
       {.money = 1500, .speed = 95, .pills = 11}},
      {"climbing k 2, speed at 90 is not full", 2, 2, low, 0, {.money = 2000, .speed = 90}, {.money = 0, .speed = 100}},
      {"climbing k 3: weapons", 2, 3, low, 0, {.money = 2000}, {.money = 1500, .weapons = 40}},
      {"climbing k 4: weapons", 2, 10, low, 0, {.money = 2000}, {.money = 1500, .weapons = 40}},
      {"climbing k 5: a pill", 2, 5, low, 0, {.money = 2000}, {.money = 1500, .pills = 11}},
      {"climbing, a negative seed: k -5 trains speed", 2, -5, low, 0, {.money = 2000}, {.money = 0, .speed = 60}},
      {"climbing, less money, s mod 3 is 1: weapons", 2, 4, low, 0, {.money = 1999}, {.money = 1499, .weapons = 40}},
      {"climbing, less money, s mod 3 is 2: a pill", 2, 5, low, 0, {.money = 500}, {.money = 0, .pills = 11}},
      {"climbing, too little money", 2, 5, low, 0, {.money = 499}, {.money = 499}},
      {"hippos, low draw: juice", 3, 0, low, 1, {.money = 500}, {.money = 0, .energy = 60}},
      {"hippos, low draw, energy full: weapons",
       3,
       0,
       low,
       1,
       {.money = 500, .energy = 91},
       {.money = 0, .energy = 91, .weapons = 40}},
      {"hippos, high draw: weapons", 3, 0, upper, 1, {.money = 500}, {.money = 0, .weapons = 40}},
      {"hippos, too little money: no draw", 3, 0, low, 0, {.money = 400}, {.money = 400}},
      {"dog jump: juice", 4, 0, upper, 1, {.money = 500}, {.money = 0, .energy = 60}},
      {"dog jump, draw 0.9 or more: nothing", 4, 0, high, 1, {.money = 500}, {.money = 500}},
      {"dog jump, energy full: no draw", 4, 0, low, 0, {.money = 500, .energy = 95}, {.money = 500, .energy = 95}},
      {"swimming, both full: nothing",
       5,
       3,
       low,
       0,
       {.money = 2000, .speed = 95, .endurance = 95},
       {.money = 2000, .speed = 95, .endurance = 95}},
      {"swimming, endurance full: speed",
       5,
       3,
       low,
       0,
       {.money = 2000, .endurance = 95},
       {.money = 0, .speed = 60, .endurance = 95}},
      {"swimming, endurance full, c 9: nothing",
       5,
       19,
       low,
       0,
       {.money = 2000, .endurance = 95},
       {.money = 2000, .endurance = 95}},
      {"swimming, speed full: endurance",
       5,
       8,
       low,
       0,
       {.money = 2000, .speed = 95},
       {.money = 0, .speed = 95, .endurance = 60}},
      {"swimming, speed full, c 9: nothing", 5, 9, low, 0, {.money = 2000, .speed = 95}, {.money = 2000, .speed = 95}},
      {"swimming, c 6: endurance", 5, 6, low, 0, {.money = 2000}, {.money = 0, .endurance = 60}},
      {"swimming, c 7: speed", 5, 7, low, 0, {.money = 2000}, {.money = 0, .speed = 60}},
      {"swimming, c -3: endurance", 5, -3, low, 0, {.money = 2000}, {.money = 0, .endurance = 60}},
      {"skating: speed", 6, 0, low, 0, {.money = 2000}, {.money = 0, .speed = 60}},
      {"skating, speed full: a pill",
       6,
       0,
       upper,
       1,
       {.money = 2000, .speed = 95},
       {.money = 1500, .speed = 95, .pills = 11}},
      {"skating, little money, high draw: nothing", 6, 0, high, 1, {.money = 1999}, {.money = 1999}},
      {"maze, all full: nothing",
       7,
       0,
       low,
       0,
       {.money = 2000, .strength = 91, .speed = 91, .endurance = 91},
       {.money = 2000, .strength = 91, .speed = 91, .endurance = 91}},
      {"maze, one open: train it",
       7,
       0,
       low,
       0,
       {.money = 2000, .strength = 91, .endurance = 91},
       {.money = 0, .strength = 91, .speed = 60, .endurance = 91}},
      {"maze, endurance full, low draw: speed",
       7,
       0,
       mid,
       1,
       {.money = 2000, .endurance = 95},
       {.money = 0, .speed = 60, .endurance = 95}},
      {"maze, endurance full, high draw: strength",
       7,
       0,
       upper,
       1,
       {.money = 2000, .endurance = 95},
       {.money = 0, .strength = 60, .endurance = 95}},
      {"maze, speed full, low draw: endurance",
       7,
       0,
       low,
       1,
       {.money = 2000, .speed = 95},
       {.money = 0, .speed = 95, .endurance = 60}},
      {"maze, strength full, high draw: speed",
       7,
       0,
       high,
       1,
       {.money = 2000, .strength = 95},
       {.money = 0, .strength = 95, .speed = 60}},
      {"maze, none full, c 2: speed", 7, 12, low, 0, {.money = 2000}, {.money = 0, .speed = 60}},
      {"maze, none full, c 5: endurance", 7, 5, low, 0, {.money = 2000}, {.money = 0, .endurance = 60}},
      {"maze, none full, c 8: strength", 7, 8, low, 0, {.money = 2000}, {.money = 0, .strength = 60}},
      {"maze, none full, c 9: nothing", 7, 9, low, 0, {.money = 2000}, {.money = 2000}},
      {"kickboxing, little money, low draw: a pill", 8, 0, low, 1, {.money = 1000}, {.money = 500, .pills = 11}},
      {"kickboxing, little money, high draw: nothing", 8, 0, mid, 1, {.money = 1000}, {.money = 1000}},
      {"kickboxing, too little money: no draw", 8, 0, low, 0, {.money = 400}, {.money = 400}},
      {"kickboxing, both full, low draw: a pill",
       8,
       0,
       low,
       1,
       {.money = 2000, .strength = 95, .endurance = 95},
       {.money = 1500, .strength = 95, .endurance = 95, .pills = 11}},
      {"kickboxing, both full, mid draw: nothing",
       8,
       0,
       mid,
       1,
       {.money = 2000, .strength = 95, .endurance = 95},
       {.money = 2000, .strength = 95, .endurance = 95}},
      {"kickboxing, endurance full: strength",
       8,
       0,
       upper,
       1,
       {.money = 2000, .endurance = 95},
       {.money = 0, .strength = 60, .endurance = 95}},
      {"kickboxing, endurance full, high draw: nothing",
       8,
       0,
       high,
       1,
       {.money = 2000, .endurance = 95},
       {.money = 2000, .endurance = 95}},
      {"kickboxing, strength full: endurance",
       8,
       0,
       upper,
       1,
       {.money = 2000, .strength = 95},
       {.money = 0, .strength = 95, .endurance = 60}},
      {"kickboxing, neither full, low draw: strength", 8, 0, mid, 1, {.money = 2000}, {.money = 0, .strength = 60}},
      {"kickboxing, neither full, high draw: endurance",
       8,
       0,
       upper,
       1,
       {.money = 2000},
       {.money = 0, .endurance = 60}},
      {"javelin: speed", 9, 0, upper, 1, {.money = 2000}, {.money = 0, .speed = 60}},
      {"javelin, high draw: nothing", 9, 0, high, 1, {.money = 2000}, {.money = 2000}},
      {"javelin, speed full: no draw", 9, 0, low, 0, {.money = 2000, .speed = 95}, {.money = 2000, .speed = 95}},
      {"derby: speed", 10, 0, low, 0, {.money = 2000}, {.money = 0, .speed = 60}},
      {"derby, speed full: a pill",
       10,
       0,
       low,
       0,
       {.money = 2000, .speed = 95},
       {.money = 1500, .speed = 95, .pills = 11}},
      {"derby, little money: a pill", 10, 0, low, 0, {.money = 600}, {.money = 100, .pills = 11}},
      {"after the last event: nothing", 11, 0, low, 0, {.money = 9000}, {.money = 9000}},
  };
  // Each case runs the generator twice from the same seed, first to learn where it should end and
  // then for the purchase itself.
  for (const Case& c : cases) {
    SeedRandom(c.generator);
    // Discards as many values as the purchase should use, so the state read next is the expected
    // end state.
    for (int i = 0; i < c.draws; ++i) RandomFloat();
    const std::uint32_t expectedState = RandomState();
    // Goes back to the start of the sequence; otherwise the purchase would see the values after
    // those just discarded and could choose differently.
    SeedRandom(c.generator);
    PlayerRecord r = Record(c.before);
    ComputerPurchases(r, c.nextEvent, c.seed);
    EXPECT_EQ(Of(r), c.after) << c.what << ": " << Show(Of(r));
    // Catches an extra or missing draw even when the right item was bought, since that would shift
    // the random values that follow.
    EXPECT_EQ(RandomState(), expectedState) << c.what << ": the draws";
  }
}

}  // namespace
