/*
 * Runs the race from loading to the final places. The constructor loads pictures and sounds, fills
 * the shared object table and shows the first picture; after that a frame steps the title, looks
 * for finishers, resolves collisions, updates the objects and draws them sorted by depth. A slot's
 * runner and hippo are found by fixed entry numbers, s and 4 + s, so these entries must be filled
 * before AddHippoObject hands out the rest. The screen owns the sprite sets and the objects hold
 * plain pointers to them, so the destructor empties the table while the sets still exist. The
 * finish list built by CheckFinish is turned into the players' places there.
 */
#include "events/athletics/hippo/hipposcreen.h"

#include <algorithm>
#include <cstdlib>

#include "base/str.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/blockpicture.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "events/athletics/hippo/hippocourse.h"
#include "events/athletics/hippo/hippoobjects.h"
#include "events/athletics/hippo/hipporunner.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "screen/statehash.h"

namespace {

constexpr unsigned kFrameMs = 65;
constexpr int kFadeSteps = 64;
constexpr int kSetFlags = kSpriteLoadData;
constexpr int kTitleSize = 300;
// The level must hit kDissolveFull exactly, because StepIntro tests for equality: 8 divides 64, so
// the title is full after 8 ticks. A step of 10 would pass from 60 to 70 and the title would never
// leave.
constexpr int kDissolveStep = 8;
constexpr int kDissolveFull = 64;
constexpr int kViewHeight = 400;
// Each slot gets its own block of 30 palette entries from 134 on: slot 0 has 134..163, slot 3 has
// 224..253. One more colour per runner would need 254..257 for the last slot and run past the
// palette's 256 entries.
constexpr int kRunnerColours = 30;
constexpr int kFirstRunnerColour = 134;
constexpr int kBottomLineX = 90, kBottomLinePitch = 160, kBottomLineY = 455;
constexpr double kDistanceOrigin = 300;
// This is 1 / 2300, so the bar would reach 0 at y = 300 + 2300 = 2600, a little beyond the finish
// line at 2550.
constexpr double kDistanceScale = 0.0004347826086956522;

// Indexed by the character row that HippoRowOfCharacter returns, not by the character number or
// the slot; the entries must stay in that order.
struct RowFiles {
  const char* runner;
  const char* weapon;
  const char* soundPrefix;
};
// clang-format off
constexpr RowFiles kRowFiles[kHippoRows] = {
    {"hippo\\monkey8.mbm", "hippo\\banana.mbm", "Mo"}, {"hippo\\vido8.mbm", "hippo\\ship.mbm", "Al"},
    {"hippo\\rooto8.mbm", "hippo\\boomran.mbm", "Ka"}, {"hippo\\ampush8.mbm", "hippo\\dagger.mbm", "Am"},
    {"hippo\\gcpush8.mbm", "hippo\\pizza.mbm", "Go"},  {"hippo\\stud8.mbm", "hippo\\dumbell.mbm", "St"},
};
// clang-format on
constexpr const char* kSoundEndings[5] = {"_att1.wav", "_att2.wav", "_rea1.wav", "_rea2.wav", "_Win.wav"};

constexpr int kBarMax[3] = {100, 100, 100};
constexpr char kBarLabels[3][kBarLabelSize] = {"energy", "hippo", "distance"};

// A slot outside the player range is clamped, so it reads the nearest player's character instead
// of memory outside the array.
int RowOfSlot(int slot) { return HippoRowOfCharacter(gPlayers[std::clamp(slot, 0, kPlayerCount - 1)].character); }

std::unique_ptr<CSpriteSet> LoadSet(const char* name, int flags) {
  return std::make_unique<CSpriteSet>((gDataPath + name).Text(), flags);
}

void RemapAll(CSpriteSet* set, CDDPalette* palette) {
  if (set && palette) set->RemapToPalette(palette, 0, 255, 1, 0);
}

// Null both for a number outside the table and for a free entry, so callers can pass -1 and need a
// single test.
CHippoRunner* Entry(int i) {
  return i >= 0 && i < kHippoObjectCount ? gHippoObjects[static_cast<std::size_t>(i)].get() : nullptr;
}

// The depth keys of the draw order: along the course, then across.
double DepthAlong(const CHippoRunner& o) { return o.y - o.hotY; }
double DepthAcross(const CHippoRunner& o) { return o.x - o.hotX; }

// Strict order for sorting: farther along first, then less across first.
bool DrawsBefore(int a, int b) {
  // Neither entry is tested for null: SortDrawList passes indexes of objects it has just found
  // present.
  const CHippoRunner& oa = *Entry(a);
  const CHippoRunner& ob = *Entry(b);
  if (DepthAlong(oa) != DepthAlong(ob)) return DepthAlong(oa) > DepthAlong(ob);
  return DepthAcross(oa) < DepthAcross(ob);
}

}  // namespace

