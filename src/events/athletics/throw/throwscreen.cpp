/*
 * Runs the throwing event from loading to the final ranking. Each tick Step first lets StepTurn
 * move the turn along, through title, throw, judge, measurement, announcement and comment, and
 * then updates the sprites; Draw paints the result. The world object carries the seat, focus,
 * sprites and sounds that the screen and the sprites share. States that wait for a sound end in a
 * barrier on a network state byte, so that all machines go on together. Every seat throws once per
 * attempt, for three attempts, and the destructor writes places and results back to the players.
 */
#include "events/athletics/throw/throwscreen.h"

#include <algorithm>
#include <cstdio>

#include "base/random.h"
#include "base/str.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "events/athletics/throw/throwscenery.h"
#include "events/athletics/throw/throwsprite.h"
#include "events/athletics/throw/throwstate.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/statehash.h"

namespace {

constexpr unsigned kFrameMs = 65;
constexpr int kFadeSteps = 64;
constexpr int kSpriteFlags = kSpriteLoadAll;
constexpr int kEnergyPerTurn = 10;
constexpr int kEnergyPerCall = 2;
constexpr int kTitleFrames = 16;
constexpr int kTitleSize = 300;
constexpr int kSignTextX = 520, kSignTextY = 210;
constexpr int kMeterX = 200, kMeterY = 292, kNeedleX = 204, kNeedleY = 302, kMeterFrame = 11;
// The shadow takes the computer's state from the first tick on.
constexpr int kShadowFirstState = 20;

// Where an event sound comes from: a file under the program folder, under
// the data folder, or the current thrower's row's.
enum class From { Program, Data, RowIdle, RowRun, RowThrow, RowComment };
// The name is set for fixed files only; row sounds leave it null and are looked up in kRowFiles by
// the thrower's row.
struct SoundFile {
  From from;
  const char* name;  // for the fixed ones
  int comment = 0;   // 0..2 for RowComment
};

// The files of one thrower. The position in kRowFiles is the number that ThrowRowOfCharacter
// returns, so the order of the rows must not change on its own.
struct RowFiles {
  const char* sprites;
  const char* idle;
  const char* run;
  const char* throwing;
  const char* comments[3];
};
// clang-format off
constexpr RowFiles kRowFiles[kThrowRows] = {
    {"comp\\monkey.mbm", "sounds\\Mo_idle.wav", "sounds\\Mo_run.wav", "sounds\\Mo_thrw.wav",
     {"extra\\comp\\larthrw2.wav", "extra\\comp\\larthrw3.wav", "extra\\comp\\larthrw6.wav"}},
    {"comp\\Kangar.mbm", "sounds\\Ka_idle.wav", "sounds\\Ka_run.wav", "sounds\\Ka_thrw.wav",
     {"extra\\comp\\jacthrw1.wav", "extra\\comp\\jacthrw2.wav", "extra\\comp\\jacthrw5.wav"}},
    {"comp\\Alien.mbm", "sounds\\Al_idle.wav", "sounds\\Al_run.wav", "sounds\\Al_thrw.wav",
     {"extra\\comp\\frethrw1.wav", "extra\\comp\\frethrw2.wav", "extra\\comp\\frethrw6.wav"}},
    {"comp\\dedir.mbm", "sounds\\Go_idle.wav", "sounds\\Go_run.wav", "sounds\\Go_thrw.wav",
     {"extra\\comp\\goothrw1.wav", "extra\\comp\\goothrw2.wav", "extra\\comp\\goothrw5.wav"}},
    {"comp\\stud.mbm", "sounds\\St_idle.wav", "sounds\\St_run.wav", "sounds\\St_thrw.wav",
     {"extra\\comp\\bufthrw1.wav", "extra\\comp\\bufthrw2.wav", "extra\\comp\\bufthrw5.wav"}},
    {"comp\\amaz.mbm", "sounds\\Am_idle.wav", "sounds\\Am_run.wav", "sounds\\Am_thrw.wav",
     {"extra\\comp\\amathrw3.wav", "extra\\comp\\amathrw4.wav", "extra\\comp\\amathrw5.wav"}},
};
// clang-format on

SoundFile SoundFileOf(int sound) {
  // The ranges are tested before the switch because attempt words, number words and comments are
  // found by their offset from the first sound of their group.
  if (sound >= kSoundAttempt1 && sound <= kSoundAttempt1 + 2) return {From::Program, AthleticsAttemptWord(sound)};
  if (sound >= kSoundNumber0 && sound < kSoundPoint) return {From::Program, AthleticsNumberWord(sound - kSoundNumber0)};
  if (sound >= kSoundComment1 && sound < kThrowSoundCount) return {From::RowComment, nullptr, sound - kSoundComment1};
  switch (sound) {
    case kSoundCrash: return {From::Data, "comp\\n_exp.wav"};
    case kSoundIdle: return {From::RowIdle, nullptr};
    case kSoundBird: return {From::Data, "comp\\n_bird.wav"};
    case kSoundRun: return {From::RowRun, nullptr};
    case kSoundBurn: return {From::Data, "comp\\n_burn.wav"};
    case kSoundFoul: return {From::Program, "sounds\\n_foul.wav"};
    case kSoundBoos: return {From::Program, "sounds\\crowdboa.wav"};
    case kSoundCheer: return {From::Program, "sounds\\cheer.wav"};
    case kSoundPoint: return {From::Program, "sounds\\npoint.wav"};
    case kSoundMeter: return {From::Program, "sounds\\nmeter.wav"};
    case kSoundCrowd: return {From::Program, "sounds\\crowdamb.wav"};
    case kSoundThrow: return {From::RowThrow, nullptr};
    case kSoundAnnouncer: return {From::Data, "extra\\events\\anncmpth.wav"};
    default: return {From::Program, nullptr};
  }
}

CStr SoundPath(int sound, int row) {
  const SoundFile f = SoundFileOf(sound);
  const RowFiles& r = kRowFiles[std::clamp(row, 0, kThrowRows - 1)];
  switch (f.from) {
    // An unknown sound arrives here with a null name and yields an empty path; the Data entries
    // all have a name.
    case From::Program: return f.name ? gExePath + f.name : CStr();
    case From::Data: return gDataPath + f.name;
    case From::RowIdle: return gExePath + r.idle;
    case From::RowRun: return gExePath + r.run;
    case From::RowThrow: return gExePath + r.throwing;
    case From::RowComment: return gDataPath + r.comments[f.comment];
  }
  return CStr();
}

int RowOfSeat(int seat) { return ThrowRowOfCharacter(gPlayers[std::clamp(seat, 0, kPlayerCount - 1)].character); }

std::unique_ptr<CSpriteSet> LoadSet(const char* name, int flags) {
  return std::make_unique<CSpriteSet>((gDataPath + name).Text(), flags);
}

}  // namespace

