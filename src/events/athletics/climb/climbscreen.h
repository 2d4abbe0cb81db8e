// CClimbScreen: event 2, Crazy Climbing. The four climbers race up a
// facade 2400 units high to the roof while things are thrown down on them
// and flower pots drop from the sills; they fight, throw their weapons and
// take power pills. A climber on the roof calls the helicopter, which takes
// it up; places go in the order the climbers are carried to height 2700.
// One view follows the local climber, or two side-by-side views follow the
// two local players' climbers in play mode 1.
//
// Only sounds, their volumes and drawing depend on which climber is local;
// everything the simulation decides is the same on every machine.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "events/athletics/climb/climber.h"
#include "events/athletics/climb/climbtables.h"
#include "media/soundsystem.h"
#include "screen/eventscreen.h"

class CBitmapFont;
class CChimney;
struct CClimbDebris;
class CClimber;
class CClimbWindow;
class CDDDib;
class CDissolve;
class CFallingObject;
class CFlowerPot;
class CHelicopter;
class CSpriteSet;

enum class ClimbSound : int {
  Cheer,
  Juice,
  Money,
  Ammo,
  Pill,
  Bomb,
  Bomb2,
  Claypot,
  Ambience,
  SnowGround,
  SnowHit,
  HelicopterLoop,
  Fall,
  Fridge,
  Piano,
  Phone,
  Satellite,
  Submarine,
  Toilet,
  Tv,
  Announcer,
  Count,
};
constexpr int kClimbSoundCount = static_cast<int>(ClimbSound::Count);

// One view: its left screen column and width, its camera (the screen row of
// height 0) and the world column at its left edge.
struct ClimbView {
  int left = 0, width = 640;
  int camera = kClimbCameraAbove;
  int xoff = 0;
};

class CClimbScreen : public CEventScreen {
 public:
  CClimbScreen();
  ~CClimbScreen() override;

  void OnDeactivate() override {}
  void OnActivate() override;
  int GetStatus() override { return 1; }
  void HashState(CStateHash& hash) const override;

  void CreateWindows();
  int CreateFlowerPots();
  // The building in view v: sky, skyline, facade, street, roof, windows.
  void DrawBuilding(int v);

  // What the objects ask of the screen.
  int ViewCount() const { return m_viewCount; }
  const ClimbView& View(int v) const { return m_views[static_cast<std::size_t>(v)]; }
  // A sprite frame with its top-left corner at world (column, height), into
  // every view (each clipped to its 400 rows) in play mode 1, else with the
  // current clipping.
  void DrawInViews(CSpriteSet* sprites, int frame, int column, int top);
  void SetClip(const ClipRect& rect);
  ClipRect Clip() const;
  // Earshot of the local climber; falling things test their upper bound 58
  // lower.
  bool InEarshot(int height) const;
  bool InFallingEarshot(int height) const;
  int LocalClimber() const;
  void PlaySound(ClimbSound sound, bool loop = false);
  void StopSound(ClimbSound sound);
  bool SoundPlaying(ClimbSound sound) const;
  int SoundSlot(ClimbSound sound) const { return m_sounds[static_cast<std::size_t>(sound)].Get(); }
  // The first free debris slot, or -1.
  int FreeDebrisSlot() const;
  // Debris of a type at (x, y) in the first free slot; false when all are taken.
  bool MakeDebris(int type, int x, int y);
  // A climber on the roof calls: the helicopter comes now, or after the one
  // that is out.
  void CallHelicopter(int x);

  // Declared first, so they go last: the objects below draw with them.
  ClipperRef m_viewClipper;
  std::unique_ptr<CDDDib> m_statusPanel;
  std::unique_ptr<CSpriteSet> m_starSprites;
  std::array<std::unique_ptr<CSpriteSet>, kClimbObjectKinds> m_objectSprites;
  std::array<std::unique_ptr<CSpriteSet>, kClimbDebrisTypes> m_debrisSprites;
  std::unique_ptr<CSpriteSet> m_copterSprites;
  // Every window and every pot shows the same pictures: one set each.
  std::unique_ptr<CSpriteSet> m_windowSprites;
  std::unique_ptr<CSpriteSet> m_potSprites;
  std::array<CSoundSlot, kClimbSoundCount> m_sounds{};

  ClimberSet m_climbers{};
  unsigned m_playFrame = 0;
  int m_viewWidth = 640;
  int m_halfViewWidth = 320;
  int m_viewCount = 1;
  std::array<ClimbView, 2> m_views{};
  std::array<int, 2> m_scroll{-2400, -2400};
  int m_spawnCounter = 0, m_spawnDelay = 0;
  std::array<std::unique_ptr<CFallingObject>, kClimbFallingSlots> m_fallingObjects;
  std::array<std::unique_ptr<CClimbWindow>, kClimbWindowCount> m_windows;
  std::array<std::unique_ptr<CFlowerPot>, kClimbWindowCount> m_pots;
  std::unique_ptr<CHelicopter> m_helicopter;
  std::unique_ptr<CChimney> m_chimney;
  int m_potCount = 0;
  std::array<std::unique_ptr<CClimbDebris>, kClimbDebrisSlots> m_debris;
  int m_placesGiven = 0;
  // Callers waiting for the helicopter, first come first fetched.
  std::array<int, kClimbPlayers> m_pendingHelicopterX{};
  int m_pendingCalls = 0;
  int m_seconds = 0;
  std::string m_recordText;
  int m_introState = 0;
  int m_titleFrame = 1;
  int m_titleFrameCount = 1;
  int m_dissolveLevel = 0;

 private:
  int Step(int received) override;
  void Draw() override;
  void LoadSounds();
  void UpdateViews();
  void Spawn();
  void UpdateFallingObjects();
  void UpdatePots();
  void UpdateDebris();
  // Places and the end of the event; true when it is over.
  bool Finish();
  void UpdateHelicopter();
  void DrawFrame();
  void DrawStreetForeground(int v);
  void DrawCounters();
  void DrawMap();
  void DrawTimePanel();
  void DrawStatus();
  // The intro before play; the title comes in, goes out, and every machine waits.
  void Intro();
  void DrawTitle();
  void FreeIntro();
  void RankByHeight();

  // The status panel's, lent.
  CDDPalette* m_eventPalette = nullptr;
  std::unique_ptr<CSpriteSet> m_sceneSprites;
  std::unique_ptr<CSpriteSet> m_facadeSprites;
  std::unique_ptr<CSpriteSet> m_iconSprites;
  std::unique_ptr<CSpriteSet> m_headSprites;
  std::unique_ptr<CBitmapFont> m_hudFont;
  // The intro's, freed when it ends.
  std::unique_ptr<CSpriteSet> m_titleSprites;
  std::unique_ptr<CDDDib> m_savedPicture;
  std::unique_ptr<CDDDib> m_titleSurface;
  std::unique_ptr<CDissolve> m_titleDissolve;
  // Whether the frame's step was one of play, which Draw then shows; the
  // intro draws as it goes.
  bool m_playStep = false;
};

// The faces panel's callback while the event runs: 0..5 for a player slot.
int ClimbingFaceExpression(int player);