// The cast drops the fraction before the subtraction: at y = 2550, 2250 / 2300 * 100 is 97.8, cut
// to 97, and the bar shows 3. The result is not clamped, so a y beyond 2600 can take it below 0.
int HippoDistanceBar(double y) { return 100 - static_cast<int>((y - kDistanceOrigin) * kDistanceScale * 100); }

// A present object comes before an absent one. Objects with equal keys give -1 whichever is named
// first, which a standard sort does not accept as an order; the draw list is therefore sorted with
// DrawsBefore.
int CompareHippoDepth(int a, int b) {
  const CHippoRunner* oa = Entry(a);
  const CHippoRunner* ob = Entry(b);
  if (!oa || !ob) return oa ? -1 : 1;
  if (DepthAlong(*oa) > DepthAlong(*ob)) return -1;
  if (DepthAlong(*oa) < DepthAlong(*ob)) return 1;
  return DepthAcross(*oa) > DepthAcross(*ob) ? 1 : -1;
}

// The title waits on the announcer; on game time (the base's) it ends at the
// same frame on every machine.
CHippoRunScreen::CHippoRunScreen() : CEventScreen(kFrameMs, FrameOrder::kFlipThenExchange, false) {
  ShowLoadingScreen(0, (gVideoPath + "video\\loading3.mbm").Text());
  for (auto& o : gHippoObjects) o.reset();
  gHippoSounds = {};

  // Loaded before the pictures because the remapping below matches their colours to this palette.
  m_palette = PaletteRef(LoadPaletteFromBitmap((gDataPath + "hippo\\palette.bmp").Text()));
  m_statusPanel = std::make_unique<CDDDib>((gDataPath + "dog\\statnew.bmp").Text(), 1, 0);
  {
    // The panel may use colours 0..125 and 255. The runner blocks at 134..253 are left out, since
    // they are overwritten per slot further down and would change the panel's colours with the
    // characters.
    std::array<int, 256> usable{};
    for (int i = 0; i <= 125; ++i) usable[static_cast<std::size_t>(i)] = 1;
    usable[255] = 1;
    m_statusPanel->RemapMasked(m_palette.get(), 0, UsableTable(usable));
    m_statusPanel->KeepCopy();
  }
  m_background = std::make_unique<CBlockPicture>((gDataPath + "hippo\\back.bbm").Text());
  if (m_palette) m_background->RemapToPalette(*m_palette, 0, 255);
  DrawLoadingProgress(10, 1);

  m_shadow = std::make_unique<CDDDib>((gDataPath + "hippo\\shadow.bmp").Text(), 0, 0);
  // The globals get plain pointers; the unique_ptr members keep ownership, and the destructor sets
  // the globals back to null.
  gHippoShadow = m_shadow.get();
  m_hippoSet = LoadSet("hippo\\hippo3.mbm", kSetFlags);
  m_carSet = LoadSet("hippo\\car.mbm", kSetFlags);
  m_explosionSet = LoadSet("hippo\\explode.mbm", gSpriteLoadFlags);
  m_flagSet = LoadSet("hippo\\flag.mbm", kSetFlags);
  m_iconSet = LoadSet("hippo\\icons.mbm", kSetFlags);
  for (CSpriteSet* set : {m_hippoSet.get(), m_carSet.get(), m_explosionSet.get(), m_flagSet.get(), m_iconSet.get()})
    RemapAll(set, m_palette.get());
  gHippoExplosionSet = m_explosionSet.get();
  m_titleSet = LoadSet(gLowMemory ? "hippo\\icon2.mbm" : "hippo\\icon1.mbm", kSetFlags);

  m_titleSurface = std::make_unique<CDDDib>(kTitleSize, kTitleSize, 0, 0, 0);
  gHippoTitleSurface = m_titleSurface.get();
  // The 300 by 300 square is centred in the 640 by 400 view: (640 - 300) / 2 = 170 and (400 - 300)
  // / 2 = 50.
  m_dissolve = std::make_unique<CDissolve>(gBackDib, ClipRect{170, 50, kTitleSize, kTitleSize}, nullptr,
                                           m_titleSurface.get(), 1);
  DrawLoadingProgress(20, 1);

  for (int s = 0; s < kPlayerCount; ++s) {
    const int row = RowOfSlot(s);
    const auto u = static_cast<std::size_t>(s);
    m_runnerSets[u] = LoadSet(kRowFiles[row].runner, kSetFlags);
    m_weaponSets[u] = LoadSet(kRowFiles[row].weapon, kSetFlags);
    gHippoWeaponSets[u] = m_weaponSets[u].get();
    const int first = kFirstRunnerColour + kRunnerColours * s;
    if (m_palette) {
      // The runner's colours go into the slot's block first, and the set is then remapped to that
      // block alone. The other way round it would be matched to whatever the block held before.
      // Two slots with the same character still get separate blocks.
      if (CDDPalette* colours = m_runnerSets[u]->GetPalette(1))
        m_palette->CopyEntries(first, kRunnerColours, 0, colours);
      m_runnerSets[u]->RemapToPalette(m_palette.get(), first, kRunnerColours, 1, 0);
    }
    RemapAll(m_weaponSets[u].get(), m_palette.get());

    // The file name is the row's prefix plus the ending, so row 0 and k = 0 load "Mo_att1.wav".
    // The endings stand in the order of RunnerSound, which is how the runner looks its sounds up.
    // The slots stay owned by m_runnerSounds; the runner gets their numbers.
    for (int k = 0; k < 5 && gSoundSystem; ++k) {
      CSoundSlot& owned = m_runnerSounds[u][static_cast<std::size_t>(k)];
      owned = CSoundSlot::Allocate();
      const int slot = owned.Get();
      if (slot >= 0)
        gSoundSystem->LoadWave(slot, gDataPath + "sounds\\" + kRowFiles[row].soundPrefix + kSoundEndings[k], 0, 1, 0);
    }
    auto runner = std::make_unique<CHippoRunner>();
    PlaceRunner(*runner, s);
    runner->pictureSet = m_runnerSets[u].get();
    for (std::size_t k = 0; k < runner->sounds.size(); ++k) runner->sounds[k] = m_runnerSounds[u][k].Get();
    // A bitmap header gives a negative height for a top-down picture, hence the absolute value.
    if (const BitmapInfoHeader* h = m_runnerSets[u]->GetFrameInfo(1)) runner->frameHeight = std::abs(h->biHeight);
    gHippoObjects[u] = std::move(runner);

    auto hippo = std::make_unique<CHippo>();
    PlaceHippo(*hippo, s, row);
    hippo->pictureSet = m_hippoSet.get();
    if (const BitmapInfoHeader* h = m_hippoSet->GetFrameInfo(1)) hippo->frameHeight = std::abs(h->biHeight);
    gHippoObjects[static_cast<std::size_t>(kFirstHippoEntry + s)] = std::move(hippo);
    DrawLoadingProgress(30 + 15 * s, 1);
  }

  LoadSounds();
  DrawLoadingProgress(85, 1);
  CreateMenuDialog(m_palette.get());

  // Three columns of 17 flags (y = 500 to 2500 by 125) make 51 objects. With 0..7 taken they fill
  // entries 8..58, the car gets 59 and the title 60, which leaves 39 entries for objects made
  // during play. More flags would eat into those.
  for (const double x : {125.0, 250.0, 375.0}) {
    for (int y = 500; y <= 2500; y += 125) {
      auto flag = std::make_unique<CHippoFlag>();
      PlaceFlag(*flag, x, y, m_flagSet.get());
      AddHippoObject(gHippoObjects, std::move(flag));
    }
  }
  auto car = std::make_unique<CHippoCar>();
  PlaceCar(*car, m_carSet.get());
  AddHippoObject(gHippoObjects, std::move(car));
  auto title = std::make_unique<CHippoWipe>();
  PlaceTitle(*title, m_titleSet.get());
  // Kept so that StepIntro can find the title for drawing and removal.
  m_titleIndex = AddHippoObject(gHippoObjects, std::move(title));

  InitStatusBars(m_statusPanel.get(), 3, kBarMax, kBarLabels, 120, 128);
  DrawLoadingProgress(100, 1);

  m_clipper = ClipperRef(CreateRectClipper(ClipRect{0, 0, 640, 480}));
  if (gBackDib && m_clipper) gBackDib->SetClipper(m_clipper.get());

  m_finishList.fill(-1);
  m_introState = kIntroTitleIn;
  m_dissolveLevel = 0;

  // The runners, their hippos and what they throw.
  NeedSprites(m_hippoSet.get());
  for (int s = 0; s < kPlayerCount; ++s) {
    NeedSprites(m_runnerSets[static_cast<std::size_t>(s)].get());
    NeedSprites(m_weaponSets[static_cast<std::size_t>(s)].get());
  }
  EndLoadingScreen();
  // Both states are cleared before the start is synchronised, because StepIntro waits on them:
  // state 0 says the title may leave, state 1 that it has left on this machine. A 1 left standing
  // would let the intro run through early.
  NetSetLocalState(0, 0);
  NetSetLocalState(1, 0);
  SyncEventStart();

  // Must come before ViewOrigin, which reads the runner's screen position; the first update is
  // what sets it.
  FirstUpdate();

  int ox = 0, oy = 0;
  ViewOrigin(NetOwnSlot(0), 640, &ox, &oy);
  if (gBackDib && m_background) m_background->Draw(gBackDib, 0, 0, 640, kViewHeight, ox, oy);
  if (gBackDib) gBackDib->SetClipper(nullptr);
  if (gBackDib && m_statusPanel) gBackDib->Blt(0, 400, 640, 80, m_statusPanel.get(), 0, 0);
  // The finished picture is copied to the front surface before the palette fades in, so the fade
  // reveals the course.
  if (gFrontDib && gBackDib) gFrontDib->Blt(0, 0, 640, 480, gBackDib, 0, 0);
  FadePalette(m_palette.get(), kFadeSteps, 1);
  PlayHippoSlot(HippoSoundSlot(kSoundAmbience), 1);
  // The announcer has to be started before the first StepIntro, which takes a silent announcer
  // slot as the sign that the title may go.
  PlayHippoSlot(HippoSoundSlot(kSoundAnnouncer));
}

