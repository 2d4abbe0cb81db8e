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
#include <string>

#include "events/arena/skating/skatingobject.h"
#include "screen/screen.h"

class CBitmapFont;
class CBlockPicture;
class CDDClipper;
class CDDDib;
class CDDPalette;
class CDissolve;
class CSkater;
class CSpriteSet;

// The screen's own sounds.
enum class SkatingSound : int { PowerPill, Cheer, CrowdBoo, CrowdAmbience, IceSkating, Beep, Announcer, Count };

inline constexpr int kSkatingFrameMs = 50;
inline constexpr int kSkatingFrames = 3600;
inline constexpr int kSkatingIntroRunning = 4;

class CSkatingScreen : public CScreen {
 public:
  CSkatingScreen();
  ~CSkatingScreen() override;

  // 0 go on, 1 the event is over (time, or another machine ended it), -1
  // abandoned through the options overlay.
  int Tick() override;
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
  CSpriteSet* SmallStars() const { return m_smallStars; }
  CSpriteSet* StunStars() const { return m_stunStars; }

  int IntroState() const { return m_introState; }
  // The picture origin a view used last (view 1 only in play mode 1).
  int LastViewX(int view) const { return m_lastView[static_cast<std::size_t>(view & 1)][0]; }
  int LastViewY(int view) const { return m_lastView[static_cast<std::size_t>(view & 1)][1]; }

 private:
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
  int Slot(SkatingSound sound) const { return m_sounds[static_cast<std::size_t>(sound)]; }

  int m_status = 0;  // nothing sets it
  int m_frameCounter = 0;
  std::array<int, static_cast<std::size_t>(SkatingSound::Count)> m_sounds{};
  std::array<std::array<int, 2>, 2> m_lastView{};
  CBlockPicture* m_background = nullptr;
  CSpriteSet* m_smallStars = nullptr;
  CSpriteSet* m_stunStars = nullptr;
  CSpriteSet* m_icons = nullptr;
  CSpriteSet* m_introPictures = nullptr;
  CBitmapFont* m_hudFont = nullptr;
  CDDPalette* m_palette = nullptr;  // the status panel's; the panel holds it
  CDDClipper* m_clipper = nullptr;  // one reference, owned
  CDDDib* m_savedPicture = nullptr;
  CDDDib* m_introSurface = nullptr;
  CDissolve* m_introDissolve = nullptr;
  int m_introIndex = 1;
  int m_introCount = 1;
  int m_dissolveLevel = 0;
  CDDDib* m_statusPanel = nullptr;
  CSpriteSet* m_fence = nullptr;
  int m_frameTimer = -1;
  std::array<int, kSkatingObjectCount> m_drawList{};
  int m_drawCount = 0;
  std::string m_recordText;
  int m_introState = 0;
  bool m_hadGameClock = false;
};

// The faces panel's callback: the next expression 0..5 of a seat.
int SkatingFaceExpression(int seat);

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