// The order of loading matters. Throwers, sounds and palette must exist before PrepareThrower, the
// sprite sets before the sprites that point to them, and all scenery entries before LayoutScenery.
// The first picture is drawn and faded in only after SyncEventStart.
CThrowScreen::CThrowScreen()
    : CEventScreen(kFrameMs, FrameOrder::kFlipThenExchange, false), m_world(std::make_unique<ThrowWorld>()) {
  m_lowMemory = gLowMemory != 0;
  ShowLoadingScreen(0, (gVideoPath + "video\\loading1.mbm").Text());

  m_row = RowOfSeat(0);
  DrawLoadingProgress(10, 1);

  // Low memory drops the sounds at the end of the list. PrepareThrower and StepTurn test the same
  // flag before they touch the comment sounds.
  const int soundCount = m_lowMemory ? kThrowSoundCountLowMemory : kThrowSoundCount;
  // Row sounds are loaded for seat 0 here; later turns put another wave into the same slots.
  for (int i = 0; i < soundCount && gSoundSystem; ++i)
    m_world->sounds[static_cast<std::size_t>(i)] = CSoundSlot::Load(SoundPath(i, m_row));
  DrawLoadingProgress(20, 1);

  for (int k = 0; k < kPlayerCount; ++k) {
    const int kind = gPlayers[k].human == 0 ? kKindComputerPlayer : kKindPerson;
    // Created without a picture set. PrepareThrower lends the one loaded set to the seat whose
    // turn it is.
    m_world->sprites[static_cast<std::size_t>(k)] = std::make_unique<CThrowSprite>(nullptr, k, kind, RowOfSeat(k));
    PlaceSprite(*m_world->sprites[static_cast<std::size_t>(k)]);
  }

  m_palette = PaletteRef(LoadPaletteFromBitmap((gDataPath + "comp\\palette.bmp").Text()));
  m_statusPanel = LoadAthleticsStatusPanel(m_palette.get());
  m_misc = LoadSet("comp\\misc.mbm", gSpriteLoadFlags);
  m_pipe = LoadSet("comp\\pipe.mbm", kSpriteFlags);
  DrawLoadingProgress(30, 1);
  m_gull = LoadSet("comp\\gull1.mbm", kSpriteFlags);
  m_drum = LoadSet("comp\\drum.mbm", kSpriteFlags);
  DrawLoadingProgress(40, 1);
  m_cloud = LoadSet("comp\\cloud.mbm", kSpriteFlags);
  m_computer = LoadSet("comp\\comp.mbm", kSpriteFlags);
  DrawLoadingProgress(50, 1);
  m_meter = LoadSet("comp\\meter.mbm", kSpriteFlags);
  m_sign = LoadSet("comp\\sign.mbm", kSpriteFlags);
  DrawLoadingProgress(60, 1);
  m_shadow = LoadSet("comp\\shadow.mbm", kSpriteFlags);
  m_judge = LoadSet("comp\\judge.mbm", kSpriteFlags);
  m_title = LoadSet(m_lowMemory ? "comp\\icon2.mbm" : "comp\\icon1.mbm", kSpriteFlags);
  m_signFont = std::make_unique<CBitmapFont>(32, 224, 12, 6, 700, 0, 0, 0, 0, nullptr);
  m_titleSurface = std::make_unique<CDDDib>(kTitleSize, kTitleSize, 0, 0, 0);
  DrawLoadingProgress(70, 1);
  // The dissolve gets a plain pointer to the title surface, which CTitleSprite draws into each
  // tick, so both must refer to the same surface.
  m_titleDissolve = std::make_unique<CDissolve>(gBackDib, ClipRect{170, 50, kTitleSize, kTitleSize}, nullptr,
                                                m_titleSurface.get(), 1);
  m_signFont->SetAlign(kAlignCentre);
  m_signFont->RemapToPalette(m_palette.get(), 0, 255, 1, 0);
  m_signFont->SetInkIndex(3);
  m_signFont->SetPaperIndex(1);
  CreateMenuDialog(m_palette.get());
  // Prepares seat 0, which also charges it the energy of its first turn. Later turns come through
  // Redraw.
  PrepareThrower();
  DrawLoadingProgress(80, 1);

  m_clipper = ClipperRef(CreateRectClipper(ClipRect{0, 0, 640, 480}));
  if (gBackDib) gBackDib->SetClipper(m_clipper.get());
  m_tickState = kTitleIn;
  m_attempt = 1;
  m_world->focus = 0;
  m_dissolveLevel = 0;

  const auto add = [&](int i, std::unique_ptr<CThrowSprite> s) {
    // The sprite goes into the table first and is placed afterwards, so its position, and for some
    // kinds its frame, comes from PlaceSprite and not from the constructor.
    m_world->sprites[static_cast<std::size_t>(i)] = std::move(s);
    PlaceSprite(*m_world->sprites[static_cast<std::size_t>(i)]);
  };
  CSpriteSet* const gull = m_gull.get();
  CSpriteSet* const drum = m_drum.get();
  CSpriteSet* const misc = m_misc.get();
  add(kRoleComputer, std::make_unique<CThrowSprite>(m_computer.get(), kRoleComputer, kKindFlyingComputer, 0));
  add(kRoleShadow, std::make_unique<CThrowScenery>(m_shadow.get(), kRoleShadow, kKindShadow, 0, kShadowFirstState));
  add(kRolePacingGull, std::make_unique<CThrowScenery>(gull, kRolePacingGull, kKindPacingGull, 0, kGullRight));
  add(kRoleCrossingGull1,
      std::make_unique<CThrowScenery>(gull, kRoleCrossingGull1, kKindCrossingGull, 0, kGullLeft, 17));
  add(kRolePipe, std::make_unique<CThrowScenery>(m_pipe.get(), kRolePipe, kKindPipe, 0));
  add(kRoleDrum1, std::make_unique<CThrowScenery>(drum, kRoleDrum1, kKindDrum1, 0));
  add(kRoleDrum2, std::make_unique<CThrowScenery>(drum, kRoleDrum2, kKindDrum2, 0, 0, 11));
  add(kRoleBobbingGull, std::make_unique<CThrowScenery>(gull, kRoleBobbingGull, kKindBobbingGull, 0, kGullRight));
  add(kRoleCrossingGull2,
      std::make_unique<CThrowScenery>(gull, kRoleCrossingGull2, kKindCrossingGull, 0, kGullLeft, 12));
  for (int k = 0; k < 3; ++k)
    add(kRoleFirstCloud + k,
        std::make_unique<CThrowScenery>(m_cloud.get(), kRoleFirstCloud + k, kKindCloud1 + k, 0, 0, k + 1));
  add(kRoleJudge, std::make_unique<CThrowJudge>(m_judge.get(), kRoleJudge, kKindJudge, 0, kStateHidden));
  DrawLoadingProgress(90, 1);
  for (int i = kRoleFirstSign; i < kRoleFirstNear; ++i)
    add(i, std::make_unique<CThrowScenery>(m_sign.get(), i, kKindSign, 0));
  for (int i = kRoleFirstNear; i < kRoleFirstNear2; ++i) add(i, std::make_unique<CNearLayer>(misc, i, kKindLayer, 0));
  for (int i = kRoleFirstNear2; i < kRoleFirstNear2 + 5; ++i)
    add(i, std::make_unique<CNearLayer2>(misc, i, kKindLayer, 0));
  for (int i = kRoleFirstMid; i < kRoleFirstFar; ++i) add(i, std::make_unique<CMidLayer>(misc, i, kKindLayer, 0));
  for (int i = kRoleFirstFar; i < kRoleFirstFixed; ++i) add(i, std::make_unique<CFarLayer>(misc, i, kKindLayer, 0));
  for (int i = kRoleFirstFixed; i < kRoleBackdrop; ++i) add(i, std::make_unique<CThrowScenery>(misc, i, kKindLayer, 0));
  add(kRoleBackdrop, std::make_unique<CGroundStrip>(misc, kRoleBackdrop, kKindLayer, 0));
  // Needs every sign and layer in the table with its set attached, because it reads picture widths
  // and replaces the kinds given above.
  LayoutScenery();
  m_world->sprites[kRoleTitle] =
      std::make_unique<CTitleSprite>(m_title.get(), kRoleTitle, m_titleSurface.get(), m_lowMemory ? 1 : kTitleFrames);

  InitEnergyBars(*this, m_statusPanel.get());
  m_voice.fill(-1);
  for (int k = 0; k < kPlayerCount; ++k) {
    m_best[static_cast<std::size_t>(k)] = 0;
    m_order[static_cast<std::size_t>(k)] = k;
    m_attemptText[static_cast<std::size_t>(k)].fill("-");
  }
  // The flying computer, the scenery and every seat's thrower (each loaded
  // at its turn): without them there is nothing of the event to see.
  NeedSprites(m_computer.get());
  NeedSprites(m_misc.get());
  for (int k = 0; k < kPlayerCount; ++k) {
    // Opened only for the check and released at the end of each pass; the set that is drawn is
    // loaded by PrepareThrower.
    const CSpriteSet thrower((gDataPath + kRowFiles[RowOfSeat(k)].sprites).Text(), 0);
    NeedSprites(&thrower);
  }
  DrawLoadingProgress(100, 1);
  EndLoadingScreen();
  SyncEventStart();

  // Goes from the highest index down, so the backdrop lies behind and the throwers at the low
  // indexes end up in front. The title is left out because it draws into its own surface.
  for (int i = kThrowSpriteCount - 1; i >= 0; --i)
    if (i != kRoleTitle && m_world->sprites[static_cast<std::size_t>(i)])
      m_world->sprites[static_cast<std::size_t>(i)]->Draw();
  m_world->sprites[kRoleTitle]->Draw();
  if (gBackDib && m_statusPanel) gBackDib->Blt(0, 400, 640, 80, m_statusPanel.get(), 0, 0);
  if (gFrontDib && gBackDib) gFrontDib->Blt(0, 0, 640, 480, gBackDib, 0, 0);
  FadePalette(m_palette.get(), kFadeSteps, 1);
  m_world->PlaySound(kSoundCrowd, 1);
  m_world->PlaySound(kSoundAnnouncer);
}