// Blanks the input records for one update of every object and then puts the first four back, so
// key presses already recorded are kept for the first real tick.
void CHippoRunScreen::FirstUpdate() {
  const std::array<InputRecord, 4> kept = {gInputs[0], gInputs[1], gInputs[2], gInputs[3]};
  for (InputRecord& r : gInputs) r.Clear();
  for (auto& o : gHippoObjects)
    if (o) o->Update(gHippoObjects);
  for (int k = 0; k < 4; ++k) gInputs[k] = kept[static_cast<std::size_t>(k)];
}

// Each sound goes to the slot named by its own index, so the order of the table is free. Without a
// sound system nothing is allocated, and the play and stop helpers then do nothing.
void CHippoRunScreen::LoadSounds() {
  if (!gSoundSystem) return;
  struct Shared {
    int sound;
    const char* name;
    int copies;
  };
  static constexpr Shared kShared[] = {
      {kSoundCar, "hippo\\h_car.wav", 1},
      {kSoundHit, "hippo\\h_hit.wav", 1},
      {kSoundPush, "hippo\\h_push.wav", 3},
      {kSoundAmbience, "comp\\n_amb.wav", 1},
      {kSoundAnnouncer, "extra\\events\\annhippo.wav", 1},
  };
  for (const Shared& s : kShared) {
    CSoundSlot& slot = gHippoSounds[static_cast<std::size_t>(s.sound)];
    slot = CSoundSlot::Allocate();
    if (slot.Get() >= 0) gSoundSystem->LoadWave(slot.Get(), gDataPath + s.name, 0, s.copies, 0);
  }
}

