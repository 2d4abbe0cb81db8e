/*
 * Runs a kickboxing fight from loading through the title to the ranking. It owns one table of
 * pillars, fighters and effects, which act on each other through their entries in it. After the
 * title, a step schedules the pillars, updates the table in entry order, tests for the end and
 * sends the inputs; drawing then sorts the objects between the pillars and adds the status bars
 * and clock. Part of the game state advances while drawing, so the two halves of a frame belong
 * together. Random draws and table order must be the same on every machine of a network game.
 */
#include "events/arena/kickboxing/kickboxingscreen.h"

#include <algorithm>
#include <cstdint>

#include "base/random.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "events/arena/arenahud.h"
#include "events/arena/kickboxing/kickboxingeffects.h"
#include "events/arena/kickboxing/kickboxingfighter.h"
#include "events/arena/kickboxing/kickboxingobject.h"
#include "events/arena/kickboxing/kickboxingtables.h"
#include "frontend/recordtext.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "net/netresult.h"
#include "platform/font.h"
#include "screen/eventhud.h"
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

constexpr unsigned kFrameMs = 65;
constexpr int kFadeSteps = 64;
constexpr int kSetFlags = 0x28;  // everything at once, in video memory
// Four bands of 32 start at entries 127, 159, 191 and 223 and end at 254, which leaves entry 255
// outside them.
constexpr int kFighterBand = 127;
constexpr int kBandSize = 32;
constexpr int kCountdownStart = 180;
// At 65 ms a frame one count lasts 1.3 seconds, so the 180 counts of a fight take 234 seconds.
constexpr int kFramesPerCount = 20;
constexpr int kTitleSize = 300;
constexpr int kTitleX = 169, kTitleY = 50;
constexpr int kViewHeightHalf = 200;
constexpr int kViewYMax = 400;
// The first picture of a split screen: seats 0 and 1 at their corners.
constexpr int kLeftStartX = 324, kLeftStartY = 180;
constexpr int kRightStartX = 317, kRightStartY = 36;

constexpr int kEnergyMaxima[2] = {100, 0};
constexpr char kBarLabels[2][kBarLabelSize] = {"energy", ""};

std::unique_ptr<CSpriteSet> LoadSet(const CStr& path, int flags) {
  return std::make_unique<CSpriteSet>(path.Text(), flags, -1);
}

int EntryOf(const void* data) { return static_cast<int>(reinterpret_cast<std::intptr_t>(data)); }

}  // namespace

// Each entry is emptied before its object is deleted, so a destructor that looks through the table
// cannot find an object already gone or half destroyed.
KickboxingObjectTable::~KickboxingObjectTable() {
  for (CKickboxingObject*& o : *this) {
    CKickboxingObject* object = o;
    o = nullptr;
    delete object;
  }
}

// --- Construction ------------------------------------------------------------