CThrowScreen::~CThrowScreen() {
  FadePalette(m_palette.get(), kFadeSteps, 0);
  if (CControls* controls = NetPlayerControls(0)) controls->Reset();

  // After ranking, m_order[k] is the seat in place k, while m_best stays indexed by seat. If
  // m_order starts with 2, seat 2 gets place 0.
  RankByDistance(m_best, m_order);
  for (int k = 0; k < kPlayerCount; ++k) {
    gPlayers[m_order[static_cast<std::size_t>(k)]].place = k;
    gPlayers[k].result = m_best[static_cast<std::size_t>(k)];
  }

  ClearKeysDown();
  // The back surface outlives this screen, so it must let go of the clipper before the screen
  // releases it.
  if (gBackDib && m_clipper) gBackDib->SetClipper(nullptr);
  // Sprites hold plain pointers to sets owned by the screen, so they are dropped here, ahead of
  // the members.
  m_world->sounds = {};
  m_world->sprites = {};
}

// Null once the seat has run past the last player, which is how NextTurn leaves it when the event
// is over.
CThrowSprite* CThrowScreen::Thrower() const {
  return m_world->seat >= 0 && m_world->seat < kPlayerCount
             ? m_world->sprites[static_cast<std::size_t>(m_world->seat)].get()
             : nullptr;
}

