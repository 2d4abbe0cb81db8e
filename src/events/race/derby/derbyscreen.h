// CRollerDerbyScreen: event 10, Rizeva Rorer. The four competitors race two
// laps of a 24-piece course drawn in 3D, past mines, punching and throwing
// their weapons at each other, with power pills for a boost. The screen
// loads the course meshes and the pictures and sounds, plays an intro (the
// announcer over a dissolving picture), then every frame of 100 ms runs the
// object table, renders one chase view (two side by side in play mode 1)
// and draws the status bars, lap or place texts, weapon icons, a mini-map
// and the time box over it. Finishers get their place and time as they
// cross the line; the destructor places the rest by lap, piece and z.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "events/race/derby/derbyobjects.h"
#include "events/race/derby/derbytrack.h"
#include "media/soundsystem.h"
#include "screen/eventscreen.h"

class CBitmapFont;
class CDDDib;
class CDissolve;
struct RMDeviceRecord;
struct RMViewportRecord;

enum DerbySound : int {
  kDerbySoundCheer = 0,
  kDerbySoundBomb,
  kDerbySoundBlade,
  kDerbySoundPill,
  kDerbySoundAnnouncer,
  kDerbySoundCount,
};

constexpr int kDerbyFrameMs = 100;
constexpr int kDerbyLaps = 2;

class CRollerDerbyScreen : public CEventScreen {
 public:
  CRollerDerbyScreen();
  ~CRollerDerbyScreen() override;

  void OnDeactivate() override {}
  void OnActivate() override {}
  int GetStatus() override { return 1; }
  void HashState(CStateHash& hash) const override;

  void SetupViewports(int highDetail, int bigViewport);
  void Render();
  void BuildTrack();
  void PlaceTrackPiece(int row);
  void UpdateVisiblePieces(int viewer);
  // Places by lap, then piece, then z; every racer's lap is spent (-1).
  static void RankPlayers(DerbyObjectTable& objects);

  void PlaySound(int sound);
  bool SoundPlaying(int sound) const;
  int IntroPhase() const { return m_introPhase; }
  // The racer slot of the player this machine shows in view 0.
  int LocalRacerSlot() const;
  // The finish swing of the view about a racer that has its place; the
  // same on every machine (it decides when the race may end).
  void RunFinishSwing(CRollerDerbyRacer& racer);

  DerbyObjectTable m_objects{};
  std::uint8_t m_finishCount = 0;
  std::uint8_t m_blink = 0;
  std::array<std::uint8_t, 2> m_cameraDone{};
  std::array<std::uint8_t, 4> m_savedHuman{};
  int m_leader = -1;
  int m_frameCounter = 0;
  int m_seconds = 0;
  std::string m_recordText;
  std::array<CSoundSlot, kDerbySoundCount> m_sounds{};
  // Declared before what it colours, so it goes after them.
  PaletteRef m_palette;
  ClipperRef m_clipper;
  std::unique_ptr<CSpriteSet> m_starSprites;
  std::unique_ptr<CSpriteSet> m_iconSprites;
  std::unique_ptr<CSpriteSet> m_explosionSprites;
  std::unique_ptr<CSpriteSet> m_introSprites;
  std::unique_ptr<CSpriteSet> m_faceSprites;
  std::array<std::unique_ptr<CSpriteSet>, 4> m_racerSprites;
  std::array<std::unique_ptr<CSpriteSet>, 4> m_weaponSprites;
  std::unique_ptr<CDDDib> m_statusPanel;
  std::unique_ptr<CDDDib> m_lowDetail;
  std::unique_ptr<CDDDib> m_introSurface;
  std::unique_ptr<CDissolve> m_dissolve;
  std::unique_ptr<CBitmapFont> m_font;

  plat::RmFrame* m_scene = nullptr;
  RMDeviceRecord* m_device = nullptr;
  std::array<RMViewportRecord*, 2> m_viewports{};
  std::array<plat::RmFrame*, kPieceTypes> m_pieceMeshes{};
  std::array<plat::RmFrame*, kTrackPieces> m_pieceFrames{};
  RollerDerbyTrack m_track;
  std::array<plat::RmFrame*, 2> m_mineMeshes{};  // off, on

  int m_highDetail = 1;
  int m_bigViewport = 1;
  struct Margin {
    int x, y, width, height;
  };
  std::array<Margin, 5> m_margins{};
  int m_marginCount = 0;

  int m_introPhase = 0;
  int m_introFrame = 1;
  // The intro picture's frames, counted when the announcer starts.
  int m_introFrames = 1;
  int m_dissolveLevel = 0;

 private:
  // The overlay is polled faster, but every frame is still one race frame.
  unsigned WaitMs() const override { return m_pauseMenuOpen ? 50 : kDerbyFrameMs; }
  int Step(int received) override;
  void Draw() override;
  // The finishers get their places; kFinished once the race may end.
  int PlaceFinishers();
  // The constructor's steps.
  void LoadSounds();
  void LoadPictures();
  void ColourPictures();
  void BuildScene();
  void PlaceRacers();
  void FindLeader();
  void StepIntro();
  void DrawIntroFrame();
  void DrawOverlay3D();
  void FreeIntro();
  bool AnyVoicePlaying() const;
};

// The faces panel's callback: the expression 0..5 of a player.
int RollerDerbyFaceExpression(int player);
