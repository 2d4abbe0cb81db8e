// The maze's view on a small made-up level, a square room: the rays against
// the two wall maps, the sprites collected into the field of view and their
// order, and the wall, sky, floor and sprite renderers drawing into a back
// surface of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "events/maze/mazefiles.h"
#include "events/maze/render/mazefloor.h"
#include "events/maze/render/mazesky.h"
#include "events/maze/render/mazesprites.h"
#include "events/maze/render/mazeview.h"
#include "events/maze/render/mazewalls.h"
#include "support/maze_fixture.h"
#include "../../../../bench/reference_maze.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr std::int32_t kOneTexel = 1 << 21;  // the step of distance 256

std::uint8_t WallTexel(int texture, int column, int row) {
  return static_cast<std::uint8_t>(1 + (texture * 37 + column * 5 + row) % 250);
}
std::uint8_t SpriteTexel(int column, int row) { return static_cast<std::uint8_t>(1 + (column + 2 * row) % 250); }
std::uint8_t SkyTexel(int column, int row) { return static_cast<std::uint8_t>(1 + (column * 3 + row) % 250); }
std::uint8_t FloorTexel(int u, int v) { return static_cast<std::uint8_t>(1 + (u + 32 * v) % 250); }

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Frames of 128 columns, each showing texels 5..99 and 110..127 (the others
// transparent), but for an empty column (a column word of 0).
std::unique_ptr<MazeSpriteFile> SpriteFrames(int frames, int emptyColumn = -1) {
  auto file = std::make_unique<MazeSpriteFile>();
  for (int k = 0; k < frames; ++k) {
    std::vector<std::uint8_t> frame;
    for (int c = 0; c < kSpriteSize; ++c) {
      if (c == emptyColumn) {
        Put16(frame, 0);
        continue;
      }
      Put16(frame, 2 + 2 + 95 + 2 + 2 + 18 + 2);
      Put16(frame, 0x2000 | 5);
      Put16(frame, 0x4000 | 95);
      for (int r = 5; r < 100; ++r) frame.push_back(SpriteTexel(c, r));
      Put16(frame, 0x2000 | 10);
      Put16(frame, 0x4000 | 18);
      for (int r = 110; r < kSpriteSize; ++r) frame.push_back(SpriteTexel(c, r));
      Put16(frame, 0);
    }
    const auto n = static_cast<std::uint32_t>(frame.size());
    Put16(file->bytes, n & 0xFFFF);
    Put16(file->bytes, n >> 16);
    file->bytes.insert(file->bytes.end(), frame.begin(), frame.end());
  }
  file->IndexFrames();
  return file;
}

class MazeViewTest : public ::testing::Test {
 protected:
  MazeWorld m_world;  // fresh for each test
  void SetUp() override {
    ASSERT_TRUE(testsupport::LoadMazeEngineTables(m_world.tables));
    ASSERT_EQ(BuildMazeReciprocalTable(m_world), 1);
    m_bits.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    m_world.bits = m_bits.data();
    m_world.pitch = kWidth;
    m_world.level.wallTextureCount = 4;
    m_world.level.wallTextures.resize(4 * 4096);
    for (int t = 0; t < 4; ++t)
      for (int c = 0; c < 32; ++c)
        for (int r = 0; r < 128; ++r)
          m_world.level.wallTextures[static_cast<std::size_t>(t * 4096 + c * 128 + r)] = WallTexel(t, c, r);
    m_world.level.floorTextureCount = 1;
    m_world.level.floorTextures.resize(1024);
    for (int v = 0; v < 32; ++v)
      for (int u = 0; u < 32; ++u) m_world.level.floorTextures[static_cast<std::size_t>(v * 32 + u)] = FloorTexel(u, v);
    m_world.level.flatFloorColour = 201;
    // A room of cells 16..47: walls on the lines 512 and 1536.
    for (int i = 16; i < 48; ++i) {
      m_world.level.xWalls[static_cast<std::size_t>(i * 128 + 16)] =
          m_world.level.xWalls[static_cast<std::size_t>(i * 128 + 48)] = 1;
      m_world.level.yWalls[static_cast<std::size_t>(16 * 128 + i)] =
          m_world.level.yWalls[static_cast<std::size_t>(48 * 128 + i)] = 1;
    }
    m_world.xWallMap = m_world.level.xWalls.data();
    m_world.yWallMap = m_world.level.yWalls.data();
    m_world.state = kMazePlay;
  }

  MazeActor Camera(int x, int y, int angle) const {
    MazeActor c;
    c.flags = kActorStartFlags;
    c.id = 9;
    c.eyeHeight = 65;
    c.x = x;
    c.y = y;
    c.viewAngle = static_cast<std::int16_t>(angle);
    c.moveAngle = static_cast<std::int16_t>(angle);
    c.floorRows = MazeFloorRow(m_world, 65);
    return c;
  }
  // A camera seen through the given view, over a back surface of made-up
  // pixels: for comparing two forms of a renderer.
  MazeActor ScrambledView(int x, int y, int angle, int horizon, int eye, int viewX) {
    MazeActor c = Camera(x, y, angle);
    c.horizon = static_cast<std::int16_t>(horizon);
    c.eyeHeight = static_cast<std::int16_t>(eye);
    c.viewX = static_cast<std::uint16_t>(viewX);
    for (std::size_t i = 0; i < m_bits.size(); ++i) m_bits[i] = static_cast<std::uint8_t>(i * 13 + 5);
    return c;
  }
  // Casts and collects from a camera.
  void Look(const MazeActor& camera) {
    m_view.SetCamera(camera);
    m_view.CastWalls();
    m_view.CollectSprites();
  }
  void PlaceItem(int i, int x, int y, int angle = 0) {
    MazeItem& item = m_world.items[static_cast<std::size_t>(i)];
    item.active = 1;
    item.x = x;
    item.y = y;
    item.angle = static_cast<std::int16_t>(angle);
    item.picture = {m_frames.get(), 0};
  }
  int FarLimit() const {
    int far = 0;
    for (int c = 0; c < kMazeViewColumns; ++c)
      far = std::max(far, m_scratch.columns[static_cast<std::size_t>(c)].distance);
    return far;
  }
  std::uint8_t Px(int x, int y) const { return m_bits[static_cast<std::size_t>(y * kWidth + x)]; }

  std::vector<std::uint8_t> m_bits;
  CMazeView m_view{m_world};  // its scratch fresh for each test too
  MazeViewScratch& m_scratch = m_view.Scratch();
  std::unique_ptr<MazeSpriteFile> m_frames = SpriteFrames(8);
};

TEST_F(MazeViewTest, RaysMeetTheFirstWallOfTheirLineAndTiesGoToTheXLineWall) {
  // From (1000, 1000) along angle 0 the x-line pass looks at x = 1024 first,
  // then every 32; the y-line pass meets nothing along the axis.
  m_world.level.xWalls[31 * 128 + 35] = 3;  // the line x = 1120
  Look(Camera(1000, 1000, 0));
  MazeColumn c = m_scratch.columns[160];
  EXPECT_EQ(c.hit, 1);
  EXPECT_EQ(c.texture, 2);
  EXPECT_EQ(c.textureColumn, 1000 & 31);
  EXPECT_EQ(c.distance, 120);
  m_world.level.xWalls[31 * 128 + 32] = 4;  // x = 1024
  Look(Camera(1000, 1000, 0));
  EXPECT_EQ(m_scratch.columns[160].distance, 24);
  EXPECT_EQ(m_scratch.columns[160].texture, 3);
  // Seen from its right the wall's texture runs the other way.
  m_world.level.xWalls[31 * 128 + 31] = 2;  // x = 992
  Look(Camera(1000, 1000, 900));
  EXPECT_EQ(m_scratch.columns[160].distance, 8);
  EXPECT_EQ(m_scratch.columns[160].textureColumn, 31 - (1000 & 31));

  // Along 225 the ray runs through the corner (1024, 1024): the x-line wall
  // and the y-line wall there are both 33 away, and the x-line wall wins.
  m_world.level.xWalls[32 * 128 + 32] = 2;
  m_world.level.yWalls[32 * 128 + 32] = 3;
  Look(Camera(1000, 1000, 225));
  c = m_scratch.columns[160];
  EXPECT_EQ(c.hit, 1);
  EXPECT_EQ(c.distance, 33);
  EXPECT_EQ(c.texture, 1);
}

TEST_F(MazeViewTest, ARayLeavingTheMapKeepsItsEntryButTheHit) {
  m_world.level.xWalls.fill(0);
  m_world.level.yWalls.fill(0);
  m_scratch.columns.fill({1, 3, 9, 333});
  Look(Camera(1000, 1000, 700));
  for (const MazeColumn& c : m_scratch.columns) {
    EXPECT_EQ(c.hit, 0);
    EXPECT_EQ(c.texture, 3);
    EXPECT_EQ(c.textureColumn, 9);
    EXPECT_EQ(c.distance, 333);
  }
}

TEST_F(MazeViewTest, ItemsInTheWindowAreCollectedWithTheirPositionsAndFacingFrames) {
  // Straight ahead at 100, shown turned towards the viewer (frame 0) or
  // away (frame 4).
  PlaceItem(3, 1100, 1000, 900);
  Look(Camera(1000, 1000, 0));
  ASSERT_EQ(m_view.SpriteCount(), 1);
  EXPECT_EQ(m_scratch.sprites[0].position, 200);
  EXPECT_EQ(m_scratch.sprites[0].distance, 100);
  EXPECT_EQ(m_scratch.sprites[0].step, MazeScaleAt(m_world.tables, 100));
  EXPECT_EQ(m_scratch.sprites[0].frame.data(), m_frames->FrameData(0).data());
  for (const auto& [angle, frame] : {std::pair{900, 0}, std::pair{1009, 0}, std::pair{1010, 1}, std::pair{0, 4},
                                     std::pair{785, 0}, std::pair{784, 7}})
    EXPECT_EQ(MazeFacingFrame(0, angle), frame) << angle;

  // The window's edges: along +y the item lies at angle 450, which is the
  // view + 200 (position 400) for view 250, and outside for view 249.
  m_world.items[3] = MazeItem{};
  PlaceItem(4, 1000, 1200);
  Look(Camera(1000, 1000, 250));
  ASSERT_EQ(m_view.SpriteCount(), 1);
  EXPECT_EQ(m_scratch.sprites[0].position, 400);
  Look(Camera(1000, 1000, 249));
  EXPECT_EQ(m_view.SpriteCount(), 0);
  Look(Camera(1000, 1000, 650));
  ASSERT_EQ(m_view.SpriteCount(), 1);
  EXPECT_EQ(m_scratch.sprites[0].position, 0);

  // A window round angle 0 wraps: with the view at 100 an item at 1750 gets
  // position 50, one along +x position 100.
  int dy = -1;
  while (dy > -200 && MazeArcTan(m_world.tables, 300, dy) != 1750) --dy;
  ASSERT_EQ(MazeArcTan(m_world.tables, 300, dy), 1750);
  m_world.items[4] = MazeItem{};
  PlaceItem(5, 1300, 1000 + dy);
  PlaceItem(6, 1200, 1000);
  Look(Camera(1000, 1000, 100));
  ASSERT_EQ(m_view.SpriteCount(), 2);
  EXPECT_EQ(m_scratch.sprites[0].position, 50);
  EXPECT_EQ(m_scratch.sprites[1].position, 100);
  Look(Camera(1000, 1000, 1600));  // window 1400..0
  ASSERT_EQ(m_view.SpriteCount(), 2);
  EXPECT_EQ(m_scratch.sprites[0].position, 1750 - 1400);
  EXPECT_EQ(m_scratch.sprites[1].position, 400);
}

TEST_F(MazeViewTest, NothingBeyondTheFarthestWallOfTheViewIsCollected) {
  Look(Camera(1000, 1000, 0));
  const int far = FarLimit();
  ASSERT_GT(far, 500);
  PlaceItem(1, 1000 + far, 1000);
  Look(Camera(1000, 1000, 0));
  EXPECT_EQ(m_view.SpriteCount(), 1);
  // The two ray columns the view does not show do not count.
  m_world.items[1].x = 1000 + far + 1;
  m_view.CastWalls();
  m_scratch.columns[318].distance = m_scratch.columns[319].distance = far + 100;
  m_view.CollectSprites();
  EXPECT_EQ(m_view.SpriteCount(), 0);
}

TEST_F(MazeViewTest, TheFollowedPlayerStandsInTheMiddleUntilTheGateIsOpen) {
  MazeActor& followed = m_world.actors[2];
  followed.id = 2;
  followed.x = 1030;
  followed.y = 1040;
  followed.frames = {m_frames.get(), 0};
  followed.flags = 0;  // not active
  MazeActor camera = Camera(1000, 1000, 1200);
  camera.id = 2;
  Look(camera);
  ASSERT_EQ(m_view.SpriteCount(), 1);
  EXPECT_EQ(m_scratch.sprites[0].position, 200);
  EXPECT_EQ(m_scratch.sprites[0].distance, 70);
  EXPECT_EQ(m_scratch.sprites[0].step, MazeScaleAt(m_world.tables, 70));
  m_world.viewPulledIn = 1;  // a wall pulled the camera in: the true distance
  Look(camera);
  EXPECT_EQ(m_scratch.sprites[0].distance, 50);
  m_world.state = kMazeGateOpen;
  Look(camera);
  EXPECT_EQ(m_view.SpriteCount(), 0);
  followed.flags = kActorActive;  // now seen like anyone else, behind the camera
  Look(camera);
  EXPECT_EQ(m_view.SpriteCount(), 0);
  camera.viewAngle = 300;
  Look(camera);
  EXPECT_EQ(m_view.SpriteCount(), 1);
}

TEST_F(MazeViewTest, SpritesAreSortedFarthestFirstAndEqualOnesKeepTheirOrder) {
  PlaceItem(1, 1100, 1000);
  PlaceItem(2, 1300, 1000, 900);  // two at 300: frame 0, then frame 4
  PlaceItem(3, 1300, 1000, 0);
  PlaceItem(4, 1200, 1000);
  Look(Camera(1000, 1000, 0));
  ASSERT_EQ(m_view.SpriteCount(), 4);
  const int distances[4] = {300, 300, 200, 100};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m_scratch.sprites[static_cast<std::size_t>(i)].distance, distances[i]) << i;
  EXPECT_EQ(m_scratch.sprites[0].frame.data(), m_frames->FrameData(0).data());
  EXPECT_EQ(m_scratch.sprites[1].frame.data(), m_frames->FrameData(4).data());
}