CThrowSprite* CThrowScreen::Judge() const { return m_world->sprites[kRoleJudge].get(); }

// Swaps the wave but keeps the slot number, so the world's sound table stays valid. A sound
// without a slot is left alone.
void CThrowScreen::LoadRowSound(int sound, int row) {
  const int slot = m_world->sounds[static_cast<std::size_t>(sound)].Get();
  if (!gSoundSystem || slot < 0) return;
  gSoundSystem->Unload(slot);
  gSoundSystem->LoadWave(slot, SoundPath(sound, row), 0, 1, 0);
}

// Throwers and scenery go to their own placement functions; the flying computer has no starting
// place and is only hidden.
void CThrowScreen::PlaceSprite(CThrowSprite& sprite) {
  if (sprite.kind == kKindPerson || sprite.kind == kKindComputerPlayer)
    PlaceThrower(sprite);
  else if (sprite.kind == kKindFlyingComputer)
    sprite.state = kStateHidden;
  else
    PlaceScenery(sprite);
}

// Makes the world's current seat the active thrower: pictures, palette, row sounds, state and
// focus. It also takes kEnergyPerTurn from the player, so it must run exactly once per turn.
void CThrowScreen::PrepareThrower() {
  // Throwers out of their turn lose their pictures with the old set.
  for (int k = 0; k < kPlayerCount; ++k)
    if (CThrowSprite* s = m_world->sprites[static_cast<std::size_t>(k)].get()) s->set = nullptr;
  m_thrower.reset();
  m_row = RowOfSeat(m_world->seat);
  m_thrower = LoadSet(kRowFiles[m_row].sprites, kSpriteFlags);
  // Each thrower's pictures bring their own colours, so the screen palette is overwritten with
  // those of the new set.
  if (m_palette) {
    if (CDDPalette* colours = m_thrower->GetPalette(1)) m_palette->CopyEntries(0, 255, 0, colours);
  }
  CThrowSprite* current = Thrower();
  if (current) current->set = m_thrower.get();
  if (m_world->seat >= 0 && m_world->seat < kPlayerCount)
    AddToRecord(gPlayers[m_world->seat].energy, kEnergyRange, -kEnergyPerTurn);

  LoadRowSound(kSoundIdle, m_row);
  LoadRowSound(kSoundRun, m_row);
  LoadRowSound(kSoundThrow, m_row);
  if (!m_lowMemory)
    for (int i = 0; i < 3; ++i) LoadRowSound(kSoundComment1 + i, m_row);

  // All seats are hidden first and then the current one is set to idle, so a single thrower takes
  // part in drawing and updating.
  for (int k = 0; k < kPlayerCount; ++k)
    if (CThrowSprite* s = m_world->sprites[static_cast<std::size_t>(k)].get()) s->state = kStateHidden;
  if (current) current->state = kThrowerIdle;
  m_world->focus = m_world->seat;
}

