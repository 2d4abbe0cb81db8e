/*
 * Runs the climbing event: an intro over a saved picture, then frames that move the world, place
 * the climbers who get away and draw one or two views. The constructor loads the pictures, divides
 * the palette among scene and climbers, builds windows and pots and paints the opening picture.
 * After that Step changes the simulation and Draw shows it, with the views following the climbers'
 * heights. Random draws, slot order and the order of the steps all shape the outcome, which
 * HashState sums up. The destructor ranks by height when places are still open.
 */
#include "events/athletics/climb/climbscreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/random.h"
#include "base/str.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "events/athletics/climb/climber.h"
#include "events/athletics/climb/climbobjects.h"
#include "frontend/recordtext.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "net/netresult.h"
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

// Twenty frames make a second; Step counts its seconds on that, so a change here must be matched
// there.
constexpr unsigned kFrameMs = 50;
constexpr int kFadeSteps = 64;
constexpr int kTitleSize = 300;
constexpr int kScreenWidth = 640, kScreenHeight = 480;
constexpr int kRoofCamera = kClimbRoof + kClimbCameraAbove;
// The scene is 640 columns wide and a split view shows 320, so a view can shift by at most 320.
constexpr int kSplitOffsetMax = 320;
constexpr double kPotChance = 0.1;
constexpr int kBrokenPotBelow = 29;
constexpr int kLandedBelow = 29, kSnowmanLandedBelow = 36, kSnowOnGround = 38;
constexpr int kBrokenPotDebrisSlots = 5;
constexpr int kWeaponIconFrame = 36;

// The one climbing screen that may answer the faces panel.
CClimbScreen* gClimbScreen = nullptr;

struct SoundFile {
  ClimbSound sound;
  bool program;  // else the data folder
  const char* name;
};
// clang-format off
constexpr SoundFile kSoundFiles[kClimbSoundCount] = {
    {ClimbSound::Cheer, true, "sounds\\cheer.wav"},
    {ClimbSound::Juice, true, "sounds\\juice3.wav"},
    {ClimbSound::Money, true, "sounds\\grab$.wav"},
    {ClimbSound::Ammo, true, "sounds\\grabAmmo.wav"},
    {ClimbSound::Pill, false, "sounds\\powerpil.wav"},
    {ClimbSound::Bomb, true, "sounds\\bomb.wav"},
    {ClimbSound::Bomb2, true, "sounds\\bomb2.wav"},
    {ClimbSound::Claypot, false, "climb\\Claypot.wav"},
    {ClimbSound::Ambience, false, "climb\\cityamb.wav"},
    {ClimbSound::SnowGround, false, "climb\\snwgrnd.wav"},
    {ClimbSound::SnowHit, false, "climb\\snwmnhit.wav"},
    {ClimbSound::HelicopterLoop, false, "climb\\heliloop.wav"},
    {ClimbSound::Fall, false, "climb\\fall1.wav"},
    {ClimbSound::Fridge, false, "climb\\fridgfal.wav"},
    {ClimbSound::Piano, false, "climb\\piafall2.wav"},
    {ClimbSound::Phone, false, "climb\\phonlop2.wav"},
    {ClimbSound::Satellite, false, "climb\\satloop1.wav"},
    {ClimbSound::Submarine, false, "climb\\subloop1.wav"},
    {ClimbSound::Toilet, false, "climb\\toiltfal.wav"},
    {ClimbSound::Tv, false, "climb\\tvfall.wav"},
    {ClimbSound::Announcer, false, "extra\\events\\annbuild.wav"},
};
// clang-format on

ClimbSound FallingSoundOf(int kind) {
  switch (kind) {
    case kKindPhone: return ClimbSound::Phone;
    case kKindTelevision: return ClimbSound::Tv;
    case kKindToilet: return ClimbSound::Toilet;
    case kKindFridge: return ClimbSound::Fridge;
    case kKindPiano: return ClimbSound::Piano;
    case kKindSatellite: return ClimbSound::Satellite;
    case kKindSubmarine: return ClimbSound::Submarine;
    default: return ClimbSound::Fall;
  }
}

std::unique_ptr<CSpriteSet> LoadSet(const CStr& folder, const char* name, int flags) {
  return std::make_unique<CSpriteSet>((folder + name).Text(), flags);
}

// Index 0 is energy and index 1 the distance still to climb, the same numbers DrawStatus passes to
// DrawStatusBars.
constexpr int kBarMaxima[2] = {100, kClimbRoof};
constexpr char kBarLabels[2][kBarLabelSize] = {"energy", "distance"};

}  // namespace