TEST_F(MazeViewTest, AWallColumnGrowsFromTheHorizonAndTheSkyAndFloorFillTheRest) {
  // Column 10: one texel a row. Column 11: near enough to cover the whole
  // height. Column 12: no wall.
  m_scratch.columns[10] = {1, 1, 3, 256};
  m_scratch.columns[11] = {1, 2, 0, 32};
  m_scratch.columns[12] = {0, 1, 3, 256};
  MazeActor camera = Camera(1000, 1000, 0);
  camera.viewX = 322;  // the right half
  CMazeWalls walls{m_world, m_scratch};
  walls.Draw(camera);
  EXPECT_EQ(m_scratch.wallRowsAbove[10], 63);
  EXPECT_EQ(m_scratch.wallRowsBelow[10], 65);
  const int x = 332;
  EXPECT_EQ(Px(x, 200), WallTexel(1, 3, 63));  // the eye's texel on the horizon row
  EXPECT_EQ(Px(x, 199), WallTexel(1, 3, 62));
  EXPECT_EQ(Px(x, 137), WallTexel(1, 3, 0));
  EXPECT_EQ(Px(x, 264), WallTexel(1, 3, 127));
  EXPECT_EQ(Px(x, 136), 0);
  EXPECT_EQ(Px(x, 265), 0);
  EXPECT_EQ(Px(10, 200), 0);
  EXPECT_EQ(m_scratch.wallRowsAbove[11], kNoExtent);
  EXPECT_EQ(m_scratch.wallRowsBelow[11], kNoExtent);
  EXPECT_NE(Px(x + 1, 0), 0);
  EXPECT_NE(Px(x + 1, 399), 0);
  EXPECT_EQ(m_scratch.wallRowsAbove[12], kNoExtent);
  EXPECT_EQ(Px(x + 2, 200), 0);

  CMazeSky sky{m_world, m_scratch};
  const std::uint8_t top = Px(x + 1, 0);
  sky.DrawFlat(camera);
  for (int y = 0; y < 137; ++y) EXPECT_EQ(Px(x, y), 65) << y;
  EXPECT_EQ(Px(x, 137), WallTexel(1, 3, 0));
  EXPECT_EQ(Px(x + 1, 0), top);  // the wall up to the top: no sky
  EXPECT_EQ(Px(x + 2, 0), 0);
  EXPECT_EQ(m_scratch.wallRowsAbove[10], kNoExtent);

  CMazeFloor floor{m_world, m_scratch};
  floor.DrawFlat(camera);
  for (int y = 265; y < 400; ++y) EXPECT_EQ(Px(x, y), 201) << y;
  EXPECT_EQ(Px(x, 400), 0);
  EXPECT_EQ(m_scratch.wallRowsBelow[10], kNoExtent);
}

