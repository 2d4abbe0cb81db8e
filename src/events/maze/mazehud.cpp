/*
 * Draws the maze's status area and overhead map as 8-bit pixels straight into the world's bits,
 * and edits the wall map to show the goal gate. DrawPanels fixes the order of the panel's layers,
 * since later ones cover earlier ones. UpdateExplored sets the cells that DrawMap may show, with
 * one array per view. MoveGoal stores the gate's middle cell in goalCell; OpenGoalStep and
 * CloseGoalStep animate the three cells around it and move the world's state on when they are
 * done.
 */
#include "events/maze/mazehud.h"

#include <algorithm>
#include <cstdio>

#include "events/maze/mazegraph.h"

namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 480;
constexpr int kPanelTop = 400;
constexpr int kBarX[4] = {89, 249, 410, 571};
constexpr int kBarTop = 406, kBarWidth = 60, kBarHeight = 10;
constexpr int kScoreX[4] = {100, 260, 420, 582};
constexpr int kScoreY = 425;
constexpr int kFaceX[4] = {12, 172, 333, 494};
constexpr int kFaceY = 407;
constexpr int kIconY = 453;
constexpr int kKeyX[4] = {92, 252, 412, 574};
constexpr int kKeyY = 432;
constexpr int kKeyIcon = 2;
constexpr std::uint8_t kMapInk = 255;

struct Digit {
  int advance;
  const char* rows[6];
};
// clang-format off
constexpr Digit kDigits[10] = {
    {6, {"-WWW--", "WW-WW-", "W---W-", "W---W-", "WW-WW-", "-WWW--"}},
    {5, {"---W--", "--WW--", "-W-W--", "---W--", "---W--", "---W--"}},
    {6, {"--WW--", "----W-", "----W-", "----W-", "---W--", "-WWWW-"}},
    {6, {"--WW--", "----W-", "---W--", "--WW--", "---W--", "-WW---"}},
    {7, {"----W-", "----W-", "--WWW-", "--W-W-", "-WWWWW", "----W-"}},
    {6, {"--WWW-", "-W----", "--WWW-", "----W-", "---WW-", "-WW---"}},
    {6, {"---W--", "--W---", "-WWW--", "-W--W-", "-W--W-", "--WW--"}},
    {5, {"-WWW--", "---W--", "--W---", "--W---", "--W---", "-W----"}},
    {5, {"-WWW--", "-W-W--", "--W---", "-W-W--", "-W-W--", "-WWW--"}},
    {6, {"--WW--", "-W--W-", "-W--W-", "--WWW-", "---W--", "--W---"}},
};
// clang-format on

bool White(const Digit& d, int x, int y) { return x >= 0 && x < 6 && y >= 0 && y < 6 && d.rows[y][x] == 'W'; }

// Clips to the 640 by 480 screen and drops the pixel when there are no bits, so callers may pass
// positions off the edge. DrawStatusPanel and DrawFaces write rows directly and check the bits
// themselves.
void Put(const MazeWorld& world, int x, int y, std::uint8_t c) {
  if (world.bits && x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
    world.bits[static_cast<std::ptrdiff_t>(y) * world.pitch + x] = c;
}

// Row offsets -4..5 of a map dot and the columns each covers.
constexpr int kDotRows[10][2] = {{0, 1},  {-2, 3}, {-3, 4}, {-3, 4}, {-4, 5},
                                 {-4, 5}, {-3, 4}, {-3, 4}, {-2, 3}, {0, 1}};

}  // namespace

CMazeHud::CMazeHud(MazeWorld& world) : m_world(world) {}

// Dividing before multiplying keeps the product within 32 bits for any energy. 100.0 is 6553600,
// which gives 65536 * 60 >> 16 = 60; 50.0 gives 30, and 1.0 gives 655 * 60 >> 16 = 0.
int CMazeHud::BarOf(std::int32_t energy) { return ((energy / 100) * 60) >> 16; }

// Zero pixels are left out, so what was drawn before, such as the faces, shows through them.
void CMazeHud::DrawStatusPanel() {
  if (!m_world.bits || !statusPanel || !statusPanel->Fits(kScreenWidth, kScreenHeight - kPanelTop)) return;
  for (int y = 0; y < kScreenHeight - kPanelTop; ++y) {
    const std::uint8_t* s = statusPanel->pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
    std::uint8_t* d = m_world.bits + static_cast<std::ptrdiff_t>(kPanelTop + y) * m_world.pitch;
    for (int x = 0; x < kScreenWidth; ++x)
      if (s[x]) d[x] = s[x];
  }
}

void CMazeHud::DrawFaces() {
  if (!m_world.bits) return;
  for (int k = 0; k < 4; ++k) {
    const MazePicture* f = faces[static_cast<std::size_t>(k)].get();
    if (!f || !f->Fits(kFaceWidth, kFaceHeight)) continue;
    for (int y = 0; y < kFaceHeight; ++y)
      std::copy_n(f->pixels.data() + y * kFaceWidth, kFaceWidth,
                  m_world.bits + static_cast<std::ptrdiff_t>(kFaceY + y) * m_world.pitch + kFaceX[k]);
  }
}

