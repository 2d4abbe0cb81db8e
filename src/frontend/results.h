// The results screen after every event: points and prize money by place,
// the three medallists on the podium with their voices, the standings with
// a comment on the event, then the shop (shop.h) for the people of this
// machine; computer players buy when the screen goes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/str.h"
#include "base/timerset.h"
#include "display/ddpalette.h"
#include "display/fwd.h"
#include "media/soundsystem.h"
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

  // Whether a voice still plays decides when the next one starts: on game
  // time, every machine decides alike, with or without a sound device.
  CGameClockSounds m_gameClock;
  CSoundSlot m_naviSlot;
  CSoundSlot m_selectSlot;
  int m_voiceIndex = 0;
  std::array<CSoundSlot, 4> m_voiceSlots{};
  CSoundSlot m_themeSlot;
  CSoundSlot m_commentSlot;
  PaletteRef m_palette;
  std::unique_ptr<CSpriteSet> m_medals;
  std::unique_ptr<CBitmapFont> m_font;
  CStopwatch m_timer;
  CStopwatch m_stageTimer;
  int m_stage = kStagePodium;

  // The shop's members.
  std::unique_ptr<CSpriteSet> m_shopSprites;
  std::unique_ptr<CSpriteSet> m_itemSprites;
  std::unique_ptr<CSpriteSet> m_trainer1;
  std::unique_ptr<CSpriteSet> m_trainer2;
  CSpriteSet* m_trainer = nullptr;  // one of the two
  int m_anim = 0;
  int m_shopper = 0;
  int m_item = 0;
  int m_scrollX = 0;
  int m_scrollY = 0;
  std::unique_ptr<CTileFill> m_backFill;
  std::unique_ptr<CTileFill> m_panelFill;
  int m_busy = 0;
  int m_afterBusy = kStageShop;
  int m_busyCount = 0;
  int m_infoAge = 40;
  int m_lastMouseX = -1;
  int m_lastMouseY = -1;
  std::unique_ptr<CSpriteSet> m_cursorSet;
  int m_cursor = 1;

  std::array<int, 4> m_order{0, 1, 2, 3};
  int m_lowering = 1;
  int m_referenceTime = 0;
  // The theme's level as the screen set it: the steps follow this, not the
  // buffer, so they run the same with or without a sound device.
  int m_themeVolume = 0;
  int m_notedItem = 0;

 private:
  void DrawPodium();
  void DrawStandings();
  void PodiumSounds();
  void StandingsSounds();
  // The shop (shop.cpp).
  void LoadShop();
  void ShopSetUp();
  void ShopStep();
  void DrawShop();
  void DrawShopStatus();
  void UseShopPalette(CDDPalette* palette);
  int LeaveShop();
};