void CThrowScreen::LayoutScenery() { LayoutThrowScenery(*m_world); }

// Rebuilds the picture behind a fade. A non-zero argument also prepares the next thrower and
// charges the turn's energy; zero only puts the visible sprites back to their start.
void CThrowScreen::Redraw(int full) {
  FadePalette(m_palette.get(), kFadeSteps, 0);
  if (gBackDib) gBackDib->Fill(0, 0, 640, 480, 0);
  if (full) {
    PrepareThrower();
    InitEnergyBars(*this, m_statusPanel.get());
  }
  for (const auto& s : m_world->sprites) {
    if (!s || s->Hidden()) continue;
    // Reset comes before PlaceSprite, since the placement sets frames and work slots that a later
    // reset would wipe out. Hidden sprites are not touched.
    s->Reset();
    PlaceSprite(*s);
  }
  LayoutScenery();
  if (CControls* controls = NetPlayerControls(0)) controls->Reset();
  DrawPass();
  DrawEnergyBars(*this, m_statusPanel.get());
  DrawDistanceTable(m_attemptText);
  FlipScreen();
  FadePalette(m_palette.get(), kFadeSteps, 1);
}

void CThrowScreen::DrawPass() {
  for (int i = kThrowSpriteCount - 1; i >= 0; --i)
    if (CThrowSprite* s = m_world->sprites[static_cast<std::size_t>(i)].get()) s->Draw();
}

