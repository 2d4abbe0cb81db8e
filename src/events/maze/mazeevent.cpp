/*
 * Runs the maze event from loading to the final places. CreateObjects must come before LoadLevel,
 * which fills the shared MazeWorld from one seed; StartIntro then needs the level's palette. Tick
 * paces everything: it waits for a due frame, exchanges inputs, and then steps either the intro
 * or, through Step, the play or the win sequence. A play frame moves the characters, then the
 * items and the key carrier, then the cameras, all through MazeWorld, and HashState sums up that
 * state so that machines can be compared. The destructor settles the places and empties what
 * points into freed data.
 */
#include "events/maze/mazeevent.h"

#include <algorithm>
#include <cstdio>

#include "base/str.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "events/maze/characters/mazeplayer.h"
#include "events/maze/mazedraw.h"
#include "events/maze/mazegraph.h"
#include "events/maze/mazehud.h"
#include "events/maze/mazemover.h"
#include "events/maze/mazezones.h"
#include "events/maze/render/mazeview.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "net/netresult.h"
#include "platform/clock.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "screen/statehash.h"

namespace {

constexpr int kIntroSize = 300;
constexpr int kIntroFrames = 16;
constexpr int kIntroFrameBytes = kIntroSize * kIntroSize;
constexpr int kMaxRate = 16;
constexpr int kWinRate = 10;
constexpr std::int32_t kProjectileDamage = 2 * 65536;
// Energy left below this by a projectile is set to zero, which puts the competitor down: from
// 240000 a hit leaves 108928, so it falls.
constexpr std::int32_t kKnockedOut = 109300;
constexpr int kGroupFrames = 8;

struct SkyChoice {
  const char* picture;
  const char* wideNight;
  std::uint8_t floorColour;
  int timeOfDay;
};
// clang-format off
constexpr SkyChoice kSkies[4] = {
    {"maze\\nightsky.bmp", "maze\\nfullsky.bmp", 42, kTimeNight},
    {"maze\\sunset.bmp", nullptr, 42, kTimeSunset},
    {"maze\\mornsky.bmp", nullptr, 44, kTimeDay},
    {"maze\\daysky.bmp", nullptr, 39, kTimeDay},
};
// clang-format on

CStr DataFile(const char* name) { return gDataPath + name; }

// Turns an angle to face the opposite way. Only one full turn is taken off, so the angle must
// already lie below kMazeAngles and not be negative.
std::int16_t WrappedHalfTurn(int angle) {
  const int a = angle + kMazeHalfTurn;
  return static_cast<std::int16_t>(a >= kMazeAngles ? a - kMazeAngles : a);
}

void AddActor(CStateHash& hash, const MazeActor& a) {
  // The floor bit is a drawing choice of each machine; viewX is where this
  // machine draws the map.
  hash.AddU32(a.flags & ~kActorTexturedFloor);
  hash.AddU16(a.id);
  hash.AddU16(static_cast<std::uint16_t>(a.eyeHeight));
  hash.AddInt(a.x);
  hash.AddInt(a.y);
  hash.AddU16(static_cast<std::uint16_t>(a.viewAngle));
  hash.AddU16(a.radius);
  hash.AddU16(static_cast<std::uint16_t>(a.speed));
  hash.AddU8(a.mapColour);
  hash.AddU8(a.moveByte);
  hash.AddInt(a.human);
  // Pictures are hashed by frame number because the pointer to their block differs between
  // machines; -1 stands for none.
  hash.AddInt(a.frames.Valid() ? a.frames.first : -1);
  hash.AddU16(static_cast<std::uint16_t>(a.moveAngle));
  hash.AddU16(static_cast<std::uint16_t>(a.horizon));
}

}  // namespace

// Places run from 0, and the lower seat wins a tie: the pass for a seat takes one point off the
// others with the same score, in the function's own copy. Scores 500, 300, 500, 100 give seat 0
// place 0 and lower seat 2 to 499, so seat 2 gets place 1, seat 1 place 2 and seat 3 place 3.
std::array<int, 4> MazePlaces(std::array<int, 4> score) {
  std::array<int, 4> places{};
  for (int i = 0; i < 4; ++i) {
    const int v = score[static_cast<std::size_t>(i)];
    int place = 0;
    for (int j = 0; j < 4; ++j) {
      if (score[static_cast<std::size_t>(j)] > v) ++place;
      if (j != i && score[static_cast<std::size_t>(j)] == v) --score[static_cast<std::size_t>(j)];
    }
    places[static_cast<std::size_t>(i)] = place;
  }
  return places;
}

CMazeEventScreen::CMazeEventScreen(bool singleView)
    // The frame time is the maze's own (m_frameMs); the order is that of its Tick.
    : CEventScreen(0, FrameOrder::kExchangeThenStep, false),
      m_singleView(singleView),
      m_viewCount(singleView ? 1 : 2),
      m_introEnd(singleView ? 5 : 4) {
  // A network game's machines use one asset set, whatever their memory.
  m_lowMemorySet = gLowMemory != 0 && gPlayMode != kPlayNetwork;
  for (auto& seat : m_world.playerSounds) seat.fill(-1);
}