// The intro waits for the announcer: on game time (the base's) it ends at the
// same frame on every machine.
CClimbScreen::CClimbScreen() : CEventScreen(kFrameMs, FrameOrder::kExchangeThenStep, true) {
  // The view widths, the clip rectangles and UpdateViews all depend on this count, so it is
  // settled before anything is loaded or drawn.
  m_viewCount = gPlayMode == kPlayTwoLocal ? 2 : 1;
  m_viewWidth = m_viewCount == 2 ? 320 : 640;
  m_halfViewWidth = m_viewWidth / 2;
  ShowLoadingScreen(0, (gVideoPath + "video\\loading2.mbm").Text());

  LoadSounds();
  DrawLoadingProgress(10, 1);

  m_statusPanel = std::make_unique<CDDDib>((gDataPath + "climb\\statnew2.bmp").Text(), 1, 0);
  // The status panel supplies the palette for the whole event. Without its surface the pointer is
  // null, and the copies and remaps below are skipped.
  m_eventPalette = m_statusPanel->GetSurface() ? m_statusPanel->GetPalette() : nullptr;

  m_sceneSprites = LoadSet(gDataPath, "Climb\\obj8n8.mbm", kSpriteLoadData);
  m_facadeSprites = LoadSet(gDataPath, "Climb\\obj8n7.mbm", kSpriteLoadAll | kSpriteVideoMemory);
  m_iconSprites = LoadSet(gDataPath, "climb\\icons.mbm", kSpriteLoadData);
  m_starSprites = LoadSet(gDataPath, "climb\\star2n8.mbm", kSpriteLoadData);
  DrawLoadingProgress(20, 1);
  for (int k = 0; k < kClimbObjectKinds; ++k)
    m_objectSprites[static_cast<std::size_t>(k)] = LoadSet(gDataPath, ClimbObjectKindOf(k).pictures, kSpriteLoadData);
  DrawLoadingProgress(30, 1);
  for (int t = 0; t < kClimbDebrisTypes; ++t)
    m_debrisSprites[static_cast<std::size_t>(t)] =
        LoadSet(gDataPath, kClimbDebrisPictures[static_cast<std::size_t>(t)], kSpriteLoadData);
  m_copterSprites = LoadSet(gDataPath, "Climb\\copter8.mbm", kSpriteLoadData);
  m_titleSprites = LoadSet(gDataPath, "climb\\climbing.mbm", kSpriteLoadHeaders);
  m_windowSprites = LoadSet(gDataPath, "Climb\\window5.mbm", kSpriteLoadData);
  m_potSprites = LoadSet(gDataPath, "Climb\\plants8.mbm", kSpriteLoadData);

  m_savedPicture = std::make_unique<CDDDib>(kScreenWidth, kScreenHeight, 0, 0, 0);
  m_headSprites = LoadSet(gExePath, "menu\\sfaces250.mbm", kSpriteLoadData);
  m_titleSurface = std::make_unique<CDDDib>(kTitleSize, kTitleSize, 0, 0, 0);
  // The dissolve keeps a pointer to the title surface, so the surface has to outlive it. Column
  // 170 centres the 300 wide title on the 640 wide screen.
  m_titleDissolve = std::make_unique<CDissolve>(gBackDib, ClipRect{170, 50, kTitleSize, kTitleSize}, nullptr,
                                                m_titleSurface.get(), 1);
  DrawLoadingProgress(40, 1);

  m_chimney = std::make_unique<CChimney>();
  m_chimney->screen = this;

  if (m_eventPalette) {
    // This range also covers the entries of the climbers, so it must be copied before the loop
    // below writes theirs over it.
    if (CDDPalette* scene = m_sceneSprites->GetPalette(1)) m_eventPalette->CopyEntries(20, 235, 20, scene);
  }
  for (int s = 0; s < kClimbPlayers; ++s) {
    m_climbers[static_cast<std::size_t>(s)] = std::make_unique<CClimber>(s);
    CClimber* c = m_climbers[static_cast<std::size_t>(s)].get();
    c->screen = this;
    // Each climber gets 32 palette entries of its own: 120 to 151 for slot 0, up to 216 to 247 for
    // slot 3.
    const int first = 120 + 32 * s;
    if (m_eventPalette && c->climbSprites) {
      if (CDDPalette* own = c->climbSprites->GetPalette(1)) m_eventPalette->CopyEntries(first, 32, 2, own);
      c->climbSprites->RemapToPalette(m_eventPalette, first, 32, 1, 0);
    }
    // A negative place means not placed yet. Finish, DrawMap and the destructor all test for it,
    // so it must be set before the first frame.
    gPlayers[s].place = -1;
    gPlayers[s].result = 0;
    DrawLoadingProgress(50 + 10 * s, 1);
  }
  // Follows the climbers' loop because that loop still changes the palette the heads are matched
  // to.
  if (m_eventPalette) m_headSprites->RemapToPalette(m_eventPalette, 2, 250, 1, 0);
  m_playFrame = 0;
  // Needs the climbers and the view width; the first building picture below is drawn from these
  // views.
  UpdateViews();

  CreateMenuDialog(m_eventPalette);
  InitStatusBars(m_statusPanel.get(), 2, kBarMaxima, kBarLabels, 120, 128);
  // Set before the callback is registered, as ClimbingFaceExpression finds the climbers through
  // this pointer.
  gClimbScreen = this;
  if (gFacePanel) gFacePanel->SetExpressionCallback(ClimbingFaceExpression);
  DrawLoadingProgress(90, 1);

  m_viewClipper = ClipperRef(CreateRectClipper(ClipRect{0, 0, kScreenWidth, kScreenHeight}));
  if (gBackDib && m_viewClipper) gBackDib->SetClipper(m_viewClipper.get());
  // The scroll of a view at street level. DrawBuilding replaces it on each drawing, and
  // DrawStreetForeground reads it.
  m_scroll = {-kClimbRoof, -kClimbRoof};
  CreateWindows();

  m_hudFont = std::make_unique<CBitmapFont>(32, 96, 20, 0, 700, 0, 0, 0, 1, nullptr);
  m_hudFont->SetInkColour(plat::PaletteEntry{0, 248, 0, 0});
  if (m_eventPalette) m_hudFont->RemapToPalette(m_eventPalette, 0, 256, 1, 0);
  // The building and the climbers with what they throw.
  NeedSprites(m_facadeSprites.get());
  for (const auto& c : m_climbers) {
    NeedSprites(c->climbSprites.get());
    NeedSprites(c->weaponSprites.get());
  }
  DrawLoadingProgress(100, 1);
  EndLoadingScreen();
  SyncEventStart();

  for (int v = 0; v < m_viewCount; ++v) {
    SetClip({m_views[static_cast<std::size_t>(v)].left, 0, m_viewWidth, kScreenHeight});
    DrawBuilding(v);
  }
  SetClip({0, 0, kScreenWidth, kScreenHeight});
  // Comes after the windows, whose positions the pots take, and after the building is drawn, so
  // that the pots appear in front of it.
  m_potCount = CreateFlowerPots();
  for (int i = 0; i < m_potCount; ++i)
    if (CFlowerPot* p = m_pots[static_cast<std::size_t>(i)].get()) p->Draw();
  for (const auto& c : m_climbers) c->Draw();
  for (int v = 0; v < m_viewCount; ++v) DrawStreetForeground(v);
  SetClip({0, 0, kScreenWidth, kScreenHeight});
  DrawStatus();

  // Taken once the opening scene is complete; the intro puts this picture back each frame under
  // the title.
  if (m_savedPicture && gBackDib) m_savedPicture->Blt(0, 0, kScreenWidth, kScreenHeight, gBackDib, 0, 0);
  m_recordText = GetRecordText(2);
  if (gFrontDib && gBackDib) gFrontDib->Blt(0, 0, kScreenWidth, kScreenHeight, gBackDib, 0, 0);
  FadePalette(m_eventPalette, kFadeSteps, 1);

  m_placesGiven = 0;
  m_pendingCalls = 0;
  m_pendingHelicopterX.fill(-1);
  m_spawnCounter = m_spawnDelay = 0;
  m_titleFrame = 1;
  m_dissolveLevel = 0;
  m_seconds = 0;
  // Restarted after the long loading, so that the first frame is timed from here.
  if (gTimers && FrameTimer() >= 0) gTimers->Restart(FrameTimer());
  PlaySound(ClimbSound::Ambience, true);
  m_introState = 0;
}