// The end waits for the crowd's boos; on the base's game clock every machine
// hears them end at the same frame.
CKickboxingScreen::CKickboxingScreen() : CEventScreen(kFrameMs, FrameOrder::kExchangeThenStep, true) {
  // Must be set before LoadVoices and the intro, which both read it.
  m_lowMemory = gLowMemory != 0;
  m_pillarSlots.fill(-1);

  ShowLoadingScreen(0, (gVideoPath + "video\\loading8.mbm").Text());
  m_announcerSound = CSoundSlot::Load(gDataPath + "extra\\events\\annboxng.wav");
  m_crowdBooSound = CSoundSlot::Load(gExePath + "sounds\\crowdboA.wav");
  m_pillarSound = CSoundSlot::Load(gDataPath + "boxing\\pillar.wav");
  m_beepSound = CSoundSlot::Load(gExePath + "sounds\\beep.wav");
  m_powerPillSound = CSoundSlot::Load(gExePath + "sounds\\powerpil.wav");
  DrawLoadingProgress(10, 1);

  m_palette = PaletteRef(LoadPaletteFromBitmap((gDataPath + "boxing\\palette.bmp").Text()));
  m_statusPanel = std::make_unique<CDDDib>((gExePath + "menu\\statnew.bmp").Text(), 1, 0);
  {
    // Entries 127 to 254 take the fighters' colours.
    std::array<int, 256> usable{};
    // The panel may use entries 0 to 126 and 255 only; colours matched to the other entries would
    // change when the fighters' palettes are copied in below.
    for (int i = 0; i < kFighterBand; ++i) usable[static_cast<std::size_t>(i)] = 1;
    usable[255] = 1;
    m_statusPanel->RemapMasked(m_palette.get(), 0, UsableTable(usable));
  }
  m_scenerySet = LoadSet(gDataPath + "boxing\\misc.mbm", kSetFlags);
  m_tileSet = LoadSet(gDataPath + "boxing\\tiles.mbm", kSetFlags);
  DrawLoadingProgress(20, 1);
  m_smokeSet = LoadSet(gDataPath + "boxing\\smoke.mbm", kSetFlags);
  m_titleSet = LoadSet(gDataPath + "boxing\\boxing.mbm", kSpriteLoadHeaders);

  m_savedPicture = std::make_unique<CDDDib>(640, 480, 0, 0, 0);
  m_titleSurface = std::make_unique<CDDDib>(kTitleSize, kTitleSize, 0, 0, 0);
  m_titleDissolve = std::make_unique<CDissolve>(gBackDib, ClipRect{kTitleX, kTitleY, kTitleSize, kTitleSize}, nullptr,
                                                m_titleSurface.get(), 1);

  for (int seat = 0; seat < kPlayerCount; ++seat) {
    const int band = kFighterBand + kBandSize * seat;
    const KickboxingCharacter& c = KickboxingCharacterOf(gPlayers[seat].character);
    m_bodySets[static_cast<std::size_t>(seat)] = LoadSet(gDataPath + "boxing\\" + c.bodySet, kSpriteLoadData);
    CSpriteSet* body = m_bodySets[static_cast<std::size_t>(seat)].get();
    DrawLoadingProgress(30 + 10 * seat, 1);
    m_weaponSets[static_cast<std::size_t>(seat)] = LoadSet(gDataPath + "boxing\\" + c.weaponSet, kSpriteLoadData);
    // The body's own colours go into the seat's band first, since the remap that follows looks for
    // its matches in that band.
    if (m_palette) m_palette->CopyEntries(band, kBandSize, 2, body->GetPalette(1));
    body->RemapToPalette(m_palette.get(), band, kBandSize, 1, 0);
    // A negative place means not ranked yet; the destructor ranks the players if it still finds
    // one.
    gPlayers[seat].place = -1;
    gPlayers[seat].result = 0;
  }

  m_hudFont = std::make_unique<CBitmapFont>(32, 96, 20, 0, 700, 0, 0, 0, plat::kFixedPitch, nullptr);
  m_hudFont->SetInkColour(plat::PaletteEntry{0, 248, 0, 0});
  m_hudFont->RemapToPalette(m_palette.get(), 0, 256, 1, 0);

  // The table owns these objects and deletes them. Pillars are built before the fighters, in index
  // order, because each takes a random draw in its constructor.
  for (int i = 0; i < kPillarCount; ++i) m_objects[static_cast<std::size_t>(i)] = new CPillar(this, i);
  DrawLoadingProgress(70, 1);
  for (int seat = 0; seat < kPlayerCount; ++seat)
    m_objects[static_cast<std::size_t>(kFirstFighter + seat)] =
        new CKickboxingFighter(this, kFirstFighter + seat, seat);
  DrawLoadingProgress(80, 1);
  // Needs the fighters in the table, since the loaded voices are handed over to them.
  LoadVoices();
  DrawLoadingProgress(90, 1);

  CreateMenuDialog(m_palette.get());
  if (gTimers && FrameTimer() >= 0) gTimers->Restart(FrameTimer());
  // The views take the upper 400 rows, whole or in halves of 320 columns; the full-screen clipper
  // also admits the status bars below.
  m_fullViewClipper = ClipperRef(CreateRectClipper(ClipRect{0, 0, 640, 400}));
  m_screenClipper = ClipperRef(CreateRectClipper(ClipRect{0, 0, 640, 480}));
  m_leftClipper = ClipperRef(CreateRectClipper(ClipRect{0, 0, 320, 400}));
  m_rightClipper = ClipperRef(CreateRectClipper(ClipRect{320, 0, 320, 400}));

  InitStatusBars(m_statusPanel.get(), 2, kEnergyMaxima, kBarLabels, 120, 128);
  if (gFacePanel) gFacePanel->SetExpressionCallback(KickboxingFaceExpression);
  m_statusPanel->KeepCopy();

  m_recordText = GetRecordText(8);
  // The platform's tiles and the fighters with their weapons.
  NeedSprites(m_tileSet.get());
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    NeedSprites(m_bodySets[static_cast<std::size_t>(seat)].get());
    NeedSprites(m_weaponSets[static_cast<std::size_t>(seat)].get());
  }
  DrawLoadingProgress(100, 1);
  EndLoadingScreen();
  SyncEventStart();

  // All pillars are still down, so this moves nothing; it only computes the screen positions the
  // first picture needs.
  for (int i = 0; i < kPillarCount; ++i) m_objects[static_cast<std::size_t>(i)]->Update();
  DrawFirstPicture();

  m_frameCounter = 0;
  m_countdown = kCountdownStart;
  m_titleFrame = 1;
  m_dissolveLevel = 0;
  m_introState = 0;
}