CMazeEventScreen::~CMazeEventScreen() {
  for (CSoundSlot& slot : m_world.soundSlots) slot.Reset();
  // An event abandoned during the intro has it still.
  if (m_introSurface || m_dissolve) {
    // FreeIntro sets the state to play, so the state the event really ended in is kept and put
    // back.
    const int state = m_world.state;
    FreeIntro();
    m_world.state = state;
  }
  if (m_singleView) SendEventEnd();

  std::array<int, 4> scores{};
  for (int j = 0; j < 4; ++j)
    scores[static_cast<std::size_t>(j)] = m_world.playerStates[static_cast<std::size_t>(j)].score;
  const std::array<int, 4> places = MazePlaces(scores);
  for (int i = 0; i < 4; ++i) gPlayers[i].place = places[static_cast<std::size_t>(i)];

  FadePalette(m_palette.get(), 64, 0);
  FreeMazeTables(m_world);
  m_world.level.wallTextures.clear();
  m_world.level.wallTextureCount = 0;
  m_world.level.floorTextures.clear();
  m_world.level.floorTextureCount = 0;
  // These rows, and the item pictures after them, point into frame blocks this screen holds, so
  // they are emptied before those go with its members.
  for (const int r : {kRowKeyCarrier, kRowMeleeHit1, kRowMeleeHit2, kRowProjectileOnPlayer, kRowProjectileOnWall,
                      kRowMonster, kRowRock})
    m_world.spriteRows[static_cast<std::size_t>(r)] = MazeSpriteRow{};
  for (MazeItem& item : m_world.items) item.picture = {};

  m_world.palette = RgbQuadTable{};
  if (gFrontDib && gFrontDib->GetPalette()) {
    const std::array<plat::PaletteEntry, 256> black{};
    gFrontDib->GetPalette()->SetEntries(0, 256, black.data());
  }

  m_view.reset();
  for (auto& c : m_characters) c.reset();
  for (MazeActor& a : m_world.actors) a.frames = {};
  m_world.hud.reset();
  m_world.graph.reset();
  m_world.zones.reset();
  // These pointers came from the graph and must not outlive it.
  m_world.spawnPoints.fill(nullptr);
}

void CMazeEventScreen::CreateObjects() {
  for (MazeItem& item : m_world.items) item.active = 0;
  for (MazeActor& a : m_world.actors) a = MazeActor{};
  m_world.spriteRows.fill(MazeSpriteRow{});
  m_world.hud = std::make_unique<CMazeHud>(m_world);
  m_view = std::make_unique<CMazeView>(m_world);
  m_world.graph = std::make_unique<CMazeGraph>();
  m_world.zones = std::make_unique<CMazeZones>(m_world);
  m_world.singleView = m_singleView ? 1 : 0;
  m_world.winner = 0;
  m_world.heardMask = 0;
}

// The choices come from the shared seed, so networked machines build the same maze: seed 10 gives
// sky 10 % 4 = 2, the morning sky, and layout 10 % 3 = 1, read from final2.rce. No refusal returns
// early; Tick finds it and abandons the event, which is why later lines still test the frames they
// need.
int CMazeEventScreen::LoadLevel() {
  const std::uint32_t seed = NetSharedSeed();
  CMazeLoader loader;
  m_world.hud->statusPanel = loader.ReadBmpPixels(DataFile("maze\\status.bmp").Text());
  m_world.hud->itemIcons = loader.ReadBmpPixels(DataFile("maze\\actsbar.bmp").Text());
  // Without its tables, walls or routes there is no maze to play.
  const CStr tables = DataFile("maze\\rcengine.dat");
  if (!loader.LoadEngineTables(tables.Text(), m_world.tables)) RefuseEvent(tables.Text());

  const SkyChoice& sky = kSkies[seed % 4];
  const char* skyFile = m_singleView && sky.wideNight ? sky.wideNight : sky.picture;
  m_world.palette = RgbQuadTable{};
  loader.ReadBmpPalette(DataFile(skyFile).Text(), m_world.palette);
  m_world.level.sky.clear();
  m_world.level.skyRows = 0;
  // A sky that is missing or too small is left out: the rows stay 0 and the level has no sky
  // pixels, but the event goes on.
  if (auto picture = loader.ReadBmpPixels(DataFile(skyFile).Text());
      picture && picture->Fits(kSkyColumns, kSkyMinRows)) {
    m_world.level.skyRows = picture->height;
    m_world.level.sky = std::move(picture->pixels);
  }
  m_world.level.flatFloorColour = sky.floorColour;
  m_world.state = sky.timeOfDay;

  m_layout = static_cast<int>(seed % 3);
  char level[32];
  std::snprintf(level, sizeof level, "maze\\final%d.rce", m_layout + 1);
  m_world.level.xWalls.fill(0);
  m_world.level.yWalls.fill(0);
  m_world.level.floor.fill(0);
  if (!loader.LoadWallMaps(DataFile(level).Text(), m_world.level)) RefuseEvent(DataFile(level).Text());
  if (!loader.LoadFloorMap(DataFile(level).Text(), m_world.level)) RefuseEvent(DataFile(level).Text());
  m_world.xWallMap = m_world.level.xWalls.data();
  m_world.yWallMap = m_world.level.yWalls.data();

  if (!m_world.graph->Load(m_layout)) RefuseEvent(m_world.graph->FilePath(m_layout).Text());
  m_world.zones->Init(m_layout);

  for (int n = 0; n < 4; ++n) {
    MazePoint* p = m_world.graph->TakeSpawnPoint(seed);
    // The pointer is kept, not a copy of the point: a bot writes its latest waypoint through it,
    // and HashState reads that.
    m_world.spawnPoints[static_cast<std::size_t>(n)] = p;
    MazeActor& a = m_world.actors[static_cast<std::size_t>(n)];
    a.x = p->x;
    a.y = p->y;
    a.viewAngle = 0;
    a.moveAngle = 0;
  }

  m_world.hud->goalCell = kGoalNotPlaced;
  for (int i = 0; i < 3; ++i) m_world.hud->savedCells[static_cast<std::size_t>(i)] = m_world.yWallMap[1 + i];

  // A key carrier or monsters without pictures could not be seen.
  m_keymanFrames = loader.ReadSpriteFrames(DataFile("maze\\keyman.mbm").Text());
  if (!m_keymanFrames) RefuseEvent(DataFile("maze\\keyman.mbm").Text());
  MazeSpriteRow& keyRow = m_world.spriteRows[kRowKeyCarrier];
  keyRow.block = m_keymanFrames.get();
  keyRow.counter = 0;
  // The key carrier's twenty groups start one frame apart, unlike the eight-frame groups below,
  // and KeyCarrierStep runs through them in turn.
  for (int i = 0; i < 20; ++i)
    keyRow.groups[static_cast<std::size_t>(i)] =
        m_keymanFrames ? MazeFrameGroup{m_keymanFrames.get(), i} : MazeFrameGroup{};
  MazeItem& key = m_world.items[kKeyCarrierItem];
  const MazePoint* keyPoint = m_world.graph->GetKeyPoint(seed);
  key.x = keyPoint->x;
  key.y = keyPoint->y;
  key.active = 1;
  key.left = 0;
  key.step = 0;
  key.angle = 0;
  key.picture = keyRow.groups[0];

  m_powFrames = loader.ReadSpriteFrames(DataFile("maze\\pow.mbm").Text());
  m_world.spriteRows[kRowMeleeHit1].block = m_powFrames.get();
  // Four effect rows of six groups share one block: row 2, group 3 starts at (6 * 2 + 3) * 8 =
  // frame 120.
  for (int r = 0; r < 4; ++r)
    for (int g = 0; g < 6; ++g)
      m_world.spriteRows[static_cast<std::size_t>(kRowMeleeHit1 + r)].groups[static_cast<std::size_t>(g)] =
          m_powFrames ? MazeFrameGroup{m_powFrames.get(), (6 * r + g) * kGroupFrames} : MazeFrameGroup{};
  for (int i = kFirstHitEffect; i <= kLastHitEffect; ++i) {
    MazeItem& e = m_world.items[static_cast<std::size_t>(i)];
    e.active = 0;
    e.frame = 0;
    e.angle = 0;
  }

  m_monsterFrames = loader.ReadSpriteFrames(DataFile("maze\\monster.mbm").Text());
  if (!m_monsterFrames) RefuseEvent(DataFile("maze\\monster.mbm").Text());
  m_world.spriteRows[kRowMonster].block = m_monsterFrames.get();
  for (int g = 0; g < 13; ++g)
    m_world.spriteRows[kRowMonster].groups[static_cast<std::size_t>(g)] =
        m_monsterFrames ? MazeFrameGroup{m_monsterFrames.get(), g * kGroupFrames} : MazeFrameGroup{};
  // Rocks follow the thirteen monster groups in the same file: the first starts at 13 * 8 = frame
  // 104.
  for (int g = 0; g < 5; ++g)
    m_world.spriteRows[kRowRock].groups[static_cast<std::size_t>(g)] =
        m_monsterFrames ? MazeFrameGroup{m_monsterFrames.get(), (13 + g) * kGroupFrames} : MazeFrameGroup{};
  // A resting monster is inactive but already set to rise from picture 12, so making it active
  // starts it rising.
  for (int i = kFirstMonster; i <= kLastMonster; ++i) {
    MazeItem& m = m_world.items[static_cast<std::size_t>(i)];
    m.active = 0;
    m.row = kMonsterRising;
    m.frame = 12;
    m.picture = m_world.spriteRows[kRowMonster].groups[12];
    m.step = 0;
    m.left = 0;
  }

  m_introPicture = loader.ReadBmpPixels(DataFile("maze\\mazeicon.bmp").Text());
  // The picture must hold sixteen 300 by 300 frames, one under the other; a smaller one is
  // dropped, because CopyIntroFrame reads by fixed offsets.
  if (m_introPicture && !m_introPicture->Fits(kIntroSize, kIntroSize * kIntroFrames)) m_introPicture.reset();
  return 1;
}