CClimbScreen::~CClimbScreen() {
  bool missing = false;
  // Places can be open when the player leaves, when another machine ends the event, or when the
  // people are done before three climbers are placed. RankByHeight then gives out all the places
  // afresh, by height alone.
  for (const PlayerRecord& r : gPlayers) missing = missing || r.place < 0;
  if (missing) RankByHeight();

  // The panel must not keep calling into a screen that is going away. The comparison leaves the
  // callback alone when a different screen has taken over.
  if (gFacePanel && gClimbScreen == this) gFacePanel->SetExpressionCallback(nullptr);
  if (gClimbScreen == this) gClimbScreen = nullptr;
  m_sounds = {};
  FadePalette(m_eventPalette, kFadeSteps, 0);
  // The back buffer outlives this screen, so the clipper is taken off it, but only if it is still
  // this screen's own.
  if (gBackDib && m_viewClipper && gBackDib->GetClipper() == m_viewClipper.get()) gBackDib->SetClipper(nullptr);
}

void CClimbScreen::LoadSounds() {
  if (!gSoundSystem) return;
  const auto load = [&](const SoundFile& f) {
    // Stored by the enum's value, so a sound's position in the table does not affect how it is
    // found.
    m_sounds[static_cast<std::size_t>(f.sound)] = CSoundSlot::Load((f.program ? gExePath : gDataPath) + f.name);
  };
  for (const SoundFile& f : kSoundFiles)
    if (f.sound != ClimbSound::Pill) load(f);
  for (const SoundFile& f : kSoundFiles)
    if (f.sound == ClimbSound::Pill) load(f);
}

void CClimbScreen::FreeIntro() {
  m_titleSprites.reset();
  // The dissolve goes before the surface it points to.
  m_titleDissolve.reset();
  m_titleSurface.reset();
  m_savedPicture.reset();
  if (gSoundSystem && SoundSlot(ClimbSound::Announcer) >= 0) gSoundSystem->Unload(SoundSlot(ClimbSound::Announcer));
}

// Picks the highest climber not yet placed, once for each place. The strict comparison gives ties
// to the lower slot: heights 900, 2400, 900 and 100 yield places 1, 0, 2 and 3.
void CClimbScreen::RankByHeight() {
  std::array<bool, kClimbPlayers> placed{};
  for (int place = 0; place < kClimbPlayers; ++place) {
    int best = -1;
    for (int s = 0; s < kClimbPlayers; ++s) {
      const CClimber* c = m_climbers[static_cast<std::size_t>(s)].get();
      if (placed[static_cast<std::size_t>(s)] || !c) continue;
      if (best < 0 || c->y > m_climbers[static_cast<std::size_t>(best)]->y) best = s;
    }
    if (best < 0) break;
    placed[static_cast<std::size_t>(best)] = true;
    gPlayers[best].place = place;
  }
}

// ---- what the objects use -------------------------------------------------------

int CClimbScreen::LocalClimber() const { return std::clamp(NetOwnSlot(0), 0, kClimbPlayers - 1); }

bool CClimbScreen::InEarshot(int height) const {
  const CClimber* c = m_climbers[static_cast<std::size_t>(LocalClimber())].get();
  if (!c) return false;
  // A sound is heard from just below the local climber's feet up to the top of its view, both ends
  // excluded.
  return c->y - kClimbObjectDrop < height && height < c->y + kClimbCameraAbove;
}

bool CClimbScreen::InFallingEarshot(int height) const {
  const CClimber* c = m_climbers[static_cast<std::size_t>(LocalClimber())].get();
  if (!c) return false;
  // Like InEarshot, but the upper limit lies kClimbObjectDrop higher, so an object is heard a
  // little before it falls into view.
  return c->y - kClimbObjectDrop < height && height - kClimbObjectDrop < c->y + kClimbCameraAbove;
}

void CClimbScreen::PlaySound(ClimbSound sound, bool loop) {
  const int slot = SoundSlot(sound);
  if (gSoundSystem && slot >= 0)
    gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, loop ? 1 : 0);
}

void CClimbScreen::StopSound(ClimbSound sound) {
  const int slot = SoundSlot(sound);
  if (gSoundSystem && slot >= 0) gSoundSystem->Stop(slot);
}