void CHippoRunScreen::StopSounds() {
  if (!gSoundSystem) return;
  for (const auto& sounds : m_runnerSounds)
    for (const CSoundSlot& slot : sounds)
      if (slot.Get() >= 0) gSoundSystem->Stop(slot.Get());
  for (const CSoundSlot& slot : gHippoSounds)
    if (slot.Get() >= 0) gSoundSystem->Stop(slot.Get());
}

CHippoRunScreen::~CHippoRunScreen() {
  FadePalette(m_palette.get(), kFadeSteps, 0);
  FlushInput(0);

  // Inverts the finish list, which holds a slot per place, into a place per slot, counted from 0.
  // A list of {2, 0, 3, -1} gives slot 2 place 0, slot 0 place 1 and slot 3 place 2; slot 1 then
  // takes the open place 3. The test for a negative place keeps a slot's first arrival.
  std::array<int, 4> place = {-1, -1, -1, -1};
  for (int k = 0; k < 4; ++k) {
    const int s = m_finishList[static_cast<std::size_t>(k)];
    if (s >= 0 && s < 4 && place[static_cast<std::size_t>(s)] < 0) place[static_cast<std::size_t>(s)] = k;
  }
  // Slots that came in nowhere take the open places, the lowest slot first.
  for (int s = 0; s < 4; ++s) {
    if (place[static_cast<std::size_t>(s)] >= 0) continue;
    for (int k = 0; k < 4; ++k) {
      if (std::find(place.begin(), place.end(), k) != place.end()) continue;
      place[static_cast<std::size_t>(s)] = k;
      break;
    }
  }
  for (int s = 0; s < kPlayerCount; ++s) {
    gPlayers[s].place = place[static_cast<std::size_t>(s)];
    // Read here because the runners are destroyed a few lines further down.
    if (const CHippoRunner* runner = Entry(s)) gPlayers[s].energy = kEnergyRange.Clamp(runner->energy);
  }

  if (gBackDib && m_clipper) gBackDib->SetClipper(nullptr);
  gHippoTitleSurface = nullptr;
  gHippoShadow = nullptr;
  // Sounds are stopped while their slot numbers are still held; the assignments below give the
  // slots up.
  StopSounds();
  m_runnerSounds = {};
  gHippoSounds = {};
  // The objects go now, in the destructor's body, since the sprite sets they point to are members
  // and are destroyed after it.
  for (auto& o : gHippoObjects) o.reset();
  gHippoExplosionSet = nullptr;
  gHippoWeaponSets.fill(nullptr);
}

