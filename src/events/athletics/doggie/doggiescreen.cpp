/*
 * Runs the event from title to result, three attempts for each of four seats with one jumper on
 * the course at a time. Step advances a state machine from the title through attempt call, jump,
 * judge and announcement to the end of the turn, then updates the course objects; Draw shows the
 * outcome. The objects are rebuilt for each turn, while best distances and attempt texts last the
 * whole event. Network state bytes hold the machines together at the title and at the end of a
 * judged turn. The destructor writes places and results into the player records.
 */
#include "events/athletics/doggie/doggiescreen.h"

#include <algorithm>

#include "base/random.h"
#include "base/str.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "events/athletics/common/distance.h"
#include "events/athletics/doggie/doggiecourse.h"
#include "events/athletics/doggie/doggiejumper.h"
#include "events/athletics/doggie/doggierules.h"
#include "events/athletics/doggie/doggiestate.h"
#include "events/athletics/doggie/doggietables.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/statehash.h"

namespace {

constexpr unsigned kFrameMs = 65;
constexpr int kFadeSteps = 64;
constexpr int kEnergyPerTurn = 10;
constexpr int kTitleSize = 300;
constexpr int kJumperScreenX = 200;
constexpr int kViewHeight = 400;
constexpr int kJudgeTextX = 513, kJudgeTextY = 212;
constexpr int kMeterX = 200, kMeterY = 292, kNeedleX = 204, kNeedleY = 302, kMeterBackFrame = 11;
constexpr int kSkipDistances = 150;

// State bytes the machines agree through.
enum StateByte : int { kByteTitleSkip = 0, kByteTitleDone = 1, kByteTurnDone = 2, kByteSpare = 3 };

// Files of one jumper row. sprites and comments are found under gDataPath, the rest under
// gExePath. comments is indexed by attempt, takeOff and landing by hop, step and jump.
struct RowFiles {
  const char* sprites;
  const char* fall;
  const char* run;
  const char* idle;
  const char* comments[3];
  const char* takeOff[3];
  const char* landing[3];
};
// clang-format off
constexpr RowFiles kRowFiles[kDoggieRows] = {
    {"dog\\monkey.mbm", "sounds\\mo_fall.wav", "sounds\\mo_run.wav", "sounds\\mo_idle.wav",
     {"extra\\dog\\larjump1.wav", "extra\\dog\\larjump3.wav", "extra\\dog\\larjump5.wav"},
     {"sounds\\mo_att1.wav", "sounds\\mo_att1.wav", "sounds\\mo_att1.wav"},
     {"sounds\\mo_land.wav", "sounds\\mo_land.wav", "sounds\\mo_land.wav"}},
    {"dog\\kan.mbm", "sounds\\ka_fall.wav", "sounds\\ka_run.wav", "sounds\\ka_idle.wav",
     {"extra\\dog\\jacjump1.wav", "extra\\dog\\jacjump2.wav", "extra\\dog\\jacjump3.wav"},
     {"sounds\\ka_att1.wav", "sounds\\ka_att1.wav", "sounds\\ka_att1.wav"},
     {"sounds\\ka_land.wav", "sounds\\ka_land.wav", "sounds\\ka_land.wav"}},
    {"dog\\alien.mbm", "sounds\\al_fall.wav", "sounds\\al_run.wav", "sounds\\al_idle.wav",
     {"extra\\dog\\frejump1.wav", "extra\\dog\\frejump4.wav", "extra\\dog\\frejump6.wav"},
     {"sounds\\bball.wav", "sounds\\al_att1.wav", "sounds\\rocket.wav"},
     {"sounds\\al_land.wav", "sounds\\al_land.wav", "sounds\\n_exp.wav"}},
    {"dog\\dedir.mbm", "sounds\\go_fall.wav", "sounds\\go_run.wav", "sounds\\go_idle.wav",
     {"extra\\dog\\goojump1.wav", "extra\\dog\\goojump2.wav", "extra\\dog\\goojump4.wav"},
     {"sounds\\go_att1.wav", "sounds\\go_att1.wav", "sounds\\go_att1.wav"},
     {"sounds\\go_land.wav", "sounds\\go_land.wav", "sounds\\go_land.wav"}},
    {"dog\\stud.mbm", "sounds\\st_fall.wav", "sounds\\st_run.wav", "sounds\\st_idle.wav",
     {"extra\\dog\\bufjump1.wav", "extra\\dog\\bufjump3.wav", "extra\\dog\\dogjump5.wav"},
     {"sounds\\st_att1.wav", "sounds\\st_att1.wav", "sounds\\st_att1.wav"},
     {"sounds\\st_land.wav", "sounds\\st_land.wav", "sounds\\st_land.wav"}},
    {"dog\\amaz.mbm", "sounds\\am_fall.wav", "sounds\\am_run.wav", "sounds\\am_idle.wav",
     {"extra\\dog\\amajump1.wav", "extra\\dog\\amajump4.wav", "extra\\dog\\amajump6.wav"},
     {"sounds\\am_att1.wav", "sounds\\am_att1.wav", "sounds\\am_att1.wav"},
     {"sounds\\am_land.wav", "sounds\\am_land.wav", "sounds\\am_land.wav"}},
};
// clang-format on
// The row whose sounds the event starts with (RUVUVERU's).
constexpr int kFirstSoundRow = 1;

// An event sound's file for a jumper row, folder included.
CStr SoundPath(int sound, int row) {
  const RowFiles& r = kRowFiles[std::clamp(row, 0, kDoggieRows - 1)];
  if (sound >= kDoggieSoundAttempt1 && sound < kDoggieSoundAttempt1 + 3)
    return gExePath + AthleticsAttemptWord(sound - kDoggieSoundAttempt1);
  if (sound >= kDoggieSoundNumber0 && sound < kDoggieSoundPoint)
    return gExePath + AthleticsNumberWord(sound - kDoggieSoundNumber0);
  if (sound >= kDoggieSoundComment1 && sound < kDoggieSoundComment1 + 3)
    return gDataPath + r.comments[sound - kDoggieSoundComment1];
  if (sound >= kDoggieSoundTakeOff1 && sound < kDoggieSoundTakeOff1 + 3)
    return gExePath + r.takeOff[sound - kDoggieSoundTakeOff1];
  if (sound >= kDoggieSoundLanding1 && sound < kDoggieSoundLanding1 + 3)
    return gExePath + r.landing[sound - kDoggieSoundLanding1];
  switch (sound) {
    case kDoggieSoundBarkPit1: return gDataPath + "dog\\d_1dog.wav";
    case kDoggieSoundBarkPit2: return gDataPath + "dog\\d_2dogs.wav";
    case kDoggieSoundBarkPit3: return gDataPath + "dog\\d_5dogs.wav";
    case kDoggieSoundCat: return gDataPath + "dog\\d_cat.wav";
    case kDoggieSoundPlainLanding: return gExePath + "sounds\\ka_land.wav";
    case kDoggieSoundCrash: return gDataPath + "dog\\d_punc.wav";
    case kDoggieSoundFall: return gExePath + r.fall;
    case kDoggieSoundCrowd: return gDataPath + "dog\\d_night.wav";
    case kDoggieSoundPoint: return gExePath + "sounds\\npoint.wav";
    case kDoggieSoundMeter: return gExePath + "sounds\\nmeter.wav";
    case kDoggieSoundFoul: return gExePath + "sounds\\n_foul.wav";
    case kDoggieSoundRun: return gExePath + r.run;
    case kDoggieSoundCheer: return gExePath + "sounds\\cheer.wav";
    case kDoggieSoundBoos: return gExePath + "sounds\\crowdboa.wav";
    case kDoggieSoundIdle: return gExePath + r.idle;
    default: return CStr();
  }
}

// The set stays owned by the world; the returned pointer lasts until the same entry is loaded
// again or reset.
CSpriteSet* LoadSet(DoggieWorld& world, int entry, const char* name, int flags) {
  auto& s = world.sets[static_cast<std::size_t>(entry)];
  s = std::make_unique<CSpriteSet>((gDataPath + name).Text(), flags);
  return s.get();
}

}  // namespace

