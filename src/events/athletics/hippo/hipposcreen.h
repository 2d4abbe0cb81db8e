// CHippoRunScreen: event 3, Duriv Udo. Each competitor's runner pushes its
// own hippo up a course seen from above at an angle, fighting the other
// runners with punches, thrown weapons and power pills; the hippos' order of
// arrival past the finish line gives the places. The event ends when three
// hippos are in, or as soon as every person's hippo is in. In play mode 1
// the view is split, the left half following runner 0, the right runner 1.
// Duriv Udo writes places and energy into the player records, no result.
#pragma once

#include <array>
#include <memory>

#include "events/athletics/hippo/hippostate.h"
#include "display/ddpalette.h"
#include "media/soundsystem.h"
#include "screen/eventscreen.h"

class CBlockPicture;
class CDDDib;
class CDissolve;
class CSpriteSet;

class CHippoRunScreen : public CEventScreen {
 public:
  CHippoRunScreen();
  ~CHippoRunScreen() override;

  // The ambience stops while the game is in the background.
  void OnDeactivate() override;
  void OnActivate() override;
  // 1 while the ambience plays.
  int GetStatus() override;
  void HashState(CStateHash& hash) const override;

  // The draw list: every visible object, farther along the course first.
  virtual void SortDrawList();
  // Places hippos past the line; 1 when the event is over.
  virtual int CheckFinish();

  // Pass 0: runners against runners and hippos (punches, pushes, bumps);
  // pass 1: weapons against runners and hippos.
  static void HandleCollisions(HippoObjectTable& table, int count, int pass);

  enum IntroState : int { kIntroTitleIn = 0, kIntroTitleOut = 1, kIntroWaiting = -1, kIntroPlay = 2 };

  // Every object's first update, which gives it its place on the picture.
  // The input records of other machines' seats are not yet those of the
  // event's first frame, so people's runners see no keys in it.
  void FirstUpdate();

  // The origin of a view that follows the runner of slot, for a view of
  // the given width; the course picture window starts there.
  static void ViewOrigin(int slot, int viewWidth, int* x, int* y);

  std::array<int, kHippoObjectCount> m_drawList{};
  std::array<int, 4> m_finishList = {-1, -1, -1, -1};
  int m_drawCount = 0;
  int m_introState = kIntroTitleIn;
  int m_dissolveLevel = 0;
  int m_titleIndex = -1;
  // Ticks of play; a race without a person ends after kUnwatchedRaceTicks.
  int m_playTicks = 0;

 private:
  // The title's step comes first in the frame, before the overlay's.
  void BeforeOverlay() override;
  int Step(int received) override;
  void Draw() override;
  // One step of the title; true when the title is to be shown this tick.
  bool StepIntro();
  void DrawView(int slot, int viewX, int viewWidth);
  void DrawBottomLine();
  void LoadSounds();
  void StopSounds();

  bool m_showTitle = false;
  // Declared first, so it goes last: everything below is coloured by it.
  PaletteRef m_palette;
  ClipperRef m_clipper;
  std::unique_ptr<CBlockPicture> m_background;
  std::unique_ptr<CDDDib> m_statusPanel;
  std::unique_ptr<CDDDib> m_shadow;
  // The title is drawn into it and dissolved from it.
  std::unique_ptr<CDDDib> m_titleSurface;
  std::unique_ptr<CDissolve> m_dissolve;

  std::array<std::unique_ptr<CSpriteSet>, 4> m_runnerSets;
  std::array<std::unique_ptr<CSpriteSet>, 4> m_weaponSets;
  std::unique_ptr<CSpriteSet> m_hippoSet;
  std::unique_ptr<CSpriteSet> m_carSet;
  std::unique_ptr<CSpriteSet> m_explosionSet;
  std::unique_ptr<CSpriteSet> m_flagSet;
  std::unique_ptr<CSpriteSet> m_iconSet;
  std::unique_ptr<CSpriteSet> m_titleSet;
  // The five sounds of each slot, lent to its runner.
  std::array<std::array<CSoundSlot, 5>, 4> m_runnerSounds{};
};

// Computer runners can hold each other up for good; with nobody to watch,
// the race ends after this many ticks of play (a race takes some 8000).
inline constexpr int kUnwatchedRaceTicks = 30000;

// -1 when a comes before b in the draw list, 1 when after (never 0).
int CompareHippoDepth(int a, int b);

// The distance bar of a hippo at y: 100 at the start, 3 at the finish line.
int HippoDistanceBar(double y);