// Puts the runner in the middle of the view: with screenX = 500 the origin is 180 for a view 640
// wide and 340 for one 320 wide. The origin is not limited to the picture here. Without a runner
// it is (0, 0).
void CHippoRunScreen::ViewOrigin(int slot, int viewWidth, int* x, int* y) {
  *x = 0;
  *y = 0;
  if (const CHippoRunner* runner = slot >= 0 && slot < kPlayerCount ? Entry(slot) : nullptr) {
    *x = runner->screenX - viewWidth / 2;
    *y = runner->screenY - kViewHeight / 2;
  }
}

bool CHippoRunScreen::StepIntro() {
  // Once the title is deleted its entry is free and AddHippoObject may give it to another object,
  // so the waiting and play states must not use this pointer.
  CHippoRunner* title = Entry(m_titleIndex);
  switch (m_introState) {
    case kIntroTitleIn:
      if (m_dissolveLevel < kDissolveFull) m_dissolveLevel += kDissolveStep;
      if (title) title->Draw(0, 0, 0, 0);
      // A typed key or the end of the announcement reports this machine as ready. One ready player
      // is enough to take the title away for everybody, but not before it has fully appeared.
      // Without sound the announcer counts as finished at once.
      if (HasTypedChar() || !HippoSlotPlaying(HippoSoundSlot(kSoundAnnouncer))) NetSetLocalState(0, 1);
      if (m_dissolveLevel == kDissolveFull && NetAnyPlayerState(0, 1)) {
        StopHippoSlot(HippoSoundSlot(kSoundAnnouncer));
        m_introState = kIntroTitleOut;
      }
      return true;
    case kIntroTitleOut:
      // Eight ticks take the level from 64 back to 0; the ninth marks the title for deletion by
      // Step and reports this machine as done.
      if (m_dissolveLevel > 0) {
        if (title) title->Draw(0, 0, 0, 0);
        m_dissolveLevel -= kDissolveStep;
        return true;
      }
      if (title) title->state = kStateGone;
      NetSetLocalState(1, 1);
      m_introState = kIntroWaiting;
      return false;
    case kIntroWaiting:
      // Play starts when every player has reported, so no machine lets its runners move while
      // another still shows its title.
      if (NetAllPlayersState(1, 1)) m_introState = kIntroPlay;
      return false;
    default: return false;
  }
}