// Replaces the rest of a computer player's turn with a random result and jumps to kNextTurn, past
// judge, announcement and energy charge for the call. NextTurn compares the same result with the
// best again, which changes nothing.
void CThrowScreen::SkipComputerTurn() {
  CThrowSprite* thrower = Thrower();
  if (!thrower) return;
  m_tickState = kNextTurn;
  if (CThrowSprite* judge = Judge()) judge->state = kStateDone;
  thrower->flight[kFlightResult] = RandomInt(1000);
  const int result = static_cast<int>(thrower->flight[kFlightResult]);
  int& best = m_best[static_cast<std::size_t>(m_world->seat)];
  best = std::max(best, result);
  m_attemptText[static_cast<std::size_t>(m_world->seat)][static_cast<std::size_t>(m_attempt - 1)] =
      DistanceText(result);
  FlushAllInput(1);
}

// Reads the landing from the focus, which need not be the thrower, and stores the outcome in the
// thrower's own record, where NextTurn picks it up. The energy for the call is taken for fouls
// too. A course of 2950 with a positive release result gives 1000 centimetres.
void CThrowScreen::Measure() {
  CThrowSprite* thrower = Thrower();
  const CThrowSprite* focus = m_world->Focus();
  if (!thrower || !focus) return;
  AddToRecord(gPlayers[m_world->seat].energy, kEnergyRange, -kEnergyPerCall);
  std::string& text = m_attemptText[static_cast<std::size_t>(m_world->seat)][static_cast<std::size_t>(m_attempt - 1)];
  const int distance = MeasureThrow(focus->Course(), focus->flight[kFlightResult]);
  if (distance <= 0) {
    // A foul counts as 0, so it cannot raise the seat's best.
    thrower->flight[kFlightResult] = 0;
    text = "FOUL";
    m_judgeText = "FOUL";
    m_world->PlaySound(kSoundFoul);
    // Clears the ready byte before the foul call plays; a value left at 1 could let kFoulWait pass
    // too early.
    NetSetLocalState(0, 0);
    m_tickState = kFoulCall;
    return;
  }
  thrower->flight[kFlightResult] = distance;
  text = DistanceText(distance);
  m_judgeText = text;
  m_voice = ComposeAnnouncement(distance);
  m_voiceIndex = FirstVoiceWord(m_voice);
  m_world->PlaySound(m_voice[static_cast<std::size_t>(m_voiceIndex)]);
  m_tickState = kAnnounce;
}

// Plays one word after another, moving on when the current sound has ended. A slot holding -1 is
// passed over, at the cost of one tick.
void CThrowScreen::StepAnnouncement() {
  const int word = m_voice[static_cast<std::size_t>(m_voiceIndex)];
  if (word != -1 && m_world->SoundPlaying(word)) return;
  if (++m_voiceIndex < kVoiceWords) {
    const int next = m_voice[static_cast<std::size_t>(m_voiceIndex)];
    if (next != -1) m_world->PlaySound(next);
    return;
  }
  // The index has just reached kVoiceWords; it is set back to the last slot so that it remains a
  // valid position in m_voice.
  m_voiceIndex = kVoiceWords - 1;
  if (CThrowSprite* judge = Judge()) judge->state = kJudgeEnding;
  m_world->PlaySound(kSoundCheer);
  // Attempts 1..3 select the sounds directly after the announcer's in the list.
  if (!m_lowMemory) m_world->PlaySound(kSoundAnnouncer + m_attempt);
  NetSetLocalState(0, 0);
  m_tickState = kComment;
}

// Books the finished throw and picks what follows: the next seat, seat 0 with the next attempt, or
// the end after the third attempt. In the last case the seat stays at kPlayerCount, so code that
// indexes by seat has to check it.
void CThrowScreen::NextTurn() {
  if (const CThrowSprite* thrower = Thrower()) {
    int& best = m_best[static_cast<std::size_t>(m_world->seat)];
    best = std::max(best, static_cast<int>(thrower->flight[kFlightResult]));
  }
  ++m_world->seat;
  if (m_world->seat < kPlayerCount) {
    Redraw(1);
    m_tickState = kTurnStart;
  } else if (m_attempt < 3) {
    m_world->seat = 0;
    ++m_attempt;
    Redraw(1);
    DrawPass();
    DrawEnergyBars(*this, m_statusPanel.get());
    DrawDistanceTable(m_attemptText);
    // Redraw passes over hidden sprites, so the judge is sent back to his start here whatever his
    // state.
    if (CThrowSprite* judge = Judge()) PlaceSprite(*judge);
    m_tickState = kTurnStart;
  } else {
    m_tickState = kEventOver;
  }
}