TEST_F(MazeViewTest, ALowerHorizonMovesTheWallAndTheFlatSkyEndsAboveIt) {
  m_scratch.columns[0] = {1, 0, 5, 256};
  MazeActor camera = Camera(1000, 1000, 0);
  camera.horizon = -10;
  CMazeWalls walls{m_world, m_scratch};
  walls.Draw(camera);
  EXPECT_EQ(Px(0, 190), WallTexel(0, 5, 63));
  CMazeSky sky{m_world, m_scratch};
  sky.DrawFlat(camera);
  EXPECT_EQ(Px(0, 126), 65);
  EXPECT_EQ(Px(0, 127), WallTexel(0, 5, 0));
  // The wide view doubles every column from x = 0.
  m_bits.assign(m_bits.size(), 0);
  walls.DrawWide(camera);
  EXPECT_EQ(Px(0, 190), WallTexel(0, 5, 63));
  EXPECT_EQ(Px(1, 190), WallTexel(0, 5, 63));
  EXPECT_EQ(Px(2, 190), 0);
}

TEST_F(MazeViewTest, ThePanoramaWrapsRoundTheTurn) {
  m_world.level.skyRows = 400;
  m_world.level.sky.resize(static_cast<std::size_t>(kSkyColumns) * 400);
  for (int r = 0; r < 400; ++r)
    for (int c = 0; c < kSkyColumns; ++c)
      m_world.level.sky[static_cast<std::size_t>(r * kSkyColumns + c)] = SkyTexel(c, r);
  for (int c = 0; c < 6; ++c) m_scratch.columns[static_cast<std::size_t>(c)] = {1, 0, 0, 256};
  const MazeActor camera = Camera(1000, 1000, 100);
  CMazeWalls walls{m_world, m_scratch};
  walls.Draw(camera);
  CMazeSky sky{m_world, m_scratch};
  sky.Draw(camera);
  // View column 0 shows picture column 100 - 160 + 1800; view row y picture row 200 + y.
  EXPECT_EQ(Px(0, 0), SkyTexel(1740, 200));
  EXPECT_EQ(Px(0, 136), SkyTexel(1740, 336));
  EXPECT_EQ(Px(5, 10), SkyTexel(1745, 210));
  EXPECT_EQ(Px(0, 137), WallTexel(0, 0, 0));
}