void CMazeEventScreen::CreateCharacter(int seat) {
  auto& c = m_characters[static_cast<std::size_t>(seat)];
  c = CreateMazeCharacter(m_world, gPlayers[seat].character, m_lowMemorySet, static_cast<std::uint16_t>(seat));
  if (c && !c->MissingFile().empty()) RefuseEvent(c->MissingFile());
}

// Takes the eye height and horizon from the competitor, so its actor has to be filled in
// beforehand.
void CMazeEventScreen::InitCamera(int k, int seat) {
  MazeViewControl& v = m_views[static_cast<std::size_t>(k)];
  const MazeActor& a = m_world.actors[static_cast<std::size_t>(seat & 3)];
  v.followed = static_cast<std::uint16_t>(seat & 3);
  v.mapOn = 1;
  v.distance = 70;
  v.yaw = 900;
  v.horizon = a.horizon;
  v.eyeHeight = a.eyeHeight;
  v.horizonMin = -190;
  v.horizonSpeed = v.distanceSpeed = v.eyeSpeed = 0;
  v.pulledIn = 0;
}

void CMazeEventScreen::DrawViewsAlone() {
  if (!LockMazeSurface(m_world)) return;
  DrawViews();
  UnlockMazeSurface(m_world);
}

// Draws the views ten times and turns the time into frames a second, with seconds held in
// 65536ths. Ten draws in 800 ms give 800 * 65536 / 1000 = 52428, and 655360 / 52428 = 12. A time
// too short to measure counts as the highest rate, which also avoids dividing by zero.
int CMazeEventScreen::TimeFrames() {
  const std::uint32_t start = plat::GetTickMs();
  for (int i = 0; i < 10; ++i) DrawViewsAlone();
  const std::uint64_t e = plat::GetTickMs() - start;
  const std::uint64_t scaled = e * 65536 / 1000;
  if (scaled == 0) return kMaxRate;
  return static_cast<int>(std::clamp<std::uint64_t>(655360 / scaled, 1, kMaxRate));
}

