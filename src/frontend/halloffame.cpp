/*
 * Keeps the five best scores in a global table that mirrors numbered registry values. The
 * constructor fills the table row by row in the stored order, and Insert shifts the lower rows
 * down and writes back just the rows it touched. Insert relies on the table being sorted best
 * first, and its placement preserves that order.
 */
#include "frontend/halloffame.h"

#include <cstdio>
#include <cstring>

#include "base/registry.h"

HallOfFameEntry gHallOfFameEntries[kHallOfFameRows] = {};
CHallOfFame* gHallOfFame = nullptr;

namespace {

struct ValueNames {
  char name[24];
  char result[24];
};

// Row is 1-based, as the values are numbered.
ValueNames NamesOfRow(int row) {
  ValueNames v{};
  std::snprintf(v.name, sizeof v.name, "PlayerName%d", row);
  std::snprintf(v.result, sizeof v.result, "Result%d", row);
  return v;
}

void StoreRow(int row) {
  const HallOfFameEntry& e = gHallOfFameEntries[row - 1];
  const ValueNames v = NamesOfRow(row);
  RegWriteString(HKEY_LOCAL_MACHINE, kHallOfFameKey, v.name, e.name, static_cast<int>(std::strlen(e.name)) + 1);
  RegWriteInt(HKEY_LOCAL_MACHINE, kHallOfFameKey, v.result, e.score);
}

void SetName(HallOfFameEntry& e, const char* name) {
  std::memset(e.name, 0, sizeof e.name);
  // Copying one byte less than the array holds leaves the last zero in place, so a long name is
  // cut and still terminated.
  if (name) std::strncpy(e.name, name, sizeof e.name - 1);
}

}  // namespace

CHallOfFame::CHallOfFame() {
  for (int row = 1; row <= kHallOfFameRows; ++row) {
    HallOfFameEntry& e = gHallOfFameEntries[row - 1];
    const ValueNames v = NamesOfRow(row);
    std::memset(e.name, 0, sizeof e.name);
    RegReadString(HKEY_LOCAL_MACHINE, kHallOfFameKey, v.name, e.name, static_cast<int>(sizeof e.name));
    e.score = RegReadInt(HKEY_LOCAL_MACHINE, kHallOfFameKey, v.result, 0);
    e.isNew = 0;
  }
}

void CHallOfFame::Insert(const char* name, int score) {
  HallOfFameEntry* rows = gHallOfFameEntries;
  if (score <= rows[kHallOfFameRows - 1].score) return;
  int place = 1;
  if (score <= rows[0].score) {
    // With scores 500, 400, 300, 200, 100 and a new 300, the search stops at row 3 and gives place
    // 4.
    for (int row = kHallOfFameRows - 1; row >= 1; --row) {
      if (rows[row - 1].score >= score) {
        place = row + 1;
        break;
      }
    }
  }
  // The rows moved and the new one are stored in one write, so that no
  // crash leaves a row twice or half a row.
  plat::CRegBatch batch;
  // Works upwards from the last row, so each row is copied down before it is overwritten.
  for (int row = kHallOfFameRows; row > place; --row) {
    rows[row - 1] = rows[row - 2];
    StoreRow(row);
  }
  HallOfFameEntry& e = rows[place - 1];
  SetName(e, name);
  e.score = score;
  e.isNew = 1;
  StoreRow(place);
}
