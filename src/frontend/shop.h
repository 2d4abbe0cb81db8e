// The shop's rules, apart from its screen: what an item costs and does,
// how the highlight moves between the items, and what computer players buy
// before each event.
#pragma once

#include <cstdint>

struct PlayerRecord;

enum ShopItem : int {
  kItemStrength = 0,
  kItemSpeed = 1,
  kItemEndurance = 2,
  kItemWeapons = 3,
  kItemPill = 4,
  kItemJuice = 5,
  kItemExit = 6,
};
inline constexpr int kShopItems = 7;

int ItemPrice(int item);
const char* ItemName(int item);
// Null for EXIT.
const char* ItemPriceText(int item);

// Buys one item for the record: nothing when the money does not reach;
// training above 100 is free up to 100, juice above 100 costs 50 a point
// gained.
void BuyItem(PlayerRecord& record, int item);

enum class ShopKey { Right, Left, Down, Up };
int MoveShopItem(int item, ShopKey key);
// The item under a mouse position, or -1 outside every cell.
int ShopItemAt(int x, int y);

// A computer player's purchases before nextEvent (2 to 11), by the shared
// seed and RandomFloat draws.
void ComputerPurchases(PlayerRecord& record, int nextEvent, std::int32_t seed);
