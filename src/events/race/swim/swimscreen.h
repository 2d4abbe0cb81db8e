// CSwimmingScreen: event 5, Ruduride Vuzeva. Four swimmers race from the
// left end of a river course carved anew for every race to its right end,
// 10000 world units away, past sharks, eels and jellyfish, taking air at
// the air pumps and throwing their weapons at the creatures. The screen
// builds the course, its route and every object, runs 20 frames a second
// with one view of 640 by 400 (two of 320 by 400 for two people at one
// machine) over a rippling water backdrop, keeps the race clock and places
// the finishers; its destructor ranks all four by how far they swam.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "events/race/swim/swimcourse.h"
#include "media/soundsystem.h"
#include "screen/eventscreen.h"

class CAirPump;
class CBitmapFont;
class CDDDib;
class CDissolve;
class CFinishFlag;
class CSeaCreature;
class CSwimmer;
class CSwimmingScenery;
class CSwimmingWeapon;

enum SwimSound : int {
  kSwimSoundTurn = 0,
  kSwimSoundBite,
  kSwimSoundShock,
  kSwimSoundGargle,
  kSwimSoundSting,
  kSwimSoundCheer,
  kSwimSoundAnnouncer,
  kSwimSoundHitShark,
  kSwimSoundHitEel,
  kSwimSoundHitJellyfish,
  kSwimSoundCount,
};

inline constexpr int kSwimFrameMs = 50;
inline constexpr int kSwimCreatures = 8;
inline constexpr int kSwimMaxPumps = 199;
inline constexpr int kSwimWeaponSlots = 100;
inline constexpr int kSwimViewHeight = 400;
inline constexpr int kSwimCourseLength = 10000;
// The longest race: ten minutes of 20 frames a second.
inline constexpr unsigned kSwimRaceFrames = 12000;

// One row of the rippled water strip: to[x] = from[(x + shift) % width] for
// x < n, width > 0.
void SwimWaterRow(std::uint8_t* to, const std::uint8_t* from, int n, int shift, int width);

// One view: its left edge on the screen and its camera (the world point
// at its top left corner).
struct SwimView {
  int screenX = 0;
  int cameraX = 0;
  int cameraY = 0;
};

// What the race keeps beside its objects: the course and what stands on it
// while the screen builds the event, the clock its finishers are timed by,
// the water's ripple and the title's frame count.
struct SwimWorld {
  CSwimCourseMap course;
  CSwimCourseMap occupancy;  // only while the event is built
  int blocksCarved = 0;
  unsigned time = 0;  // seconds
  std::array<int, 500> rippleTable{};
  int ripplePhase = 0;
  int rippleStep = 2;
  int titleFrames = 1;
};

class CSwimmingScreen : public CEventScreen {
 public:
  CSwimmingScreen();
  ~CSwimmingScreen() override;

  void OnDeactivate() override {}
  void OnActivate() override {}
  int GetStatus() override { return m_status; }
  void HashState(CStateHash& hash) const override;

  void DrawViews();
  void DrawView(int viewX, int cameraX, int cameraY);
  void DrawStatus();
  // Places by x, then by air share, then by seat, into the player records.
  void RankPlayers();

  // The views of this frame: one, or two in play mode 1.
  int ViewCount() const { return m_viewCount; }
  const SwimView& View(int k) const { return m_views[static_cast<std::size_t>(k)]; }
  // The clip rectangle of view k for the objects drawn into it (the whole
  // screen with one view).
  void ClipToView(int k);
  void ClipToScreen();
  // Whether an object from x0 to x1 (and y0 to y1) shows in view k.
  bool OverlapsX(int k, int x0, int x1) const;
  bool Overlaps(int k, int x0, int y0, int x1, int y1) const;

  void PlaySound(int sound);
  bool IsPlaying(int sound) const;
  // Whether any swimmer's shark or air voice is playing.
  bool AnyVoicePlaying() const;
  // The seat this machine's first (second) person plays.
  int LocalSlot(int reader = 0) const;
  const CSwimmer* LocalSwimmer() const;
  int IntroState() const { return m_introState; }
  unsigned TickCounter() const { return m_tickCounter; }
  const SwimWorld& World() const { return m_world; }
  SwimWorld& World() { return m_world; }

  int m_status = 0;  // never set: what GetStatus answers
  std::array<std::unique_ptr<CSeaCreature>, kSwimCreatures> m_sharks, m_jellyfish, m_eels;
  std::vector<std::unique_ptr<CAirPump>> m_pumps;
  std::array<std::unique_ptr<CSwimmingWeapon>, kSwimWeaponSlots> m_weapons;
  std::unique_ptr<CSwimmingScenery> m_scenery;
  std::unique_ptr<CFinishFlag> m_flag;
  // Declared first, so it goes last: everything below is coloured by it.
  PaletteRef m_palette;
  ClipperRef m_clipper;
  std::array<std::unique_ptr<CSpriteSet>, 4> m_weaponSprites;
  std::unique_ptr<CSpriteSet> m_sharkSprites;
  std::unique_ptr<CSpriteSet> m_jellySprites;
  std::unique_ptr<CSpriteSet> m_eelSprites;
  std::unique_ptr<CSpriteSet> m_weedSprites;
  std::unique_ptr<CSpriteSet> m_decorSprites;
  std::unique_ptr<CSpriteSet> m_tileSprites;
  std::unique_ptr<CSpriteSet> m_fishSprites;
  std::unique_ptr<CSpriteSet> m_flagSprites;
  std::unique_ptr<CSpriteSet> m_starSprites;
  std::unique_ptr<CSpriteSet> m_pumpSprites;
  std::unique_ptr<CSpriteSet> m_titleSprites;
  std::array<std::unique_ptr<CSwimmer>, 4> m_swimmers;
  std::array<SwimView, 2> m_views{};
  int m_viewCount = 1;
  int m_viewWidth = 640;
  int m_halfViewWidth = 320;
  int m_startRow = 0;
  int m_startOffset = 0;
  int m_goalRow = 0;
  unsigned m_tickCounter = 0;
  std::array<CSoundSlot, kSwimSoundCount> m_sounds{};
  int m_finishCount = 0;
  std::unique_ptr<CBitmapFont> m_font;
  std::unique_ptr<CDDDib> m_statusPanel;
  std::unique_ptr<CDDDib> m_waterStrip;
  std::unique_ptr<CDDDib> m_titleSurface;
  std::unique_ptr<CDissolve> m_dissolve;
  int m_titleFrame = 1;
  int m_dissolveLevel = 0;
  int m_fishFrame = 1;
  int m_sceneryPhase = 1;
  std::string m_recordText;
  int m_introState = 0;
  bool m_routeFound = false;

 private:
  int Step(int received) override;
  void Draw() override;
  void SetUpPass();
  void PlaceCreatures();
  void PumpRule(int row, int column);
  void DecorationRule(int row, int column);
  void AddScenery(int x, int y, int type);
  void StepIntro(int state);
  int Race(int received);
  void PlaceCameras();
  void DrawObjects();
  void DrawHud();
  void FreeIntro();
  // The frame's step ran the race: Draw draws it (the intro draws as it
  // steps).
  bool m_raceFrame = false;
  SwimWorld m_world;
};
