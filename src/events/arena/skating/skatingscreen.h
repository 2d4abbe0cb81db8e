// CSkatingScreen: event 6, Rivi Ravoriv Ovivur Idirevo (figure skating).
// Four skaters on a rink with rounded corners score points with tricks and
// knock each other down with attacks, body checks and thrown weapons for
// 180 seconds (3600 frames of 50 ms). The screen loads the event's pictures
// and sounds, makes the skaters, plays an intro, runs the rink objects every
// frame, draws one view (two side by side in play mode 1) with the status
// bar and a box with the time left, the world record and the best human
// score, and when it is destroyed ranks the four by points into the player
// records (result = points).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "display/bitmapfont.h"
#include "display/blockpicture.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "events/arena/skating/skatingobject.h"
#include "media/soundsystem.h"
#include "screen/eventscreen.h"
#include "screen/eventtitle.h"

class CSkater;

// The screen's own sounds.
enum class SkatingSound : int { PowerPill, Cheer, CrowdBoo, CrowdAmbience, IceSkating, Beep, Announcer, Count };

inline constexpr int kSkatingFrameMs = 50;
inline constexpr int kSkatingFrames = 3600;
inline constexpr int kSkatingIntroRunning = kEventTitleOver;

class CSkatingScreen : public CEventScreen {
 public:
  CSkatingScreen();
  ~CSkatingScreen() override;

  void OnDeactivate() override {}
  // The crowd ambience again, looped.
  void OnActivate() override;
  int GetStatus() override { return m_status; }
  void HashState(CStateHash& hash) const override;

  // Places and results of the four seats from their skaters' points.
  void RankPlayers(const SkatingObjectList& list);

  // What the rink objects use of the screen.
  void PlaySound(SkatingSound sound) const;
  int FrameCounter() const { return m_frameCounter; }
  CSpriteSet* SmallStars() const { return m_smallStars.get(); }
  CSpriteSet* StunStars() const { return m_stunStars.get(); }

  int IntroState() const { return m_introState; }
  SkatingWorld& World() { return m_world; }
  // The picture origin a view used last (view 1 only in play mode 1).
  int LastViewX(int view) const { return m_lastView[static_cast<std::size_t>(view & 1)][0]; }
  int LastViewY(int view) const { return m_lastView[static_cast<std::size_t>(view & 1)][1]; }

 private:
  int Step(int received) override;
  void Draw() override;
  void LoadSounds();
  void LoadSeatPictures(int seat);
  void DrawFirstPicture();
  void IntroStep();
  void DrawIntroPicture(int levelStep);
  void FreeIntro();
  void RunObjects();
  void DrawViews();
  void DrawView(int view, CSkater* skater, int offset, int width);
  void DrawStatus();
  void DrawHud();
  bool SoundPlaying(SkatingSound sound) const;
  int Slot(SkatingSound sound) const { return m_sounds[static_cast<std::size_t>(sound)].Get(); }

  int m_status = 0;  // nothing sets it
  int m_frameCounter = 0;
  // Declared first, so it goes last: the status panel's palette, one more
  // reference of it.
  PaletteRef m_palette;
  std::array<CSoundSlot, static_cast<std::size_t>(SkatingSound::Count)> m_sounds{};
  std::array<std::array<int, 2>, 2> m_lastView{};
  std::unique_ptr<CBlockPicture> m_background;
  std::unique_ptr<CSpriteSet> m_smallStars;
  std::unique_ptr<CSpriteSet> m_stunStars;
  std::unique_ptr<CSpriteSet> m_icons;
  std::unique_ptr<CSpriteSet> m_introPictures;
  std::unique_ptr<CBitmapFont> m_hudFont;
  ClipperRef m_clipper;
  std::unique_ptr<CDDDib> m_savedPicture;
  std::unique_ptr<CDDDib> m_introSurface;
  std::unique_ptr<CDissolve> m_introDissolve;
  int m_introIndex = 1;
  int m_introCount = 1;
  int m_dissolveLevel = 0;
  std::unique_ptr<CDDDib> m_statusPanel;
  std::unique_ptr<CSpriteSet> m_fence;
  // The seats' body and weapon sets the skaters and their weapons show.
  std::array<std::unique_ptr<CSpriteSet>, kSkaterCount> m_skaterSets;
  std::array<std::unique_ptr<CSpriteSet>, kSkaterCount> m_weaponSets;
  // After the sets its objects show, so it goes before them.
  SkatingWorld m_world;
  std::array<int, kSkatingObjectCount> m_drawList{};
  int m_drawCount = 0;
  std::string m_recordText;
  int m_introState = 0;
  // The frame stepped the play, not the intro.
  bool m_playFrame = false;
};

// The faces panel's callback: the next expression 0..5 of a seat, of the
// current screen's skaters.
int SkatingFaceExpression(int seat);
// The same of the skaters of a table.
int SkatingFaceExpression(SkatingObjectList& list, int seat);

// The ranking's rules, apart from the screen: place of each seat by points,
// then the higher energy as a percentage of the maximum, then the lower seat.
struct SkatingStanding {
  int points = 0;
  int energy = 0;
  int maxEnergy = 0;
};
std::array<int, kSkaterCount> RankSkaters(const std::array<SkatingStanding, kSkaterCount>& standings);
// "3 : 00" and the like, from the frames run since the intro.
std::string SkatingTimeText(int frameCounter);
// The HUD's best human score: the local seat's points, or more points of
// another seat that a person plays.
int SkatingBestScore(const SkatingObjectList& list, int localSeat);