// The answer is kept for Draw, which comes later in the frame and lays the title over the course.
void CHippoRunScreen::BeforeOverlay() { m_showTitle = StepIntro(); }

int CHippoRunScreen::Step(int) {
  // From here on the action bytes count presses only.
  for (InputRecord& in : gInputs)
    for (int i = kInputAction1; i <= kInputButton4; ++i) in[i] = static_cast<std::uint8_t>(in[i] & kInputMaxPresses);

  // Tested before anything moves, so a hippo that crosses the line in one tick is placed at the
  // start of the next, and the tick that ends the event updates no object.
  if (CheckFinish()) return kFinished;

  // Collisions are resolved before the updates, so the objects act on this tick's hits and bumps
  // when they move.
  HandleCollisions(gHippoObjects, kHippoObjectCount, 0);
  HandleCollisions(gHippoObjects, kHippoObjectCount, 1);
  // Goes by index because an Update may add objects to the table. One that lands in a higher entry
  // is updated in this same tick, one in a lower entry in the next. An object that marks itself
  // gone stays in the table until the following tick's sweep.
  for (int i = 0; i < kHippoObjectCount; ++i) {
    auto& entry = gHippoObjects[static_cast<std::size_t>(i)];
    if (!entry) continue;
    if (entry->state == kStateGone) {
      entry.reset();
      continue;
    }
    // kIntroWaiting is -1, so this comparison covers all three title states. The runners stand
    // still until play begins, while hippos, flags and the car are updated already.
    if (m_introState < kIntroPlay && i < kFirstHippoEntry) continue;
    entry->Update(gHippoObjects);
  }
  if (m_introState == kIntroPlay) ++m_playTicks;

  SendInputs();
  return kGoOn;
}

