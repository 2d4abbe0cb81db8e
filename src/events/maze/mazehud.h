// CMazeHud: everything on the maze's screen that is not the 3D view. The
// status panel in rows 400..479 with the four faces, energy bars, scores,
// selected items with their counts and the key icon; the overhead map of the
// explored maze over the top of a view; the strip between the two halves of
// the split screen. It also owns the goal gate: three cells of the y-line
// wall map that it places at the first key pick-up and animates open and
// shut during the win sequence. All drawing goes through the world's bits.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "events/maze/mazefiles.h"
#include "events/maze/mazeworld.h"

constexpr std::uint16_t kGoalNotPlaced = 2;
constexpr int kFaceWidth = 64, kFaceHeight = 48;
constexpr int kIconWidth = 52, kIconHeight = 25;
constexpr int kIconBytes = kIconWidth * kIconHeight;
// Icon selections beyond the four weapon icons.
enum : std::uint8_t { kIconPill = 4, kIconNone = 5 };

class CMazeHud {
 public:
  explicit CMazeHud(MazeWorld& world);

  void DrawStatusPanel();
  void DrawFaces();
  void DrawEnergyBars();
  void DrawCounts();
  // The play frame's panel: faces, status panel, energy bars, counts.
  void DrawPanels();
  void DrawMap(const MazeActor& actor);
  void UpdateExplored();
  void DrawViewSeparator();
  // The goal gate: placed at the first key pick-up, stepped open and shut.
  void MoveGoal();
  void OpenGoalStep();
  void CloseGoalStep();

  // The bar length of an energy (16.16): ((energy / 100) * 60) >> 16.
  static int BarOf(std::int32_t energy);

  // Pictures, owned; a picture of the wrong size is not drawn.
  std::array<std::unique_ptr<MazePicture>, 4> faces;
  std::unique_ptr<MazePicture> statusPanel;
  std::array<std::unique_ptr<MazePicture>, 4> weaponIcons;
  std::unique_ptr<MazePicture> itemIcons;  // four icons one under the other; the third the key

  std::array<int, 4> energyBars{};
  std::array<int, 4> weaponCounts{};
  std::array<std::uint16_t, 4> pillCounts{};
  std::array<std::uint8_t, 4> iconSelections{0, 1, 2, 3};
  std::uint16_t goalCell = kGoalNotPlaced;
  std::array<std::uint16_t, 3> savedCells{};
  std::array<std::array<std::uint8_t, kMazeMapSize>, 2> explored{};

 private:
  void DrawNumber(int x, int y, int value);
  void DrawIcon(const std::uint8_t* pixels, int x, int y);

  MazeWorld& m_world;
};