CDoggieJumpScreen::CDoggieJumpScreen()
    : CEventScreen(kFrameMs, FrameOrder::kFlipThenExchange, false), m_world(std::make_unique<DoggieWorld>()) {
  m_lowMemory = gLowMemory != 0;
  ShowLoadingScreen(0, (gVideoPath + "video\\loading4.mbm").Text());
  m_palette = PaletteRef(LoadPaletteFromBitmap((gDataPath + "dog\\palette.bmp").Text()));
  m_statusPanel = LoadAthleticsStatusPanel(m_palette.get());
  CreateMenuDialog(m_palette.get());
  m_tickState = kTitleIn;
  m_attempt = 0;
  m_dissolveLevel = 0;
  m_voice.fill(-1);
  DrawLoadingProgress(10, 1);

  const int soundCount = m_lowMemory ? kDoggieSoundCountLowMemory : kDoggieSoundCount;
  // The slots are first filled with the files of one row. NextJumper later puts other waves into
  // the same slots, so this has to come before it.
  for (int i = 0; i < soundCount; ++i)
    m_world->sounds[static_cast<std::size_t>(i)] = CSoundSlot::Load(SoundPath(i, kFirstSoundRow));
  m_world->announcer = CSoundSlot::Load(gDataPath + "extra\\events\\annfdogs.wav");
  DrawLoadingProgress(20, 1);

  LoadSet(*m_world, kSetTrees, "dog\\evltree.mbm", kSpriteLoadData);
  LoadSet(*m_world, kSetBack, "dog\\back.mbm", kSpriteLoadAll | kSpriteVideoMemory);
  DrawLoadingProgress(30, 1);
  LoadSet(*m_world, kSetDogs, "dog\\dog.mbm", kSpriteLoadData);
  LoadSet(*m_world, kSetStars, "dog\\stars.mbm", kSpriteLoadData);
  LoadSet(*m_world, kSetPits, "dog\\pit2.mbm", kSpriteLoadAll | kSpriteVideoMemory);
  DrawLoadingProgress(40, 1);
  LoadSet(*m_world, kSetJudge, "dog\\judge.mbm", kSpriteLoadData);
  LoadSet(*m_world, kSetMeter, "comp\\meter.mbm", kSpriteLoadData)->RemapToPalette(m_palette.get(), 0, 255, 1, 0);
  DrawLoadingProgress(55, 1);
  m_titleSprites = std::make_unique<CSpriteSet>(
      (gDataPath + (m_lowMemory ? "dog\\icon2.mbm" : "dog\\icon1.mbm")).Text(), kSpriteLoadData);
  m_font = std::make_unique<CBitmapFont>((gDataPath + "Menu\\font8.mbm").Text(), 32, 224, kSpriteLoadAll);
  m_font->RemapToPalette(m_palette.get(), 0, 255, 1, 0);
  DrawLoadingProgress(70, 1);

  // The title has its own 300 by 300 surface, which is dissolved on to the back surface and
  // centred at x 170 + 150 = 320.
  m_titleSurface = std::make_unique<CDDDib>(kTitleSize, kTitleSize, 0, 0, 0);
  m_titleDissolve = std::make_unique<CDissolve>(gBackDib, ClipRect{170, 50, kTitleSize, kTitleSize}, nullptr,
                                                m_titleSurface.get(), 1);
  DrawLoadingProgress(80, 1);
  // The title object needs the sprites and the surface made above, and NextJumper looks for its
  // jumper among the objects made here.
  CreateObjects();
  NextJumper();
  DrawLoadingProgress(90, 1);

  m_font->SetScale(0.3, 0.3);
  m_font->SetAlign(kAlignCentre);
  InitEnergyBars(*this, m_statusPanel.get());
  // The pits of dogs and every seat's jumper (each loaded at its turn).
  NeedSprites(m_world->sets[kSetPits].get());
  NeedSprites(m_world->sets[kSetDogs].get());
  // Each seat's set is opened just for this check and freed at the end of the pass, so the four
  // are not held in memory together. A character without a row is checked with the files of m_row.
  for (int k = 0; k < kPlayerCount; ++k) {
    const int row = AthleticsRow(gPlayers[k].character);
    const CSpriteSet jumper((gDataPath + kRowFiles[row >= 0 ? row : m_row].sprites).Text(), 0);
    NeedSprites(&jumper);
  }
  DrawLoadingProgress(100, 1);
  EndLoadingScreen();
  // The others are not kept waiting: this machine leaves the game instead.
  if (gPlayMode == kPlayNetwork && !LoadRefused()) NetWaitForAllPlayers(1);

  m_clipper = ClipperRef(CreateRectClipper(ClipRect{0, 0, 640, 480}));
  if (gBackDib) gBackDib->SetClipper(m_clipper.get());
  m_order = {0, 1, 2, 3};
  for (auto& seat : m_attemptText) seat.fill("-");

  // The first picture is built on the back surface and copied to the front before the palette
  // fades in. The clipper comes off before the panel is copied below the 400 lines of the view.
  for (const auto& o : m_world->objects)
    if (o) o->Draw();
  if (gBackDib) {
    gBackDib->SetClipper(nullptr);
    gBackDib->Blt(0, kViewHeight, 640, 80, m_statusPanel.get(), 0, 0);
  }
  if (gFrontDib && gBackDib) gFrontDib->Blt(0, 0, 640, 480, gBackDib, 0, 0);

  FlushAllInput(0);
  FadePalette(m_palette.get(), kFadeSteps, 1);
  m_world->PlaySound(kDoggieSoundCrowd, 1);
  PlaySlot(m_world->announcer.Get());
  // Cleared so that nothing left from an earlier use counts as a skip or as a finished turn.
  for (int b = kByteTitleSkip; b <= kByteSpare; ++b) NetSetLocalState(b, 0);
  FlushAllInput(0);
  SendInputs();
}

