#include "frontend/selectnet.h"

#include "frontend/menunet.h"
#include "frontend/players.h"
#include "frontend/select.h"
#include "platform/window.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"

namespace selectnet {

void BeginSelection() {}

bool IsHost() { return menunet::IsHost() != 0; }

bool CreateSession(const char*) {
  plat::MessageBox(menunet::ErrorText(1), "Zembrak", plat::MessageIcon::Error);
  return false;
}

int AfterConfirm(CSelectScreen&, int, int) { return 0; }

bool MayStart() { return true; }

void Waiting() {}

int HandleMessages(CSelectScreen&) { return 0; }

void Start(CSelectScreen&) {
  // Nobody else holds a seat: the game goes on for this machine alone.
  NetClose();
  gPlayMode = kPlayAlone;
  CSelectScreen::FillComputerPlayers();
  for (int slot = 0; slot < kPlayerCount; ++slot) InitPlayerRecord(slot);
}

void Leave() { NetClose(); }

void ClearSeatPlayer(int) {}

}  // namespace selectnet