// Keeps the textured floor if it can be drawn at 10 frames a second or more, else takes the flat
// floor and its rate. Motion is scaled to the rate: at 12 the frame time is 83 ms and items move
// 66 units, so they cover about 800 units a second at any rate.
void CMazeEventScreen::ChooseFloor() {
  int rate = m_rateTextured;
  if (m_rateTextured < 10) {
    for (int n = 0; n < 4; ++n) m_world.actors[static_cast<std::size_t>(n)].flags &= ~kActorTexturedFloor;
    rate = m_rateFlat;
  }
  rate = std::max(rate, 1);
  for (auto& c : m_characters)
    if (c) c->SetFrameRate(static_cast<std::uint16_t>(rate));
  m_frameMs = 1000 / rate;
  m_itemStep = 800 / rate;
}

void CMazeEventScreen::StartIntro() {
  m_world.keyAtRest = 1;
  m_world.state = kMazeIntro;
  CreateIntro();
  CreateMazePalette();
  m_world.frame = 0;
  // Drops a floor request made before the maze was ready; -1 means none.
  gMazeFloor = -1;
  m_introPhase = 1;
  m_introFrame = 0;
  m_dissolveLevel = 0;
}

// Draws the same picture on both sides of a flip, so that both surfaces hold it before the colours
// fade in.
void CMazeEventScreen::ShowFirstFrame() {
  for (int pass = 0; pass < 2; ++pass) {
    if (LockMazeSurface(m_world)) {
      DrawViews();
      m_world.hud->DrawFaces();
      m_world.hud->DrawStatusPanel();
      m_world.hud->DrawEnergyBars();
      if (!m_singleView) m_world.hud->DrawViewSeparator();
      UnlockMazeSurface(m_world);
    }
    DrawNames();
    if (pass == 0) FlipScreen();
  }
  FadePalette(m_palette.get(), 64, 1);
}

void CMazeEventScreen::CreateIntro() {
  m_introSurface = std::make_unique<CDDDib>(kIntroSize, kIntroSize, 0, 0, 0);
  m_dissolve = std::make_unique<CDissolve>(gBackDib, ClipRect{170, 50, kIntroSize, kIntroSize}, nullptr,
                                           m_introSurface.get(), 1);
}

void CMazeEventScreen::CreateMazePalette() {
  std::array<plat::PaletteEntry, 256> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i)
    entries[i] = {m_world.palette[i].red, m_world.palette[i].green, m_world.palette[i].blue, 0};
  m_palette.reset(CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, entries.data()));
  CreateMenuDialog(m_palette.get());
}

void CMazeEventScreen::LoadSounds() {
  struct File {
    int slot;
    const char* name;
    bool program;
  };
  constexpr File kFiles[] = {
      {kMazeAnnouncer, "extra\\events\\ann3dmaz.wav", false},
      {kMazeRoar, "extra\\maze\\lion2.wav", false},
      {kMazeRegen, "extra\\maze\\regen2.wav", false},
      {kMazeDestroy, "extra\\maze\\destroy.wav", false},
      {kMazeShoot, "extra\\maze\\shoot.wav", false},
      {kMazeRockHit, "extra\\maze\\rockhit.wav", false},
      {kMazePill, "sounds\\powerpil.wav", true},
  };
  for (const File& f : kFiles) {
    CSoundSlot& slot = m_world.soundSlots[static_cast<std::size_t>(f.slot)];
    slot = CSoundSlot::Allocate();
    if (slot.Get() >= 0)
      gSoundSystem->LoadWave(slot.Get(), ((f.program ? gExePath : gDataPath) + f.name).Text(), 0, 1, 0);
  }
}

void CMazeEventScreen::StartFrameClock() {
  if (gTimers && FrameTimer() >= 0) gTimers->Restart(FrameTimer());
  m_clockStarted = true;
}

bool CMazeEventScreen::FrameDue() {
  // If nothing has started the clock yet it starts here, so time spent loading does not count
  // towards a frame.
  if (!m_clockStarted) StartFrameClock();
  // A frame starts only once more than frameMs have passed.
  return WaitFrame(FrameTimer(), static_cast<unsigned>(m_frameMs + 1)) != 0;
}

// Inputs are exchanged on every due frame, even in the intro or while an overlay holds the game,
// so networked machines stay on the same frame count. Only then does it decide whether the game
// moves on.
int CMazeEventScreen::Tick() {
  if (LoadRefused()) return kAbandoned;
  if (!FrameDue()) return kGoOn;
  ++m_world.frame;
  // Another machine ended the event after the frame before this one.
  if (NetEndFlag(ReceiveInputs())) return kFinished;
  const bool intro = m_introPhase < m_introEnd;
  if (!intro && m_singleView) PollChat();
  const int overlay = CScreen::Tick();
  if (overlay == kOverlayQuit) {
    if (intro) FreeIntro();
    return kAbandoned;
  }
  if (overlay == kOverlayHeld) {
    FlipScreen();
    return kGoOn;
  }
  if (intro) {
    if (overlay != kOverlayReturned) IntroStep();
  } else {
    // Shows what the last frame drew before this one is worked out, so pictures appear at even
    // intervals however long the step takes.
    FlipScreen();
    if (const int result = Step(0); result != kGoOn) return result;
  }
  Draw();
  return kGoOn;
}

int CMazeEventScreen::Step(int) {
  ApplyFloorRequest();
  ReadCameraKeys();
  if (m_world.state == kMazePlay)
    PlayFrame();
  else if (WinSequenceStep())
    return kFinished;
  return kGoOn;
}

// Frame n starts n * 90000 bytes into the picture. Rows are copied one at a time because the
// surface's pitch may be more than 300. The frame number moves on even if nothing could be copied,
// from 15 back to 0.
void CMazeEventScreen::CopyIntroFrame() {
  if (m_introSurface && m_introPicture) {
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    if (m_introSurface->Lock(&bits, &pitch) == 0 && bits) {
      const std::uint8_t* frame =
          m_introPicture->pixels.data() + static_cast<std::size_t>(m_introFrame) * kIntroFrameBytes;
      for (int y = 0; y < kIntroSize; ++y)
        std::copy_n(frame + y * kIntroSize, kIntroSize, bits + static_cast<std::ptrdiff_t>(y) * pitch);
      m_introSurface->Unlock();
    }
  }
  m_introFrame = (m_introFrame + 1) % kIntroFrames;
}