CDoggieJumpScreen::~CDoggieJumpScreen() {
  FadePalette(m_palette.get(), kFadeSteps, 0);
  FlushAllInput(0);

  RankByDistance(m_world->best, m_order);
  for (int k = 0; k < kPlayerCount; ++k) {
    // m_order holds the seat at each place, so place is written through it, while result is stored
    // by seat. Results are in tenths of a metre: 1234 cm becomes 123.
    gPlayers[m_order[static_cast<std::size_t>(k)]].place = k;
    gPlayers[k].result = m_world->best[static_cast<std::size_t>(k)] / 10;
  }

  if (gBackDib) gBackDib->SetClipper(nullptr);
  if (gSoundSystem) gSoundSystem->StopAll();
  // Its sound slots are freed once nothing plays.
  m_world.reset();
}

// Puts another row's wave into the slot the sound already has, so the sound index stays valid. A
// sound without a slot is left alone.
void CDoggieJumpScreen::LoadSound(int sound, int row) {
  const int slot = m_world->sounds[static_cast<std::size_t>(sound)].Get();
  if (!gSoundSystem || slot < 0) return;
  gSoundSystem->Unload(slot);
  gSoundSystem->LoadWave(slot, SoundPath(sound, row), 0, 1, 0);
}

void CDoggieJumpScreen::CreateObjects() {
  CreateDoggieCourse(*m_world, m_titleSprites.get(), m_titleSurface.get(), m_lowMemory);
}