bool CThrowScreen::StepTurn(int startState) {
  // Works on the state the tick began with, so a change made in a case takes effect at the next
  // tick and no two cases run in one.
  switch (startState) {
    case kTitleIn:
      // The level climbs from 0 to 64 in eight ticks, and then the title waits for the announcer
      // to finish.
      if (m_dissolveLevel < 64)
        m_dissolveLevel += 8;
      else if (!m_world->SoundPlaying(kSoundAnnouncer))
        m_tickState = kTitleOut;
      // A skip is agreed through the state bytes, so that every machine
      // stops the announcer at the same frame.
      if (AnyMenuInput(1)) {
        ResetMenuControls();
        NetSetLocalState(1, 1);
      }
      if (NetAnyPlayerState(1, 1)) {
        ResetMenuControls();
        m_world->StopSound(kSoundAnnouncer);
        NetSetLocalState(1, 1);
      }
      break;
    case kTitleOut:
      // Eight ticks fade the title out; the tick after that hides it and reports this machine
      // ready.
      if (m_dissolveLevel > 0) {
        m_dissolveLevel -= 8;
      } else {
        if (CThrowSprite* title = m_world->sprites[kRoleTitle].get()) title->state = kStateHidden;
        NetSetLocalState(0, 1);
        m_tickState = kReady;
      }
      break;
    case kReady:
      if (NetAllPlayersState(0, 1)) m_tickState = kTurnStart;
      break;
    case kTurnStart:
      // Takes back the ready byte used by kReady, so that the next barrier starts from 0.
      NetSetLocalState(0, 0);
      m_world->PlaySound(kSoundAttempt1 + m_attempt - 1);
      if (gDebugCode != kDebugOff) AddMessageLine((CStr("STATE == 0 AT ") + CStr::FromInt(NetFrameNumber())).Text());
      m_tickState = kThrowing;
      break;
    case kThrowing: {
      const CThrowSprite* focus = m_world->Focus();
      // Waiting for the crash sound as well keeps the judge from walking in while it still plays.
      if (focus && focus->state == kStateDone && !m_world->SoundPlaying(kSoundCrash)) {
        if (CThrowSprite* judge = Judge()) judge->state = kJudgeWalking;
        m_tickState = kWaitJudge;
      }
      break;
    }
    case kWaitJudge:
      // The last picture is reached in the sprite update of one tick and seen here in the next,
      // just before the judge raises his sign. Measure therefore sets the text in time, and its
      // change of state stops it from running twice.
      if (const CThrowSprite* judge = Judge();
          judge && judge->state == kJudgeSignalling && judge->frame == kJudgeLastFrame)
        Measure();
      break;
    case kAnnounce: StepAnnouncement(); break;
    case kComment:
      // Low memory plays no comment, so there is nothing to wait for.
      if (m_lowMemory || !m_world->SoundPlaying(kSoundAnnouncer + m_attempt)) {
        NetSetLocalState(0, 1);
        m_tickState = kCommentWait;
      }
      break;
    case kCommentWait:
      if (NetAllPlayersState(0, 1)) m_tickState = kNextTurn;
      break;
    case kFoulCall:
      if (!m_world->SoundPlaying(kSoundFoul)) {
        NetSetLocalState(0, 1);
        m_tickState = kFoulWait;
      }
      break;
    case kFoulWait:
      // The judge lowers his sign and the crowd boos only when every machine has finished the foul
      // call.
      if (NetAllPlayersState(0, 1)) {
        m_world->PlaySound(kSoundBoos);
        if (CThrowSprite* judge = Judge()) judge->state = kJudgeEnding;
        m_tickState = kNextTurn;
      }
      break;
    case kNextTurn: NextTurn(); break;
    case kEventOver: return true;
    default: break;
  }
  return false;
}

void CThrowScreen::BeforeExchange() {
  const CThrowSprite* focus = m_world->Focus();
  // The person's own record: a machine left alone keeps the seat it had.
  if (gPlayMode == kPlayAlone && gInputs[NetOwnSlot(0)][kInputAction1] != 0 && focus &&
      focus->kind == kKindComputerPlayer && m_tickState != kEventOver)
    SkipComputerTurn();
}