bool CClimbScreen::SoundPlaying(ClimbSound sound) const {
  const int slot = SoundSlot(sound);
  return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot) != 0;
}

void CClimbScreen::SetClip(const ClipRect& rect) {
  if (m_viewClipper) m_viewClipper->SetRect(rect);
}

ClipRect CClimbScreen::Clip() const {
  ClipRect r{0, 0, kScreenWidth, kScreenHeight};
  if (m_viewClipper) m_viewClipper->GetRect(&r);
  return r;
}

// Turns a world position into screen rows and columns for each view. Heights grow upwards and rows
// downwards, so a camera at 1300 puts a top edge at 1000 on row 300. In the right view, shifted by
// 100, column 250 lands at 320 + 250 - 100 = 470.
void CClimbScreen::DrawInViews(CSpriteSet* sprites, int frame, int column, int top) {
  if (!sprites || !gBackDib) return;
  if (m_viewCount == 1) {
    const ClimbView& v = m_views[0];
    sprites->Draw(frame, gBackDib, v.left + column - v.xoff, v.camera - top);
    return;
  }
  // Each half is clipped in turn so that a picture cannot spill into the other; the caller's clip
  // is put back at the end. With a single view the caller's clip applies unchanged.
  const ClipRect saved = Clip();
  for (int i = 0; i < m_viewCount; ++i) {
    const ClimbView& v = m_views[static_cast<std::size_t>(i)];
    SetClip({v.left, 0, v.width, kClimbViewRows});
    sprites->Draw(frame, gBackDib, v.left + column - v.xoff, v.camera - top);
  }
  SetClip(saved);
}

int CClimbScreen::FreeDebrisSlot() const {
  // Returns the lowest free index; UpdatePots relies on that to limit how many slots broken pots
  // take.
  for (int i = 0; i < kClimbDebrisSlots; ++i)
    if (!m_debris[static_cast<std::size_t>(i)]) return i;
  return -1;
}

bool CClimbScreen::MakeDebris(int type, int x, int y) {
  const int slot = FreeDebrisSlot();
  // With no free slot nothing is made, and UpdateFallingObjects then leaves out the landing sound
  // too.
  if (slot < 0) return false;
  auto d = std::make_unique<CClimbDebris>(
      type, x, y, m_debrisSprites[static_cast<std::size_t>(std::clamp(type, 0, kClimbDebrisTypes - 1))].get());
  d->screen = this;
  m_debris[static_cast<std::size_t>(slot)] = std::move(d);
  return true;
}

void CClimbScreen::CallHelicopter(int x) {
  // Just one helicopter flies at a time. When Finish makes this call, UpdateHelicopter follows in
  // the same step, so a new helicopter starts down at once.
  if (!m_helicopter) {
    m_helicopter = std::make_unique<CHelicopter>(x, m_copterSprites.get(), this);
    return;
  }
  // Each caller is fetched in turn; a later call never overwrites one
  // still waiting.
  if (m_pendingCalls < kClimbPlayers) m_pendingHelicopterX[static_cast<std::size_t>(m_pendingCalls++)] = x;
}

// ---- construction pieces ----------------------------------------------------------

void CClimbScreen::CreateWindows() {
  // Seventeen rows of five, less the one over the doorway, make 84 windows. Columns run from 112
  // to 472 and heights from 102 to 2342.
  int i = 0;
  for (int r = 0; r < 17; ++r) {
    for (int c = 0; c < 5; ++c) {
      if (r == 0 && c == 2) continue;  // over the doorway
      auto w = std::make_unique<CClimbWindow>(112 + 90 * c, 102 + 140 * r, m_windowSprites.get());
      w->screen = this;
      m_windows[static_cast<std::size_t>(i++)] = std::move(w);
    }
  }
}

int CClimbScreen::CreateFlowerPots() {
  int count = 0;
  for (int i = 0; i < kClimbWindowCount; ++i) {
    const CClimbWindow* w = m_windows[static_cast<std::size_t>(i)].get();
    if (!w) continue;
    // One draw for each window, and two more in the constructor when a pot is made, so the window
    // order decides where the random sequence stands afterwards. Pots are packed from index 0, and
    // windowIndex remembers the window.
    if (RandomFloat() < kPotChance) {
      auto p = std::make_unique<CFlowerPot>(w->x, w->y, i, m_potSprites.get());
      p->screen = this;
      m_pots[static_cast<std::size_t>(count++)] = std::move(p);
    }
  }
  return count;
}

// Both views are filled even when one is shown. The camera follows its climber and stops at the
// roof. In a split view the climber is kept in the middle where possible: x = 400 shifts the view
// by 240, x = 100 by 0 and x = 600 by 320.
void CClimbScreen::UpdateViews() {
  for (int v = 0; v < 2; ++v) {
    ClimbView& view = m_views[static_cast<std::size_t>(v)];
    view.left = v * 320;
    view.width = m_viewWidth;
    const CClimber* c = m_climbers[static_cast<std::size_t>(std::clamp(NetOwnSlot(v), 0, kClimbPlayers - 1))].get();
    const int h = c ? c->y : 0;
    view.camera = h > kClimbRoof ? kRoofCamera : h + kClimbCameraAbove;
    view.xoff = m_viewCount == 1 || !c ? 0 : std::clamp(c->x - 160, 0, kSplitOffsetMax);
  }
}

// ---- the frame ------------------------------------------------------------------------