// The sky filled row by row against the column-at-a-time form, pixel for
// pixel: turns either side of the panorama's seam, both halves of a split
// view, the wide view, horizons, extents past the horizon and columns left out.
TEST_F(MazeViewTest, TheSkyMatchesItsColumnByColumnForm) {
  struct Case {
    int angle, horizon, viewX, mode;  // mode 0 Draw, 1 DrawFlat, 2 DrawWide
    bool panorama;
  };
  const Case cases[] = {{100, 0, 0, 0, true},     {1700, 0, 322, 0, true}, {1959, -150, 0, 0, true},
                        {160, 150, 322, 0, true}, {1000, 30, 0, 1, true},  {1800, -30, 322, 1, false},
                        {1650, 0, 0, 2, true},    {-400, 100, 0, 2, true}, {5, -199, 0, 2, false}};
  m_world.level.skyRows = 400;
  m_world.level.sky.resize(static_cast<std::size_t>(kSkyColumns) * 400);
  for (int r = 0; r < 400; ++r)
    for (int c = 0; c < kSkyColumns; ++c)
      m_world.level.sky[static_cast<std::size_t>(r * kSkyColumns + c)] = SkyTexel(c, r);
  const std::vector<std::uint8_t> panorama = m_world.level.sky;
  std::uint32_t seed = 7;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.angle * 1000 + k.mode);
    if (!k.panorama) m_world.level.sky.resize(100);
    const MazeActor camera = ScrambledView(1000, 1000, k.angle, k.horizon, 65, k.viewX);
    const int h = MazeHorizonRow(camera);
    for (auto& e : m_scratch.wallRowsAbove) {
      seed = seed * 1103515245u + 12345u;
      const int r = static_cast<int>(seed >> 16) % (h + 40);
      e = r >= h + 30 ? kNoExtent : static_cast<std::uint16_t>(r);
    }
    const std::vector<std::uint8_t> before = m_bits;
    const MazeWallExtents extents = m_scratch.wallRowsAbove;
    CMazeSky sky{m_world, m_scratch};
    if (k.mode == 0) sky.Draw(camera);
    if (k.mode == 1) sky.DrawFlat(camera);
    if (k.mode == 2) sky.DrawWide(camera);
    const std::vector<std::uint8_t> got = m_bits;
    const MazeWallExtents gotExtents = m_scratch.wallRowsAbove;
    m_bits = before;
    m_scratch.wallRowsAbove = extents;
    ref::MazeSkyFill(m_world, m_scratch, camera, k.mode == 2 ? kMazeRays : kMazeViewColumns, k.mode == 2, k.mode == 1);
    EXPECT_TRUE(m_bits != before);
    EXPECT_TRUE(got == m_bits);
    EXPECT_EQ(gotExtents, m_scratch.wallRowsAbove);
    m_world.level.sky = panorama;
  }
}

