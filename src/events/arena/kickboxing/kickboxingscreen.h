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
#include <memory>
#include <string>

#include "base/list.h"
#include "base/str.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "media/soundsystem.h"
#include "screen/eventscreen.h"
#include "screen/eventtitle.h"

class CKickboxingFighter;
class CKickboxingObject;

// The object table; it deletes what it still holds when it goes. An object
// that goes before empties its own entry.
struct KickboxingObjectTable : std::array<CKickboxingObject*, 200> {
  KickboxingObjectTable() { fill(nullptr); }
  ~KickboxingObjectTable();
  KickboxingObjectTable(const KickboxingObjectTable&) = delete;
  KickboxingObjectTable& operator=(const KickboxingObjectTable&) = delete;
};

// The faces panel's callback: the expression 0..5 of the seat's fighter.
int KickboxingFaceExpression(int seat);

class CKickboxingScreen : public CEventScreen {
 public:
  static constexpr int kObjectCount = 200;
  static constexpr int kPillarCount = 100;
  static constexpr int kFirstFighter = 100;
  static constexpr int kFirstEffect = 108;
  static constexpr int kPillarSlotCount = 8;
  static constexpr int kDrawListCount = 102;
  static constexpr int kIntroDone = kEventTitleOver;

  CKickboxingScreen();
  ~CKickboxingScreen() override;

  void OnDeactivate() override {}
  void OnActivate() override {}
  void HashState(CStateHash& hash) const override;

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

  // Declared first, so it goes last: everything below is coloured by it.
  PaletteRef m_palette;
  CSoundSlot m_announcerSound;
  CSoundSlot m_crowdBooSound;
  CSoundSlot m_pillarSound;
  CSoundSlot m_beepSound;
  CSoundSlot m_powerPillSound;
  // Play frames; held at 1 during the intro. Counts apart from the base's
  // frame count, which times the message lines.
  int m_frameCounter = 0;
  int m_countdown = 180;
  std::string m_recordText;
  ClipperRef m_fullViewClipper;
  ClipperRef m_screenClipper;
  ClipperRef m_leftClipper;
  ClipperRef m_rightClipper;
  std::array<std::unique_ptr<CSpriteSet>, 4> m_bodySets;
  std::array<std::unique_ptr<CSpriteSet>, 4> m_weaponSets;
  std::unique_ptr<CSpriteSet> m_tileSet;
  std::unique_ptr<CSpriteSet> m_scenerySet;
  std::unique_ptr<CSpriteSet> m_smokeSet;
  std::unique_ptr<CSpriteSet> m_titleSet;
  std::unique_ptr<CDDDib> m_statusPanel;
  std::unique_ptr<CDDDib> m_savedPicture;
  std::unique_ptr<CDDDib> m_titleSurface;
  std::unique_ptr<CDissolve> m_titleDissolve;
  std::unique_ptr<CBitmapFont> m_hudFont;
  std::array<int, kPillarSlotCount> m_pillarSlots{};
  int m_titleFrame = 1;
  int m_dissolveLevel = 0;
  std::array<CList, kDrawListCount> m_drawLists;
  int m_introState = 0;
  int m_titleCount = 1;
  // Last among the members, so its objects go before the pictures they
  // draw with.
  KickboxingObjectTable m_objects;

 private:
  int Step(int received) override;
  void Draw() override;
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
  // The frame stepped the play, not the intro, which draws its own
  // pictures.
  bool m_playFrame = false;
};
