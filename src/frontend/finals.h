// The finals ceremony after the tenth event: the four competitors ranked by
// championship points, the human medallists entered into the hall of fame,
// the final video, the medallists climbing the podium between fires and
// fireworks, and the winner's anthem over the hall of fame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/str.h"
#include "base/timerset.h"
#include "display/ddpalette.h"
#include "display/fwd.h"
#include "media/soundsystem.h"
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

  PaletteRef m_palette;
  std::array<std::unique_ptr<CPodiumFigure>, 3> m_figures;
  int m_step = 0;
  int m_sideFireFrame = 1;
  int m_anthemStep = 0;
  int m_podiumCharacters[4] = {};
  // The anthem's end ends the ceremony: on game time, alike everywhere.
  CGameClockSounds m_gameClock;
  CSoundSlot m_anthemSlot;
  CSoundSlot m_fireworkSlot;
  CSoundSlot m_voiceSlot;
  CSoundSlot m_closingSlot;
  std::uint8_t m_blink = 0;
  std::uint8_t m_voiceState = 0;
  std::uint8_t m_phase = kPodium;
  std::unique_ptr<CSpriteSet> m_scenery;
  std::unique_ptr<CSpriteSet> m_leftFire;
  std::unique_ptr<CSpriteSet> m_rightFire;
  std::unique_ptr<CSpriteSet> m_centreFire;
  std::unique_ptr<CSpriteSet> m_fireworkSprites;
  std::unique_ptr<CBitmapFont> m_font;
  std::unique_ptr<CBitmapFont> m_blinkFont;
  std::array<std::unique_ptr<CSpriteSet>, 3> m_podiumSets;
  std::unique_ptr<CScreen> m_finalVideo;
  std::unique_ptr<CScreen> m_victoryVideo;
  std::array<std::unique_ptr<Firework>, 5> m_fireworks;
  CStopwatch m_timer;

 private:
  void Loaded(CStr& text);
  void AfterVideos();
  void Fireworks();
  void DrawScene();
  void DrawHallOfFame();
};