// The fall-off voice is one of five. Its draw is made on every machine, so
// that machines with and without voices stay in step.
void CKickboxingScreen::LoadVoices() {
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    const int r = RandomRaw();
    if (m_lowMemory) continue;
    CKickboxingFighter* f = Fighter(seat);
    const std::string prefix =
        std::string("extra\\boxing\\") + KickboxingCharacterOf(gPlayers[seat].character).voicePrefix;
    // The draw selects file 1 to 5: a draw of 12 gives 1 + 12 % 5 = 3.
    CSoundSlot fall = CSoundSlot::Load(gDataPath + (prefix + "plat" + std::to_string(1 + r % 5) + ".wav").c_str());
    std::array<CSoundSlot, 5> knockouts;
    for (int k = 0; k < 5; ++k)
      knockouts[static_cast<std::size_t>(k)] =
          CSoundSlot::Load(gDataPath + (prefix + "tko" + std::to_string(k + 1) + ".wav").c_str());
    if (!f) continue;
    f->m_fallVoice = std::move(fall);
    f->m_knockoutVoices = std::move(knockouts);
  }
}

// Goes from the far row to the near one and along each row towards the viewer. This simple order
// is used for the first picture, where every pillar is still level with the floor.
void CKickboxingScreen::DrawPillarsInRowOrder(int originX, int originY) {
  for (int row = 9; row >= 0; --row)
    for (int column = 0; column < 10; ++column)
      if (CKickboxingObject* p = m_objects[static_cast<std::size_t>(row * 10 + column)]) p->Draw(originX, originY);
}

// The fighters have not been updated yet at the first picture, so their frame and position are
// computed here before drawing.
void CKickboxingScreen::DrawFightersWithFrames(int originX, int originY) {
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    if (CKickboxingFighter* f = Fighter(seat)) {
      f->ComputeFrame();
      f->Draw(originX, originY);
    }
  }
}