void CDoggieJumpScreen::NextJumper() {
  // The previous jumper may still point at the freed set until its pointer is cleared at the end,
  // so nothing may be drawn in between.
  m_world->sets[kSetJumper].reset();
  // The seat moves on here and not in EndTurn: -1 becomes 0, and the last seat wraps to 0 again.
  m_world->seat = (m_world->seat + 1) % kPlayerCount;
  if (m_world->seat < 0) m_world->seat = 0;
  PlayerRecord& record = gPlayers[m_world->seat];
  if (const int row = AthleticsRow(record.character); row >= 0) m_row = row;

  CSpriteSet* set = LoadSet(*m_world, kSetJumper, kRowFiles[m_row].sprites, kSpriteLoadData);
  // The jumper's pictures bring the colours of the event for its turn.
  if (m_palette && set->GetFrameInfo(1)) {
    if (const CDDPalette* colours = set->GetPalette(1)) m_palette->CopyEntries(0, 255, 0, colours);
  }

  CDoggieJumper* jumper = m_world->CurrentJumper();
  if (jumper) {
    jumper->set = set;
    jumper->state = kJumperStand;
    jumper->row = m_row;
    jumper->frame = jumper->Animation(kJumperStand).first;
    jumper->x = kJumperScreenX - kJumperXOffset[static_cast<std::size_t>(m_row)];
    // The lower edge of frame 1 rests on the bottom of the view: a height of 120 gives y 280.
    jumper->y = kViewHeight - DoggieFrameHeight(set, 1);
  }
  AddToRecord(record.energy, kEnergyRange, -kEnergyPerTurn);
  // Drawn for people too, so a turn takes one number here however its seat is driven. A person's
  // value still matters in PitFallStep, where anything but 0 lets the drift go on.
  const int profile = RandomInt(kJumperProfileCount);
  if (jumper) {
    jumper->runProfile = profile;
    // Any person, near or far: a jumper without a driver would stand for ever.
    jumper->mode = record.human == 0 ? kJumperComputer : kJumperPerson;
  }

  // The unary plus makes the enumerators int, so that all elements of the list have one type.
  for (const int sound : {+kDoggieSoundFall, +kDoggieSoundRun, +kDoggieSoundIdle, kDoggieSoundTakeOff1 + 0,
                          kDoggieSoundTakeOff1 + 1, kDoggieSoundTakeOff1 + 2})
    LoadSound(sound, m_row);
  if (!m_lowMemory) {
    for (int i = 0; i < 3; ++i) {
      LoadSound(kDoggieSoundLanding1 + i, m_row);
      LoadSound(kDoggieSoundComment1 + i, m_row);
    }
  }

  // The other seats stay in the object list but draw nothing, as Draw needs a set.
  for (int k = 0; k < kPlayerCount; ++k) {
    CDoggieJumper* other = m_world->objects[static_cast<std::size_t>(kEntryFirstJumper + k)].get();
    if (!other || other == jumper) continue;
    other->state = kJumperParked;
    other->set = nullptr;
  }
}