// Each lit pixel also blackens the one to its lower right, unless the glyph is lit there, which
// gives the digits a shadow. The first character that is not a digit ends the loop, so a negative
// value draws nothing.
void CMazeHud::DrawNumber(int x, int y, int value) {
  char text[24];
  std::snprintf(text, sizeof text, "%d", value);
  for (int i = 0; i < 20 && text[i]; ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    const Digit& d = kDigits[text[i] - '0'];
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c) {
        if (!White(d, c, r)) continue;
        Put(m_world, x + c, y + r, 255);
        if (!White(d, c + 1, r + 1)) Put(m_world, x + c + 1, y + r + 1, 0);
      }
    x += d.advance;
  }
}

void CMazeHud::DrawEnergyBars() {
  for (int k = 0; k < 4; ++k) {
    // The full width is blackened first, or a bar that got shorter would leave its old end
    // standing.
    for (int y = 0; y < kBarHeight; ++y)
      for (int x = 0; x < kBarWidth; ++x) Put(m_world, kBarX[k] + x, kBarTop + y, 0);
    const int n = std::clamp(energyBars[static_cast<std::size_t>(k)], 0, kBarWidth);
    // 21 to 60 pixels take colour 1, 11 to 20 colour 3, and 10 or fewer colour 2.
    const std::uint8_t colour = n > 20 ? 1 : (n > 10 ? 3 : 2);
    for (int y = 0; y < kBarHeight; ++y)
      for (int x = 0; x < n; ++x) Put(m_world, kBarX[k] + x, kBarTop + y, colour);
    DrawNumber(kScoreX[k], kScoreY, m_world.playerStates[static_cast<std::size_t>(k)].score);
  }
}

void CMazeHud::DrawIcon(const std::uint8_t* pixels, int x, int y) {
  if (!pixels) return;
  for (int r = 0; r < kIconHeight; ++r)
    for (int c = 0; c < kIconWidth; ++c)
      if (const std::uint8_t px = pixels[r * kIconWidth + c]) Put(m_world, x + c, y + r, px);
}

// The faces come first because the status panel goes over them; bars, numbers and icons then go on
// top of both.
void CMazeHud::DrawPanels() {
  DrawFaces();
  DrawStatusPanel();
  DrawEnergyBars();
  DrawCounts();
}

// itemIcons holds its icons at steps of kIconBytes: 0 for the pill, 1 for no item, 2 for the key.
// kIconNone gets an icon but no number, and a selection above it gets neither.
void CMazeHud::DrawCounts() {
  const bool haveItems = itemIcons && itemIcons->Fits(kIconWidth, 4 * kIconHeight);
  const auto itemIcon = [&](int i) { return haveItems ? itemIcons->pixels.data() + i * kIconBytes : nullptr; };
  for (int k = 0; k < 4; ++k) {
    const int selection = iconSelections[static_cast<std::size_t>(k)];
    const std::uint8_t* icon = nullptr;
    if (selection < 4) {
      const MazePicture* w = weaponIcons[static_cast<std::size_t>(selection)].get();
      if (w && w->Fits(kIconWidth, kIconHeight)) icon = w->pixels.data();
    } else if (selection == kIconPill) {
      icon = itemIcon(0);
    } else if (selection == kIconNone) {
      icon = itemIcon(1);
    }
    DrawIcon(icon, kBarX[k], kIconY);
    if (selection < 4)
      DrawNumber(kBarX[k] + 22, kIconY, weaponCounts[static_cast<std::size_t>(k)]);
    else if (selection == kIconPill)
      DrawNumber(kBarX[k] + 22, kIconY, pillCounts[static_cast<std::size_t>(k)]);
  }
  for (int k = 0; k < 4; ++k)
    if (m_world.playerStates[static_cast<std::size_t>(k)].hasKey) DrawIcon(itemIcon(kKeyIcon), kKeyX[k], kKeyY);
}