// Builds the opening picture, shows it and keeps a copy that the intro uses as its background. A
// split screen uses fixed origins for its halves; otherwise the view follows the local fighter.
void CKickboxingScreen::DrawFirstPicture() {
  if (gPlayMode == kPlayTwoLocal) {
    if (gBackDib) gBackDib->SetClipper(m_leftClipper.get());
    DrawBackground(kLeftStartX, kLeftStartY);
    DrawPillarsInRowOrder(kLeftStartX, kLeftStartY);
    DrawFightersWithFrames(kLeftStartX, kLeftStartY);
    if (gBackDib) gBackDib->SetClipper(m_rightClipper.get());
    DrawBackground(kRightStartX, kRightStartY);
    DrawPillarsInRowOrder(kRightStartX, kRightStartY);
    DrawFightersWithFrames(kRightStartX, kRightStartY);
  } else {
    // ViewOrigin reads the stored screen position, so it has to be computed before the origin is
    // taken.
    for (int seat = 0; seat < kPlayerCount; ++seat)
      if (CKickboxingFighter* f = Fighter(seat)) f->ComputeScreenPosition();
    int x = 0, y = 0;
    if (const CKickboxingFighter* local = Fighter(NetOwnSlot(0))) ViewOrigin(*local, 320, &x, &y);
    DrawBackground(x, y);
    DrawPillarsInRowOrder(x, y);
    DrawFightersWithFrames(x, y);
  }
  if (gBackDib) gBackDib->SetClipper(m_screenClipper.get());
  int energies[kPlayerCount];
  FillEnergies(energies);
  DrawStatusBars(m_statusPanel.get(), 0, energies, nullptr);
  if (gPlayMode == kPlayTwoLocal && gBackDib) gBackDib->Fill(319, 0, 3, 400, 0);
  if (gBackDib) {
    // The copy is taken after the status bars and the dividing line, so that they stay visible
    // throughout the intro.
    if (m_savedPicture) m_savedPicture->Blt(0, 0, 640, 480, gBackDib, 0, 0);
    if (gFrontDib) gFrontDib->Blt(0, 0, 640, 480, gBackDib, 0, 0);
  }
  FadePalette(m_palette.get(), kFadeSteps, 1);
}

// --- Destruction -------------------------------------------------------------

CKickboxingScreen::~CKickboxingScreen() {
  // Ranking has to happen here, while the object table still exists: members are destroyed only
  // after this body has run.
  bool placed = true;
  for (const PlayerRecord& r : gPlayers) placed = placed && r.place >= 0;
  if (!placed) RankPlayers();

  FadePalette(m_palette.get(), kFadeSteps, 0);
  // The back surface must not keep a clipper of a screen that is gone.
  if (gBackDib) gBackDib->SetClipper(nullptr);
}

// Gives places 0 to 3 by points, then by energy, and on a full tie to the lower seat. With points
// 5, 8, 8, 2 and energies 50, 40, 60, 90, seat 2 comes first, followed by seats 1, 0 and 3.
void CKickboxingScreen::RankPlayers() {
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    const CKickboxingFighter* f = Fighter(seat);
    // Results are stored before the loop below overwrites the points with -1000. A second call
    // would store that value as the result, so the ranking may run only once.
    gPlayers[seat].result = f ? f->m_points : 0;
  }
  bool placed[kPlayerCount] = {};
  for (int p = 0; p < kPlayerCount; ++p) {
    int best = -1;
    for (int seat = 0; seat < kPlayerCount; ++seat) {
      if (placed[seat]) continue;
      // The first unplaced seat is the starting candidate, so best is a valid seat in each of the
      // four rounds.
      if (best < 0) {
        best = seat;
        continue;
      }
      const CKickboxingFighter* a = Fighter(seat);
      const CKickboxingFighter* b = Fighter(best);
      if (!a || !b) continue;
      if (a->m_points > b->m_points || (a->m_points == b->m_points && a->m_energy > b->m_energy)) best = seat;
    }
    placed[best] = true;
    gPlayers[best].place = p;
    if (CKickboxingFighter* f = Fighter(best)) f->m_points = -1000;
  }
}

// --- Lookups and sounds --------------------------------------------------------

CKickboxingObject* CKickboxingScreen::ObjectAt(int entry) const {
  return entry >= 0 && entry < kObjectCount ? m_objects[static_cast<std::size_t>(entry)] : nullptr;
}

// The kind is checked before the cast; a bad seat, an empty entry or an object of another kind
// gives null, which callers must expect.
CKickboxingFighter* CKickboxingScreen::Fighter(int seat) const {
  if (seat < 0 || seat >= kPlayerCount) return nullptr;
  CKickboxingObject* o = m_objects[static_cast<std::size_t>(kFirstFighter + seat)];
  return o && o->m_kind == kKindFighter ? static_cast<CKickboxingFighter*>(o) : nullptr;
}

