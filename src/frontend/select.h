// CSelectScreen: between the main menu and the first event each person types
// a name (and, hosting a network game, the game's name), picks one of the
// six characters on a turning carousel and a nationality on a grid of
// flags; then the free seats go to computer players and the game starts.
// Two people at one machine choose one after the other.
//
// Tick returns 0 while the choosing goes on, 1 to start (the records are
// complete), -1 back to the main menu.
#pragma once

#include <array>
#include <memory>

#include "base/str.h"
#include "base/timerset.h"
#include "display/ddpalette.h"
#include "display/fwd.h"
#include "media/soundsystem.h"
#include "screen/screen.h"

// States of the screen.
enum : int {
  kSelectGameName = 0,
  kSelectPlayerName = 1,
  kSelectCharacter = 2,
  kSelectNationality = 3,
  kSelectReady = 4,
  kSelectStart = 5,
  kSelectVoice = 6,
};

constexpr int kSelectSounds = 8;
constexpr int kSelectNavigationSound = 6;
constexpr int kSelectConfirmSound = 7;
constexpr int kGameNameMax = 12;
constexpr double kCarouselRest = 0.2;

// Cursor frames.
enum : int { kCursorNormal = 1, kCursorSelect = 2, kCursorPressed = 3, kCursorTurnLeft = 4, kCursorTurnRight = 5 };

class CSelectScreen : public CScreen {
 public:
  CSelectScreen();
  ~CSelectScreen() override;
  int Tick() override;
  void OnDeactivate() override;
  void OnActivate() override;
  int GetStatus() override { return 0; }

  // Every seat that no person took (a negative nationality) becomes a
  // computer player with a character no other seat holds, its name and its
  // home nationality; drawn from the shared generator in seat order.
  static void FillComputerPlayers();

  // The six figures on their ring, front character at the front.
  void DrawCarousel(int front, double angle);
  void DrawStatBars(int panel, int strength, int speed, int endurance);

  std::array<CSoundSlot, kSelectSounds> m_sounds{};
  PaletteRef m_palette;
  std::array<std::unique_ptr<CDDDib>, 3> m_tiles;
  std::unique_ptr<CDDDib> m_boxes;
  std::unique_ptr<CSpriteSet> m_faces;
  std::unique_ptr<CSpriteSet> m_intro;
  std::unique_ptr<CSpriteSet> m_flags;
  std::unique_ptr<CSpriteSet> m_bigFlags;
  std::unique_ptr<CSpriteSet> m_cursorSet;
  std::unique_ptr<CBitmapFont> m_textFont;
  std::unique_ptr<CBitmapFont> m_panelFont;
  std::unique_ptr<CDDDib> m_work;
  std::unique_ptr<CDDDib> m_scratch;  // one carousel figure at a time
  int m_cursor = kCursorNormal;
  int m_lastMouseX = 0;
  int m_lastMouseY = 0;
  std::unique_ptr<CTileFill> m_background;
  std::array<std::unique_ptr<CTileFill>, 4> m_panelFill;
  std::array<std::unique_ptr<CTileFill>, 4> m_activeFill;
  CStopwatch m_timer;
  int m_tick = 0;
  int m_animFrame = 0;
  int m_state = kSelectPlayerName;
  CStr m_playerName;
  CStr m_gameName;
  int m_nationCursor = 0;
  int m_carouselChar = 0;
  double m_angle = kCarouselRest;
  double m_lastTurnAngle = kCarouselRest;
  double m_turnSpeed = 0;
  int m_slot = 0;
  int m_scrollX = 0;
  int m_scrollY = 0;

 private:
  // The confirm step's new state; -1 leaves the screen.
  int Confirm(int* newState);
  // The typed characters into a name; with toEnter only those before the
  // first carriage return.
  void ReadTypedName(CStr& name, int maxLength, bool toEnter);
  void DrawNameEntry(std::uint32_t prompt, const CStr& name);
  void DrawPrompt(std::uint32_t prompt);
  void DrawPanels();
  void RunCarouselInput();
  void Turn(int direction);
  void AnimateCarousel();
  void TrackCarouselMouse();
  void StepNationality();
  void DrawFlagGrid();
  void TrackFlagMouse();
  void StartSecondPlayer();
  void PlaySound(int index);
  void LowerMusic();
  bool MouseMoved() const;
};

// Outlive the screen: the carousel turns by itself onto a free character,
// and the nationality last under the mouse.
extern int gAutoTurnPending;
extern int gLastHoverNation;

// The selection's texts 10100..10108, loaded at construction.
const char* SelectText(std::uint32_t id);

// The next free nationality from cursor by step (-5, -1, 0, +1 or +5; 0
// moves on by one only when cursor itself is taken), wrapping past 13 to 0
// and below 0 to 13. taken[n] says whether some seat holds n.
int StepNationalityCursor(int cursor, int step, const bool taken[14]);
// A character no other seat can take now (chosen, or given to the computer).
bool IsCharacterTaken(int character);
bool IsNationalityTaken(int nationality);