// Builds a fresh course and passes the turn to the next seat. New objects start with their
// counters at 0, so nothing of the last jump has to be undone. The palette is faded out first,
// which hides the rebuilding and the change of colours made by NextJumper.
void CDoggieJumpScreen::ResetJump() {
  FadePalette(m_palette.get(), kFadeSteps, 0);
  m_world->objects = {};
  CreateObjects();
  NextJumper();
  if (CControls* controls = NetPlayerControls(0)) controls->Reset();
  InitEnergyBars(*this, m_statusPanel.get());
  // Drawn before and after the flip, so that both surfaces hold the full picture when the palette
  // comes back.
  DrawScene(false);
  FlipScreen();
  DrawScene(false);
  FadePalette(m_palette.get(), kFadeSteps, 1);
}

// Objects are drawn in entry order, later ones on top. With viewOnly the panel is left to the
// caller, because Draw has to put the title and the judge's text in between.
void CDoggieJumpScreen::DrawScene(bool viewOnly) {
  for (const auto& o : m_world->objects)
    if (o && o->state != kObjectParked) o->Draw();
  if (viewOnly) return;
  DrawEnergyBars(*this, m_statusPanel.get());
  DrawDistanceTable(m_attemptText);
}

CDoggieJudge* CDoggieJumpScreen::Judge() const {
  return dynamic_cast<CDoggieJudge*>(m_world->objects[kEntryJudge].get());
}