void CHippoRunScreen::Draw() {
  // Both views of a split screen use this one sorted list, so it has to be built first.
  SortDrawList();

  if (gBackDib && m_clipper) gBackDib->SetClipper(m_clipper.get());
  if (gPlayMode == kPlayTwoLocal) {
    DrawView(0, 0, 320);
    DrawView(1, 320, 320);
  } else {
    DrawView(NetOwnSlot(0), 0, 640);
  }
  if (m_showTitle && m_dissolve) m_dissolve->Draw(m_dissolveLevel);
  if (gBackDib) gBackDib->SetClipper(nullptr);

  int energy[4] = {}, hippoEnergy[4] = {}, distance[4] = {};
  for (int s = 0; s < 4; ++s) {
    const CHippoRunner* runner = Entry(s);
    const CHippoRunner* hippo = Entry(kFirstHippoEntry + s);
    energy[s] = runner ? runner->energy : 0;
    // A hippo's energy is shown only while its runner exists too; bars of absent objects stand at
    // 0.
    hippoEnergy[s] = runner && hippo ? hippo->energy : 0;
    distance[s] = hippo ? HippoDistanceBar(hippo->y) : 0;
  }
  DrawStatusBars(m_statusPanel.get(), 0, energy, nullptr);
  DrawStatusBars(m_statusPanel.get(), 1, hippoEnergy, nullptr);
  DrawStatusBars(m_statusPanel.get(), 2, distance, nullptr);
  DrawBottomLine();
}

void CHippoRunScreen::DrawView(int slot, int viewX, int viewWidth) {
  if (!gBackDib) return;
  if (m_clipper) m_clipper->SetRect(ClipRect{viewX, 0, viewWidth, 480});
  int ox = 0, oy = 0;
  ViewOrigin(slot, viewWidth, &ox, &oy);
  if (m_background) m_background->Draw(gBackDib, viewX, 0, viewWidth, kViewHeight, ox, oy);
  // Two passes over the same list: explosions come last and so lie on top of everything, whatever
  // their depth.
  for (const bool explosions : {false, true}) {
    for (int n = 0; n < m_drawCount; ++n) {
      CHippoRunner* o = Entry(m_drawList[static_cast<std::size_t>(n)]);
      if (o && (o->kind == kKindExplosion) == explosions) o->Draw(ox, oy, viewX, 0);
    }
  }
}

void CHippoRunScreen::DrawBottomLine() {
  if (!gBackDib) return;
  for (int s = 0; s < kPlayerCount; ++s) {
    const CHippoRunner* runner = Entry(s);
    if (!runner) continue;
    const int x = kBottomLineX + kBottomLinePitch * s;
    if (runner->mode >= kModePill && runner->mode <= kModePunch) {
      // The icon frames start at 1 for the lowest mode: pill -1 gives 1, push 0 gives 2, punch 1
      // gives 3. The number beside the pill icon is the count of pills.
      if (m_iconSet) m_iconSet->Draw(runner->mode + 2, gBackDib, x, kBottomLineY);
      if (runner->mode == kModePill && gCharFont)
        gCharFont->DrawText(gBackDib, x + 40, kBottomLineY, CStr::FromInt(runner->pills).Text());
    } else if (runner->mode == kModeThrow) {
      // A throwing runner's icon comes from a weapon sprite set instead of the icon set. A missing
      // set leaves the icon out, but the number of weapons is still drawn.
      const int set = runner->weaponSet;
      if (set >= 0 && set < 4 && gHippoWeaponSets[static_cast<std::size_t>(set)])
        gHippoWeaponSets[static_cast<std::size_t>(set)]->Draw(kWeaponIconFrame, gBackDib, x, kBottomLineY);
      if (gCharFont) gCharFont->DrawText(gBackDib, x + 40, kBottomLineY, CStr::FromInt(runner->weaponUnits).Text());
    }
  }
}

// Only the first m_drawCount places of the list are valid; those behind them keep old indexes. The
// stable sort leaves objects of equal depth in table order, so they do not change places from
// frame to frame.
void CHippoRunScreen::SortDrawList() {
  m_drawCount = 0;
  for (int i = 0; i < kHippoObjectCount; ++i) {
    const CHippoRunner* o = Entry(i);
    if (o && o->visible) m_drawList[static_cast<std::size_t>(m_drawCount++)] = i;
  }
  std::stable_sort(m_drawList.begin(), m_drawList.begin() + m_drawCount, DrawsBefore);
}