// The wall columns against their simple form, pixel for pixel: walls that
// reach the view's top or bottom and short far ones, textures out of range,
// eye heights, horizons, both halves of a split view and the wide view.
TEST_F(MazeViewTest, TheWallColumnsMatchTheirSimpleForm) {
  struct Case {
    int horizon, eye, viewX;
    bool wide;
  };
  const Case cases[] = {{0, 65, 0, false}, {120, 10, 322, false}, {-150, 120, 0, false},
                        {0, 65, 0, true},  {-199, 1, 0, true},    {199, 127, 322, false}};
  std::uint32_t seed = 11;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.horizon * 1000 + k.eye);
    const MazeActor camera = ScrambledView(1000, 1000, 0, k.horizon, k.eye, k.viewX);
    for (MazeColumn& c : m_scratch.columns) {
      seed = seed * 1103515245u + 12345u;
      const int r = static_cast<int>(seed >> 8);
      c = {r % 9 != 0, (r >> 4) % 6 - 1, (r >> 7) % 40, 8 + (r >> 10) % 4000};
    }
    const std::vector<std::uint8_t> before = m_bits;
    CMazeWalls walls{m_world, m_scratch};
    if (k.wide)
      walls.DrawWide(camera);
    else
      walls.Draw(camera);
    const std::vector<std::uint8_t> got = m_bits;
    const MazeWallExtents above = m_scratch.wallRowsAbove, below = m_scratch.wallRowsBelow;
    m_bits = before;
    m_scratch.wallRowsAbove = m_scratch.wallRowsBelow = NoWallExtents();
    ref::MazeWallColumns(m_world, m_scratch, camera, k.wide ? kMazeRays : kMazeViewColumns, k.wide);
    EXPECT_TRUE(m_bits != before);
    EXPECT_TRUE(got == m_bits);
    EXPECT_EQ(above, m_scratch.wallRowsAbove);
    EXPECT_EQ(below, m_scratch.wallRowsBelow);
    m_scratch.wallRowsAbove = m_scratch.wallRowsBelow = NoWallExtents();
  }
}

