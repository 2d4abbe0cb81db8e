#include "app/placeholders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/random.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "frontend/players.h"
#include "input/keyboard.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/shared.h"

CHallOfFame* gHallOfFame = nullptr;

namespace {

// Points and prize money by place in the event.
constexpr int kPlacePoints[4] = {10, 6, 3, 1};
constexpr int kPlaceMoney[4] = {5000, 3500, 2500, 1500};

}  // namespace

int InitD3DRM() { return 1; }

int ShutdownD3DRM() { return 1; }

CResultsScreen::CResultsScreen() : CScreen(0) {
  for (PlayerRecord& r : gPlayers) {
    if (r.place < 0 || r.place > 3) continue;
    r.points += kPlacePoints[r.place];
    r.money += kPlaceMoney[r.place];
  }
}

CResultsScreen::~CResultsScreen() { Destroy(); }

int CResultsScreen::Tick() { return 1; }

CFinalsScreen::CFinalsScreen(int) : CScreen(1) {
  // Places by championship points, the earlier seat first among equals.
  int order[kPlayerCount] = {0, 1, 2, 3};
  std::stable_sort(order, order + kPlayerCount,
                   [](int a, int b) { return gPlayers[a].points > gPlayers[b].points; });
  for (int rank = 0; rank < kPlayerCount; ++rank) gPlayers[order[rank]].place = rank;
}

CFinalsScreen::~CFinalsScreen() { Destroy(); }

int CFinalsScreen::Tick() { return 1; }