// Returns -1 when the table is full, and the caller then goes without the effect.
int CKickboxingScreen::FirstEmptyEffectEntry() const {
  for (int i = kFirstEffect; i < kObjectCount; ++i)
    if (!m_objects[static_cast<std::size_t>(i)]) return i;
  return -1;
}

// A negative slot means no sound was loaded and is ignored, as is a missing sound system.
void CKickboxingScreen::Play(int slot) {
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

bool CKickboxingScreen::Playing(int slot) { return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot) != 0; }

void CKickboxingScreen::PlayUnlessPlaying(int slot) {
  if (!Playing(slot)) Play(slot);
}

// The fall and knock-out voices of all four fighters count together, so a new knock-out voice
// waits until none of them is playing.
bool CKickboxingScreen::VoiceFree() const {
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    const CKickboxingFighter* f = Fighter(seat);
    if (!f) continue;
    if (Playing(f->m_fallVoice.Get())) return false;
    for (const CSoundSlot& v : f->m_knockoutVoices)
      if (Playing(v.Get())) return false;
  }
  return true;
}

void CKickboxingScreen::PlayKnockoutVoice(const CKickboxingFighter& victim, int number) const {
  if (!VoiceFree()) return;
  // Brings any number into 0..4, negative ones too: -7 % 5 is -2, plus 5 is 3.
  Play(victim.m_knockoutVoices[static_cast<std::size_t>(((number % 5) + 5) % 5)].Get());
}

// Makes up to two puffs with opposite horizontal speeds. If the table is full, it returns before
// making any random draw for the missing puff.
void CKickboxingScreen::SpawnDustPuff(float x, float y, float z) {
  for (int k = 0; k < 2; ++k) {
    const int entry = FirstEmptyEffectEntry();
    if (entry < 0) return;
    auto* puff = new CDustPuff(this, entry);
    puff->m_x = x;
    puff->m_y = y;
    puff->m_z = z;
    puff->m_frame = RandomInt(4) + 10;
    if (k == 0)
      puff->m_vx = static_cast<float>(RandomFloat() * -3.0 - 2.0);
    else
      puff->m_vx = static_cast<float>(RandomFloat() * 3.0 + 2.0);
    // Equal speeds in x and y leave x - y unchanged, so on the screen this part of the motion is
    // purely sideways.
    puff->m_vy = puff->m_vx;
    puff->m_vz = static_cast<float>(RandomFloat() * 6.0 - 1.0);
    // The puff must be stored before the next round, or the search would return the same entry
    // again.
    m_objects[static_cast<std::size_t>(entry)] = puff;
  }
}

// Places the followed object at column centreX and, within limits, at row 200. An object at screen
// (797, 380) with centre 320 gives the origin (477, 180). Only y is limited, to 0..400.
void CKickboxingScreen::ViewOrigin(const CKickboxingObject& followed, int centreX, int* x, int* y) {
  *x = followed.m_screenX - centreX;
  *y = std::clamp(followed.m_screenY - kViewHeightHalf, 0, kViewYMax);
}

std::string CKickboxingScreen::TimeText(int countdown) { return ClockText(countdown); }

void CKickboxingScreen::FillEnergies(int* out) const {
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    const CKickboxingFighter* f = Fighter(seat);
    // The fraction is cut off, so an energy of 0.9 shows as 0.
    out[seat] = f ? static_cast<int>(f->m_energy) : 0;
  }
}

// --- The frame -----------------------------------------------------------------