void CMazeEventScreen::FreeIntro() {
  m_world.soundSlots[kMazeAnnouncer].Reset();
  m_introPicture.reset();
  m_introSurface.reset();
  m_dissolve.reset();
  m_world.state = kMazePlay;
}

// A request of 1 asks for the flat floor, any other value except -1 for the textured one. The flag
// goes to all four competitors because each camera is a copy of the one it follows.
void CMazeEventScreen::ApplyFloorRequest() {
  if (gMazeFloor == -1) return;
  const bool flat = gMazeFloor == 1;
  for (int n = 0; n < 4; ++n) {
    std::uint32_t& flags = m_world.actors[static_cast<std::size_t>(n)].flags;
    flags = flat ? flags & ~kActorTexturedFloor : flags | kActorTexturedFloor;
  }
  // In a network game the floor is this machine's own view of the maze:
  // the motion of every competitor stays at the one rate all machines run.
  if (gPlayMode != kPlayNetwork) {
    const int rate = std::max(flat ? m_rateFlat : m_rateTextured, 1);
    for (auto& c : m_characters)
      if (c) c->SetFrameRate(static_cast<std::uint16_t>(rate));
    m_frameMs = 1000 / rate;
    m_itemStep = 800 / rate;
  }
  gMazeFloor = -1;
}

void CMazeEventScreen::CameraKeys(int k, const MazeCameraKeys& keys) {
  MazeViewControl& v = m_views[static_cast<std::size_t>(k)];
  // The longer a key is held, the faster the value moves: from 70 it goes to 72, 76, 82, with the
  // speed growing by 2 up to 20. Changing direction restarts from zero.
  const auto adjust = [](std::int16_t& value, std::int16_t& speed, bool up) {
    if (up) {
      if (speed < 0) speed = 0;
      if (speed < 20) speed = static_cast<std::int16_t>(speed + 2);
    } else {
      if (speed > 0) speed = 0;
      if (speed > -20) speed = static_cast<std::int16_t>(speed - 2);
    }
    value = static_cast<std::int16_t>(value + speed);
  };
  const auto eyeChanged = [&] {
    v.eyeHeight = static_cast<std::int16_t>(std::clamp<int>(v.eyeHeight, keys.eyeMin, keys.eyeMax));
    // The lower the eye, the higher the least horizon: 145 - 7 * 40 = -135 at 40, but -65 at 30. A
    // horizon now under the limit is moved up to it.
    if (v.eyeHeight < 46) {
      v.horizonMin = static_cast<std::int16_t>(145 - 7 * v.eyeHeight);
      if (v.horizon < v.horizonMin) v.horizon = v.horizonMin;
    } else {
      v.horizonMin = -190;
    }
  };
  const auto horizonChanged = [&] {
    if (v.horizon <= v.horizonMin) v.horizon = v.horizonMin;
    if (v.horizon >= 195) v.horizon = 195;
  };
  if (IsKeyDown(keys.yawDistanceKey)) {
    if (IsKeyDown(keys.minus)) v.yaw = static_cast<std::int16_t>(WrapMazeAngle(v.yaw - 225));
    if (IsKeyDown(keys.plus)) v.yaw = static_cast<std::int16_t>(WrapMazeAngle(v.yaw + 225));
    if (IsKeyDown(keys.down)) adjust(v.distance, v.distanceSpeed, false);
    if (IsKeyDown(keys.up)) adjust(v.distance, v.distanceSpeed, true);
    v.distance = static_cast<std::int16_t>(std::clamp<int>(v.distance, 50, 150));
  }
  if (IsKeyDown(keys.eyeHorizonKey)) {
    if (IsKeyDown(keys.minus)) {
      adjust(v.eyeHeight, v.eyeSpeed, false);
      eyeChanged();
    }
    if (IsKeyDown(keys.plus)) {
      adjust(v.eyeHeight, v.eyeSpeed, true);
      eyeChanged();
    }
    if (IsKeyDown(keys.down)) {
      adjust(v.horizon, v.horizonSpeed, false);
      horizonChanged();
    }
    if (IsKeyDown(keys.up)) {
      adjust(v.horizon, v.horizonSpeed, true);
      horizonChanged();
    }
  }
  if (IsKeyDown(keys.followKey)) v.followed = static_cast<std::uint16_t>((v.followed + 1) & 3);
  if (IsKeyDown(keys.mapKey)) v.mapOn = v.mapOn ? 0 : 1;
}

// Starts from a full copy of the followed competitor, flags and position included, and then moves
// and turns the copy. It therefore has to run after the competitors have moved, and anything set
// on the camera actor before is lost.
void CMazeEventScreen::SetUpCamera(int k) {
  MazeViewControl& v = m_views[static_cast<std::size_t>(k)];
  MazeActor& cam = m_world.actors[static_cast<std::size_t>(kMazeCamera1 + k)];
  cam = m_world.actors[static_cast<std::size_t>(v.followed & 3)];
  int a = cam.moveAngle + v.yaw;
  if (a >= kMazeAngles) a -= kMazeAngles;
  cam.moveAngle = static_cast<std::int16_t>(a);
  if (m_singleView) {
    cam.speed = m_world.viewDistance;
    m_world.mover->PlaceCameraSingleView(cam);
  } else {
    cam.speed = v.distance;
    m_world.mover->PlaceCamera(cam);
    v.pulledIn = m_world.viewPulledIn;
  }
  // The camera was set off along moveAngle, so it turns half round to look back at the competitor.
  cam.viewAngle = WrappedHalfTurn(cam.moveAngle);
  cam.moveAngle = cam.viewAngle;
  cam.horizon = v.horizon;
  if (!m_singleView) cam.viewX = static_cast<std::uint16_t>(k == 0 ? 0 : 322);
  cam.eyeHeight = v.eyeHeight;
  cam.floorRows = MazeFloorRow(m_world, v.eyeHeight);
}