int CClimbScreen::Step(int received) {
  // Cleared first, so Draw does nothing after an intro frame, which paints itself, or after a step
  // that ends the event.
  m_playStep = false;
  // Another machine ended the event after the frame before this one.
  if (NetEndFlag(received)) return kFinished;

  if (m_introState < 4) {
    Intro();
    // Inputs go out during the intro as well, so the exchange does not pause before play begins.
    SendInputs();
    return kGoOn;
  }

  ++m_playFrame;
  FlipScreen();
  // Objects, pots and debris move before the climbers, who therefore meet them at this frame's
  // heights.
  Spawn();
  UpdateFallingObjects();
  UpdatePots();
  UpdateDebris();
  // Contact is settled for all four before any of them moves; in a single loop a later slot would
  // be judged against climbers who had already moved.
  for (const auto& c : m_climbers) c->CheckContact(m_climbers);
  for (const auto& c : m_climbers) c->Update(m_climbers);
  // Judged after all climbers have moved. When it ends the event, the helicopter, the inputs and
  // the views are left as they are.
  if (Finish()) return kFinished;
  UpdateHelicopter();
  SendInputs();
  UpdateViews();
  // The clock of the record panel, and of the results.
  if (m_playFrame % 20 == 0) ++m_seconds;
  m_playStep = true;
  return kGoOn;
}

void CClimbScreen::Draw() {
  if (m_playStep) DrawFrame();
}

void CClimbScreen::Spawn() {
  // The wait is redrawn while it is 0, but the counter runs on. A draw of 40 brings an object on
  // the 45th frame. The counter cannot pass the target unnoticed: if the draws stay 0, it meets 0
  // + 5 on the fifth frame.
  if (m_spawnDelay == 0) m_spawnDelay = RandomRaw() % 100;
  ++m_spawnCounter;
  if (m_spawnCounter != m_spawnDelay + 5) return;
  // The kind is drawn even if no slot is free. The object is then dropped, and its constructor's
  // draw for the column does not take place.
  const int kind = RandomRaw() % kClimbObjectKinds;
  for (auto& slot : m_fallingObjects) {
    if (slot) continue;
    slot = std::make_unique<CFallingObject>(kind, m_objectSprites[static_cast<std::size_t>(kind)].get());
    slot->screen = this;
    break;
  }
  m_spawnCounter = m_spawnDelay = 0;
}

void CClimbScreen::UpdateFallingObjects() {
  for (auto& o : m_fallingObjects) {
    if (!o) continue;
    // Draw has moved the frame on since the last step, possibly past the last picture.
    if (o->frame > o->frameCount) o->frame = 1;
    o->y -= 10;
    // Landed is set from outside, for instance by a missile. Left alone, an object from height
    // 2800 gets below 29 after 278 steps, at height 20, and a snowman below 36 after 277, at
    // height 30.
    const bool down = o->landed || o->y < (o->kind == kKindSnowman ? kSnowmanLandedBelow : kLandedBelow);
    if (!down) {
      if (InFallingEarshot(o->y) && gSoundSystem) {
        const int slot = SoundSlot(FallingSoundOf(o->kind));
        if (slot >= 0 && !gSoundSystem->IsPlaying(slot))
          gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
        // Kept even when another object of the same sound started it. The first to land stops the
        // sound, and one still falling in earshot starts it again.
        o->fallSound = slot;
      }
      continue;
    }
    if (gSoundSystem && o->fallSound >= 0 && gSoundSystem->IsPlaying(o->fallSound)) gSoundSystem->Stop(o->fallSound);
    int type = -1;
    ClimbSound sound = ClimbSound::Claypot;
    if (o->kind >= 9 && o->kind <= 14) {
      type = 0;
      sound = ClimbSound::Bomb;
    } else if (o->kind == kKindSnowman) {
      // A snowman that reaches the street is at 30, within the limit of 38, and leaves type 3. One
      // stopped higher up leaves type 2.
      type = o->y <= kSnowOnGround ? 3 : 2;
      sound = type == 3 ? ClimbSound::SnowGround : ClimbSound::SnowHit;
    } else if (o->kind != kKindJuice) {
      type = 1;
      sound = ClimbSound::Bomb2;
    }
    const bool heard = InFallingEarshot(o->y);
    // Juice has no debris type and just sounds. For the others MakeDebris stands first in the
    // condition, so the debris appears even when the landing is out of earshot, and the sound
    // needs both.
    if (type < 0) {
      if (heard) PlaySound(sound);
    } else if (MakeDebris(type, o->x, o->y) && heard) {
      PlaySound(sound);
    }
    // Freed last, as the debris and the earshot test above still read its position.
    o.reset();
  }
}

void CClimbScreen::UpdatePots() {
  for (int i = 0; i < m_potCount; ++i) {
    std::unique_ptr<CFlowerPot>& p = m_pots[static_cast<std::size_t>(i)];
    if (!p) continue;
    p->Update();
    // Pots on their sills are at 112 or higher, so this catches the fallen ones alone.
    if (p->y < kBrokenPotBelow) {
      // Copied before the pot is deleted; the debris needs them.
      const int x = p->x, y = p->y;
      p.reset();
      const int free = FreeDebrisSlot();
      // Pots may use just the first five debris slots, which leaves any others to landing objects.
      // If the lowest free slot is 5 or more, the pot disappears without debris or sound.
      if (free >= 0 && free < kBrokenPotDebrisSlots) {
        MakeDebris(1, x, y);
        PlaySound(ClimbSound::Bomb2);
      }
      continue;
    }
    if (p->Falling() && InFallingEarshot(p->y) && !SoundPlaying(ClimbSound::Fall)) PlaySound(ClimbSound::Fall);
  }
}

void CClimbScreen::UpdateDebris() {
  for (auto& d : m_debris) {
    if (!d) continue;
    // Debris made earlier in the same step passes through here before it is drawn, so its first
    // picture on screen is frame 2. It is removed once the last frame has been shown.
    if (++d->frame - d->firstFrame >= d->frameCount) d.reset();
  }
}

