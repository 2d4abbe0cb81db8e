// The maze's wall and floor textures. Walls: the goal gate in twelve
// pictures from shut to open, each cut into three 32-texel parts (textures
// 1..36), one look per region of the maze with a symbol of its own at eye
// level, and the outer wall. Floors: grass, stone, path and sand by region,
// the trigger zones' warning stripes, the goal corridor, start and key pads.
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/canvas.h"
#include "data/maze_art.h"
#include "data/maze_layout.h"
#include "data/pixfont.h"

namespace datagen::mazelayout {
namespace {

using namespace mazeart;

// A canvas of w by 128 texels, row 0 at the top, into column-major textures.
void AppendColumns(std::vector<std::uint8_t>& out, const Canvas8& c, int x0) {
  for (int u = 0; u < 32; ++u)
    for (int v = 0; v < 128; ++v) out.push_back(c.Get(x0 + u, v, Grey(2)));
}

std::uint32_t Hash(int x, int y, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                    static_cast<std::uint32_t>(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

Canvas8 Gate(int frame) {
  Canvas8 c(96, 128, Gold(3));
  const double open = frame / 11.0;
  // The lintel with its word, and the glow behind the doors.
  c.FillRect(Rect{0, 0, 96, 18}, Gold(6));
  c.DrawRect(Rect{0, 0, 96, 18}, Gold(1));
  DrawText(c, 48, 3, "GOAL", TextStyle<std::uint8_t>{Gold(14), Gold(0), std::nullopt, 1, Align::Centre});
  c.FillRect(Rect{10, 18, 76, 110}, Fire(14));
  c.VGradient(Rect{14, 22, 68, 106}, kWhite, Fire(12));
  const int shift = static_cast<int>(std::lround(36 * open));
  const auto door = [&](int x0, int x1) {
    if (x1 <= x0) return;
    c.FillRect(Rect{x0, 18, x1 - x0, 110}, Gold(8));
    for (int x = x0 + 3; x < x1; x += 6) c.FillRect(Rect{x, 18, 2, 110}, Gold(4));
    c.DrawRect(Rect{x0, 18, x1 - x0, 110}, Gold(1));
  };
  door(10, 48 - shift);
  door(48 + shift, 86);
  if (frame == 0) {
    c.FillCircle(48, 70, 6, Grey(1));
    c.FillRect(Rect{46, 70, 5, 12}, Grey(1));
  }
  c.FillRect(Rect{0, 18, 10, 110}, Gold(5));
  c.FillRect(Rect{86, 18, 10, 110}, Gold(5));
  return c;
}

// One region's wall: a pattern of its own and its symbol on a plaque.
Canvas8 RegionWall(int region) {
  Canvas8 c(32, 128, Grey(6));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::uint32_t h = Hash(x, y, region) % 3;
      std::uint8_t ink;
      switch (region) {
        case 0:
          ink = (y % 16 == 15 || (x + (y / 16 % 2) * 16) % 32 == 0) ? Grey(9) : Brick(6 + static_cast<int>(h));
          break;
        case 1:
          ink = (y % 32 == 31 || (x + (y / 32 % 2) * 16) % 32 == 0) ? Grey(3) : Grey(7 + static_cast<int>(h));
          break;
        case 2: ink = GrassInk(3 + static_cast<int>(Hash(x / 2, y / 2, 7) % 5)); break;
        case 3: ink = (x % 8 == 0) ? Earth(3) : Earth(7 + static_cast<int>(h)); break;
        case 4: ink = (x % 16 == 0 || y % 16 == 0) ? kWhite : SkyInk(4 + static_cast<int>(h)); break;
        case 5: ink = Violet(5 + static_cast<int>((Hash(x / 4, y / 4, 5) % 5))); break;
        case 6: ink = (y % 24 == 23) ? Earth(8) : Earth(11 + static_cast<int>(h)); break;
        default:
          ink = static_cast<int>(Hash(x / 3, y / 3, 9) % 4) == 0 ? GrassInk(5) : Grey(8 + static_cast<int>(h));
          break;
      }
      c.SetPixel(x, y, ink);
    }
  // The plaque: a symbol that reads alike from both sides of a wall.
  c.FillRect(Rect{6, 36, 20, 20}, Grey(14));
  c.DrawRect(Rect{6, 36, 20, 20}, Grey(1));
  const std::uint8_t ink = Fire(2);
  switch (region) {
    case 0: c.FillCircle(16, 46, 6, ink); break;
    case 1: c.FillRect(Rect{10, 40, 12, 12}, ink); break;
    case 2: {
      const datagen::Point t[3] = {{16, 39}, {23, 53}, {9, 53}};
      c.FillPolygon(t, ink);
      break;
    }
    case 3: {
      const datagen::Point d[4] = {{16, 38}, {24, 46}, {16, 54}, {8, 46}};
      c.FillPolygon(d, ink);
      break;
    }
    case 4:
      c.FillRect(Rect{14, 39, 4, 15}, ink);
      c.FillRect(Rect{9, 44, 14, 4}, ink);
      break;
    case 5: c.DrawCircle(16, 46, 6, ink, 2); break;
    case 6: c.FillRect(Rect{9, 43, 14, 6}, ink); break;
    default:
      c.FillRect(Rect{9, 39, 4, 15}, ink);
      c.FillRect(Rect{19, 39, 4, 15}, ink);
      break;
  }
  return c;
}

Canvas8 OuterWall() {
  Canvas8 c(32, 128, Grey(3));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 32; ++x)
      if (y % 32 == 31 || x == 0)
        c.SetPixel(x, y, Grey(1));
      else
        c.SetPixel(x, y, Grey(3 + static_cast<int>(Hash(x, y, 45) % 3)));
  c.FillRect(Rect{0, 60, 32, 6}, Gold(7));
  return c;
}

Canvas8 Floor(int texture) {
  Canvas8 c(32, 32, 0);
  for (int v = 0; v < 32; ++v)
    for (int u = 0; u < 32; ++u) {
      const std::uint32_t h = Hash(u, v, texture);
      std::uint8_t ink = 0;
      switch (texture) {
        case kFloorGrass: ink = GrassInk(4 + static_cast<int>(h % 4)); break;
        case kFloorStone: ink = (u % 16 == 0 || v % 16 == 0) ? Grey(4) : Grey(9 + static_cast<int>(h % 2)); break;
        case kFloorPath: ink = Earth(5 + static_cast<int>(h % 4)); break;
        case kFloorSand: ink = Earth(11 + static_cast<int>(h % 3)); break;
        case kFloorZone: ink = ((u + v) / 4) % 2 ? Brick(4) : Grey(2); break;
        case kFloorGoal: ink = (u % 8 == 0 || v % 8 == 0) ? Gold(4) : Gold(10 + static_cast<int>(h % 2)); break;
        case kFloorStart: ink = SkyInk(6); break;
        default: ink = Violet(4); break;
      }
      c.SetPixel(u, v, ink);
    }
  if (texture == kFloorStart) c.DrawCircle(16, 16, 11, kWhite, 2);
  if (texture == kFloorKey) {
    c.FillCircle(10, 16, 5, Gold(12));
    c.FillRect(Rect{14, 15, 14, 3}, Gold(12));
    c.FillRect(Rect{24, 17, 2, 5}, Gold(12));
  }
  return c;
}

}  // namespace

std::vector<std::uint8_t> WallTextures() {
  std::vector<std::uint8_t> out;
  for (int f = 0; f < 12; ++f) {
    const Canvas8 gate = Gate(f);
    for (int part = 0; part < 3; ++part) AppendColumns(out, gate, 32 * part);
  }
  for (int r = 0; r < kRegionWalls; ++r) AppendColumns(out, RegionWall(r), 0);
  AppendColumns(out, OuterWall(), 0);
  return out;
}

std::vector<std::uint8_t> FloorTextures() {
  std::vector<std::uint8_t> out;
  for (int t = 1; t <= kFloorCount; ++t) {
    const Canvas8 c = Floor(t);
    for (int v = 0; v < 32; ++v)
      for (int u = 0; u < 32; ++u) out.push_back(c.Get(u, v));
  }
  return out;
}

}  // namespace datagen::mazelayout