bool CMazeEventScreen::NearFollowed(int item) const {
  for (int k = 0; k < m_viewCount; ++k)
    if (IsMazeItemNear(m_world, m_views[static_cast<std::size_t>(k)].followed, item)) return true;
  return false;
}

// The mask comes first so that this frame's updates find it current, and all seats are settled
// before any character moves. The cameras come after all movement, so they follow this frame's
// positions. Monsters are woken last and take their first step in the next frame.
void CMazeEventScreen::PlayFrame() {
  int mask = 0;
  for (int k = 0; k < m_viewCount; ++k)
    mask |= GetMazeNeighbourMask(m_world, m_views[static_cast<std::size_t>(k)].followed);
  m_world.heardMask = mask;
  for (auto& c : m_characters)
    if (c) c->FollowSeat();
  for (auto& c : m_characters)
    if (c) c->Update();
  UpdateItems();
  KeyCarrierStep();
  for (int k = 0; k < m_viewCount; ++k) SetUpCamera(k);
  if (m_world.zones) m_world.zones->ActivateMonsters();
}

void CMazeEventScreen::KeyCarrierStep() {
  MazeItem& key = m_world.items[kKeyCarrierItem];
  if (!key.active) return;
  if (key.left != 0) {
    m_world.mover->MoveItem(key);
    // A dropped key has 50 left and moves 10 a frame: five moves, then at rest on the sixth frame.
    // keyAtRest stays 0 meanwhile, and bots wait for it.
    key.left = static_cast<std::uint16_t>(std::max(key.left - key.step, 0));
    m_world.keyAtRest = 0;
  } else {
    m_world.keyAtRest = 1;
  }
  MazeSpriteRow& row = m_world.spriteRows[kRowKeyCarrier];
  if (++row.counter >= 20) row.counter = 0;
  key.picture = row.groups[static_cast<std::size_t>(row.counter)];
}

// The state serves as the clock: between kMazeGateOpen and kMazeHidden, and again between
// kMazeHidden and kMazeOver, it goes up by one a frame. In kMazeEnteringGate and in kMazeHidden
// itself this method does not raise it, and the HUD step called there runs again each frame until
// it changes.
bool CMazeEventScreen::WinSequenceStep() {
  const int w = m_world.winner & 3;
  CMazePlayer* winner = m_characters[static_cast<std::size_t>(w)].get();
  InputRecord& in = gInputs[w];
  if (m_world.state == kMazeEnteringGate) {
    PlayMazeSoundOnce(m_world.soundSlots[kMazeRoar].Get());
    m_world.playerStates[static_cast<std::size_t>(w)].score += 300;
    for (int i = 0; i <= kInputAction2; ++i) in[i] = 0;
    if (m_world.hud) m_world.hud->OpenGoalStep();
    if (winner) {
      winner->Update();
      winner->SetFrameRate(kWinRate);
    }
  } else if (m_world.state >= kMazeGateOpen && m_world.state < kMazeHidden) {
    ++m_world.state;
    // The winner's own keys are overridden, and it is walked forward.
    for (int i = 0; i <= kInputAction2; ++i) in[i] = 0;
    in[kInputUp] = 1;
    if (winner) winner->Update();
  } else if (m_world.state == kMazeHidden) {
    m_world.actors[static_cast<std::size_t>(w)].flags &= ~kActorActive;
    if (m_world.hud) m_world.hud->CloseGoalStep();
    PlayMazeSoundOnce(m_world.playerSounds[static_cast<std::size_t>(w)][mazesound::kWin]);
  } else if (m_world.state > kMazeHidden && m_world.state < kMazeOver) {
    ++m_world.state;
  } else {
    // Only the winner's result is written here; the destructor gives all four their places.
    gPlayers[w].result = m_world.playerStates[static_cast<std::size_t>(w)].score;
    return true;
  }
  return false;
}

void CMazeEventScreen::DrawNames() {
  if (!gCharFont || !gBackDib) return;
  gCharFont->SetAlign(0);
  for (int i = 0; i < kPlayerCount; ++i) {
    // The zeroed buffer ends the name even when it fills all kPlayerNameMax characters.
    char name[kPlayerNameSize] = {};
    std::copy_n(gPlayers[i].name, kPlayerNameMax, name);
    gCharFont->DrawText(gBackDib, 14 + 160 * i, 463, name);
  }
}

void CMazeEventScreen::ClearStruck() {
  for (MazePlayerState& s : m_world.playerStates) s.struck = 0;
}

// A rock thrown by a monster makes its first move in the same frame, and an effect raised by a
// projectile shows its first picture in it, because each step runs before the one that uses its
// results.
void CMazeEventScreen::UpdateItems() {
  MonstersStep();
  ProjectilesStep();
  HitEffectsStep();
}