// A cell takes 2 by 2 pixels, and unexplored ones are skipped. A y-line wall is 3 pixels long so
// that it meets the next cell's corner. Column 10 starts at actor.viewX + 60 + 20.
void CMazeHud::DrawMap(const MazeActor& actor) {
  if (!m_world.bits || !m_world.xWallMap || !m_world.yWallMap) return;
  const auto& map = explored[actor.id == m_world.mapPlayer1 ? 0 : 1];
  const int ox = actor.viewX + 60, oy = 2;
  for (int r = 0; r < 128; ++r) {
    for (int c = 0; c < 128; ++c) {
      const int cell = r * 128 + c;
      if (!map[static_cast<std::size_t>(cell)]) continue;
      if (m_world.yWallMap[cell])
        for (int i = 0; i < 3; ++i) Put(m_world, ox + 2 * c + i, oy + 2 * r, kMapInk);
      if (r < 127 && m_world.xWallMap[cell]) {
        Put(m_world, ox + 2 * c, oy + 2 * r, kMapInk);
        Put(m_world, ox + 2 * c, oy + 2 * r + 1, kMapInk);
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    const MazeActor& a = m_world.actors[static_cast<std::size_t>(i)];
    if (!(a.flags & kActorActive)) continue;
    const int c = a.x >> 5, r = a.y >> 5;
    // The range test has to come first, as it guards the index into map; an actor in an unexplored
    // cell stays hidden.
    if (c < 0 || c >= 128 || r < 0 || r >= 128 || !map[static_cast<std::size_t>(r * 128 + c)]) continue;
    const int px = ox + 2 * c, py = oy + 2 * r;
    for (int dy = -4; dy <= 5; ++dy)
      for (int dx = kDotRows[dy + 4][0]; dx <= kDotRows[dy + 4][1]; ++dx)
        if (py + dy < 400) Put(m_world, px + dx, py + dy, a.mapColour);
  }
}

void CMazeHud::UpdateExplored() {
  // Marks rows cy - 5 to cy + 5 and columns cx - 5 to cx + 4, cut at the map's edges: cell (64,
  // 64) opens columns 59 to 68. Nothing is cleared here, so the known area grows.
  const auto mark = [&](int view, std::uint16_t player) {
    if (player > 3) return;
    const MazeActor& a = m_world.actors[player];
    const int cx = a.x >> 5, cy = a.y >> 5;
    for (int r = std::max(cy - 5, 0); r <= std::min(cy + 5, 127); ++r)
      for (int c = std::max(cx - 5, 0); c <= std::min(cx + 5, 128) - 1; ++c)
        explored[static_cast<std::size_t>(view)][static_cast<std::size_t>(r * 128 + c)] = 1;
  };
  if (m_world.mapPlayer1 != 100) mark(0, m_world.mapPlayer1);
  if (m_world.mapPlayer2 != kMazeNoMapPlayer) mark(1, m_world.mapPlayer2);
}

void CMazeHud::DrawViewSeparator() {
  for (int y = 0; y < 400; ++y)
    for (int x = 318; x <= 321; ++x) Put(m_world, x, y, 0);
}

// Does nothing once the gate stands, so later key pick-ups leave it in place. The sum of the four
// actors' coordinates selects one of the four goal points.
void CMazeHud::MoveGoal() {
  if (goalCell != kGoalNotPlaced || !m_world.yWallMap || !m_world.graph) return;
  for (int i = 0; i < 3; ++i) m_world.yWallMap[goalCell - 1 + i] = savedCells[static_cast<std::size_t>(i)];
  std::uint32_t sum = 0;
  for (int i = 0; i < 4; ++i)
    sum += static_cast<std::uint32_t>(m_world.actors[static_cast<std::size_t>(i)].x +
                                      m_world.actors[static_cast<std::size_t>(i)].y);
  const MazePoint* goal = m_world.graph->GetGoalPoint(sum);
  if (!goal) return;
  const int column = goal->x >> 5, row = goal->y >> 5;
  // The gate's three cells stay inside the map.
  if (row < 0 || row >= 128 || column < 1 || column >= 127) return;
  // A goal at (2064, 2064) is row 64, column 64, so cell 64 * 128 + 64 = 8256. Cells 8255 to 8257
  // get textures 1, 2 and 3, and savedCells keeps their old values.
  goalCell = static_cast<std::uint16_t>(row * 128 + column);
  for (int i = 0; i < 3; ++i) {
    savedCells[static_cast<std::size_t>(i)] = m_world.yWallMap[goalCell - 1 + i];
    m_world.yWallMap[goalCell - 1 + i] = static_cast<std::uint16_t>(i + 1);
  }
}

// Each call adds 3, which takes the three cells to the next triple of textures. The middle cell
// gets from 2 to 35 in (35 - 2) / 3 = 11 calls, and the last of them sets kMazeGateOpen.
void CMazeHud::OpenGoalStep() {
  if (!m_world.yWallMap || goalCell < 1 || goalCell + 1 >= kMazeMapSize) return;
  for (int i = 0; i < 3; ++i)
    m_world.yWallMap[goalCell - 1 + i] = static_cast<std::uint16_t>(m_world.yWallMap[goalCell - 1 + i] + 3);
  if (m_world.yWallMap[goalCell] == 35) m_world.state = kMazeGateOpen;
}

// Runs through the same triples backwards; when the middle cell is 2 again, the state moves on by
// one.
void CMazeHud::CloseGoalStep() {
  if (!m_world.yWallMap || goalCell < 1 || goalCell + 1 >= kMazeMapSize) return;
  for (int i = 0; i < 3; ++i)
    m_world.yWallMap[goalCell - 1 + i] = static_cast<std::uint16_t>(m_world.yWallMap[goalCell - 1 + i] - 3);
  if (m_world.yWallMap[goalCell] == 2) ++m_world.state;
}
