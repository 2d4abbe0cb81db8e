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
#include <memory>
#include <string>

#include "display/bitmapfont.h"
#include "display/blockpicture.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/dissolve.h"
#include "events/arena/javelin/javelinobject.h"
#include "media/soundsystem.h"
#include "screen/eventscreen.h"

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

class CJavelinScreen : public CEventScreen {
 public:
  CJavelinScreen();
  ~CJavelinScreen() override;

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
  CSpriteSet* HitStars() const { return m_hitStarSprites.get(); }
  CSpriteSet* DazeStars() const { return m_dazeStarSprites.get(); }
  JavelinWorld& World() { return m_world; }
  const JavelinWorld& World() const { return m_world; }

  // The cannon frame this running frame shows.
  int CannonFrame() const { return m_cannonFrame; }
  int IntroPhase() const { return m_introPhase; }
  // The seconds the box shows; the best human score it shows.
  int SecondsLeft() const;
  int BestHumanScore() const;
  // What the box showed last.
  int SecondsShown() const { return m_secondsShown; }

  int m_status = 0;  // never set: what GetStatus answers
  // Declared first, so it goes last: everything below is coloured by it.
  PaletteRef m_palette;
  std::array<CSoundSlot, kJavelinSoundCount> m_sounds{};
  std::unique_ptr<CDDDib> m_statusPanel;
  std::unique_ptr<CBlockPicture> m_background;
  std::unique_ptr<CSpriteSet> m_fenceSprites;
  std::unique_ptr<CSpriteSet> m_cannonSprites;
  std::unique_ptr<CSpriteSet> m_hitStarSprites;
  std::unique_ptr<CSpriteSet> m_dazeStarSprites;
  std::unique_ptr<CSpriteSet> m_iconSprites;
  std::unique_ptr<CSpriteSet> m_faceSprites;  // the intro's, freed after it
  std::unique_ptr<CBitmapFont> m_font;
  std::string m_recordText;
  std::unique_ptr<CDDDib> m_savedPicture;
  std::unique_ptr<CDDDib> m_facePicture;
  std::unique_ptr<CDissolve> m_dissolve;
  ClipperRef m_clipper;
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
  int Step(int received) override;
  void Draw() override;
  void StepIntro();
  void RunCannon();
  void DrawView(int scrollX, int scrollY, int originX, int originY, int width, int height, bool withObjects);
  void DrawViews(bool withObjects);
  void DrawStatus();
  void DrawBox();
  void FreeIntro();

  int m_cannonFrame = 20;
  int m_faceFrameCount = 1;
  int m_secondsShown = 180;
  // The frame stepped the play, not the intro.
  bool m_playFrame = false;
  // Last among the members, so its objects go before the pictures above.
  JavelinWorld m_world;
};

// The faces panel's callback: the next expression 0..5 of a player slot.
int JavelinFaceExpression(int player);