// Ends a computer's turn at once with a random distance. No judge or announcement follows: Step
// runs the tick state straight after this, which reaches EndTurn in the same step. A distance of 0
// is written as a distance, not as a foul.
void CDoggieJumpScreen::SkipComputerTurn() {
  CDoggieJumper* jumper = m_world->CurrentJumper();
  if (!jumper) return;
  m_tickState = kTurnEnd;
  const int distance = RandomInt(kSkipDistances);
  jumper->result = distance;
  int& best = m_world->best[static_cast<std::size_t>(m_world->seat)];
  best = std::max(best, distance);
  m_attemptText[static_cast<std::size_t>(m_world->seat)][static_cast<std::size_t>(m_attempt)] = DistanceText(distance);
}

void CDoggieJumpScreen::Measure() {
  CDoggieJumper* jumper = m_world->CurrentJumper();
  if (!jumper) return;
  std::string& text = m_attemptText[static_cast<std::size_t>(m_world->seat)][static_cast<std::size_t>(m_attempt)];
  // best is not touched here, as LandingStep has already raised it from the same position.
  const int distance = MeasureJump(jumper->position, jumper->state);
  if (distance <= 0) {
    text = "FOUL";
    m_judgeText = "FOUL";
    m_world->PlaySound(kDoggieSoundFoul);
    m_tickState = kFoulCall;
    return;
  }
  m_judgeText.clear();
  jumper->result = distance;
  text = DistanceText(distance);
  m_judgeText = text;
  m_voice = DoggieAnnouncement(distance);
  m_voiceIndex = DoggieFirstWord(m_voice);
  m_world->PlaySound(m_voice[static_cast<std::size_t>(m_voiceIndex)]);
  m_tickState = kAnnouncing;
}

void CDoggieJumpScreen::StepAnnouncement() {
  const int word = m_voice[static_cast<std::size_t>(m_voiceIndex)];
  if (word != -1 && m_world->SoundPlaying(word)) return;
  // Words of -1 are skipped, and the bound is tested first so that the array is not read past its
  // end. A voice of {-1, a, b, -1, c, d} plays indexes 1, 2, 4 and 5.
  do {
    ++m_voiceIndex;
  } while (m_voiceIndex < static_cast<int>(m_voice.size()) && m_voice[static_cast<std::size_t>(m_voiceIndex)] == -1);
  if (m_voiceIndex < static_cast<int>(m_voice.size())) {
    m_world->PlaySound(m_voice[static_cast<std::size_t>(m_voiceIndex)]);
    return;
  }
  // Put back on the last word, so that the index stays valid after the end.
  m_voiceIndex = static_cast<int>(m_voice.size()) - 1;
  if (!m_world->SoundPlaying(kDoggieSoundCheer)) m_world->PlaySound(kDoggieSoundCheer);
  NetSetLocalState(kByteTurnDone, 1);
  m_tickState = kTurnWait;
}

void CDoggieJumpScreen::EndTurn() {
  NetSetLocalState(kByteTurnDone, 0);
  if (CDoggieJudge* judge = Judge()) judge->x = kDoggieJudgeWaitX;
  // ResetJump moves the seat on. Attempt 0 goes through seats 0 to 3, then attempt 1 starts with
  // seat 0 again; after seat 3 of attempt 2 the event is over, twelve turns in all.
  if (m_world->seat != kPlayerCount - 1) {
    ResetJump();
    m_tickState = kAttemptCall;
  } else if (m_attempt < 2) {
    ++m_attempt;
    ResetJump();
    m_tickState = kAttemptCall;
  } else {
    m_tickState = kEventOver;
  }
}

