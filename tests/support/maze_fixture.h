// A started game with the 3D Maze's data added to the engine's (and the
// athletics events' run and throw voices the maze characters share), and
// four seats filled: the maze screens can be made and ticked headless at
// "SPEED ROCKET" (every tick a frame). Also a look at the back surface as a
// picture, for a person checking what the views show. Header-only.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/canvas.h"
#include "data/generator.h"
#include "data/snapshot.h"
#include "display/dddib.h"
#include "display/display.h"
#include "events/maze/mazefiles.h"
#include "events/maze/mazeworld.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "screen/screen.h"
#include "support/event_fixture.h"
#include "support/game_fixture.h"

namespace testsupport {

inline const char* const kMazeGenerators[] = {"event-maze-levels",     "event-maze-tables", "event-maze-sprites",
                                              "event-maze-characters", "event-maze-skies",  "event-maze-pictures",
                                              "event-maze-sounds",     "event-throw-sounds"};

inline void AddMazeData() {
  static bool made = [] {
    std::vector<std::string> names(std::begin(kMazeGenerators), std::end(kMazeGenerators));
    datagen::Generate(datagen::Tree{GameDataTree()}, names);
    return true;
  }();
  (void)made;
}

// The ray caster's tables (maze\rcengine.dat, generated) into a world's,
// for tests that use the maze's geometry without a screen.
inline bool LoadMazeEngineTables(MazeEngineTables& tables) {
  static const bool made = [] {
    const std::string names[] = {"event-maze-tables"};
    datagen::Generate(datagen::Tree{GameDataTree()}, names);
    return true;
  }();
  const auto file = plat::ReadWholeFile((GameDataTree() / "data" / "maze" / "rcengine.dat").string());
  return made && file && mazefile::ParseEngineTables(*file, tables);
}

// The back surface in a maze palette.
inline datagen::Canvas8 BackSurfacePicture(const RgbQuadTable& palette) {
  datagen::Canvas8 c(640, 480, 0);
  for (int i = 0; i < 256; ++i)
    c.palette[static_cast<std::size_t>(i)] = {palette[static_cast<std::size_t>(i)].red,
                                              palette[static_cast<std::size_t>(i)].green,
                                              palette[static_cast<std::size_t>(i)].blue};
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (!gBackDib || gBackDib->Lock(&bits, &pitch) != 0 || !bits) return c;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) c.SetPixel(x, y, bits[static_cast<std::ptrdiff_t>(y) * pitch + x]);
  gBackDib->Unlock();
  return c;
}

// Saves the back surface when ZEMBRAK_MAZE_PICTURES names a folder.
inline void MaybeSaveBackSurface(const std::string& name, const RgbQuadTable& palette) {
  const char* dir = std::getenv("ZEMBRAK_MAZE_PICTURES");
  if (!dir || !*dir) return;
  std::filesystem::create_directories(dir);
  datagen::SaveSnapshot(std::filesystem::path(dir) / (name + ".png"), BackSurfacePicture(palette));
}

class MazeTest : public GameTest {
 protected:
  MazeWorld m_world;  // fresh for each test

  void SetUp() override {
    AddMazeData();
    GameTest::SetUp();
    EnterEvent(7);
    SeatPlayers({4, 0, 5, 1}, 0);
  }

  static void SeatPlayers(const int (&characters)[4], int humans) { SeatEventPlayers(characters, humans); }

  // Ticks until the screen ends (its result) or maxTicks pass (0).
  static int RunScreen(CScreen& screen, int maxTicks, int* ticks = nullptr) {
    return RunEventScreen(screen, maxTicks, ticks);
  }
};

}  // namespace testsupport