// Gives out places as climbers get high enough above the roof, calls the helicopter for those who
// reach it, and says whether the event is over. Two climbers placed in the same frame are ordered
// by slot, the lower one first.
bool CClimbScreen::Finish() {
  for (int s = 0; s < kClimbPlayers; ++s) {
    CClimber* c = m_climbers[static_cast<std::size_t>(s)].get();
    PlayerRecord& r = gPlayers[s];
    if (c->y < kClimbRoof || r.place >= 0) continue;
    // Written again each frame from the roof on, so the result that stays is the second in which
    // the climber is placed, not the one in which it reached the roof.
    r.result = m_seconds;
    if (c->y < kClimbPlacedHeight) {
      // The stage moves to 1 with the call, so a waiting climber is not queued again on the next
      // frame.
      if (c->helicopterStage == 0) {
        CallHelicopter(c->x);
        PlaySound(ClimbSound::Cheer);
        c->helicopterStage = 1;
      }
    } else {
      r.place = m_placesGiven++;
    }
  }
  // With three placed, the one left over takes the last place without having to finish.
  if (m_placesGiven == 3) {
    for (PlayerRecord& r : gPlayers) {
      if (r.place >= 0) continue;
      r.place = 3;
      break;
    }
    return true;
  }
  // The event waits for the people only; four computer climbers race on
  // until three are placed.
  bool anyHuman = false, humanClimbing = false;
  for (int s = 0; s < kClimbPlayers; ++s) {
    if (!gPlayers[s].human) continue;
    anyHuman = true;
    humanClimbing = humanClimbing || m_climbers[static_cast<std::size_t>(s)]->y < kClimbPlacedHeight;
  }
  // This can end the event with fewer than three placed; the destructor then ranks all four by
  // height.
  return anyHuman && !humanClimbing;
}

void CClimbScreen::UpdateHelicopter() {
  if (m_helicopter && gSoundSystem) {
    const CClimber* local = m_climbers[static_cast<std::size_t>(LocalClimber())].get();
    // The loop gets louder as the helicopter nears the local climber: at 2000 with the helicopter
    // at 2547 it is -547 x 5 + 750 = -1985. From 150 apart or closer the value is no longer
    // negative, and the volume stays as last set.
    const int volume = (std::min(local->y, kClimbRoof) - m_helicopter->y) * 5 + 750;
    const int slot = SoundSlot(ClimbSound::HelicopterLoop);
    if (slot >= 0 && volume >= -10000 && volume <= -1) gSoundSystem->SetVolume(slot, volume);
  }
  // Looked at before the current helicopter can be deleted below, so the next caller's helicopter
  // appears one frame after the last has gone.
  if (m_pendingCalls > 0 && !m_helicopter) {
    m_helicopter = std::make_unique<CHelicopter>(m_pendingHelicopterX[0], m_copterSprites.get(), this);
    // The queue moves up by one so that index 0 is again the longest waiting, and the freed end
    // goes back to -1. Both arrays of values are part of the hash through this queue and its
    // count.
    for (int i = 1; i < m_pendingCalls; ++i)
      m_pendingHelicopterX[static_cast<std::size_t>(i - 1)] = m_pendingHelicopterX[static_cast<std::size_t>(i)];
    m_pendingHelicopterX[static_cast<std::size_t>(--m_pendingCalls)] = -1;
  }
  if (!m_helicopter) return;
  m_helicopter->Update();
  if (m_helicopter->state == CHelicopter::kGone) {
    StopSound(ClimbSound::HelicopterLoop);
    m_helicopter.reset();
  }
}

// ---- the intro ------------------------------------------------------------------------

void CClimbScreen::DrawTitle() {
  FlipScreen();
  // The saved picture wipes out the previous title frame, so the dissolve starts from a clean
  // background every time.
  if (gBackDib && m_savedPicture) gBackDib->Blt(0, 0, kScreenWidth, kScreenHeight, m_savedPicture.get(), 0, 0);
  if (m_titleSurface) {
    m_titleSurface->Fill(0, 0, kTitleSize, kTitleSize, 1);
    if (m_titleSprites) m_titleSprites->Draw(m_titleFrame, m_titleSurface.get(), 0, 0);
  }
  if (m_titleDissolve) m_titleDissolve->Draw(m_dissolveLevel);
}

// State 0 starts the announcer and goes straight into the title's appearance in state 1. The level
// climbs by 8 to 64 in state 1, which takes eight frames, and drops again in state 2; state 3
// shows the scene alone. The state is handed to StepEventTitle, and Step begins the play once it
// is 4 or more.
void CClimbScreen::Intro() {
  switch (m_introState) {
    case 0:
      PlaySound(ClimbSound::Announcer);
      // Low memory or missing title pictures leave a title that does not move.
      m_titleFrameCount = gLowMemory || !m_titleSprites ? 1 : std::max(1, m_titleSprites->GetFrameCount());
      m_introState = 1;
      [[fallthrough]];
    case 1:
    case 2:
      DrawTitle();
      if (m_introState == 1)
        m_dissolveLevel = std::min(m_dissolveLevel + 8, 64);
      else
        m_dissolveLevel = std::max(m_dissolveLevel - 8, 0);
      if (++m_titleFrame > m_titleFrameCount) m_titleFrame = 1;
      // Held at 1 through the title, so the first frame of play is number 2 and DrawTimePanel's
      // test lets the clock appear from then on.
      m_playFrame = 1;
      break;
    case 3:
      FlipScreen();
      if (gBackDib && m_savedPicture) gBackDib->Blt(0, 0, kScreenWidth, kScreenHeight, m_savedPicture.get(), 0, 0);
      break;
    default: break;
  }
  if (StepEventTitle(m_introState, m_dissolveLevel, SoundSlot(ClimbSound::Announcer))) FreeIntro();
}