void CDoggieJumpScreen::StepTickState() {
  CDoggieJumper* jumper = m_world->CurrentJumper();
  switch (m_tickState) {
    case kTitleIn:
      // Eight ticks of 8 bring the title in; it then stays until the announcer is done.
      if (m_dissolveLevel < 64)
        m_dissolveLevel += 8;
      else if (!SlotPlaying(m_world->announcer.Get()))
        m_tickState = kTitleOut;
      // A skip is agreed through the state bytes, so that every machine
      // leaves the title at the same frame.
      if (AnyMenuInput(0)) {
        NetSetLocalState(kByteTitleSkip, 1);
        ResetMenuControls();
      }
      // One machine's skip is enough. The byte is set here as well, so that a machine that did not
      // ask for the skip also reports it.
      if (NetAnyPlayerState(kByteTitleSkip, 1)) {
        NetSetLocalState(kByteTitleSkip, 1);
        StopSlot(m_world->announcer.Get());
        ResetMenuControls();
        m_tickState = kTitleOut;
      }
      break;
    case kTitleOut:
      // Counts down from the level reached, so a title skipped half way in does not jump to full
      // first.
      if (m_dissolveLevel > 0) {
        m_dissolveLevel -= 8;
      } else {
        if (CDoggieJumper* title = m_world->objects[kEntryTitle].get()) title->state = kObjectIdle;
        NetSetLocalState(kByteTitleDone, 1);
        m_tickState = kTitleWait;
      }
      break;
    case kTitleWait:
      if (NetAllPlayersState(kByteTitleDone, 1)) m_tickState = kAttemptCall;
      break;
    case kAttemptCall:
      m_world->PlaySound(kDoggieSoundAttempt1 + m_attempt);
      m_tickState = kJumping;
      break;
    case kJumping:
      // The turn is over in a reaction or after a crash. kJumperPitBottom is not among these, so a
      // fallen jumper has to reach kJumperCrashed before the judge comes.
      if (jumper && (jumper->state == kJumperReactionOther || jumper->state == kJumperReactionSecond ||
                     jumper->state == kJumperReactionFirst || jumper->state == kJumperCrashed)) {
        if (CDoggieJudge* judge = Judge()) judge->state = kDoggieJudgeWalking;
        m_tickState = kJudgeComing;
      }
      break;
    case kJudgeComing:
      // Measure changes the tick state, so a jump is measured once even if the judge shows this
      // frame for several steps.
      if (const CDoggieJudge* judge = Judge();
          judge && judge->state == kDoggieJudgeSignalling && judge->frame == kDoggieJudgeSignalFrame)
        Measure();
      break;
    case kAnnouncing: StepAnnouncement(); break;
    case kFoulCall:
      // The foul word has to end first. The boos and the attempt's comment then run together, and
      // the turn waits for the comment alone.
      if (!m_world->SoundPlaying(kDoggieSoundFoul)) {
        if (!m_world->SoundPlaying(kDoggieSoundBoos)) m_world->PlaySound(kDoggieSoundBoos);
        if (!m_lowMemory) m_world->PlaySound(kDoggieSoundComment1 + m_attempt);
        m_tickState = kComment;
      }
      break;
    case kComment:
      if (!m_world->SoundPlaying(kDoggieSoundComment1 + m_attempt)) {
        NetSetLocalState(kByteTurnDone, 1);
        m_tickState = kTurnWait;
      }
      break;
    case kTurnWait:
      // The next turn starts when all machines have finished speaking this one.
      if (NetAllPlayersState(kByteTurnDone, 1)) {
        NetSetLocalState(kByteSpare, 0);
        m_tickState = kTurnEnd;
      }
      break;
    case kTurnEnd: EndTurn(); break;
    default: break;
  }
}