int CKickboxingScreen::Step(int received) {
  if (NetEndFlag(received)) return kFinished;
  // Draw reads this flag, so both halves of a frame agree on whether it belongs to the intro, even
  // if IntroStep ends the intro in between.
  m_playFrame = m_introState >= kIntroDone;
  if (!m_playFrame) {
    IntroStep();
    return kGoOn;
  }

  ++m_frameCounter;
  // The picture of the previous frame; the first play frame has none yet.
  if (m_frameCounter > 2) FlipScreen();
  // Runs before the updates, so a pillar set moving here takes its first step in the same frame.
  SchedulePillars();
  // The table is read afresh at each entry: an effect that an update places further on is updated
  // in the same pass. Pillars have the lowest entries, so fighters meet them at their new height.
  for (int i = 0; i < kObjectCount; ++i)
    if (CKickboxingObject* o = m_objects[static_cast<std::size_t>(i)]) o->Update();
  // Every machine passes the end tests at the same frame; the lockstep holds
  // a machine's end back until the others have played that frame.
  if (EndTests()) return kFinished;
  SendInputs();
  return kGoOn;
}

// This also advances game state: CorrectFireModes changes the fire modes and DrawHud counts the
// clock down. It has to run exactly once for each play frame on every machine.
void CKickboxingScreen::Draw() {
  if (!m_playFrame) return;
  DrawViews();
  DrawStatus();
  // Comes before the icons so that none is drawn for a weapon or pill that has run out.
  CorrectFireModes();
  DrawWeaponIcons();
  if (gPlayMode == kPlayTwoLocal && gBackDib) gBackDib->Fill(319, 0, 3, 400, 0);
  DrawHud();
}

// Returns 1 when the fight is over. It ends at once when the last person is out, after the boos
// when three fighters are out, and when the clock reaches zero, even if the crowd is still booing.
int CKickboxingScreen::EndTests() {
  if (gPlayMode == kPlayAlone) {
    const CKickboxingFighter* local = Fighter(NetOwnSlot(0));
    // While the local fighter is falling, between the floor and the out height, the boos are
    // started again whenever they have ended.
    if (local && local->m_z > kKickboxingOut && local->m_z < 0.0f && !Playing(m_crowdBooSound.Get()))
      Play(m_crowdBooSound.Get());
  }
  bool anyHuman = false, humanIn = false;
  int out = 0;
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    const CKickboxingFighter* f = Fighter(seat);
    if (!f) continue;
    anyHuman = anyHuman || gPlayers[seat].human;
    if (f->Out())
      ++out;
    else if (gPlayers[seat].human)
      humanIn = true;
  }
  // The fight waits for the people only; four computer fighters fight on
  // until three are out or the time has run down.
  if (anyHuman && !humanIn) return 1;
  if (out >= 3 && !Playing(m_crowdBooSound.Get())) return 1;
  if (m_countdown <= 0) return 1;
  return 0;
}

// Flips first, which shows the picture built on the previous frame, then builds the next one.
// Restoring the saved picture removes the last title frame before the dissolve draws over it.
void CKickboxingScreen::IntroPicture() {
  FlipScreen();
  if (gBackDib && m_savedPicture) gBackDib->Blt(0, 0, 640, 480, m_savedPicture.get(), 0, 0);
  if (m_titleSurface) {
    m_titleSurface->Fill(0, 0, kTitleSize, kTitleSize, 1);
    if (m_titleSet) m_titleSet->Draw(m_titleFrame, m_titleSurface.get(), 0, 0);
  }
  if (m_titleDissolve) m_titleDissolve->Draw(m_dissolveLevel);
}