int CThrowScreen::Step(int) {
  if (m_world->seat >= 0 && m_world->seat < kPlayerCount) KeepPressesAndHeldFlags(gInputs[m_world->seat]);

  // Draw decides about the title from these two values, because StepTurn may already have moved
  // the state and level on.
  m_stepStart = m_tickState;
  m_dissolveBefore = m_dissolveLevel;
  if (StepTurn(m_stepStart)) return kFinished;

  for (int i = 0; i < kThrowSpriteCount; ++i) {
    CThrowSprite* s = m_world->sprites[static_cast<std::size_t>(i)].get();
    if (!s || s->Hidden()) continue;
    // Depends on the numeric order of the tick states: up to 0 the throwers stand still while the
    // scenery keeps moving.
    if (m_tickState <= 0 && i < kPlayerCount) continue;
    s->Update(*m_world);
  }
  // Copied after all updates, so the shadow appears and disappears together with the computer.
  if (m_world->sprites[kRoleShadow] && m_world->sprites[kRoleComputer])
    m_world->sprites[kRoleShadow]->state = m_world->sprites[kRoleComputer]->state;

  SendInputs();
  return kGoOn;
}

void CThrowScreen::Draw() {
  DrawPass();
  CThrowSprite* judge = Judge();
  // Drawn a second time, on top of everything in the pass, so that no piece with a lower index
  // covers him or his sign. The cast below relies on the constructor putting a CThrowJudge into
  // this entry.
  if (judge) judge->Draw();
  if (judge && static_cast<CThrowJudge*>(judge)->SignShown() && m_signFont && gBackDib)
    m_signFont->DrawText(gBackDib, kSignTextX, kSignTextY, m_judgeText.c_str());
  // On the way out the title is drawn as long as the level was above 0 before the tick, so the
  // step from 8 to 0 is still shown.
  if (m_titleDissolve && (m_stepStart == kTitleIn || (m_stepStart == kTitleOut && m_dissolveBefore > 0)))
    m_titleDissolve->Draw(m_dissolveLevel);
  DrawEnergyBars(*this, m_statusPanel.get());
  DrawDistanceTable(m_attemptText);
  if (const CThrowSprite* f = m_world->Focus(); f && f->state == kThrowerAiming && m_meter && gBackDib) {
    m_meter->Draw(kMeterFrame, gBackDib, kMeterX, kMeterY);
    // The meter value counts from 0 and the pictures from 1, so a value of 0 shows picture 1.
    m_meter->Draw(f->work[kWorkMeter] + 1, gBackDib, kNeedleX, kNeedleY);
  }
}

void CThrowScreen::OnDeactivate() { m_world->StopSound(kSoundCrowd); }

void CThrowScreen::OnActivate() { m_world->PlaySound(kSoundCrowd, 1); }

// The crowd sound doubles as the sign of activity: it is stopped on deactivation and started again
// on activation.
int CThrowScreen::GetStatus() { return m_world->SoundPlaying(kSoundCrowd) ? 1 : 0; }

// Machines can compare this hash only if they add the same values in the same order, so a new
// field that affects play belongs here on all of them.
void CThrowScreen::HashState(CStateHash& hash) const {
  hash.AddInt(m_tickState);
  hash.AddInt(m_attempt);
  hash.AddInt(m_world->seat);
  hash.AddInt(m_world->focus);
  hash.AddInt(m_row);
  for (const int v : m_best) hash.AddInt(v);
  HashTurnTexts(hash, m_order, m_voice, m_voiceIndex, m_attemptText, m_judgeText);
  // The title's frames differ with the machine's memory; it takes no part
  // in the game.
  for (int i = 0; i < kThrowSpriteCount; ++i) {
    const CThrowSprite* s = m_world->sprites[static_cast<std::size_t>(i)].get();
    if (!s || i == kRoleTitle) continue;
    // The index goes in ahead of the fields, so a missing entry changes the hash even if the
    // remaining sprites look alike.
    hash.AddInt(i);
    hash.AddInt(s->id);
    hash.AddInt(s->x);
    hash.AddInt(s->y);
    hash.AddInt(s->power);
    hash.AddInt(s->frame);
    hash.AddInt(s->kind);
    hash.AddInt(s->row);
    hash.AddInt(s->state);
    for (const int w : s->work) hash.AddInt(w);
    for (const double f : s->flight) hash.AddDouble(f);
  }
}