// The textured floor against its simple form, pixel for pixel: cells without
// a texture or past the texture count, the map's far edges, both halves of a
// split view, the wide view, horizons and ragged wall bottoms.
TEST_F(MazeViewTest, TheTexturedFloorMatchesItsSimpleForm) {
  struct Case {
    int x, y, angle, horizon, viewX;
    bool wide;
  };
  const Case cases[] = {{1000, 1000, 0, 0, 0, false},      {3900, 3000, 500, 40, 322, false},
                        {200, 4000, 1700, -120, 0, false}, {2048, 2048, 1200, 0, 0, true},
                        {4000, 100, 1000, 150, 0, true},   {10, 10, 900, -199, 322, false}};
  m_world.level.floorTextureCount = 2;
  m_world.level.floorTextures.resize(2048);
  for (std::size_t i = 0; i < 2048; ++i) m_world.level.floorTextures[i] = static_cast<std::uint8_t>(1 + i % 251);
  for (std::size_t i = 0; i < m_world.level.floor.size(); ++i)
    m_world.level.floor[i] = static_cast<std::uint16_t>((i * 7 + i / 128) % 4);
  std::uint32_t seed = 3;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.x + k.angle);
    const MazeActor camera = ScrambledView(k.x, k.y, k.angle, k.horizon, 65, k.viewX);
    int band = 0;
    for (auto& e : m_scratch.wallRowsBelow) {
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 28) == 0) band = static_cast<int>(seed >> 20) % 120;  // a new wall now and then
      const int r = static_cast<int>(seed >> 16) % 16;
      e = r == 0 ? kNoExtent : r == 1 ? 450 : static_cast<std::uint16_t>(band + r);
    }
    const std::vector<std::uint8_t> before = m_bits;
    const MazeWallExtents extents = m_scratch.wallRowsBelow;
    CMazeFloor floor{m_world, m_scratch};
    const int columns = k.wide ? kMazeRays : kMazeViewColumns;
    if (k.wide)
      floor.DrawWide(camera);
    else
      floor.Draw(camera);
    const std::vector<std::uint8_t> got = m_bits;
    const MazeWallExtents gotExtents = m_scratch.wallRowsBelow;
    m_bits = before;
    m_scratch.wallRowsBelow = extents;
    ref::MazeFloorTextured(m_world, m_scratch, camera, columns, k.wide);
    EXPECT_TRUE(m_bits != before);
    EXPECT_TRUE(got == m_bits);
    EXPECT_EQ(gotExtents, m_scratch.wallRowsBelow);
  }
}