void CClimbScreen::OnActivate() {
  const int slot = SoundSlot(ClimbSound::Ambience);
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);
}

// ---- drawing --------------------------------------------------------------------------

void CClimbScreen::DrawBuilding(int v) {
  if (!gBackDib) return;
  const ClimbView& view = m_views[static_cast<std::size_t>(v)];
  // The building scrolls with the camera, which stops at the roof.
  const int h = std::min(view.camera - kClimbCameraAbove, kClimbRoof);
  // Zero at the roof and -kClimbRoof at the street; the layers below are placed by it.
  const int s = std::min(h - kClimbRoof, 0);
  m_scroll[static_cast<std::size_t>(v)] = s;
  const auto put = [&](const std::unique_ptr<CSpriteSet>& set, int frame, int column, int row) {
    if (set) set->Draw(frame, gBackDib, view.left + column - view.xoff, row);
  };
  // The far background moves at half the speed of the facade, which gives the view depth.
  if ((s >> 1) > -1000) put(m_sceneSprites, 8, 0, s >> 1);
  // A middle layer moves at 0.385 of the scroll: row 400 at the roof, row 15 when the scroll is
  // -1000. It is skipped when its row falls outside the range tested below.
  const int p = static_cast<int>(std::trunc(s * 0.385 + 400.0));
  if (p >= -524 && p <= 400) {
    if (p < -515) put(m_facadeSprites, 6, 0, (h >> 1) + 336);
    put(m_sceneSprites, 7, 0, p);
    put(m_facadeSprites, 2, 552, p);
  }
  // The facade is one strip of 34 rows repeated upwards, and strips outside the view are skipped.
  // At height 1000 strip 40 lies on row -10 and is still drawn, while strip 41 at -44 is not.
  for (int k = 0; k <= 72; ++k) {
    const int row = h + 350 - 34 * k;
    if (k == 0 ? row <= kClimbViewRows : row >= -34 && row <= kClimbViewRows) put(m_facadeSprites, 1, 60, row);
  }
  if (s < -2200 && m_sceneSprites) {
    // The copy starts xoff columns left of the view and is wider by the same amount, so its right
    // edge still meets the edge of the view. The clip cuts off the part on the left.
    if (CDDDib* street = m_sceneSprites->GetSurface(1))
      gBackDib->BltKeyed(view.left - view.xoff, s + 2601, view.width + view.xoff, 196, street, 0, 0);
  }
  // The roof's pieces are needed just for the last 400 rows of the climb.
  if (s > -400) {
    put(m_facadeSprites, 3, 32, h - 2133);
    put(m_facadeSprites, 4, 500, s + 233);
    put(m_facadeSprites, 4, 440, s + 209);
    put(m_facadeSprites, 5, 80, s + 238);
    put(m_sceneSprites, 5, 335, s + 242);
    put(m_sceneSprites, 6, 200, s + 192);
  }
  // Drawn straight into this view instead of through DrawInViews, because the caller has already
  // clipped to it and calls once for each view.
  for (const auto& w : m_windows)
    if (w && m_windowSprites)
      m_windowSprites->Draw(w->frame, gBackDib, view.left + w->x - view.xoff, view.camera - w->y);
}

void CClimbScreen::DrawStreetForeground(int v) {
  // Uses the scroll DrawBuilding stored for this view, so that must run first. It is drawn after
  // the climbers and covers those behind it.
  const int s = m_scroll[static_cast<std::size_t>(v)];
  if (s >= -2300 || !m_sceneSprites || !gBackDib) return;
  const ClimbView& view = m_views[static_cast<std::size_t>(v)];
  SetClip({view.left, 0, view.width, kClimbViewRows});
  const auto put = [&](int frame, int column, int row) {
    m_sceneSprites->Draw(frame, gBackDib, view.left + column - view.xoff, row);
  };
  put(3, -10, s + 2717);
  put(2, 550, s + 2739);
  put(4, 20, s + 2686);
  put(4, 330, s + 2686);
}

void CClimbScreen::DrawStatus() {
  int energy[kClimbPlayers], stars[kClimbPlayers], distance[kClimbPlayers];
  for (int s = 0; s < kClimbPlayers; ++s) {
    const CClimber* c = m_climbers[static_cast<std::size_t>(s)].get();
    energy[s] = gPlayers[s].energy;
    // The normal multiplier of 1 shows no star, a multiplier of 2 shows one.
    stars[s] = c ? c->multiplier - 1 : 0;
    distance[s] = kClimbRoof - (c ? c->y : 0);
  }
  DrawStatusBars(m_statusPanel.get(), 0, energy, stars);
  DrawStatusBars(m_statusPanel.get(), 1, distance, nullptr);
}

void CClimbScreen::DrawCounters() {
  if (!gBackDib) return;
  for (int i = 0; i < kClimbPlayers; ++i) {
    const CClimber* c = m_climbers[static_cast<std::size_t>(i)].get();
    const int x = 90 + 160 * i, y = 456;
    // Stays -1 for fists, which have no count, and no figure is drawn then.
    int number = -1;
    if (c->itemMode == kItemWeapon) {
      if (c->weaponSprites) c->weaponSprites->Draw(kWeaponIconFrame, gBackDib, x, y);
      number = gPlayers[i].weapons;
    } else if (c->itemMode == kItemPill) {
      if (m_iconSprites) m_iconSprites->Draw(1, gBackDib, x, y);
      number = gPlayers[i].pills;
    } else if (m_iconSprites) {
      m_iconSprites->Draw(2, gBackDib, x, y);
    }
    if (number >= 0 && gCharFont) gCharFont->DrawText(gBackDib, x + 25, y, CStr::FromInt(number).Text());
  }
}

