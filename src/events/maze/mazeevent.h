// What the two 3D Maze screens share: the level and its pictures, the four
// competitors, the view, the items' frame (monsters, projectiles, hit
// effects, the key carrier), the camera adjustments, the intro's pictures,
// the win sequence and the ranking at the end. CMazeSplitScreen and
// CMazeScreen add their own construction order, frame and drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "events/maze/mazeworld.h"
#include "display/ddpalette.h"
#include "screen/eventscreen.h"

class CDDDib;
class CDissolve;
class CMazePlayer;
class CMazeView;
struct MazePicture;

// The places (0 first) of four maze scores: seat by seat, the number of
// higher scores; every other seat with the same score is lowered by one at
// that moment, so ties go to the lower seat.
std::array<int, 4> MazePlaces(std::array<int, 4> scores);

// The camera controls of one view.
struct MazeViewControl {
  std::uint16_t followed = 0;
  std::uint16_t mapOn = 1;
  int pulledIn = 0;
  std::int16_t distance = 70;
  std::int16_t eyeHeight = 0;
  std::int16_t yaw = 900;
  std::int16_t horizon = 0;
  std::int16_t horizonSpeed = 0, distanceSpeed = 0, eyeSpeed = 0;
  std::int16_t horizonMin = -190;
};

// The camera keys of a view: its F keys and digit keys, and its eye-height range.
struct MazeCameraKeys {
  unsigned yawDistanceKey, eyeHorizonKey, followKey, mapKey;
  unsigned minus, plus, down, up;  // yaw -, yaw +, distance (eye height) down, up
  int eyeMin, eyeMax;
};

// The maze exchanges the inputs before the options overlay and polls the
// chat only while a single view plays, at a frame time that changes with the
// floor; the base's Tick would reorder that, so the maze keeps its own Tick
// on the base's game clock, stopwatch and results.
class CMazeEventScreen : public CEventScreen {
 public:
  int Tick() override;
  void OnDeactivate() override {}
  void OnActivate() override {}
  void HashState(CStateHash& hash) const override;
  int GetStatus() override { return 1; }

  // The frame time and projectile step of the rate in use.
  int FrameMs() const { return m_frameMs; }
  int ItemStep() const { return m_itemStep; }
  int RateTextured() const { return m_rateTextured; }
  int RateFlat() const { return m_rateFlat; }
  // The asset set the competitors use.
  bool LowMemorySet() const { return m_lowMemorySet; }
  const MazeViewControl& View(int k) const { return m_views[static_cast<std::size_t>(k)]; }
  MazeWorld& World() { return m_world; }
  const MazeWorld& World() const { return m_world; }
  int IntroPhase() const { return m_introPhase; }

  void UpdateItems();
  void HitByWeaponA(MazeItem& projectile, int n);
  void HitByWeaponB(MazeItem& projectile, int n);

 protected:
  explicit CMazeEventScreen(bool singleView);
  // The intro left over by an abandoned event, the places, the fade, and
  // the tables the loaders filled.
  ~CMazeEventScreen() override;

  // The intro's frame, flipped; the intro is over at phase m_introEnd.
  virtual void IntroStep() = 0;
  // The 3D views, on the locked back surface.
  virtual void DrawViews() = 0;
  // The camera keys of the views.
  virtual void ReadCameraKeys() = 0;
  // A play frame: the floor request, the camera keys, then play or the win
  // sequence (kFinished once it is over).
  int Step(int received) override;

  // The constructor's shared steps, in the order the screens call them.
  void CreateObjects();
  int LoadLevel();
  void CreateCharacter(int seat);
  void InitCamera(int k, int seat);
  // The views alone on the locked back surface: the frame-rate test's frame.
  void DrawViewsAlone();
  // The frame rate of ten such frames, 1..16.
  int TimeFrames();
  void ChooseFloor();
  // The intro's start: its pictures, the palette, the frame count and the
  // intro's counters cleared, no floor request.
  void StartIntro();
  // The first picture, drawn on both surfaces, then the fade in.
  void ShowFirstFrame();
  void CreateIntro();
  void CreateMazePalette();
  void LoadSounds();
  void StartFrameClock();

  // Frame steps.
  bool FrameDue();
  void CopyIntroFrame();
  void FreeIntro();
  void ApplyFloorRequest();
  void CameraKeys(int k, const MazeCameraKeys& keys);
  void SetUpCamera(int k);
  void PlayFrame();
  void KeyCarrierStep();
  // The win sequence's frame; true once it is over (the result written).
  bool WinSequenceStep();
  void DrawNames();
  void ClearStruck();
  // Whether an item is within hearing of a followed competitor.
  bool NearFollowed(int item) const;

  // First, so that it outlives everything below that points into it.
  MazeWorld m_world;
  bool m_singleView;
  int m_viewCount;
  bool m_lowMemorySet = false;
  std::array<std::unique_ptr<CMazePlayer>, 4> m_characters;
  std::unique_ptr<CMazeView> m_view;
  std::array<MazeViewControl, 2> m_views{};
  int m_rateTextured = 16, m_rateFlat = 16;
  int m_introPhase = 1;
  int m_frameMs = 62, m_itemStep = 50;
  int m_introEnd;
  PaletteRef m_palette;
  std::unique_ptr<CDissolve> m_dissolve;
  std::unique_ptr<CDDDib> m_introSurface;
  std::unique_ptr<MazePicture> m_introPicture;
  int m_introFrame = 0;
  int m_dissolveLevel = 0;
  bool m_clockStarted = false;
  std::unique_ptr<MazeSpriteFile> m_keymanFrames, m_powFrames, m_monsterFrames;
  int m_layout = 0;

 private:
  // The item frame's three steps: monsters rise, shoot and sink; thrown
  // things and rocks fly and strike; hit effects play out.
  void MonstersStep();
  void ProjectilesStep();
  void HitEffectsStep();
  void PlayerHit(MazeItem& projectile, int n, int reaction);
};
