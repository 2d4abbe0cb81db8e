// The results screen after every event: points and prize money by place,
// the three medallists on the podium with their voices, the standings with
// a comment on the event, then the shop (shop.h) for the people of this
// machine; computer players buy when the screen goes.
#pragma once

#include <array>
#include <cstdint>

#include "base/str.h"
#include "display/fwd.h"
#include "screen/screen.h"

struct PlayerRecord;

// Championship points and prize money of a place in the event (0 first to
// 3 fourth); any other place earns nothing.
int PlacePoints(int place);
int PlaceMoney(int place);
// Every record gains the points and money of its place.
void AwardPlaces(PlayerRecord (&players)[4]);

// The seats by their place in the event, best first; seats sharing a place
// keep their seat order, and every seat appears once.
std::array<int, 4> PodiumOrder(const PlayerRecord (&players)[4]);
// The seats by championship points, highest first: for each position from
// the first to the third, every later seat with strictly more points is
// swapped in.
std::array<int, 4> StandingsOrder(const PlayerRecord (&players)[4]);

// Files in the data folder. The medal voice of a place (0 to 2) and
// character, its variant chosen by r (a RandomFloat draw); empty for a
// place or character without one.
CStr MedalVoiceFile(int place, int character, double r);
// The comment on an event (1 to 10); empty for any other number.
CStr EventCommentFile(int eventNumber);

enum ResultsStage : int {
  kStagePodium = 1,
  kStageFadeOut = 2,
  kStageStandingsIn = 3,
  kStageStandings = 4,
  kStageShopSetUp = 5,
  kStageShopOpening = 6,
  kStageShop = 7,
  kStageShopLeft = 8,
};

class CResultsScreen : public CScreen {
 public:
  CResultsScreen();
  ~CResultsScreen() override;
  int Tick() override;
  void OnDeactivate() override;
  void OnActivate() override;
  int GetStatus() override { return 0; }

  // What a computer player buys before the next event (shop.cpp).
  static void ComputerShopping(int seat, int nextEvent);

  int Stage() const { return m_stage; }

  int m_naviSlot = -1;
  int m_selectSlot = -1;
  int m_voiceIndex = 0;
  int m_voiceSlots[4] = {-1, -1, -1, -1};
  int m_themeSlot = -1;
  int m_commentSlot = -1;
  CDDPalette* m_palette = nullptr;  // one reference, owned
  CSpriteSet* m_medals = nullptr;
  CBitmapFont* m_font = nullptr;
  int m_timer = -1;
  int m_stageTimer = -1;
  int m_stage = kStagePodium;

  // The shop's members.
  CSpriteSet* m_shopSprites = nullptr;
  CSpriteSet* m_itemSprites = nullptr;
  CSpriteSet* m_trainer1 = nullptr;
  CSpriteSet* m_trainer2 = nullptr;
  CSpriteSet* m_trainer = nullptr;  // one of the two
  int m_anim = 0;
  int m_shopper = 0;
  int m_item = 0;
  int m_scrollX = 0;
  int m_scrollY = 0;
  CTileFill* m_backFill = nullptr;
  CTileFill* m_panelFill = nullptr;
  int m_busy = 0;
  int m_afterBusy = kStageShop;
  int m_busyCount = 0;
  int m_infoAge = 40;
  int m_lastMouseX = -1;
  int m_lastMouseY = -1;
  CSpriteSet* m_cursorSet = nullptr;
  int m_cursor = 1;

  std::array<int, 4> m_order{0, 1, 2, 3};
  int m_lowering = 1;
  int m_referenceTime = 0;
  // The theme's level as the screen set it: the steps follow this, not the
  // buffer, so they run the same with or without a sound device.
  int m_themeVolume = 0;
  int m_notedItem = 0;
  bool m_hadGameClock = false;

 private:
  void DrawPodium();
  void DrawStandings();
  void PodiumSounds();
  void StandingsSounds();
  // The shop (shop.cpp).
  void LoadShop();
  void FreeShop();
  void ShopSetUp();
  void ShopStep();
  void DrawShop();
  void DrawShopStatus();
  void UseShopPalette(CDDPalette* palette);
  int LeaveShop();
};