void CClimbScreen::DrawMap() {
  if (!gBackDib) return;
  if (m_pauseMenu) m_pauseMenu->FillTiled(gBackDib, 495, 25, 128, 154);
  if (m_sceneSprites) m_sceneSprites->Draw(10, gBackDib, 485, 10);
  if (!m_headSprites) return;
  for (int s = 0; s < kClimbPlayers; ++s) {
    const CClimber* c = m_climbers[static_cast<std::size_t>(s)].get();
    if (gPlayers[s].place >= 0) continue;
    // Scales the facade down to the small map: a climber at x = 300 and height 1000 has its head
    // drawn at column 548, row 109. Placed climbers are left off.
    m_headSprites->Draw(gPlayers[s].character + 1, gBackDib, c->x / 5 + 488, 159 - c->y / 20);
  }
}

void CClimbScreen::DrawTimePanel() {
  if (m_playFrame > 1 && gBackDib) DrawRecordAndTime(m_pauseMenu.get(), m_hudFont.get(), m_recordText, m_seconds);
}

// Paints from back to front: building, pots, roof and helicopter, climbers, falling things,
// missiles, street foreground, then the panels over everything.
void CClimbScreen::DrawFrame() {
  const ClipRect whole{0, 0, kScreenWidth, kScreenHeight};
  for (int v = 0; v < m_viewCount; ++v) {
    SetClip({m_views[static_cast<std::size_t>(v)].left, 0, m_viewWidth, kScreenHeight});
    DrawBuilding(v);
  }
  if (m_viewCount == 2) SetClip({0, 0, m_viewWidth, kScreenHeight});
  // The pots and what follows go through DrawInViews, which serves all views in one call; calling
  // these inside a loop over the views would draw them twice and run their animations too fast.
  for (int i = 0; i < m_potCount; ++i)
    if (CFlowerPot* p = m_pots[static_cast<std::size_t>(i)].get()) p->Draw();
  if (m_chimney) m_chimney->Draw();
  if (m_helicopter) m_helicopter->Draw();
  for (const auto& c : m_climbers) c->Draw();
  for (const auto& o : m_fallingObjects)
    if (o) o->Draw();
  for (const auto& d : m_debris)
    if (d) d->Draw();
  for (const auto& c : m_climbers)
    for (auto& m : c->missiles)
      if (m) m->Draw();
  for (int v = 0; v < m_viewCount; ++v) DrawStreetForeground(v);
  // The foreground leaves the clip on the last view, and the panels and the dividing bar reach
  // beyond it.
  SetClip(whole);
  DrawStatus();
  DrawCounters();
  if (m_viewCount == 2 && gBackDib) gBackDib->Fill(m_viewWidth - 1, 0, 3, kClimbViewRows, 0);
  DrawMap();
  DrawTimePanel();
}

// ---- the hash and the faces ------------------------------------------------------------

void CClimbScreen::HashState(CStateHash& hash) const {
  for (const int v : {m_introState, static_cast<int>(m_playFrame), m_spawnCounter, m_spawnDelay, m_placesGiven,
                      m_pendingCalls, m_seconds, m_potCount})
    hash.AddInt(v);
  for (const int x : m_pendingHelicopterX) hash.AddInt(x);
  for (const auto& c : m_climbers) {
    hash.AddBool(c != nullptr);
    if (c) c->HashState(hash);
  }
  for (const auto& o : m_fallingObjects) {
    hash.AddBool(o != nullptr);
    if (!o) continue;
    // The frame and fallSound are left out: Draw moves the one, and the other depends on what this
    // machine can hear.
    for (const int v : {o->x, o->y, o->kind, o->health}) hash.AddInt(v);
    hash.AddBool(o->claimed);
    hash.AddBool(o->landed);
  }
  for (const auto& w : m_windows) hash.AddInt(w ? w->frame : 0);
  for (const auto& p : m_pots) {
    hash.AddBool(p != nullptr);
    if (!p) continue;
    for (const int v : {p->x, p->y, p->state, p->frame, p->firstFrame, p->windowIndex}) hash.AddInt(v);
  }
  for (const auto& d : m_debris) {
    hash.AddBool(d != nullptr);
    if (!d) continue;
    for (const int v : {d->type, d->x, d->y, d->frame}) hash.AddInt(v);
  }
  hash.AddBool(m_helicopter != nullptr);
  if (m_helicopter)
    for (const int v :
         {m_helicopter->x, m_helicopter->y, m_helicopter->state, m_helicopter->frame, m_helicopter->hoverFrames})
      hash.AddInt(v);
}

// The first condition that fits decides, so the order is the priority: being hit comes before
// success, and success before exhaustion. A player number out of range, or no climbing screen,
// gives the starting expression.
int ClimbingFaceExpression(int player) {
  if (!gClimbScreen || player < 0 || player >= kClimbPlayers) return kFaceStartExpression;
  const CClimber* c = gClimbScreen->m_climbers[static_cast<std::size_t>(player)].get();
  const PlayerRecord& r = gPlayers[player];
  if (!c) return kFaceStartExpression;
  if (c->knocked || c->mode == kModeReaction) return 3;
  if (r.place >= 0 || c->mode == kModeCatching) return 2;
  if (r.energy < 2) return 0;
  if (c->multiplier == 2) return 2;
  if (c->mode == kModeLying) return c->y <= 0 ? 0 : 1;
  // With a reference energy of 80, energy from 40 up gives 5 and 20 to 39 gives 4. From 2 to 19 it
  // falls through to 1, and less than 2 was answered above.
  if (r.energy > 19) return r.energy >= c->referenceEnergy / 2 ? 5 : 4;
  return 1;
}
