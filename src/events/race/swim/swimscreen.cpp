/*
 * Runs the swimming race from loading to the final ranking. The constructor carves the course,
 * lets SetUpPass place pumps, decorations and the computer route, then adds swimmers and creatures
 * and shows a first picture. Step plays the title until m_introState reaches 4, then hands over to
 * Race, which moves the swimmers, looks for the end and sets m_raceFrame to let Draw work. Draw is
 * more than painting: creatures, weapons and the flag move on there and HashState reads them, so
 * leaving it out would change the race. The destructor ranks the players.
 */
#include "events/race/swim/swimscreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/random.h"
#include "base/str.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/colour.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "events/race/swim/swimpath.h"
#include "events/race/swim/swimcreature.h"
#include "events/race/swim/swimcourse.h"
#include "events/race/swim/swimmer.h"
#include "events/race/swim/swimobjects.h"
#include "events/race/swim/swimsprites.h"
#include "frontend/recordtext.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "screen/eventhud.h"
#include "screen/eventsounds.h"
#include "screen/eventtitle.h"
#include "screen/facepanel.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/pausemenu.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "screen/statehash.h"

namespace {

// Also sets the divisor 6 - amplitude in DrawView, so it must stay below 6.
constexpr int kRippleAmplitude = 2;
constexpr int kFadeInSteps = 8, kFadeOutSteps = 64;
constexpr int kTitleSize = 300;
constexpr int kStripWidth = 100;
// A swimmer's colours take 32 palette entries from 120 on: slot 0 has 120..151, slot 1 has
// 152..183.
constexpr int kFirstBandEntry = 120, kBandEntries = 32;
constexpr int kWeaponIconFrame = 31;

// clang-format off
constexpr EventSoundFile kSoundFiles[kSwimSoundCount] = {
    {true, "swim\\turn.wav"},          {true, "swim\\bite.wav"},     {true, "swim\\shock.wav"},
    {true, "swim\\Mgargle.wav"},       {true, "swim\\noAir2.wav"},   {false, "sounds\\cheer.wav"},
    {true, "extra\\events\\annswimm.wav"}, {true, "swim\\wpnhit01.wav"}, {true, "swim\\wpnhit02.wav"},
    {true, "swim\\wpnhit03.wav"},
};
// clang-format on

std::unique_ptr<CSpriteSet> LoadSet(const char* name, int flags) {
  return std::make_unique<CSpriteSet>((gDataPath + name).Text(), flags);
}

// Rounds down for negative a as well: -1 / 100 gives -1 and -101 / 100 gives -2, where plain
// division would give 0 and -1. DrawView needs this left of the course, or the partly visible
// first column would be missing. b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// Fills n pixels from a picture row that repeats after width pixels, beginning shift pixels in.
// width must be above 0; DrawView tests that before it calls.
void SwimWaterRow(std::uint8_t* to, const std::uint8_t* from, int n, int shift, int width) {
  if (shift < 0) {
    for (int x = 0; x < n; ++x) to[x] = from[(x + shift) % width];
    return;
  }
  // The same pixels as a few straight pieces of the picture row.
  for (int x = 0, at = shift % width; x < n; at = 0) {
    const int len = std::min(n - x, width - at);
    std::memcpy(to + x, from + at, static_cast<std::size_t>(len));
    x += len;
  }
}

// The order of the steps matters: the tiles must be carved before SetUpPass reads them, SetUpPass
// yields the start offset for the swimmers and the goal row for the flag, and the creatures are
// placed by looking for water. Random draws are made along the way, so moving a step changes what
// the same random sequence leads to.
CSwimmingScreen::CSwimmingScreen() : CEventScreen(kSwimFrameMs, FrameOrder::kExchangeThenStep, true) {
  while (GetTypedChar() != 0) {}
  m_viewWidth = gPlayMode == kPlayTwoLocal ? 320 : 640;
  m_halfViewWidth = m_viewWidth / 2;
  m_viewCount = gPlayMode == kPlayTwoLocal ? 2 : 1;
  ShowLoadingScreen(0, (gVideoPath + "video\\loading5.mbm").Text());

  for (int i = 0; i < kSwimSoundCount && gSoundSystem; ++i)
    m_sounds[static_cast<std::size_t>(i)] = LoadEventSound(kSoundFiles[i]);
  DrawLoadingProgress(10, 1);

  m_statusPanel = std::make_unique<CDDDib>((gDataPath + "Swim\\statnew2.bmp").Text(), 0, 0);
  m_palette.reset(m_statusPanel->GetPalette());
  if (m_palette) m_palette->AddRef();
  m_pumpSprites = LoadSet("Swim\\airpump8.mbm", kSpriteLoadHeaders);
  m_sharkSprites = LoadSet("Swim\\shark8.mbm", kSpriteLoadHeaders);
  m_jellySprites = LoadSet("Swim\\jelly8.mbm", kSpriteLoadHeaders);
  m_eelSprites = LoadSet("Swim\\eel8.mbm", kSpriteLoadHeaders);
  m_fishSprites = LoadSet("Swim\\fishess8.mbm", kSpriteLoadAll);
  m_decorSprites = LoadSet("Swim\\new8.mbm", kSpriteLoadAll);
  m_weedSprites = LoadSet("Swim\\weed8.mbm", kSpriteLoadAll);
  m_flagSprites = LoadSet("Swim\\Flag8.mbm", kSpriteLoadHeaders);
  m_tileSprites = LoadSet("Swim\\Tiles8.mbm", kSpriteLoadAll);
  m_starSprites = LoadSet("jc\\star2.mbm", kSpriteLoadHeaders);
  if (m_palette) m_starSprites->RemapToPalette(m_palette.get(), 2, 250, 1, 0);
  DrawLoadingProgress(20, 1);

  m_pumps.clear();
  m_scenery.reset();
  m_world.course.Allocate(gCourseSize, gCourseSize);
  // Occupancy marks the bank tiles already taken by a pump or a decoration. It serves the set-up
  // pass and is freed right after it.
  m_world.occupancy.Allocate(gCourseSize, gCourseSize);
  m_world.blocksCarved = GenerateSwimCourse(m_world.course);
  SetUpPass();
  m_world.occupancy.Free();
  DrawLoadingProgress(30, 1);
  DrawLoadingProgress(40, 1);

  for (int slot = 0; slot < kPlayerCount; ++slot) {
    m_swimmers[static_cast<std::size_t>(slot)] = std::make_unique<CSwimmer>(slot, this);
    CSwimmer* s = m_swimmers[static_cast<std::size_t>(slot)].get();
    // The start area lies m_startOffset further down, and FillHistory comes after the shift so
    // that it sees the final y.
    s->m_y += m_startOffset;
    s->FillHistory();
    const int first = kFirstBandEntry + kBandEntries * slot;
    if (m_palette && s->m_sprites) {
      // The swimmer's own colours go into the shared palette first, because the remap then fits
      // the sprites to that band.
      if (const CDDPalette* own = s->m_sprites->GetPalette(1)) m_palette->CopyEntries(first, kBandEntries, 2, own);
      s->m_sprites->RemapToPalette(m_palette.get(), first, kBandEntries, 1, 0);
    }
    gPlayers[slot].place = -1;
    gPlayers[slot].result = 0;
    if (CSpriteSet* w = m_weaponSprites[static_cast<std::size_t>(slot)].get(); w && m_palette)
      w->RemapToPalette(m_palette.get(), 2, 250, 1, 0);
    DrawLoadingProgress(50 + 10 * slot, 1);
  }

  for (auto& w : m_weapons) w.reset();
  PlaceCreatures();
  DrawLoadingProgress(90, 1);
  m_flag = std::make_unique<CFinishFlag>(this, m_flagSprites.get());
  m_flag->m_y = m_goalRow * 100 + 120;

  m_titleSprites = LoadSet("swim\\swimming.mbm", kSpriteLoadHeaders);
  CreateMenuDialog(m_palette.get());
  m_titleSurface = std::make_unique<CDDDib>(kTitleSize, kTitleSize, 0, 0, 0);
  m_dissolve = std::make_unique<CDissolve>(gBackDib, ClipRect{170, 50, kTitleSize, kTitleSize}, nullptr,
                                           m_titleSurface.get(), 1);
  if (gTimers) gTimers->Restart(FrameTimer());

  m_world.ripplePhase = 0;
  m_world.rippleStep = 2;
  // The table holds shifts from 0 to 4: a sine of -1 gives 0, a sine of 0 gives 2 and a sine of 1
  // gives 4. None is negative, so DrawView's calls of SwimWaterRow take the copying path.
  for (int i = 0; i < 500; ++i)
    m_world.rippleTable[static_cast<std::size_t>(i)] = static_cast<int>(kRippleAmplitude * (std::sin(i) + 1) + 0.5);

  m_waterStrip = std::make_unique<CDDDib>(kStripWidth, kSwimViewHeight, 0, 0, 0);
  m_finishCount = 0;
  m_tickCounter = 0;
  m_world.time = 0;
  m_titleFrame = 1;
  m_dissolveLevel = 0;
  m_fishFrame = 1;
  m_sceneryPhase = 1;
  PlaceCameras();

  m_font = std::make_unique<CBitmapFont>(32, 96, 20, 0, 700, 0, 0, 0, 1, nullptr);
  m_font->SetInkColour(plat::PaletteEntry{0, 248, 0, 0});
  if (m_palette) m_font->RemapToPalette(m_palette.get(), 0, 256, 1, 0);
  if (const char* record = GetRecordText(5)) m_recordText = record;
  DrawLoadingProgress(100, 1);

  const int rows = m_goalRow - m_startOffset / 100;
  const int maxima[3] = {100, kSwimFullAir, static_cast<int>(std::sqrt(9800.0 * 9800.0 + double(rows) * rows))};
  static constexpr char kLabels[3][kBarLabelSize] = {"energy", "air", "distance"};
  // The course's tiles and the swimmers with what they throw.
  NeedSprites(m_tileSprites.get());
  for (int slot = 0; slot < kPlayerCount; ++slot) {
    NeedSprites(m_swimmers[static_cast<std::size_t>(slot)]->m_sprites.get());
    NeedSprites(m_weaponSprites[static_cast<std::size_t>(slot)].get());
  }
  EndLoadingScreen();
  SyncEventStart();
  InitStatusBars(m_statusPanel.get(), 3, maxima, kLabels, kFirstBandEntry, 4 * kBandEntries);
  if (gFacePanel) gFacePanel->SetExpressionCallback(SwimmingFaceExpression);

  if (gBackDib) {
    gBackDib->Fill(0, 0, 640, 40, 0);
    if (m_statusPanel) gBackDib->Blt(0, kSwimViewHeight, 640, 80, m_statusPanel.get(), 0, 0);
  }
  m_clipper.reset(CreateRectClipper(ClipRect{0, 0, 640, 480}));
  if (gBackDib && m_clipper) gBackDib->SetClipper(m_clipper.get());
  DrawViews();
  if (m_flag) m_flag->Draw();
  DrawStatus();
  // The finished picture goes to the front before the palette is faded in, so the fade uncovers a
  // complete scene.
  if (gFrontDib && gBackDib) gFrontDib->Blt(0, 0, 640, 480, gBackDib, 0, 0);
  FadePalette(m_palette.get(), kFadeInSteps, 1);
  m_introState = 0;
}

CSwimmingScreen::~CSwimmingScreen() {
  RankPlayers();
  FreeIntro();
  // The sounds stop before the fade.
  for (CSoundSlot& slot : m_sounds) slot.Reset();
  FadePalette(m_palette.get(), kFadeOutSteps, 0);
  for (auto& s : m_swimmers) s.reset();
  for (auto* table : {&m_sharks, &m_eels, &m_jellyfish})
    for (auto& c : *table) c.reset();
  m_pumps.clear();
  for (auto& w : m_weapons) w.reset();
  // One link at a time: the chain is long enough that freeing it from the
  // head would recurse deeply.
  while (m_scenery) m_scenery = std::move(m_scenery->m_next);
  m_flag.reset();
  // The back buffer and the face panel are global and go on after this screen, so both have to let
  // go of its clipper and its callback.
  if (gBackDib && m_clipper) gBackDib->SetClipper(nullptr);
  if (gFacePanel) gFacePanel->SetExpressionCallback(nullptr);
}

void CSwimmingScreen::FreeIntro() {
  m_titleSprites.reset();
  m_dissolve.reset();
  m_titleSurface.reset();
  const int announcer = m_sounds[kSwimSoundAnnouncer].Get();
  if (gSoundSystem && announcer >= 0) gSoundSystem->Unload(announcer);
}

// One scan, top row first and left to right, which PumpRule relies on when it measures from the
// last pump. The route comes after the scan, since WriteRoute needs the cells of the whole course,
// and WidenStartArea follows once the route is written.
void CSwimmingScreen::SetUpPass() {
  SwimCourseEnds ends;
  std::vector<std::unique_ptr<CPathCell>> cells;
  for (int row = 0; row < gCourseSize; ++row) {
    CompleteLastColumn(m_world.course, row, ends);
    for (int column = 0; column < gCourseSize;) {
      // The first six columns stay free of pumps and decorations. PumpRule goes first and marks
      // its tile, so DecorationRule then skips it.
      if (m_world.course.At(row, column) == kTileLowerBank && column >= 6) {
        PumpRule(row, column);
        DecorationRule(row, column);
      }
      column = m_world.course.IsPlainWater(row, column) ? AddRouteCell(m_world.course, row, column, cells) : column + 1;
    }
  }
  // Without water at both ends (never carved so) the route and the start
  // area have nothing to stand on.
  m_startRow = std::max(ends.startRow, 2);
  m_goalRow = std::max(ends.goalRow, 0);
  m_routeFound = WriteRoute(m_world.course, cells, m_startRow, m_goalRow) != 0;
  m_startOffset = WidenStartArea(m_world.course, m_startRow);
}

void CSwimmingScreen::PumpRule(int row, int column) {
  const int count = static_cast<int>(m_pumps.size());
  bool add = count == 0;
  if (!add && count < kSwimMaxPumps) {
    const CAirPump* last = m_pumps.back().get();
    // m_y is 40 above the bank's top, so the division yields the row before it: a pump on row 10
    // has y = 960, giving 9, and row 15 is already far enough. Column 12 gives 1250 / 100 = 12, so
    // column 20 passes and 19 doesn't. Earlier pumps aren't looked at.
    add = row >= last->m_y / 100 + 6 || std::abs(column - last->m_x / 100) > 7;
  }
  if (!add) return;
  m_pumps.push_back(std::make_unique<CAirPump>(this, m_pumpSprites.get(), column * 100 + 50, row * 100 - 40));
  m_world.occupancy.Set(row, column, 255);
}

void CSwimmingScreen::AddScenery(int x, int y, int type) {
  auto s =
      std::make_unique<CSwimmingScenery>(this, type >= 14 ? m_weedSprites.get() : m_decorSprites.get(), x, y, type);
  // New pieces go to the head, so DrawObjects meets the newest first.
  s->m_next = std::move(m_scenery);
  m_scenery = std::move(s);
}

void CSwimmingScreen::DecorationRule(int r, int c) {
  // The random draw is made for free tiles alone, so occupancy also decides how many draws the
  // pass uses up.
  if (m_world.occupancy.At(r, c) != 0 || !(RandomFloat() < 0.6)) return;
  // A draw of 0.5 gives 8 + 1 = 9; 0.99 gives 16 + 1 = 17, which the limit turns into 16.
  const int t = std::min(16, static_cast<int>(RandomFloat() * 16 + 0.5) + 1);
  // Scenery is drawn centred, so adding half the frame width sets a picture's left edge on the
  // tile's left edge.
  const auto half = [&](int frame) { return FrameSize(m_decorSprites.get(), frame).width / 2; };
  const auto bank = [&](int column) { return column < gCourseSize && m_world.course.At(r, column) == kTileLowerBank; };
  // Types 1 to 3 take two tiles. If the next tile is no bank, nothing is placed, though the draws
  // are spent.
  if (t <= 3) {
    if (bank(c + 1)) {
      m_world.occupancy.Set(r, c, static_cast<std::uint8_t>(t));
      m_world.occupancy.Set(r, c + 1, 255);
      AddScenery(half(t) + c * 100, r * 100 - 10, t);
    }
  } else if (t == 9) {
    bool wide = c + 5 < gCourseSize;
    for (int k = 0; k < 5 && wide; ++k) wide = bank(c + k);
    if (wide) {
      m_world.occupancy.Set(r, c, 9);
      for (int k = 1; k < 5; ++k) m_world.occupancy.Set(r, c + k, 255);
    }
    AddScenery(half(9) + c * 100, r * 100 - 30, 9);
  } else if (t >= 14) {
    // A draw of 14, 15 or 16 starts the same group: 16, 15 and 14 from left to right. The second
    // and third tiles are tested separately, so a gap in the bank can leave out the middle weed.
    m_world.occupancy.Set(r, c, 16);
    AddScenery(c * 100 + 48, r * 100 - 10, 16);
    if (bank(c + 1)) {
      m_world.occupancy.Set(r, c + 1, 15);
      AddScenery(c * 100 + 148, r * 100 - 10, 15);
    }
    if (bank(c + 2)) {
      m_world.occupancy.Set(r, c + 2, 14);
      AddScenery(c * 100 + 248, r * 100 - 10, 14);
    }
  } else {
    m_world.occupancy.Set(r, c, static_cast<std::uint8_t>(t));
    AddScenery(half(t) + c * 100, r * 100 - 10, t);
  }
}

void CSwimmingScreen::PlaceCreatures() {
  const auto place = [&](auto make, std::array<std::unique_ptr<CSeaCreature>, kSwimCreatures>& table) {
    for (std::unique_ptr<CSeaCreature>& slot : table) {
      // Every column of the course holds water; the bound only keeps a
      // broken map from holding the start up for ever.
      for (int attempt = 0; attempt < 10000 && !slot; ++attempt) {
        const int column = RandomInt(gCourseSize - 10) + 5;
        for (int row = 2; row <= 98; ++row) {
          if (!m_world.course.IsWater(row, column)) continue;
          const bool right = m_world.course.IsWater(row, column + 1);
          // The creature is set on the border between two water tiles, so one side must be water:
          // in column 20 with water to the right x is 2100, with water to the left alone it is
          // 2000. Row 7 gives y = 750.
          if (!right && !m_world.course.IsWater(row, column - 1)) continue;
          slot = make(column * 100 + (right ? 100 : 0), row * 100 + 50);
          slot->m_screen = this;
          break;
        }
      }
    }
  };
  // The order of the three calls fixes which random draws go to which kind of creature.
  place([&](int x, int y) { return std::make_unique<CSeaCreature>(m_sharkSprites.get(), x, y); }, m_sharks);
  place(
      [&](int x, int y) -> std::unique_ptr<CSeaCreature> {
        return std::make_unique<CJellyfish>(m_jellySprites.get(), x, y);
      },
      m_jellyfish);
  place([&](int x, int y) -> std::unique_ptr<CSeaCreature> { return std::make_unique<CEel>(m_eelSprites.get(), x, y); },
        m_eels);
}

int CSwimmingScreen::LocalSlot(int reader) const { return std::clamp(NetOwnSlot(reader), 0, kPlayerCount - 1); }

const CSwimmer* CSwimmingScreen::LocalSwimmer() const {
  return m_swimmers[static_cast<std::size_t>(LocalSlot(0))].get();
}

void CSwimmingScreen::PlaceCameras() {
  for (int k = 0; k < m_viewCount; ++k) {
    const CSwimmer* s = m_swimmers[static_cast<std::size_t>(LocalSlot(k))].get();
    SwimView& v = m_views[static_cast<std::size_t>(k)];
    v.screenX = k * m_viewWidth;
    if (s) {
      // The camera is the view's top left corner in the world. With a view of 640 a swimmer at x =
      // 1000 gives 680; near the start it turns negative, x = 100 giving -220, which is why
      // DrawView rounds its first column down.
      v.cameraX = s->m_x - m_halfViewWidth;
      v.cameraY = s->m_y - 200;
    }
  }
}

// With two views the clip rectangle is the view's own half, so nothing drawn for one spills into
// the other; a single view gets the whole screen.
void CSwimmingScreen::ClipToView(int k) {
  if (!m_clipper) return;
  if (m_viewCount == 1)
    m_clipper->SetRect(ClipRect{0, 0, 640, 480});
  else
    m_clipper->SetRect(ClipRect{View(k).screenX, 0, m_viewWidth, kSwimViewHeight});
}

void CSwimmingScreen::ClipToScreen() {
  if (m_clipper) m_clipper->SetRect(ClipRect{0, 0, 640, 480});
}

bool CSwimmingScreen::OverlapsX(int k, int x0, int x1) const {
  const SwimView& v = View(k);
  return v.cameraX < x1 && x0 < v.cameraX + m_viewWidth;
}

bool CSwimmingScreen::Overlaps(int k, int x0, int y0, int x1, int y1) const {
  const SwimView& v = View(k);
  return OverlapsX(k, x0, x1) && v.cameraY < y1 && y0 < v.cameraY + kSwimViewHeight;
}

void CSwimmingScreen::PlaySound(int sound) {
  if (!gSoundSystem || sound < 0 || sound >= kSwimSoundCount) return;
  gSoundSystem->Play(m_sounds[static_cast<std::size_t>(sound)].Get(), 0, kSoundUnchanged, kSoundUnchanged,
                     kSoundUnchanged, 0);
}

bool CSwimmingScreen::IsPlaying(int sound) const {
  if (!gSoundSystem || sound < 0 || sound >= kSwimSoundCount) return false;
  return gSoundSystem->IsPlaying(m_sounds[static_cast<std::size_t>(sound)].Get()) != 0;
}

bool CSwimmingScreen::AnyVoicePlaying() const {
  if (!gSoundSystem) return false;
  for (const auto& s : m_swimmers) {
    if (!s) continue;
    for (const CSoundSlot& v : s->m_sharkVoices)
      if (gSoundSystem->IsPlaying(v.Get())) return true;
    for (const CSoundSlot& v : s->m_airVoices)
      if (gSoundSystem->IsPlaying(v.Get())) return true;
  }
  return false;
}

int CSwimmingScreen::Step(int received) {
  const unsigned own = NetPlayerState(LocalSlot(0), 0);
  SetDebugLine(5, (CStr("Player Data 0: ") + CStr::FromUInt(own)).Text());
  SetDebugLine(6, (CStr("Player Data 1: ") + CStr::FromUInt(own)).Text());
  SetDebugLine(7, (CStr("DPlay.snum: ") + CStr::FromUInt(static_cast<unsigned>(NetFrameNumber())).Text()).Text());
  // Cleared first so that Draw stays idle during the intro, which paints its own frames, and after
  // a frame that ended the race.
  m_raceFrame = false;
  if (m_introState < 4) {
    StepIntro(m_introState);
    SendInputs();
    return kGoOn;
  }
  return Race(received);
}

void CSwimmingScreen::StepIntro(int state) {
  const int announcer = m_sounds[kSwimSoundAnnouncer].Get();
  const auto showTitle = [&](int step) {
    FlipScreen();
    DrawViews();
    DrawStatus();
    if (m_titleSurface) {
      m_titleSurface->Fill(0, 0, kTitleSize, kTitleSize, 1);
      if (m_titleSprites) m_titleSprites->Draw(m_titleFrame, m_titleSurface.get(), 0, 0);
    }
    if (m_dissolve) m_dissolve->Draw(m_dissolveLevel);
    // The level is drawn before it changes, so the title starts at 0, climbs by 8 to 64 and later
    // falls back the same way.
    m_dissolveLevel = std::clamp(m_dissolveLevel + step, 0, 64);
    if (++m_titleFrame > m_world.titleFrames) m_titleFrame = 1;
    // Race counts on from 1, so its first frame is number 2. At 1 DrawView also leaves out the
    // fish.
    m_tickCounter = 1;
  };
  switch (state) {
    case 0:
      PlaySound(kSwimSoundAnnouncer);
      m_world.titleFrames = gLowMemory || !m_titleSprites ? 1 : std::max(1, m_titleSprites->GetFrameCount());
      m_introState = 1;
      [[fallthrough]];
    case 1: showTitle(8); break;
    case 2: showTitle(-8); break;
    case 3: FlipScreen(); break;
    default: break;
  }
  if (StepEventTitle(m_introState, m_dissolveLevel, announcer)) FreeIntro();
}

int CSwimmingScreen::Race(int received) {
  ++m_tickCounter;
  // Frame 2 has nothing to flip, as no race picture has been drawn yet.
  if (m_tickCounter >= 3) FlipScreen();
  // Every end is taken here, where another machine's end arrives, so that
  // all machines of a network game end after the same frame.
  if (NetEndFlag(received) || m_tickCounter > kSwimRaceFrames) return kFinished;
  for (const auto& s : m_swimmers)
    if (s) s->Update();
  for (int slot = 0; slot < kPlayerCount; ++slot) {
    const CSwimmer* s = m_swimmers[static_cast<std::size_t>(slot)].get();
    PlayerRecord& p = gPlayers[slot];
    if (!s || s->m_x <= kSwimCourseLength - 1 || p.place >= 0) continue;
    // The clock still holds the value set in the frame before. It is the frame number over 20,
    // rounded up: frame 20 sets 1 and frame 21 sets 2, so an arrival in frame 21 is timed as 1.
    p.result = static_cast<int>(m_world.time);
    PlaySound(kSwimSoundCheer);
    // A lone player's race ends here with the place still at -1; the ranking in the destructor
    // fills it in.
    if (p.human && gPlayMode == kPlayAlone) return kFinished;
    // Two arrivals in one frame are placed in slot order. RankPlayers sets the places anew at the
    // end.
    p.place = m_finishCount++;
  }
  bool end = false;
  // Waits for the cheer to fade away; without a sound system IsPlaying is false and the race ends
  // at once. The first slot still without a place takes the last one, 3.
  if (m_finishCount >= 3 && !IsPlaying(kSwimSoundCheer)) {
    for (int slot = 0; slot < kPlayerCount; ++slot)
      if (gPlayers[slot].place < 0) {
        gPlayers[slot].place = 3;
        break;
      }
    end = true;
  }
  // Computer swimmers can lose their way for good: the race also ends once
  // every person has finished (and at the latest after ten minutes, above);
  // the final ranking places the rest by how far they swam.
  bool people = false, peopleDone = true;
  // people guards a race without persons, where peopleDone would stay true and end it in the first
  // frame.
  for (const PlayerRecord& p : gPlayers)
    if (p.human) {
      people = true;
      peopleDone = peopleDone && p.place >= 0;
    }
  if (people && peopleDone && !IsPlaying(kSwimSoundCheer)) end = true;
  // Every machine comes to the end at the same frame; the lockstep holds a
  // machine's end back until the others have played that frame.
  if (end) return kFinished;
  // The clock the next frame's finishers are timed by; it shows in the HUD
  // below, but runs whether or not anything is drawn.
  if (m_tickCounter >= 2) m_world.time = (m_tickCounter + 19) / 20;
  SendInputs();
  m_raceFrame = true;
  return kGoOn;
}

void CSwimmingScreen::Draw() {
  if (!m_raceFrame) return;
  PlaceCameras();
  DrawViews();
  if (m_flag) m_flag->Draw();
  // The increments sit behind the &&, so the fish change their picture every second frame and the
  // scenery phase moves every fourth, a full round of 12 taking 48 frames.
  if (m_tickCounter % 2 == 0 && ++m_fishFrame > FrameCount(m_fishSprites.get())) m_fishFrame = 1;
  if (m_tickCounter % 4 == 0 && ++m_sceneryPhase > 12) m_sceneryPhase = 1;
  if (m_flag) m_flag->Animate();
  DrawObjects();
  ClipToScreen();
  DrawStatus();
  DrawHud();
}

// Paints from back to front: decorations, pumps, swimmers, creatures, weapons, and then the weeds
// over the rest. That is why the scenery chain is walked twice.
void CSwimmingScreen::DrawObjects() {
  for (CSwimmingScenery* s = m_scenery.get(); s; s = s->m_next.get())
    if (s->m_type <= 13) s->Draw();
  for (const auto& p : m_pumps) p->Draw();
  for (const auto& s : m_swimmers)
    if (s) s->Draw();
  for (auto* table : {&m_sharks, &m_jellyfish, &m_eels})
    for (const auto& c : *table)
      if (c) {
        c->Update();
        c->Draw();
      }
  for (auto& w : m_weapons) {
    if (!w) continue;
    w->Draw();
    // A weapon is drawn before it moves, so a spent one is seen a last time where it was. Clearing
    // the slot here is what frees the weapon.
    if (!w->Update()) w.reset();
  }
  for (CSwimmingScenery* s = m_scenery.get(); s; s = s->m_next.get())
    if (s->m_type >= 14) {
      s->SetPhase(m_sceneryPhase);
      s->Draw();
    }
}

void CSwimmingScreen::DrawHud() {
  if (!gBackDib) return;
  for (int slot = 0; slot < kPlayerCount; ++slot) {
    if (CSpriteSet* w = m_weaponSprites[static_cast<std::size_t>(slot)].get())
      w->Draw(kWeaponIconFrame, gBackDib, 90 + 160 * slot, 456);
    if (gCharFont) {
      gCharFont->SetAlign(0);
      gCharFont->DrawText(gBackDib, 115 + 160 * slot, 461, CStr::FromInt(gPlayers[slot].weapons).Text());
    }
  }
  // With views of 320 the bar covers x 319 to 321, across the seam.
  if (m_viewCount == 2) gBackDib->Fill(m_viewWidth - 1, 0, 3, kSwimViewHeight, 0);
  if (m_tickCounter >= 2) DrawRecordAndTime(m_pauseMenu.get(), m_font.get(), m_recordText, static_cast<int>(m_world.time));
}

void CSwimmingScreen::DrawViews() {
  for (int k = 0; k < m_viewCount; ++k) {
    ClipToView(k);
    const SwimView& v = View(k);
    DrawView(v.screenX, v.cameraX, v.cameraY);
  }
  ClipToScreen();
}

void CSwimmingScreen::DrawView(int viewX, int camX, int camY) {
  if (!gBackDib) return;
  const int firstColumn = FloorDiv(camX, 100), firstRow = FloorDiv(camY, 100);
  const int lastColumn = (camX + m_viewWidth) / 100, lastRow = (camY + kSwimViewHeight) / 100;
  // The water scrolls sideways at a tenth of the camera's speed: camX = 1234 gives 123 and so an
  // offset of 23. The first piece of strip is then 77 wide, and whole strips follow.
  const int offset = camX < 0 ? 0 : (camX / 10) % 100;

  CDDDib* water = m_tileSprites ? m_tileSprites->GetSurface(23) : nullptr;
  std::uint8_t *strip = nullptr, *picture = nullptr;
  int stripPitch = 0, picturePitch = 0;
  if (m_waterStrip && water && m_waterStrip->Lock(&strip, &stripPitch) == 0) {
    if (water->Lock(&picture, &picturePitch) == 0) {
      const int width = water->GetWidth(), height = water->GetHeight();
      // Up and down the picture moves at a sixteenth of the camera's speed, camY = 800 giving row
      // 50. Rows outside the picture are skipped below, so nothing beyond its pixels is read.
      const int r0 = static_cast<int>(camY * 0.0625);
      for (int i = 0; i < kSwimViewHeight; ++i) {
        const int row = r0 + i;
        if (row < 0 || row >= height || width <= 0) continue;
        // Four neighbouring rows share one shift, and the changing phase slides these steps up and
        // down the screen.
        const int s = m_world.rippleTable[static_cast<std::size_t>((i + m_world.ripplePhase) / (6 - kRippleAmplitude))];
        const std::uint8_t* from = picture + static_cast<std::ptrdiff_t>(row) * picturePitch;
        std::uint8_t* to = strip + static_cast<std::ptrdiff_t>(i) * stripPitch;
        SwimWaterRow(to, from, kStripWidth, s, width);
      }
      water->Unlock();
    }
    m_waterStrip->Unlock();
  }
  // The phase must hit 0 and 100 exactly to turn round, which steps of 2 do; steps of 3 would miss
  // 100 and run on. It advances once per call, so two views move it twice a frame.
  if ((m_world.ripplePhase == 100 && m_world.rippleStep > 0) || (m_world.ripplePhase == 0 && m_world.rippleStep < 0))
    m_world.rippleStep = -m_world.rippleStep;
  m_world.ripplePhase += m_world.rippleStep;

  if (m_waterStrip) {
    gBackDib->Blt(viewX, 0, kStripWidth - offset, kSwimViewHeight, m_waterStrip.get(), offset, 0);
    for (int x = viewX + kStripWidth - offset; x < viewX + m_viewWidth; x += kStripWidth)
      gBackDib->Blt(x, 0, kStripWidth, kSwimViewHeight, m_waterStrip.get(), 0, 0);
  }
  if (m_tickCounter >= 2 && m_fishSprites) m_fishSprites->Draw(m_fishFrame, gBackDib, viewX, 0);

  CDDDib* land = m_tileSprites ? m_tileSprites->GetSurface(1) : nullptr;
  for (int row = std::max(firstRow, 0); row <= std::min(lastRow, gCourseSize - 1); ++row) {
    for (int column = firstColumn; column <= lastColumn && column < gCourseSize; ++column) {
      const int x = viewX + column * 100 - camX, y = row * 100 - camY;
      const std::uint8_t code = m_world.course.At(row, column);
      // Columns below 1 are painted as land whatever their code. Other codes up to 20 have their
      // picture at code + 1; higher ones, such as the route codes, paint nothing and let the water
      // show.
      if (column < 1 || code == kTileLand) {
        if (land) gBackDib->Blt(x, y, 100, 100, land, 0, 0);
      } else if (code <= 20) {
        if (m_tileSprites) m_tileSprites->Draw(code + 1, gBackDib, x, y);
      }
    }
  }
  if (camX < 320 && m_tileSprites) {
    m_tileSprites->Draw(22, gBackDib, viewX - camX, m_startOffset - camY);
    m_tileSprites->Draw(24, gBackDib, viewX - camX, m_startOffset - camY + 400);
  }
}

void CSwimmingScreen::DrawStatus() {
  int energy[kPlayerCount], air[kPlayerCount], distance[kPlayerCount];
  for (int k = 0; k < kPlayerCount; ++k) {
    const CSwimmer* s = m_swimmers[static_cast<std::size_t>(k)].get();
    energy[k] = gPlayers[k].energy;
    air[k] = s ? s->m_air : 0;
    const double dx = s ? kSwimCourseLength - s->m_x : 0, dy = s ? m_goalRow - s->m_y / 100 : 0;
    distance[k] = static_cast<int>(std::sqrt(dx * dx + dy * dy));
  }
  DrawStatusBars(m_statusPanel.get(), 0, energy, nullptr);
  DrawStatusBars(m_statusPanel.get(), 1, air, nullptr);
  DrawStatusBars(m_statusPanel.get(), 2, distance, nullptr);
}

// Round k picks the best swimmer left, by x and then by air, and gives that slot place k,
// overwriting what Race has set. A full tie keeps the lower slot. With no swimmers at all the
// places follow the slots.
void CSwimmingScreen::RankPlayers() {
  for (int k = 0; k < kPlayerCount; ++k) {
    int best = -1;
    for (int slot = 0; slot < kPlayerCount; ++slot) {
      const CSwimmer* s = m_swimmers[static_cast<std::size_t>(slot)].get();
      if (!s) continue;
      if (best < 0) {
        best = slot;
        continue;
      }
      const CSwimmer* b = m_swimmers[static_cast<std::size_t>(best)].get();
      const int share = static_cast<int>(static_cast<long long>(s->m_air) * 100 / kSwimFullAir);
      const int bestShare = static_cast<int>(static_cast<long long>(b->m_air) * 100 / kSwimFullAir);
      if (s->m_x > b->m_x || (s->m_x == b->m_x && share > bestShare)) best = slot;
    }
    if (best < 0) {
      gPlayers[k].place = k;
      continue;
    }
    gPlayers[best].place = k;
    // Moving the ranked swimmer to -10 keeps him from winning a later round. This destroys the
    // positions, so the ranking has to come after everything that still reads them.
    m_swimmers[static_cast<std::size_t>(best)]->m_x = -10;
  }
}

void CSwimmingScreen::HashState(CStateHash& hash) const {
  for (const int v :
       {static_cast<int>(m_tickCounter), static_cast<int>(m_world.time), m_introState, m_dissolveLevel, m_finishCount,
        m_startRow, m_goalRow, m_startOffset, m_sceneryPhase, static_cast<int>(m_pumps.size()), m_routeFound ? 1 : 0,
        // Where a held-back end was once recorded: the recorded
        // hashes stay comparable.
        0})
    hash.AddInt(v);
  hash.AddBytes(m_world.course.Cells());
  for (const auto& s : m_swimmers)
    if (s) s->HashState(hash);
  for (const auto* table : {&m_sharks, &m_jellyfish, &m_eels})
    for (const auto& c : *table)
      if (c) c->HashState(hash);
  for (int i = 0; i < kSwimWeaponSlots; ++i)
    if (const CSwimmingWeapon* w = m_weapons[static_cast<std::size_t>(i)].get()) {
      // The slot number goes in too, so the same weapon in another slot changes the hash.
      hash.AddInt(i);
      w->HashState(hash);
    }
  if (m_flag) m_flag->HashState(hash);
}