TEST_F(MazeViewTest, TheTexturedFloorDrawsSpansAndLeavesCellsWithoutTexture) {
  const MazeActor camera = Camera(1000, 1000, 0);
  CMazeFloor floor{m_world, m_scratch};
  // Every column shows floor from row offset 60 on; no floor cell has a
  // texture: nothing changes.
  m_bits.assign(m_bits.size(), 0x77);
  m_world.level.floor.fill(0);
  m_scratch.wallRowsBelow.fill(60);
  floor.Draw(camera);
  for (int y = 260; y < 400; y += 7)
    for (int x = 0; x < kMazeViewColumns; x += 11) ASSERT_EQ(Px(x, y), 0x77) << x << " " << y;
  for (int c = 0; c < kMazeViewColumns; ++c) EXPECT_EQ(m_scratch.wallRowsBelow[static_cast<std::size_t>(c)], kNoExtent);
  m_world.level.floor.fill(1);
  m_scratch.wallRowsBelow.fill(60);
  floor.Draw(camera);
  int changed = 0;
  for (int x = 0; x < kMazeViewColumns; ++x) changed += Px(x, 300) != 0x77;
  EXPECT_GT(changed, 300);

  // A span of one column is the floor point of its start alone.
  m_bits.assign(m_bits.size(), 0);
  m_scratch.wallRowsBelow.fill(kNoExtent);
  m_scratch.wallRowsBelow[100] = 50;
  floor.Draw(camera);
  const int i = 100, g = 1800 - 60;
  const std::int64_t d = (static_cast<std::int64_t>(camera.floorRows[i]) * m_world.tables.sec[60]) >> 10;
  const std::int64_t u = ((m_world.tables.cos[g] * d) >> 16) + 1000, v = ((m_world.tables.sin[g] * d) >> 16) + 1000;
  EXPECT_EQ(Px(100, 200 + i), FloorTexel(static_cast<int>(u & 31), static_cast<int>(v & 31)));
  for (int y = 250; y < 400; ++y) {
    EXPECT_NE(Px(100, y), 0) << y;
    EXPECT_EQ(Px(99, y), 0) << y;
    EXPECT_EQ(Px(101, y), 0) << y;
  }
  EXPECT_EQ(Px(100, 249), 0);

  // A span of two columns ends on the point of its second column.
  m_bits.assign(m_bits.size(), 0);
  m_scratch.wallRowsBelow.fill(kNoExtent);
  m_scratch.wallRowsBelow[200] = m_scratch.wallRowsBelow[201] = 50;
  floor.Draw(camera);
  for (const int c : {200, 201}) {
    const int off = c - 160, angle = c - 160;
    const std::int64_t dc =
        (static_cast<std::int64_t>(camera.floorRows[i]) * m_world.tables.sec[static_cast<std::size_t>(off)]) >> 10;
    const std::int64_t uc = ((m_world.tables.cos[static_cast<std::size_t>(angle)] * dc) >> 16) + 1000;
    const std::int64_t vc = ((m_world.tables.sin[static_cast<std::size_t>(angle)] * dc) >> 16) + 1000;
    EXPECT_EQ(Px(c, 200 + i), FloorTexel(static_cast<int>(uc & 31), static_cast<int>(vc & 31))) << c;
  }
}

class MazeSpriteTest : public MazeViewTest {
 protected:
  void SetUp() override {
    MazeViewTest::SetUp();
    m_camera = Camera(1000, 1000, 0);
    for (MazeColumn& c : m_scratch.columns) c.distance = 1000;
    m_bits.assign(m_bits.size(), kBack);
  }
  static constexpr std::uint8_t kBack = 251;  // no texel has it
  void Entry(int i, int distance, int position, std::span<const std::uint8_t> frame) {
    m_scratch.sprites[static_cast<std::size_t>(i)] = {distance, MazeScaleAt(m_world.tables, distance),
                                                      static_cast<std::uint16_t>(position), frame};
  }
  MazeActor m_camera;
  CMazeSprites m_sprites{m_world, m_scratch};
};

TEST_F(MazeSpriteTest, ASpriteOfOneTexelARowCoversItsHundredAndTwentyEightColumns) {
  Entry(0, 256, 200, m_frames->FrameData(0));
  ASSERT_EQ(m_scratch.sprites[0].step, kOneTexel);
  m_sprites.Draw(m_camera, 0);
  EXPECT_EQ(std::count(m_bits.begin(), m_bits.end(), kBack), static_cast<std::ptrdiff_t>(m_bits.size()));
  m_sprites.Draw(m_camera, 1);
  EXPECT_EQ(Px(96, 200), SpriteTexel(0, 63));
  EXPECT_EQ(Px(223, 200), SpriteTexel(127, 63));
  EXPECT_EQ(Px(95, 200), kBack);
  EXPECT_EQ(Px(224, 200), kBack);
  // Standing on the floor, as high as a wall: texels 0..127 on rows
  // 137..264, the transparent ones leaving what was there.
  EXPECT_EQ(Px(150, 141), kBack);
  EXPECT_EQ(Px(150, 142), SpriteTexel(54, 5));
  EXPECT_EQ(Px(150, 236), SpriteTexel(54, 99));
  EXPECT_EQ(Px(150, 237), kBack);
  EXPECT_EQ(Px(150, 246), kBack);
  EXPECT_EQ(Px(150, 247), SpriteTexel(54, 110));
  EXPECT_EQ(Px(150, 264), SpriteTexel(54, 127));
  EXPECT_EQ(Px(150, 265), kBack);

  // The wide view keeps the sprite's proportions: one texture column a pixel.
  m_bits.assign(m_bits.size(), kBack);
  m_sprites.DrawWide(m_camera, 1);
  EXPECT_EQ(Px(256, 200), SpriteTexel(0, 63));
  EXPECT_EQ(Px(383, 200), SpriteTexel(127, 63));
  EXPECT_EQ(Px(255, 200), kBack);
  EXPECT_EQ(Px(384, 200), kBack);
}

