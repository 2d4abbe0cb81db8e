// The finals ceremony after the tenth event: the four competitors ranked by
// championship points, the human medallists entered into the hall of fame,
// the final video, the medallists climbing the podium between fires and
// fireworks, and the winner's anthem over the hall of fame.
#pragma once

#include <array>
#include <cstdint>

#include "base/str.h"
#include "display/fwd.h"
#include "screen/screen.h"

class CFinalsScreen;
class CScreen;
struct PlayerRecord;

// Places 0 to 3 by points, most first; of equal points the lower seat wins.
// Every record's place is set.
void RankByPoints(PlayerRecord (&players)[4]);

// Files in the data folder, by character; empty outside 0..5 (nationality 0..13).
CStr PodiumSetFile(int character, int place);
CStr WinnerVoiceFile(int character);
CStr AnthemFile(int nationality);

struct Firework {
  CSpriteSet* sprites = nullptr;
  int x = 0, y = 0;
  int width = 0, height = 0;  // of frame 1
  int frame = 0;
  int frameCount = 18;
  int firstFrame = 1;
};

class CPodiumFigure {
 public:
  enum State : std::uint8_t { kWaiting = 0, kPlaying = 1, kDone = 2 };

  CPodiumFigure(CSpriteSet* sprites, int place, CFinalsScreen* screen);
  void Update();

  CFinalsScreen* m_screen;
  CSpriteSet* m_sprites;
  int m_x = 0, m_y = 0;
  int m_frame = 1;
  int m_frameCount = 0;
  int m_firstFrame = 1;
  std::uint8_t m_state = kWaiting;
  std::uint8_t m_place = 0;
};

class CFinalsScreen : public CScreen {
 public:
  enum Phase : std::uint8_t { kPodium = 0, kPodiumOver = 1, kAnthem = 2 };

  // The frame tick passes 1; the argument means nothing.
  explicit CFinalsScreen(int unused = 1);
  ~CFinalsScreen() override;
  int Tick() override;

  bool WinnerIsDedir() const;

  CDDPalette* m_palette = nullptr;  // one reference, owned
  CPodiumFigure* m_figures[3] = {};
  int m_step = 0;
  int m_sideFireFrame = 1;
  int m_anthemStep = 0;
  int m_podiumCharacters[4] = {};
  int m_anthemSlot = -1;
  int m_fireworkSlot = -1;
  int m_voiceSlot = -1;
  int m_closingSlot = -1;
  std::uint8_t m_blink = 0;
  std::uint8_t m_voiceState = 0;
  std::uint8_t m_phase = kPodium;
  CSpriteSet* m_scenery = nullptr;
  CSpriteSet* m_leftFire = nullptr;
  CSpriteSet* m_rightFire = nullptr;
  CSpriteSet* m_centreFire = nullptr;
  CSpriteSet* m_fireworkSprites = nullptr;
  CBitmapFont* m_font = nullptr;
  CBitmapFont* m_blinkFont = nullptr;
  CSpriteSet* m_podiumSets[3] = {};
  CScreen* m_finalVideo = nullptr;
  CScreen* m_victoryVideo = nullptr;
  Firework* m_fireworks[5] = {};
  int m_timer = -1;
  bool m_hadGameClock = false;

 private:
  void Loaded(CStr& text);
  void AfterVideos();
  void Fireworks();
  void DrawScene();
  void DrawHallOfFame();
};