// The row field holds what a monster is doing. Rising counts frame down from 12 and turns to
// shooting at 8; shooting counts up from 0 to 8 and starts again; sinking counts up to 13, where
// the record goes back to rest, ready to rise again from 12.
void CMazeEventScreen::MonstersStep() {
  const auto& monsterRow = m_world.spriteRows[kRowMonster];
  for (int i = kFirstMonster; i <= kLastMonster; ++i) {
    MazeItem& m = m_world.items[static_cast<std::size_t>(i)];
    if (!m.active) continue;
    if (m.row == kMonsterRising) {
      if (m.frame == 8) {
        m.frame = 0;
        m.row = kMonsterShooting;
      } else {
        if (m.frame == 12 && NearFollowed(i)) PlayMazeSound(m_world.soundSlots[kMazeRegen].Get());
        m.picture = monsterRow.groups[std::min<std::size_t>(m.frame, kMazeRowGroups - 1)];
        --m.frame;
      }
    } else if (m.row == kMonsterShooting) {
      // Each shooting picture stays for four frames: step counts 0, 1, 2, 3 before frame moves on.
      // Nine pictures make 36 frames from one rock to the next.
      if (static_cast<std::uint16_t>(m.step) != 3) {
        m.step = static_cast<std::int16_t>(static_cast<std::uint16_t>(m.step) + 1);
        continue;
      }
      ++m.frame;
      m.step = 0;
      if (m.frame == 9) {
        m.frame = 0;
        m.picture = monsterRow.groups[0];
        continue;
      }
      if (m.frame == 4 && NearFollowed(i)) PlayMazeSound(m_world.soundSlots[kMazeShoot].Get());
      m.picture = monsterRow.groups[std::min<std::size_t>(m.frame, kMazeRowGroups - 1)];
      if (m.frame == 8) {
        // Takes the first free launch record; if all are in flight, this round passes without a
        // rock.
        for (int r = kFirstProjectile; r <= kLastLaunchRecord; ++r) {
          MazeItem& rock = m_world.items[static_cast<std::size_t>(r)];
          if (rock.active) continue;
          rock.active = 1;
          rock.x = m.x;
          rock.y = m.y;
          rock.angle = m.angle;
          rock.left = 800;
          rock.step = 40;
          rock.frame = 0;
          rock.row = kRowRock;
          rock.picture = m_world.spriteRows[kRowRock].groups[0];
          rock.type = kRockType;
          rock.owner = i;
          break;
        }
      }
    } else if (m.row == kMonsterSinking) {
      if (m.frame == 13) {
        m.frame = 12;
        m.row = kMonsterRising;
        m.left = 0;
        m.active = 0;
      } else {
        if (m.frame == 9 && NearFollowed(i)) PlayMazeSound(m_world.soundSlots[kMazeDestroy].Get());
        m.picture = monsterRow.groups[std::min<std::size_t>(m.frame, kMazeRowGroups - 1)];
        ++m.frame;
      }
    }
  }
}

// The low half of the mover's result names what was hit, 0 to 3 for a competitor or else a
// monster's record. With neither, a high half of 0 ends the flight in a wall effect.
void CMazeEventScreen::ProjectilesStep() {
  for (int i = kFirstProjectile; i <= kLastProjectile; ++i) {
    MazeItem& p = m_world.items[static_cast<std::size_t>(i)];
    if (!p.active) continue;
    // The range runs out without an effect. At 16 frames a second a rock's 800 falls by 50 a
    // frame, so it makes fifteen moves and goes when 50 is left.
    if (static_cast<int>(p.left) - m_itemStep <= 0) {
      p.active = 0;
      continue;
    }
    const std::uint32_t result = m_world.mover->MoveItem(p);
    const std::uint16_t hit = static_cast<std::uint16_t>(result & 0xFFFF);
    if (hit <= 3) {
      if (p.type == 0 || p.type == 2 || p.type == 4) {
        HitByWeaponA(p, hit);
      } else if (p.type == 1 || p.type == 3 || p.type == 5) {
        HitByWeaponB(p, hit);
      } else {
        if (NearFollowed(p.owner)) PlayMazeSound(m_world.soundSlots[kMazeRockHit].Get());
        HitByWeaponB(p, hit);
      }
    } else if (hit >= kFirstMonster && hit <= kLastMonster) {
      // Monsters only stop a projectile; the effect is placed on the monster, and nothing about
      // the monster changes here.
      const MazeItem& m = m_world.items[hit];
      RaiseHitEffect(m_world, kRowProjectileOnWall, m.x, m.y);
      p.active = 0;
    } else if ((result >> 16) == 0) {
      RaiseHitEffect(m_world, kRowProjectileOnWall, p.x, p.y);
      p.active = 0;
    }
    if (++p.frame >= 5) p.frame = 0;
    const int row = std::clamp(p.row, 0, kMazeSpriteRowCount - 1);
    p.picture = m_world.spriteRows[static_cast<std::size_t>(row)].groups[p.frame];
    p.left = static_cast<std::uint16_t>(p.left - m_itemStep);
    p.step = static_cast<std::int16_t>(m_itemStep);
  }
}

void CMazeEventScreen::HitEffectsStep() {
  for (int i = kFirstHitEffect; i <= kLastHitEffect; ++i) {
    MazeItem& e = m_world.items[static_cast<std::size_t>(i)];
    if (!e.active) continue;
    const auto& row = m_world.spriteRows[static_cast<std::size_t>(std::clamp(e.row, 0, kMazeSpriteRowCount - 1))];
    // Six pictures are shown, one a frame; the seventh call frees the record.
    if (e.frame >= 6) {
      e.frame = 0;
      e.picture = row.groups[0];
      e.active = 0;
    } else {
      e.picture = row.groups[e.frame];
      ++e.frame;
    }
  }
}

// The struck competitor's weaponType decides how it reacts: 1 and 2 choose one of two sets of
// frames, 0 means no reaction. Type 0 reacts with 2, or with 1 in the low-memory set; types 1 to 5
// react with 1.
void CMazeEventScreen::HitByWeaponA(MazeItem& projectile, int n) {
  const int type = m_world.playerStates[static_cast<std::size_t>(n & 3)].weaponType;
  int reaction = 0;
  if (type == 0)
    reaction = m_lowMemorySet ? 1 : 2;
  else if (type >= 1 && type <= 5)
    reaction = 1;
  PlayerHit(projectile, n & 3, reaction);
}