int CHippoRunScreen::CheckFinish() {
  for (int s = 0; s < 4; ++s) {
    CHippoRunner* runner = Entry(s);
    const CHippoRunner* hippo = Entry(kFirstHippoEntry + s);
    if (!runner || !hippo || runner->finished || !(hippo->y > kFinishY)) continue;
    // Takes the first open place. Hippos that cross in the same tick are entered in slot order, so
    // the lower slot gets the better place. The finished flag keeps a runner from being entered
    // twice.
    for (int& at : m_finishList) {
      if (at != -1) continue;
      at = s;
      break;
    }
    runner->finished = 1;
  }
  // Three arrivals settle the race; the fourth place stays -1 and the destructor fills it.
  int placed = 0;
  for (const int at : m_finishList)
    if (at != -1 && ++placed == 3) return 1;
  // Without a person the race runs until three hippos are in.
  bool person = false;
  for (int s = 0; s < 4; ++s) {
    const CHippoRunner* runner = Entry(s);
    if (!runner || runner->control != kControlPerson) continue;
    if (!runner->finished) return 0;
    person = true;
  }
  // At 65 ms a tick, the 30000 ticks of an unwatched race come to about 32 minutes.
  if (!person && m_playTicks < kUnwatchedRaceTicks) return 0;
  // Every person's hippo is in, or nobody watches a race that has gone on
  // too long: the others take the open places by slot.
  for (int& at : m_finishList) {
    if (at != -1) continue;
    for (int s = 0; s < 4; ++s) {
      CHippoRunner* runner = Entry(s);
      if (!runner || runner->finished) continue;
      at = s;
      runner->finished = 1;
      break;
    }
  }
  return 1;
}

void CHippoRunScreen::OnDeactivate() { StopHippoSlot(HippoSoundSlot(kSoundAmbience)); }

void CHippoRunScreen::OnActivate() { PlayHippoSlot(HippoSoundSlot(kSoundAmbience), 1); }

int CHippoRunScreen::GetStatus() { return HippoSlotPlaying(HippoSoundSlot(kSoundAmbience)) ? 1 : 0; }

// Feeds the race's state in a fixed order, so machines in the same state get the same hash. The
// entry number goes in as well, which tells equal objects in different entries apart. Picture
// pointers and sound slot numbers are left out because they may differ between machines. A new
// field that steers behaviour has to be added here, or a difference in it goes unnoticed.
void CHippoRunScreen::HashState(CStateHash& hash) const {
  hash.AddInt(m_introState);
  hash.AddInt(m_dissolveLevel);
  hash.AddInt(m_titleIndex);
  hash.AddInt(m_playTicks);
  for (const int s : m_finishList) hash.AddInt(s);
  for (int i = 0; i < kHippoObjectCount; ++i) {
    const CHippoRunner* o = gHippoObjects[static_cast<std::size_t>(i)].get();
    if (!o) continue;
    hash.AddInt(i);
    for (const int v : {o->index,       o->owner,          o->partner,       o->screenX,     o->screenY,
                        o->hotX,        o->hotY,           o->direction,     o->row,         o->frame,
                        o->control,     o->kind,           o->state,         o->subState,    o->idleCounter,
                        o->step,        o->savedState,     o->weaponSet,     o->bumped,      o->bumpOctant,
                        o->hitDelay,    o->regenCounter,   o->mode,          o->pushStep,    o->aiState,
                        o->aiSubState,  o->punchedThisRun, o->unpushedTicks, o->counter,     o->pushPower,
                        o->energy,      o->startEnergy,    o->strength,      o->speed,       o->endurance,
                        o->weaponPower, o->weaponUnits,    o->finished,      o->escapeIndex, o->pills,
                        o->pillActive,  o->pillTimer,      o->visible})
      hash.AddInt(v);
    for (const int v : o->escapeList) hash.AddInt(v);
    hash.AddDouble(o->x);
    hash.AddDouble(o->y);
  }
}