// State 1 dissolves the title in, state 2 dissolves it out and state 3 shows the plain picture;
// state 0 passes straight on to 1 in the same call. StepEventTitle decides when the state changes.
void CKickboxingScreen::IntroStep() {
  if (m_introState == 0) {
    Play(m_announcerSound.Get());
    // With low memory or no title set, the count is 1 and the title stays on its first frame.
    m_titleCount = m_lowMemory || !m_titleSet ? 1 : std::max(1, m_titleSet->GetFrameCount());
    m_introState = 1;
  }
  switch (m_introState) {
    case 1:
    case 2:
      IntroPicture();
      if (m_introState == 1)
        m_dissolveLevel = std::min(m_dissolveLevel + 8, 64);
      else
        m_dissolveLevel = std::max(m_dissolveLevel - 8, 0);
      if (++m_titleFrame > m_titleCount) m_titleFrame = 1;
      // Play therefore begins with the counter at 2, after the increment in Step, which is why
      // Step flips only from 3 on.
      m_frameCounter = 1;
      break;
    case 3:
      FlipScreen();
      if (gBackDib && m_savedPicture) gBackDib->Blt(0, 0, 640, 480, m_savedPicture.get(), 0, 0);
      break;
    default: break;
  }
  if (StepEventTitle(m_introState, m_dissolveLevel, m_announcerSound.Get())) {
    // The title's pictures and sound are released only now, because the earlier states still draw
    // from them or pass the sound on.
    m_titleSet.reset();
    m_titleSurface.reset();
    m_titleDissolve.reset();
    if (gSoundSystem && m_announcerSound.Get() >= 0) gSoundSystem->Unload(m_announcerSound.Get());
    m_savedPicture.reset();
  }
  // Intro frames send inputs as play frames do, so the exchange between the machines continues
  // through the title.
  SendInputs();
}

// --- Drawing ---------------------------------------------------------------------

void CKickboxingScreen::DrawView(int originX, int originY, CDDClipper* clipper, bool first) {
  if (clipper && gBackDib) gBackDib->SetClipper(clipper);
  DrawBackground(originX, originY);
  // The order does not depend on the view's origin, so the second half of a split screen reuses
  // the lists of the first.
  if (first) SortDrawLists();
  const auto drawList = [&](int k) {
    for (CListNode* n = m_drawLists[static_cast<std::size_t>(k)].m_head; n; n = n->next)
      if (CKickboxingObject* o = ObjectAt(EntryOf(n->data))) o->Draw(originX, originY);
  };
  drawList(0);
  for (int k = 0; k < kPillarCount; ++k) {
    if (CKickboxingObject* p = m_objects[static_cast<std::size_t>(KickboxingPillarAt(k))]) p->Draw(originX, originY);
    drawList(k + 1);
  }
  drawList(kDrawListCount - 1);
}

void CKickboxingScreen::DrawViews() {
  int x = 0, y = 0;
  if (gPlayMode == kPlayTwoLocal) {
    // The halves are centred on columns 160 and 480 of the whole screen, the middles of the two
    // clipped areas.
    if (const CKickboxingFighter* f = Fighter(NetOwnSlot(0))) ViewOrigin(*f, 160, &x, &y);
    DrawView(x, y, m_leftClipper.get(), true);
    // Without this reset, a missing second fighter would leave the right half showing the left
    // half's view.
    x = y = 0;
    if (const CKickboxingFighter* f = Fighter(NetOwnSlot(1))) ViewOrigin(*f, 480, &x, &y);
    DrawView(x, y, m_rightClipper.get(), false);
  } else {
    if (const CKickboxingFighter* f = Fighter(NetOwnSlot(0))) ViewOrigin(*f, 320, &x, &y);
    DrawView(x, y, nullptr, true);
  }
}

void CKickboxingScreen::DrawStatus() {
  // The view clippers end at row 400, so the status bars below would be cut off without this
  // change.
  if (gBackDib) gBackDib->SetClipper(m_screenClipper.get());
  int energies[kPlayerCount], stars[kPlayerCount], points[kPlayerCount];
  FillEnergies(energies);
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    const CKickboxingFighter* f = Fighter(seat);
    // The normal speed factor of 1 shows no star, and a factor of 2 shows one.
    stars[seat] = f ? f->m_speedFactor - 1 : 0;
    points[seat] = f ? f->m_points : 0;
  }
  DrawStatusBars(m_statusPanel.get(), 0, energies, stars);
  DrawStatusBars(m_statusPanel.get(), 1, points, nullptr);
}

void CKickboxingScreen::CorrectFireModes() {
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    CKickboxingFighter* f = Fighter(seat);
    if (!f) continue;
    const PlayerRecord& r = gPlayers[seat];
    // The order of the two tests matters: a fighter with neither weapons nor pills goes from
    // weapon to pill to attack in one call.
    if (f->m_fireMode == kFireWeapon && r.weapons <= 0) f->m_fireMode = kFirePill;
    if (f->m_fireMode == kFirePill && r.pills <= 0) f->m_fireMode = kFireAttack;
  }
}