int CDoggieJumpScreen::Step(int) {
  // A seat given to the computer during its turn jumps by it from then on.
  CDoggieJumper* turn = m_world->CurrentJumper();
  if (turn && turn->mode == kJumperPerson && gPlayers[std::clamp(turn->Seat(), 0, kPlayerCount - 1)].human == 0)
    turn->mode = kJumperComputer;

  // Only while the computer's turn is still running: a jump already landed
  // or crashed keeps what it scored.
  const CDoggieJumper* jumper = turn;
  const bool turnRunning = (m_tickState == kAttemptCall || m_tickState == kJumping) && jumper &&
                           jumper->state != kJumperReactionOther && jumper->state != kJumperReactionSecond &&
                           jumper->state != kJumperReactionFirst && jumper->state != kJumperCrashed;
  // The person's own record: a machine left alone keeps the seat it had.
  if (gPlayMode == kPlayAlone && gInputs[NetOwnSlot(0)][kInputAction1] != 0 && jumper &&
      jumper->mode == kJumperComputer && turnRunning)
    SkipComputerTurn();

  // After the skip test above, which reads the inputs as they came in, and before the jumpers read
  // them in Update.
  for (InputRecord& in : gInputs) KeepPressesAndHeldFlags(in);
  if (m_clipper && gBackDib) {
    m_clipper->SetRect(ClipRect{0, 0, 640, 480});
    gBackDib->SetClipper(m_clipper.get());
  }

  // The state is remembered from before the tick, so Draw still shows the title on the step that
  // leaves it, and the event ends one step after kEventOver was set.
  m_stepStart = m_tickState;
  if (m_stepStart == kEventOver) return kFinished;
  StepTickState();

  // Updated from the last entry to the first, the opposite of drawing. Objects affect each other
  // through the world, so turning the loop round would change which of them see this tick's
  // values.
  for (int i = kDoggieObjectCount - 1; i >= 0; --i) {
    std::unique_ptr<CDoggieJumper>& o = m_world->objects[static_cast<std::size_t>(i)];
    if (!o || o->state == kObjectParked) continue;
    // An object marked as gone is deleted here and not inside its own Update, which would destroy
    // it while it runs.
    if (o->state == kObjectGone) {
      o.reset();
      continue;
    }
    // The four jumpers and the entry after them stand still while the tick state is 0 or less.
    if (m_tickState <= 0 && i >= kEntryFirstJumper && i <= kEntryFirstJumper + 4) continue;
    o->Update(*m_world);
  }

  SendInputs();
  return kGoOn;
}

void CDoggieJumpScreen::Draw() {
  DrawScene(true);
  if (m_titleDissolve && (m_stepStart == kTitleIn || m_stepStart == kTitleOut)) m_titleDissolve->Draw(m_dissolveLevel);
  if (const CDoggieJudge* judge = Judge(); judge && judge->TextShown() && m_font && gBackDib)
    m_font->DrawText(gBackDib, kJudgeTextX, kJudgeTextY, m_judgeText.c_str());
  // The clipper is for the view; it comes off before the panel and the table are drawn.
  if (gBackDib) gBackDib->SetClipper(nullptr);
  DrawEnergyBars(*this, m_statusPanel.get());
  DrawDistanceTable(m_attemptText);
  if (const CDoggieJumper* current = m_world->CurrentJumper(); current && current->meterOn && gBackDib) {
    if (CSpriteSet* meter = m_world->Set(kSetMeter)) {
      meter->Draw(kMeterBackFrame, gBackDib, kMeterX, kMeterY);
      // Meter values 0 to 8 show frames 1 to 9, on top of the background frame.
      meter->Draw(current->meter + 1, gBackDib, kNeedleX, kNeedleY);
    }
  }
}

void CDoggieJumpScreen::OnDeactivate() { m_world->StopSound(kDoggieSoundCrowd); }

void CDoggieJumpScreen::OnActivate() { m_world->PlaySound(kDoggieSoundCrowd, 1); }

// The crowd sound doubles as the sign of an active event: OnDeactivate stops it and OnActivate
// starts it again, so this gives 1 while it plays.
int CDoggieJumpScreen::GetStatus() { return m_world->SoundPlaying(kDoggieSoundCrowd) ? 1 : 0; }

void CDoggieJumpScreen::HashState(CStateHash& hash) const {
  hash.AddInt(m_tickState);
  hash.AddInt(m_attempt);
  hash.AddInt(m_world->seat);
  hash.AddInt(m_row);
  for (const int v : m_world->best) hash.AddInt(v);
  HashTurnTexts(hash, m_order, m_voice, m_voiceIndex, m_attemptText, m_judgeText);
  for (int i = 0; i < kDoggieObjectCount; ++i) {
    const CDoggieJumper* o = m_world->objects[static_cast<std::size_t>(i)].get();
    // Objects that take no part in the simulation are left out. The entry number goes in with each
    // of the others, so that an object's place in the list counts as well as its fields.
    if (!o || !o->Simulated()) continue;
    hash.AddInt(i);
    o->HashState(hash);
  }
}