// Differs from HitByWeaponA in that types 1, 3 and 4 react with 2, as does type 2 outside the
// low-memory set; type 5 stays at 1.
void CMazeEventScreen::HitByWeaponB(MazeItem& projectile, int n) {
  const int type = m_world.playerStates[static_cast<std::size_t>(n & 3)].weaponType;
  int reaction = 0;
  if (type == 0 || type == 2)
    reaction = m_lowMemorySet ? 1 : 2;
  else if (type == 1 || type == 3 || type == 4)
    reaction = 2;
  else if (type == 5)
    reaction = 1;
  PlayerHit(projectile, n & 3, reaction);
}

// Points change even without a reaction, but energy, action and heading only with one; the effect
// is shown either way.
void CMazeEventScreen::PlayerHit(MazeItem& p, int n, int reaction) {
  MazePlayerState& s = m_world.playerStates[static_cast<std::size_t>(n)];
  MazeActor& a = m_world.actors[static_cast<std::size_t>(n)];
  // A competitor already down is passed over: the projectile stays active and flies on.
  if (s.action == kMazeActionDown) return;
  p.active = 0;
  if (p.type == kRockType) {
    s.score -= 10;
  } else {
    s.score -= 20;
    if (p.owner >= 0 && p.owner <= 3) m_world.playerStates[static_cast<std::size_t>(p.owner)].score += 20;
  }
  if (s.score < 0) s.score = 0;
  if (reaction != 0) {
    s.energy -= kProjectileDamage;
    if (s.energy >= kKnockedOut) {
      if (m_world.hud) m_world.hud->energyBars[static_cast<std::size_t>(n)] = CMazeHud::BarOf(s.energy);
    } else {
      s.energy = 0;
      if (m_world.hud) m_world.hud->energyBars[static_cast<std::size_t>(n)] = 0;
    }
    if (s.energy != 0) {
      s.ready = 0;
      s.action = reaction == 1 ? kMazeActionReact1 : kMazeActionReact2;
      s.frame = 0;
      a.frames = reaction == 1 ? s.react1Frames[0] : s.react2Frames[0];
    } else {
      // A holder who goes down loses the key: the carrier appears where it stood and slides 50
      // units the way its back was turned. The angle is read here because the lines below turn the
      // victim round. The loss is 5000 points, but the score stops at 0.
      if (s.hasKey) {
        MazeItem& key = m_world.items[kKeyCarrierItem];
        key.x = a.x;
        key.y = a.y;
        key.angle = WrappedHalfTurn(a.viewAngle);
        key.active = 1;
        key.left = 50;
        key.step = 10;
        s.hasKey = 0;
        s.score = std::max(s.score - 5000, 0);
      }
      s.ready = 0;
      s.action = kMazeActionDown;
      s.frame = 0;
      a.frames = s.downFrames[0];
    }
    s.struck = 1;
    a.speed = 0;
    // The victim is turned to face where the shot came from, half a turn from the shot's heading.
    a.viewAngle = a.moveAngle = WrappedHalfTurn(p.angle);
  }
  RaiseHitEffect(m_world, kRowProjectileOnPlayer, a.x, a.y);
}

// Order and widths have to be the same on every machine. The camera settings and the actors past
// the first four are left out because each machine has its own views; the frame time and item step
// are in because networked machines must run at one rate.
void CMazeEventScreen::HashState(CStateHash& hash) const {
  hash.AddInt(m_world.state);
  hash.AddInt(m_world.winner);
  hash.AddInt(m_world.keyAtRest);
  hash.AddInt(m_world.frame);
  hash.AddInt(m_introPhase);
  hash.AddInt(m_dissolveLevel);
  hash.AddInt(m_frameMs);
  hash.AddInt(m_itemStep);
  hash.AddInt(m_layout);
  hash.AddInt(m_world.spriteRows[kRowKeyCarrier].counter);
  for (int i = 0; i < 4; ++i) AddActor(hash, m_world.actors[static_cast<std::size_t>(i)]);
  for (const MazeItem& item : m_world.items) {
    hash.AddInt(item.active);
    hash.AddInt(item.row);
    hash.AddU16(item.frame);
    hash.AddU16(static_cast<std::uint16_t>(item.angle));
    hash.AddInt(item.picture.Valid() ? item.picture.first : -1);
    hash.AddInt(item.x);
    hash.AddInt(item.y);
    hash.AddU16(static_cast<std::uint16_t>(item.step));
    hash.AddU16(item.left);
    hash.AddInt(item.type);
    hash.AddInt(item.owner);
  }
  for (const MazePlayerState& s : m_world.playerStates) {
    hash.AddInt(s.ready);
    hash.AddInt(s.struck);
    hash.AddInt(s.weaponType);
    hash.AddU16(s.frame);
    hash.AddU16(s.action);
    hash.AddInt(s.energy);
    hash.AddInt(s.hasKey);
    hash.AddInt(s.score);
  }
  for (const auto& c : m_characters)
    if (c) c->HashState(hash);
  for (const MazePoint* p : m_world.spawnPoints) {
    hash.AddInt(p ? p->x : -1);
    hash.AddInt(p ? p->y : -1);
  }
  if (m_world.hud) {
    for (const int v : m_world.hud->energyBars) hash.AddInt(v);
    for (const int v : m_world.hud->weaponCounts) hash.AddInt(v);
    for (const std::uint16_t v : m_world.hud->pillCounts) hash.AddU16(v);
    for (const std::uint8_t v : m_world.hud->iconSelections) hash.AddU8(v);
    hash.AddU16(m_world.hud->goalCell);
    for (const std::uint16_t v : m_world.hud->savedCells) hash.AddU16(v);
    if (m_world.yWallMap && m_world.hud->goalCell >= 1 && m_world.hud->goalCell + 1 < kMazeMapSize)
      for (int i = -1; i <= 1; ++i) hash.AddU16(m_world.yWallMap[m_world.hud->goalCell + i]);
  }
}