void CKickboxingScreen::DrawWeaponIcons() {
  if (!gBackDib || !m_scenerySet) return;
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    const CKickboxingFighter* f = Fighter(seat);
    if (!f) continue;
    // The icons stand at x 90, 250, 410 and 570, one for each seat.
    const int x = 90 + 160 * seat, y = 456;
    const PlayerRecord& r = gPlayers[seat];
    switch (f->m_fireMode) {
      case kFireAttack: m_scenerySet->Draw(8, gBackDib, x, y); break;
      case kFireWeapon:
        // Weapon pictures start at frame 2 in character order; the clamp keeps an unknown
        // character within them.
        m_scenerySet->Draw(2 + std::clamp(r.character, 0, kKickboxingCharacters - 1), gBackDib, x, y);
        if (gCharFont) gCharFont->DrawText(gBackDib, x + 25, y, CStr::FromInt(r.weapons).Text());
        break;
      case kFirePill:
        m_scenerySet->Draw(9, gBackDib, x, y);
        if (gCharFont) gCharFont->DrawText(gBackDib, x + 25, y, CStr::FromInt(r.pills).Text());
        break;
      default: break;
    }
  }
}

void CKickboxingScreen::DrawHud() {
  if (m_pauseMenu) m_pauseMenu->FillTiled(gBackDib, 445, 335, 180, 60);
  // Play starts at counter 2, so the first count falls on frame 20 and the last on frame 3600.
  // EndTests sees the zero in the next step.
  if (m_frameCounter % kFramesPerCount == 0) {
    --m_countdown;
    // Sounds at the counts 3, 2, 1 and 0.
    if (m_countdown < 4) PlayUnlessPlaying(m_beepSound.Get());
  }
  if (!m_hudFont || !gBackDib) return;
  int best = 0;
  // The score shown starts from the local fighter's points, even if the computer steers it, and is
  // raised by any person who has more.
  if (const CKickboxingFighter* local = Fighter(NetOwnSlot(0))) best = local->m_points;
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    const CKickboxingFighter* f = Fighter(seat);
    if (f && gPlayers[seat].human && f->m_points > best) best = f->m_points;
  }
  DrawArenaScoreBox(*m_hudFont, TimeText(m_countdown), m_recordText, best);
}

// --- Faces and hash ----------------------------------------------------------------

int KickboxingFaceExpression(int seat) {
  // The cast gives null while another screen is current, and the panel then gets the starting
  // expression.
  const auto* screen = dynamic_cast<const CKickboxingScreen*>(gCurrentScreen);
  const CKickboxingFighter* f = screen ? screen->Fighter(seat) : nullptr;
  if (!f) return kFaceStartExpression;
  // The first matching test wins, so being knocked down outranks a hit, a hit outranks the speed
  // boost, and the energy decides only when nothing else applies.
  if (f->m_state == kFighterKnockedDown) return 0;
  if (f->m_state == kFighterHitByPunch || f->m_state == kFighterHitByKick) return 3;
  if (f->m_speedFactor == 2) return 2;
  if (f->m_z < 0.0f) return 4;
  if (f->m_state == kFighterSpecial) return 2;
  return f->m_energy >= 10.0f ? 5 : 1;
}

// Comparable hashes need this exact order, including the presence flag of each entry, which makes
// an object's position in the table count as well as its contents.
void CKickboxingScreen::HashState(CStateHash& hash) const {
  hash.AddInt(m_introState);
  hash.AddInt(m_frameCounter);
  hash.AddInt(m_countdown);
  // Where a held-back end was once recorded: the recorded hashes stay
  // comparable.
  hash.AddBool(false);
  for (const int s : m_pillarSlots) hash.AddInt(s);
  for (int i = 0; i < kObjectCount; ++i) {
    const CKickboxingObject* o = m_objects[static_cast<std::size_t>(i)];
    hash.AddBool(o != nullptr);
    if (o) o->HashState(hash);
  }
}
