// CKickboxingScreen: event 8, Zuzezuda Duvedarove. Four fighters on a square
// platform of 10 by 10 pillars seen in isometric projection; single pillars
// rise out of the floor and sink again, the fighters punch, kick, throw their
// weapons and swallow power pills, and a fighter that walks or is knocked
// over the edge falls and is out. The event ends when no person's fighter is
// still in, when three fighters are out, or when the time has run down; the
// destructor ranks the four by their points into the player records.
//
// The object table holds the pillars (0..99, row × 10 + column), the
// fighters of seats 0..3 (100..103) and thrown weapons and dust (108..199);
// the screen owns every object in it.
#pragma once

#include <array>
#include <string>

#include "base/list.h"
#include "base/str.h"
#include "screen/screen.h"

class CBitmapFont;
class CDDClipper;
class CDDDib;
class CDDPalette;
class CDissolve;
class CKickboxingFighter;
class CKickboxingObject;
class CSpriteSet;

// The faces panel's callback: the expression 0..5 of the seat's fighter.
int KickboxingFaceExpression(int seat);

class CKickboxingScreen : public CScreen {
 public:
  static constexpr int kObjectCount = 200;
  static constexpr int kPillarCount = 100;
  static constexpr int kFirstFighter = 100;
  static constexpr int kFirstEffect = 108;
  static constexpr int kPillarSlotCount = 8;
  static constexpr int kDrawListCount = 102;
  static constexpr int kIntroDone = 4;

  CKickboxingScreen();
  ~CKickboxingScreen() override;

  // 0 go on, 1 the event is over (also when another machine ended it), -1
  // abandoned through the options overlay.
  int Tick() override;
  void OnDeactivate() override {}
  void OnActivate() override {}
  void HashState(CStateHash& hash) const override;

  // The destructor's work: the ranking when a place is missing, then every
  // picture, sound and object freed. Safe to call twice.
  void Destroy();
  void DrawWeaponIcons();
  void RankPlayers();

  // Frees down pillars' slots, then starts and sinks pillars by chance.
  void SchedulePillars();
  // What the object in entry slot overlaps: with flags bit 0 a pillar of the
  // pillar slots that stands higher, with bit 1 another fighter; a table
  // entry or -1.
  int HitTest(int slot, int flags) const;
  // Files the moving objects (entries 100..199) between the pillars.
  void SortDrawLists();
  void DrawBackground(int originX, int originY);
  // Two puffs flying apart from a point.
  void SpawnDustPuff(float x, float y, float z);

  CKickboxingObject* ObjectAt(int entry) const;
  CKickboxingFighter* Fighter(int seat) const;
  // The first empty entry from 108, or -1.
  int FirstEmptyEffectEntry() const;
  bool VoicesLoaded() const { return !m_lowMemory; }
  // None of the fighters' voices is playing.
  bool VoiceFree() const;
  // Knock-out voice number mod 5 of the victim, when a voice is free.
  void PlayKnockoutVoice(const CKickboxingFighter& victim, int number) const;

  static void Play(int slot);
  static bool Playing(int slot);
  static void PlayUnlessPlaying(int slot);
  // A view's origin following an object: centreX is the view's middle.
  static void ViewOrigin(const CKickboxingObject& followed, int centreX, int* x, int* y);
  // "3 : 00" for 180.
  static std::string TimeText(int countdown);

  std::array<CKickboxingObject*, kObjectCount> m_objects{};
  int m_announcerSound = -1;
  int m_crowdBooSound = -1;
  int m_pillarSound = -1;
  int m_beepSound = -1;
  int m_powerPillSound = -1;
  // Play frames; held at 1 during the intro. Counts apart from the base's
  // frame count, which times the message lines.
  int m_frameCounter = 0;
  int m_countdown = 180;
  std::string m_recordText;
  CDDPalette* m_palette = nullptr;  // one reference, owned
  CDDClipper* m_fullViewClipper = nullptr;
  CDDClipper* m_screenClipper = nullptr;
  CDDClipper* m_leftClipper = nullptr;
  CDDClipper* m_rightClipper = nullptr;
  std::array<CSpriteSet*, 4> m_bodySets{};
  std::array<CSpriteSet*, 4> m_weaponSets{};
  CSpriteSet* m_tileSet = nullptr;
  CSpriteSet* m_scenerySet = nullptr;
  CSpriteSet* m_smokeSet = nullptr;
  CSpriteSet* m_titleSet = nullptr;
  CDDDib* m_statusPanel = nullptr;
  CDDDib* m_savedPicture = nullptr;
  CDDDib* m_titleSurface = nullptr;
  CDissolve* m_titleDissolve = nullptr;
  CBitmapFont* m_hudFont = nullptr;
  std::array<int, kPillarSlotCount> m_pillarSlots{};
  int m_titleFrame = 1;
  int m_dissolveLevel = 0;
  std::array<CList, kDrawListCount> m_drawLists;
  int m_introState = 0;
  int m_frameTimer = -1;
  int m_titleCount = 1;

 private:
  void LoadVoices();
  void DrawFirstPicture();
  void IntroStep();
  void IntroPicture();
  // 1 when the event is over.
  int EndTests();
  void DrawViews();
  void DrawView(int originX, int originY, CDDClipper* clipper, bool first);
  void DrawPillarsInRowOrder(int originX, int originY);
  void DrawFightersWithFrames(int originX, int originY);
  void DrawStatus();
  void CorrectFireModes();
  void DrawHud();
  void FillEnergies(int* out) const;

  bool m_lowMemory = false;
  bool m_hadGameClock = false;
  bool m_destroyed = false;
  // The end tests passed in a network game; the event ends at the next frame.
  bool m_endDue = false;
};