TEST_F(MazeSpriteTest, ASpriteCutByTheLeftEdgeStartsInsideItsTexture) {
  // Half size (distance 512), its left edge 10 columns off the view.
  Entry(0, 512, 62, m_frames->FrameData(0));
  m_sprites.Draw(m_camera, 1);
  EXPECT_EQ(Px(0, 200), SpriteTexel(20, 63));
  EXPECT_EQ(Px(1, 200), SpriteTexel(22, 63));
  EXPECT_EQ(Px(1, 201), SpriteTexel(22, 65));
  EXPECT_EQ(Px(53, 200), SpriteTexel(126, 63));
  EXPECT_EQ(Px(54, 200), kBack);
}

TEST_F(MazeSpriteTest, NearerWallsAndEmptyColumnsHideSpriteColumns) {
  // The wall is nearer left of column 160; at the same distance it hides nothing.
  for (int c = 0; c < 160; ++c) m_scratch.columns[static_cast<std::size_t>(c)].distance = 100;
  m_scratch.columns[160].distance = 256;
  const auto hollow = SpriteFrames(1, 70);
  Entry(0, 256, 200, hollow->FrameData(0));
  m_sprites.Draw(m_camera, 1);
  for (int x = 96; x < 160; ++x) EXPECT_EQ(Px(x, 200), kBack) << x;
  EXPECT_EQ(Px(160, 200), SpriteTexel(64, 63));
  EXPECT_EQ(Px(165, 200), SpriteTexel(69, 63));
  EXPECT_EQ(Px(166, 150), kBack);  // texture column 70 is empty
  EXPECT_EQ(Px(167, 200), SpriteTexel(71, 63));
  EXPECT_EQ(Px(223, 200), SpriteTexel(127, 63));
}

TEST_F(MazeSpriteTest, NearerSpritesCoverFartherOnesDrawnBeforeThem) {
  const auto other = SpriteFrames(1, -1);
  Entry(0, 512, 200, m_frames->FrameData(0));
  Entry(1, 256, 210, other->FrameData(0));
  // Only the first entry, then both: the second overwrites where both are.
  m_sprites.Draw(m_camera, 1);
  const std::uint8_t farOnly = Px(160, 200);
  EXPECT_EQ(farOnly, SpriteTexel((160 - 128) * 2, 63));
  m_sprites.Draw(m_camera, 2);
  EXPECT_EQ(Px(160, 200), SpriteTexel(160 - 106, 63));
}

// The sprites against their simple form, pixel for pixel: near and far ones,
// cut by either edge, hidden here and there by nearer walls, over each other,
// with eye heights, horizons, both halves of a split view and the wide view.
TEST_F(MazeSpriteTest, SpritesMatchTheirSimpleForm) {
  struct Case {
    int horizon, eye, viewX;
    bool wide;
  };
  const Case cases[] = {
      {0, 65, 0, false}, {90, 20, 322, false}, {-160, 110, 0, true}, {0, 65, 0, true}, {199, 1, 322, false}};
  const auto gappy = SpriteFrames(2, 40);
  std::uint32_t seed = 5;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>(seed >> 8);
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.horizon * 1000 + k.eye);
    const MazeActor camera = ScrambledView(1000, 1000, 0, k.horizon, k.eye, k.viewX);
    for (MazeColumn& c : m_scratch.columns) c.distance = 100 + next() % 3000;
    constexpr int kCount = 12;
    for (int i = 0; i < kCount; ++i)
      Entry(i, 60 + next() % 2500, next() % 420, i % 3 ? m_frames->FrameData(i % 8) : gappy->FrameData(i % 2));
    const std::vector<std::uint8_t> before = m_bits;
    if (k.wide)
      m_sprites.DrawWide(camera, kCount);
    else
      m_sprites.Draw(camera, kCount);
    const std::vector<std::uint8_t> got = m_bits;
    m_bits = before;
    ref::MazeSprites(m_world, m_scratch, camera, kCount, k.wide);
    EXPECT_TRUE(m_bits != before);
    EXPECT_TRUE(got == m_bits);
  }
}

}  // namespace
