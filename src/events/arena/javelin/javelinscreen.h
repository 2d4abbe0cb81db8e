// CJavelinScreen: event 9, Rodudir Avovo. Four competitors on an isometric
// arena catch the javelins a cannon shoots into the air, while bombs, energy
// juice, weapon units and money fall too, and punch and throw their weapons
// at each other. The event runs 3600 frames of 50 ms; whoever caught the
// most javelins wins. The screen loads everything, plays a short intro (the
// announcer over a dissolving picture), then every frame runs the object
// table, fires the cannon and draws one view (two split views in play mode
// 1), the status bar with hand icons and a box with the time left, the
// world record and the best human score. Its destructor ranks the four into
// the player records (result = javelins caught).
#pragma once

#include <array>
#include <string>

#include "events/arena/javelin/javelinobject.h"
#include "screen/screen.h"

class CBitmapFont;
class CBlockPicture;
class CDDClipper;
class CDDDib;
class CDDPalette;
class CDissolve;
class CSpriteSet;

// The screen's sounds by role.
enum JavelinSound : int {
  kJavelinSoundBomb = 0,
  kJavelinSoundFall,
  kJavelinSoundAmmo,
  kJavelinSoundMoney,
  kJavelinSoundCatch,
  kJavelinSoundKnockout,
  kJavelinSoundJuice,
  kJavelinSoundCannon,
  kJavelinSoundCrowd,
  kJavelinSoundBeep,
  kJavelinSoundAnnouncer,
  kJavelinSoundPill,
  kJavelinSoundCount,
};

constexpr int kJavelinFrameMs = 50;
constexpr int kJavelinEventFrames = 3600;

class CJavelinScreen : public CScreen {
 public:
  CJavelinScreen();
  ~CJavelinScreen() override;

  // 0 go on, 1 the event is over (also when another machine ended it), -1
  // abandoned through the options overlay.
  int Tick() override;
  void OnDeactivate() override {}
  // The crowd ambience again, looped.
  void OnActivate() override;
  int GetStatus() override { return m_status; }
  void HashState(CStateHash& hash) const override;

  // One cannon shot: a random object falls at a random point; nothing (and
  // no draw) when the table has no free slot from 8.
  void DropItem();
  // Places by points, then energy as a share of the maximum, then seat;
  // results are the points.
  static void RankPlayers(JavelinObjectTable& objects);

  void PlaySound(int sound);
  int FrameCounter() const { return m_frameCounter; }
  CSpriteSet* HitStars() const { return m_hitStarSprites; }
  CSpriteSet* DazeStars() const { return m_dazeStarSprites; }

  // The cannon frame this running frame shows.
  int CannonFrame() const { return m_cannonFrame; }
  int IntroPhase() const { return m_introPhase; }
  // The seconds the box shows; the best human score it shows.
  int SecondsLeft() const;
  int BestHumanScore() const;

  int m_status = 0;  // never set: what GetStatus answers
  std::array<int, kJavelinSoundCount> m_sounds{};
  CDDPalette* m_palette = nullptr;  // one reference, owned
  CDDDib* m_statusPanel = nullptr;
  CBlockPicture* m_background = nullptr;
  CSpriteSet* m_fenceSprites = nullptr;
  CSpriteSet* m_cannonSprites = nullptr;
  CSpriteSet* m_hitStarSprites = nullptr;
  CSpriteSet* m_dazeStarSprites = nullptr;
  CSpriteSet* m_iconSprites = nullptr;
  CSpriteSet* m_faceSprites = nullptr;  // the intro's, freed after it
  CBitmapFont* m_font = nullptr;
  std::string m_recordText;
  CDDDib* m_savedPicture = nullptr;
  CDDDib* m_facePicture = nullptr;
  CDissolve* m_dissolve = nullptr;
  CDDClipper* m_clipper = nullptr;  // one reference, owned
  int m_frameTimer = -1;
  // The event's own frame count (the base class counts drawn overlays).
  int m_frameCounter = 0;
  int m_introPhase = 0;
  int m_faceFrame = 1;
  int m_dissolveLevel = 0;
  int m_cannonCounter = 0;
  int m_waveOn = 0;
  int m_shotsInWave = 0;
  int m_drawCount = 0;
  std::array<int, kJavelinObjectCount> m_drawList{};

 private:
  void StepIntro();
  void RunCannon();
  void DrawView(int scrollX, int scrollY, int originX, int originY, int width, int height, bool withObjects);
  void DrawViews(bool withObjects);
  void DrawStatus();
  void DrawBox();
  void FreeIntro();

  int m_cannonFrame = 20;
  bool m_hadGameClock = false;
};

extern int gJavelinFaceFrameCount;
extern int gJavelinSecondsLeft;

// The faces panel's callback: the next expression 0..5 of a player slot.
int JavelinFaceExpression(int player);
